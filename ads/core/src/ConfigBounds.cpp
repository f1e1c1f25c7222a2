/*
 * Decides line by line whether a configuration entry is within the limits, and keeps a tally of
 * what was skipped and why for a one-line summary.
 */
#include "ads/core/ConfigBounds.h"

namespace MobileAdsSDK {

std::string ConfigTally::Summary(const ConfigLimits& limits) const {
    std::string text = "skipped " + std::to_string(skipped()) +
                       " lines: " + std::to_string(overLineCount) + " past the first " +
                       std::to_string(limits.lines) + ", " + std::to_string(longKeys) +
                       " with a key over " + std::to_string(limits.keyBytes) + " bytes, " +
                       std::to_string(longValues) + " with a value over " +
                       std::to_string(limits.valueBytes) + " bytes";
    return text;
}

// Removes at most one UTF-8 mark. The result points into the caller's text and must not outlive
// it.
std::string_view WithoutByteOrderMark(std::string_view body) {
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (body.starts_with(kBom)) body.remove_prefix(kBom.size());
    return body;
}

// Sizes are checked before the line count, so an oversized line uses up no place. Each refused
// line is counted under one reason, the key before the value.
bool Admit(const ConfigLine& line, const ConfigLimits& limits, ConfigTally& tally) {
    if (line.key.size() > limits.keyBytes) {
        ++tally.longKeys;
        return false;
    }
    if (line.value.size() > limits.valueBytes) {
        ++tally.longValues;
        return false;
    }
    if (tally.applied >= limits.lines) {
        ++tally.overLineCount;
        return false;
    }
    ++tally.applied;
    return true;
}

}  // namespace MobileAdsSDK
