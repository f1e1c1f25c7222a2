// VungleAdsManager: the Vungle network as an ad source, addressed by placement: slot 0 the
// banner, slot 1 the interstitial, slot 2 the rewarded video, slot 3 the app id that starts the
// SDK (a blank app id leaves the adapter idle). What it implements:
//   - once the SDK is initialised it loads the interstitial and rewarded placements; a blank
//     banner id stops both loads, a blank interstitial id the rewarded one;
//   - a placement counts as loaded from the first time the SDK reports it playable, for the
//     rest of the process (the SDK answers a play that has nothing to show with a finish);
//   - a finished rewarded placement earns its reward ("", 0) whether or not it was watched to
//     the end; every finish closes the show; a finished placement is loaded again;
//   - no retry of failed loads.
#pragma once

#include <string>
#include <vector>

#include "ads/core/AdSettings.h"
#include "ads/core/IAdsManager.h"
#include "ads/networks/CallbackSlot.h"
#include "ads/networks/SdkSignals.h"
#include "platform/events/Event.h"
#include "platform/vungle/Vungle.h"

namespace MobileAdsSDK {

class VungleAdsManager : public IAdsManager {
  public:
    explicit VungleAdsManager(const AdvertiserSettings& setting);

    bool BannerLoaded() override { return banerReady; }
    bool InterLoaded() override { return interReady; }
    bool RewardLoaded() override { return rewardReady; }
    bool ShowBanner() override;
    void HideBanner() override;
    bool ShowInter(AdsEventHandler callback) override;
    bool ShowReward(AdsEventHandler callback, RewardEventHandler rewardCallback) override;
    AdvertiserType IsAdsType() override { return AdvertiserType::Vungle; }
    int Weight() override { return weight; }

    // Privacy and revenue, through the SDK.
    void SetConsent(const ConsentState& state) override {
        platform::vungle::Vungle::SetPrivacy(PrivacyFor(state));
    }
    std::optional<AdImpressionValue> ImpressionValue(SupportedAdTypes format) override {
        return SdkImpressionValue("Vungle", format);
    }
    std::optional<std::uint64_t> ImpressionCount(SupportedAdTypes format) override {
        return SdkImpressionCount("Vungle", format);
    }

    /// Placements of slots 1, 0 and 2.
    std::string INTER_ID;
    std::string BANNER_ID;
    std::string REWARD_ID;
    CallbackSlot<AdsEventHandler> adsEventHandler;
    CallbackSlot<RewardEventHandler> rewardEventHandler;
    /// The SDK has reported the placement playable at least once; never cleared.
    bool banerReady = false;
    bool interReady = false;
    bool rewardReady = false;
    int weight = 0;

  private:
    void OnInitialized();
    void OnPlayableStateChanged(const std::string& placement, bool playable);
    void OnFinished(const std::string& placement, bool clicked, bool completed);

    std::vector<platform::events::Subscription> subscriptions_;
};

}  // namespace MobileAdsSDK
