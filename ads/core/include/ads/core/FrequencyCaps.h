// FrequencyCaps: at most N interstitials or rewarded videos per placement per period, from
// "CAP_INTER" and "CAP_REWARD" (`win:3/30m,lose:2/1h,*:10/1d`). The shows counted are kept in
// "CAP_HISTORY", so that a restart does not reset a cap; times are the local clock's seconds.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ads/core/AdTypes.h"

namespace MobileAdsSDK {

struct CapRule {
    /// The placement (event name), or "*" for each placement without a rule of its own.
    std::string placement;
    int count = 0;
    std::int64_t periodSeconds = 0;

    bool operator==(const CapRule&) const = default;
};

/// The rules of a cap text; an entry that does not read as `placement:count/period` (the
/// period a positive number followed by "m", "h" or "d") is skipped and named in `rejected`.
[[nodiscard]] std::vector<CapRule> ParseCapRules(std::string_view text,
                                                 std::vector<std::string>* rejected = nullptr);

class FrequencyCaps {
  public:
    /// Whether a show of `format` for `placement` stays within its cap at `now`; a refusal
    /// logs the cap. Placements without a rule, and the empty placement, are not capped.
    [[nodiscard]] bool Allows(SupportedAdTypes format, const std::string& placement,
                              std::int64_t now);
    /// Counts a show handed out at `now`, when a rule caps the placement, and stores it.
    void Count(SupportedAdTypes format, const std::string& placement, std::int64_t now);

  private:
    struct Rules {
        std::string text;
        std::vector<CapRule> rules;
    };
    const CapRule* RuleFor(SupportedAdTypes format, const std::string& placement);
    void LoadHistory();
    void SaveHistory() const;

    Rules inter_;
    Rules reward_;
    bool historyLoaded_ = false;
    /// Show times by format name and placement, oldest first.
    std::map<std::pair<std::string, std::string>, std::vector<std::int64_t>> history_;
};

}  // namespace MobileAdsSDK
