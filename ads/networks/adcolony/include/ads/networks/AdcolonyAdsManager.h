// AdcolonyAdsManager: the AdColony network as an ad source, addressed by zone: slot 0 the
// banner zone, slot 1 the interstitial zone, slot 2 the rewarded zone, slot 3 the app id that
// configures the SDK (a blank app id leaves the adapter idle; zones are passed as they are).
// What it implements:
//   - once the SDK is configured it requests an ad for the interstitial and the rewarded zone;
//     a failed request is retried at once, three times per zone, and a fill resets the count;
//   - a format is loaded while the last ad object filled for its zone is kept and has not
//     expired; a closed ad that has expired is dropped and the next one requested;
//   - the reward (success, name, amount) of the SDK's reward event for the rewarded zone;
//   - a banner view at the stored position, requested at construction unless banners are off
//     then; the SDK puts a loaded view on screen, so one that loads while no banner is wanted
//     is hidden at once.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/core/AdSettings.h"
#include "ads/core/IAdsManager.h"
#include "ads/networks/CallbackSlot.h"
#include "ads/networks/SdkSignals.h"
#include "platform/adcolony/AdColony.h"

namespace MobileAdsSDK {

class AdcolonyAdsManager : public IAdsManager {
  public:
    explicit AdcolonyAdsManager(const AdvertiserSettings& setting);

    bool BannerLoaded() override { return adView != nullptr; }
    bool InterLoaded() override;
    bool RewardLoaded() override;
    bool ShowBanner() override;
    void HideBanner() override;
    /// Without a loaded ad: `callback(false)` at once and false, as every source answers.
    bool ShowInter(AdsEventHandler callback) override;
    bool ShowReward(AdsEventHandler callback, RewardEventHandler rewardCallback) override;
    AdvertiserType IsAdsType() override { return AdvertiserType::AdColony; }
    int Weight() override { return weight; }

    // Privacy and revenue, through the SDK.
    void SetConsent(const ConsentState& state) override {
        platform::adcolony::Ads::SetPrivacy(PrivacyFor(state));
    }
    std::optional<AdImpressionValue> ImpressionValue(SupportedAdTypes format) override {
        return SdkImpressionValue("AdColony", format);
    }
    std::optional<std::uint64_t> ImpressionCount(SupportedAdTypes format) override {
        return SdkImpressionCount("AdColony", format);
    }
    /// The loaded interstitial's or video's age, and dropping it for a new one.
    std::optional<double> LoadedAge(SupportedAdTypes format) override;
    void DropLoaded(SupportedAdTypes format) override;

    void RequestInterstitial();
    void RequestRewarded();

    // The SDK's events.
    void OnConfigurationCompleted(
        const std::optional<std::vector<platform::adcolony::Zone>>& zones);
    void OnRequestInterstitial(const std::shared_ptr<platform::adcolony::InterstitialAd>& ad);
    void OnRequestInterstitialFailed(const std::string& zoneID);
    void OnClosed(const std::shared_ptr<platform::adcolony::InterstitialAd>& ad);
    void OnRewardGranted(const std::string& zoneId, bool success, const std::string& name,
                         int amount);

    AdvertiserSettings setting;
    int weight = 0;
    /// The ad objects last filled for the interstitial and the rewarded zone.
    std::shared_ptr<platform::adcolony::InterstitialAd> interstitialAd;
    std::shared_ptr<platform::adcolony::InterstitialAd> rewardedAd;
    /// The banner view once loaded; never dropped.
    std::shared_ptr<platform::adcolony::AdView> adView;
    std::string appId;
    std::string interstitialZoneId;
    std::string rewardedZoneId;
    CallbackSlot<AdsEventHandler> adsEventHandler;
    CallbackSlot<RewardEventHandler> rewardEventHandler;
    int maxRetryCount = 3;
    int currentRetryRewardedVideo = 0;
    int currentRetryInterstitial = 0;
    bool isShowing = false;

  private:
    std::vector<platform::events::Subscription> subscriptions_;

    // Held weakly by the delayed retries, which may outlive the adapter.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace MobileAdsSDK
