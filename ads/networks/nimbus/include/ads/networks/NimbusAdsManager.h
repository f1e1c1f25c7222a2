// NimbusAdsManager: the Nimbus network as an ad source, addressed by placement: slot 0 the
// banner, slot 1 the interstitial, slot 2 the rewarded video, slot 3 the game id that starts
// the SDK (only an empty game id leaves the adapter idle: "disable" is passed on as an id).
// The adapter is the SDK's listener. What it implements:
//   - placements are prepared by the SDK itself; each loaded query is the SDK's own readiness
//     of the placement, read from the settings at each use;
//   - a finished show ends in the reward callback ((true, "", 0) for a finished video,
//     (false, "", 0) for a skipped or failed one) and then the close callback with true;
//   - a banner placement at the stored position; one that gets ready while no banner is wanted
//     is hidden. Banners are not switched off by the stored banner switch;
//   - the kit's test-ads switch is handed to the SDK.
#pragma once

#include <string>

#include "ads/core/AdSettings.h"
#include "ads/core/IAdsManager.h"
#include "ads/networks/CallbackSlot.h"
#include "ads/networks/SdkSignals.h"
#include "platform/nimbus/Nimbus.h"

namespace MobileAdsSDK {

class NimbusAdsManager : public IAdsManager, private platform::nimbus::Listener {
  public:
    NimbusAdsManager(const AdvertiserSettings& setting, bool isTestAdsMode);

    bool BannerLoaded() override;
    bool InterLoaded() override;
    bool RewardLoaded() override;
    bool ShowBanner() override;
    void HideBanner() override;
    bool ShowInter(AdsEventHandler callback) override;
    bool ShowReward(AdsEventHandler callback, RewardEventHandler rewardCallback) override;
    AdvertiserType IsAdsType() override { return AdvertiserType::Nimbus; }
    int Weight() override { return weight; }

    // Privacy and revenue, through the SDK.
    void SetConsent(const ConsentState& state) override {
        platform::nimbus::Nimbus::SetPrivacy(PrivacyFor(state));
    }
    std::optional<AdImpressionValue> ImpressionValue(SupportedAdTypes format) override {
        return SdkImpressionValue("Nimbus", format);
    }
    std::optional<std::uint64_t> ImpressionCount(SupportedAdTypes format) override {
        return SdkImpressionCount("Nimbus", format);
    }

    CallbackSlot<AdsEventHandler> adsEventHandler;
    CallbackSlot<RewardEventHandler> rewardEventHandler;
    AdvertiserSettings setting;
    int weight = 0;
    bool isShowing = false;

  private:
    // platform::nimbus::Listener.
    void OnNimbusAdsReady(const std::string& placementId) override;
    void OnNimbusAdsDidError(const std::string& message) override;
    void OnNimbusAdsDidStart(const std::string& placementId) override;
    void OnNimbusAdsDidFinish(const std::string& placementId,
                              platform::nimbus::ShowResult result) override;

    // Whether the adapter has started the SDK; an idle one asks it nothing.
    bool started_ = false;
    platform::events::Subscription registration_;
};

}  // namespace MobileAdsSDK
