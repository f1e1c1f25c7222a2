#include "ads/core/NumberRange.h"

#include <limits>
#include <map>
#include <string>

#include "engine/Log.h"

namespace MobileAdsSDK {

int InRangeOr(std::string_view key, int value, IntRange range, int fallback) {
    if (range.Contains(value)) return value;
    // Read on the main thread only, like the store; a key read every frame logs once.
    static std::map<std::string, int, std::less<>> logged;
    const auto it = logged.find(key);
    if (it == logged.end() || it->second != value) {
        logged.insert_or_assign(std::string(key), value);
        engine::Log::Warning(std::string(key) + " " + std::to_string(value) + " is outside " +
                             std::to_string(range.min) + ".." + std::to_string(range.max) +
                             "; using " + std::to_string(fallback));
    }
    return fallback;
}

int SaturatingIncrement(int value) {
    return value == std::numeric_limits<int>::max() ? value : value + 1;
}

}  // namespace MobileAdsSDK
