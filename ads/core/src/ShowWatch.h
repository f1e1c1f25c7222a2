// ShowWatch: the interstitials and rewarded videos handed to a source and not yet closed. It
// stands between the source and the caller's callbacks, so that whatever the source does the
// caller hears exactly one close and at most one reward:
//
//   - a second close, and a reward after the show ended or after a first reward, are dropped
//     and logged;
//   - a show whose close has not come within the watchdog's limit of wall time (the engine's
//     monotonic clock) is ended by the kit: reward(false, "", 0) when no reward came, then
//     close(false) (true when a reward was earned: the ad was seen), and it is logged as a
//     network fault;
//   - a show that closes with true raises its paid event before the caller hears the close,
//     unless its source counts no ad put on screen since the show started (the show broke off
//     after it was started, which some networks report as a close).
//
// A source that refuses inside its show call may call close(false) and then reward(false) as
// the contract orders it; that reward is passed on.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/core/AdTypes.h"
#include "ads/core/AdsCallbacks.h"

namespace MobileAdsSDK {

class BaseMobileAdsSDKManager;
class IAdsManager;

class ShowWatch : public std::enable_shared_from_this<ShowWatch> {
  public:
    explicit ShowWatch(BaseMobileAdsSDKManager& kit) : kit_(kit) {}

    struct Wrapped {
        AdsEventHandler close;
        RewardEventHandler reward;
        std::uint64_t id = 0;
    };
    /// The callbacks to hand to `source` for a show of `format` asked for `placement`;
    /// `watched` puts it under the watchdog.
    [[nodiscard]] Wrapped Wrap(IAdsManager& source, SupportedAdTypes format, std::string placement,
                               AdsEventHandler close, RewardEventHandler reward, bool watched,
                               std::int64_t nowTicks);
    /// The source's show call for `id` has returned.
    void Returned(std::uint64_t id);
    /// Ends every watched show older than `limitSeconds` (none when 0 or less).
    void Check(std::int64_t nowTicks, double limitSeconds);
    /// Shows handed out and not yet ended.
    [[nodiscard]] std::size_t Pending() const { return shows_.size(); }

  private:
    struct Show {
        std::uint64_t id = 0;
        IAdsManager* source = nullptr;
        SupportedAdTypes format = SupportedAdTypes::None;
        std::string placement;
        AdsEventHandler close;
        RewardEventHandler reward;
        std::int64_t startedAt = 0;
        /// The source's count of ads put on screen when the show started; absent: unknown.
        std::optional<std::uint64_t> impressionsAtStart;
        bool watched = false;
        bool insideCall = true;
        bool rewarded = false;
        bool rewardEarned = false;
        bool ended = false;
        bool watchdogEnded = false;
    };

    void OnClose(const std::shared_ptr<Show>& show, bool success);
    void OnReward(const std::shared_ptr<Show>& show, bool success, const std::string& type,
                  float amount);
    void Forget(const Show& show);
    /// The source put an ad on screen for `show`, or cannot tell.
    [[nodiscard]] static bool PutOnScreen(const Show& show);

    BaseMobileAdsSDKManager& kit_;
    std::vector<std::shared_ptr<Show>> shows_;
    std::uint64_t nextId_ = 1;
};

}  // namespace MobileAdsSDK
