/*
 * Limits how often a format may be shown per placement within a sliding period. The rules come
 * from a stored text for each format and are parsed again only when that text changes. Allows
 * counts the recent shows against the rule, Count records a new one, and both load the stored
 * history on first use. Count writes the history back each time, so caps outlast a restart.
 */
#include "ads/core/FrequencyCaps.h"

#include <algorithm>
#include <charconv>

#include <nlohmann/json.hpp>

#include "ads/core/LogUtils.h"
#include "ads/core/StorePref.h"
#include "engine/PlayerPrefs.h"
#include "engine/Text.h"

namespace MobileAdsSDK {

namespace {

// Reads one entry of the form placement:count/period. "shop:3/1d" gives placement "shop", 3 shows
// and 86400 seconds.
std::optional<CapRule> ParseRule(std::string_view entry) {
    // Searching from the end lets a placement contain colons: "home:top:3/1d" splits into
    // "home:top" and "3/1d".
    const std::size_t colon = entry.rfind(':');
    const std::size_t slash = entry.rfind('/');
    if (colon == std::string_view::npos || slash == std::string_view::npos || slash < colon)
        return std::nullopt;
    CapRule rule;
    rule.placement = std::string(engine::Trim(entry.substr(0, colon)));
    const std::string_view count = engine::Trim(entry.substr(colon + 1, slash - colon - 1));
    const std::string_view period = engine::Trim(entry.substr(slash + 1));
    if (rule.placement.empty() || count.empty() || period.size() < 2) return std::nullopt;
    // The number must fill the whole field, so "3x" is refused. A count of 0 is valid and blocks
    // the placement entirely.
    auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), rule.count);
    if (error != std::errc() || end != count.data() + count.size() || rule.count < 0)
        return std::nullopt;
    std::int64_t amount = 0;
    const std::string_view number = period.substr(0, period.size() - 1);
    // The amount must be 1 to 366 whatever the unit, which keeps the product small: 366 days are
    // 31,622,400 seconds.
    auto [pend, perror] = std::from_chars(number.data(), number.data() + number.size(), amount);
    if (perror != std::errc() || pend != number.data() + number.size() || amount <= 0 ||
        amount > 366)
        return std::nullopt;
    switch (period.back()) {
        case 'm':
            rule.periodSeconds = amount * 60;
            break;
        case 'h':
            rule.periodSeconds = amount * 3600;
            break;
        case 'd':
            rule.periodSeconds = amount * 86400;
            break;
        default:
            return std::nullopt;
    }
    return rule;
}

// Every format other than Rewarded reads the interstitial rules; RuleFor makes the same split.
const std::string& CapKey(SupportedAdTypes format) {
    return format == SupportedAdTypes::Rewarded ? StorePref::CAP_REWARD : StorePref::CAP_INTER;
}

}  // namespace

std::vector<CapRule> ParseCapRules(std::string_view text, std::vector<std::string>* rejected) {
    std::vector<CapRule> rules;
    std::size_t start = 0;
    // The bound includes text.size(), so an empty text or a trailing comma gives one last empty
    // entry, which is skipped. At the end of the text start becomes size + 1 and the loop stops.
    while (start <= text.size()) {
        std::size_t end = text.find(',', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view entry = engine::Trim(text.substr(start, end - start));
        if (!entry.empty()) {
            if (std::optional<CapRule> rule = ParseRule(entry))
                rules.push_back(std::move(*rule));
            else if (rejected)
                rejected->emplace_back(entry);
        }
        start = end + 1;
    }
    return rules;
}

// The pointer returned leads into the cached rules and is valid only until the rule text changes
// and is parsed again. An empty placement has no cap.
const CapRule* FrequencyCaps::RuleFor(SupportedAdTypes format, const std::string& placement) {
    if (placement.empty()) return nullptr;
    Rules& rules = format == SupportedAdTypes::Rewarded ? reward_ : inter_;
    const engine::PrefEntry* stored = StorePref::Store().Find(CapKey(format));
    // A missing value, or one stored as another kind, counts as empty text and so as no rules.
    const std::string_view text = stored && stored->kind == engine::PrefKind::Text
                                      ? std::string_view(stored->text)
                                      : std::string_view();
    if (text != rules.text) {
        rules.text = std::string(text);
        std::vector<std::string> rejected;
        rules.rules = ParseCapRules(text, &rejected);
        for (const std::string& entry : rejected)
            LogUtils::LogWarning("AdsManager cap entry ignored: ", CapKey(format), " ", entry);
    }
    const CapRule* any = nullptr;
    for (const CapRule& rule : rules.rules) {
        // An exact name wins even if "*" stands earlier in the list. Of several "*" entries the
        // last one applies.
        if (rule.placement == placement) return &rule;
        if (rule.placement == "*") any = &rule;
    }
    return any;
}

bool FrequencyCaps::Allows(SupportedAdTypes format, const std::string& placement,
                           std::int64_t now) {
    const CapRule* rule = RuleFor(format, placement);
    if (!rule) return true;
    LoadHistory();
    int recent = 0;
    // Shows are kept under the real placement, never under "*", so each placement covered by the
    // general rule has its own count.
    if (auto it = history_.find({SupportedAdTypesName(format), placement}); it != history_.end())
        for (std::int64_t shown : it->second)
            if (shown > now - rule->periodSeconds && shown <= now) ++recent;
    if (recent < rule->count) return true;
    LogUtils::Log("AdsManager capped: ", SupportedAdTypesName(format), " ", placement, " ", recent,
                  " of ", rule->count, " in ", rule->periodSeconds, " seconds");
    return false;
}

// Records nothing for a placement without a rule, so a cap added later starts with no earlier
// shows.
void FrequencyCaps::Count(SupportedAdTypes format, const std::string& placement, std::int64_t now) {
    const CapRule* rule = RuleFor(format, placement);
    if (!rule) return;
    LoadHistory();
    std::vector<std::int64_t>& times = history_[{SupportedAdTypesName(format), placement}];
    // Uses the same edge as Allows, so only times that no longer count under the current rule are
    // dropped. This keeps the stored list short.
    std::erase_if(times, [&](std::int64_t t) { return t <= now - rule->periodSeconds; });
    times.push_back(now);
    SaveHistory();
}

void FrequencyCaps::LoadHistory() {
    if (historyLoaded_) return;
    // Set before the read, so an unreadable history is not parsed and warned about again at each
    // call.
    historyLoaded_ = true;
    const std::string text = StorePref::Store().GetString(StorePref::CAP_HISTORY, "");
    if (engine::Trim(text).empty()) return;
    // The last argument turns exceptions off: broken text gives a discarded value, which fails the
    // object test below.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) {
        LogUtils::LogWarning("AdsManager cap history unreadable, caps start afresh");
        return;
    }
    for (const auto& [format, placements] : json.items()) {
        if (!placements.is_object()) continue;
        for (const auto& [placement, times] : placements.items()) {
            if (!times.is_array()) continue;
            // The JSON nests times under placement under format name, the same pair Allows and
            // Count use as the key.
            std::vector<std::int64_t>& list = history_[{format, placement}];
            for (const nlohmann::json& t : times)
                if (t.is_number_integer()) list.push_back(t.get<std::int64_t>());
        }
    }
}

// Replaces the whole stored history with the one in memory, so LoadHistory must have run first or
// earlier shows would be lost. Empty lists are left out.
void FrequencyCaps::SaveHistory() const {
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [key, times] : history_)
        if (!times.empty()) json[key.first][key.second] = times;
    (void)StorePref::Store().SetString(StorePref::CAP_HISTORY, json.dump());
}

}  // namespace MobileAdsSDK
