// IAdsManager: an ad source (one per network, and the house ads). The kit knows sources only
// through this: it asks which formats are loaded, picks one, tells it to show and passes the
// caller's callbacks straight through.
#pragma once

#include "ads/core/AdTypes.h"
#include "ads/core/AdsCallbacks.h"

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
};

}  // namespace MobileAdsSDK
