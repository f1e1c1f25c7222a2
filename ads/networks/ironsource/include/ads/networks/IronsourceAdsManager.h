// IronsourceAdsManager: the ironSource network as an ad source. One object serves all three
// formats through the SDK's one slot per format; the app key (slot 0) starts the SDK, and a
// blank key leaves the adapter idle. What it implements:
//   - interstitials: loaded at construction and after each close; load failures are retried
//     at once up to "MAX_RETRY_ADS" times, and an interstitial ready event resets the count;
//   - rewarded videos: fetched by the SDK itself; the reward comes with the SDK's reward name
//     and amount, and the reward and close events come in the order the SDK sends them;
//   - a banner of the SDK's smart size at the stored position, loaded at construction unless
//     banners are off then; the SDK puts a loaded banner on screen, so one that loads while
//     no banner is wanted is hidden at once.
#pragma once

#include <memory>
#include <vector>

#include "ads/core/AdSettings.h"
#include "ads/core/IAdsManager.h"
#include "ads/networks/CallbackSlot.h"
#include "ads/networks/SdkSignals.h"
#include "platform/events/Event.h"
#include "platform/ironsource/IronSource.h"

namespace MobileAdsSDK {

class IronsourceAdsManager : public IAdsManager {
  public:
    explicit IronsourceAdsManager(const AdvertiserSettings& setting);

    bool BannerLoaded() override { return bannerLoad; }
    bool InterLoaded() override;
    bool RewardLoaded() override;
    bool ShowBanner() override;
    void HideBanner() override;
    bool ShowInter(AdsEventHandler callback) override;
    bool ShowReward(AdsEventHandler callback, RewardEventHandler rewardCallback) override;
    AdvertiserType IsAdsType() override { return AdvertiserType::Ironsource; }
    int Weight() override { return weight; }

    // Privacy and revenue, through the SDK.
    void SetConsent(const ConsentState& state) override {
        platform::ironsource::IronSource::SetPrivacy(PrivacyFor(state));
    }
    std::optional<AdImpressionValue> ImpressionValue(SupportedAdTypes format) override {
        return SdkImpressionValue("ironSource", format);
    }
    std::optional<std::uint64_t> ImpressionCount(SupportedAdTypes format) override {
        return SdkImpressionCount("ironSource", format);
    }
    /// The loaded interstitial's or video's age, and dropping it for a new one.
    std::optional<double> LoadedAge(SupportedAdTypes format) override;
    void DropLoaded(SupportedAdTypes format) override;

    /// Asks the SDK to load an interstitial.
    void RequestInterstitial();

    int weight = 0;
    /// The close callback of the ad being shown.
    CallbackSlot<AdsEventHandler> adsEventHandler;
    /// The reward callback of the video being shown.
    CallbackSlot<RewardEventHandler> rewardEventHandler;
    /// The SDK has reported a loaded banner; never cleared.
    bool bannerLoad = false;
    /// A banner is wanted on screen: true from ShowBanner to HideBanner.
    bool isShowing = false;
    int currentRetryInterstitial = 0;
    int currentRetryRewardedVideo = 0;

  private:
    std::vector<platform::events::Subscription> subscriptions_;

    // Held weakly by the delayed retries, which may outlive the adapter.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace MobileAdsSDK
