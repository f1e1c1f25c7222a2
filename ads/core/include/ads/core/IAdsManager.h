// IAdsManager: an ad source (one per network, and the house ads). The kit knows sources only
// through this: it asks which formats are loaded, picks one, tells it to show and passes the
// caller's callbacks straight through.
#pragma once

#include <cstdint>
#include <optional>

#include "ads/core/AdPaidEvent.h"
#include "ads/core/AdTypes.h"
#include "ads/core/AdsCallbacks.h"
#include "ads/core/ConsentState.h"

namespace MobileAdsSDK {

class IAdsManager {
  public:
    virtual ~IAdsManager() = default;
    [[nodiscard]] virtual bool BannerLoaded() = 0;
    [[nodiscard]] virtual bool InterLoaded() = 0;
    [[nodiscard]] virtual bool RewardLoaded() = 0;
    /// True when the banner was shown.
    virtual bool ShowBanner() = 0;
    /// Harmless when no banner is shown.
    virtual void HideBanner() = 0;
    /// Not loaded: `callback(false)` at once and false. Else keeps `callback`, starts the ad
    /// and returns true; `callback(true)` once when it closes. The kit calls this only right
    /// after InterLoaded() answered true, and ignores the result.
    virtual bool ShowInter(AdsEventHandler callback) = 0;
    /// Not loaded: `callback(false)`, then `rewardCallback(false, "", 0)`, at once, and false.
    /// Else keeps both and returns true; `rewardCallback` once when the network reports the
    /// reward (true with its type and amount, or false, "" and 0 for a skipped video), then
    /// `callback(true)` once when the video closes.
    virtual bool ShowReward(AdsEventHandler callback, RewardEventHandler rewardCallback) = 0;
    /// Which network this is; the house ads answer Unknow.
    [[nodiscard]] virtual AdvertiserType IsAdsType() = 0;
    /// The network's weight when the source was made.
    [[nodiscard]] virtual int Weight() = 0;

    // What a source may add; the defaults leave a source that does not know them as it was.
    /// The player's privacy state, handed over at start and at every change; a source passes
    /// it to its network's SDK before its next load.
    virtual void SetConsent(const ConsentState& state) { (void)state; }
    /// What the ad of `format` that the last show started is worth, as its network tells it;
    /// absent when the network tells nothing.
    [[nodiscard]] virtual std::optional<AdImpressionValue> ImpressionValue(
        SupportedAdTypes format) {
        (void)format;
        return std::nullopt;
    }
    /// How many ads of `format` the network has put on screen so far, as its SDK counts them;
    /// absent when it tells nothing. A show over which the count did not move put no ad on
    /// screen (it broke off), and the kit raises no paid event for it.
    [[nodiscard]] virtual std::optional<std::uint64_t> ImpressionCount(SupportedAdTypes format) {
        (void)format;
        return std::nullopt;
    }
    /// Seconds since the loaded ad of `format` was loaded; absent when not loaded or unknown.
    [[nodiscard]] virtual std::optional<double> LoadedAge(SupportedAdTypes format) {
        (void)format;
        return std::nullopt;
    }
    /// Drops the loaded ad of `format` and asks for a new one.
    virtual void DropLoaded(SupportedAdTypes format) { (void)format; }
};

}  // namespace MobileAdsSDK
