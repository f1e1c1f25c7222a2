/*
 * Turns ironSource's global SDK events into answers for one caller at a time. The constructor
 * passes on consent and the price floor, starts the SDK, subscribes to its events and only then
 * asks for the first loads. A show method checks the SDK's readiness, stores the caller's
 * callbacks in the slots and starts the ad; the event handlers later answer through those slots.
 * Banner state lives in two flags, one set by the load event and one by ShowBanner and HideBanner.
 */
#include "ads/networks/IronsourceAdsManager.h"

#include "BannerPlace.h"
#include "ads/core/BaseMobileAdsSDKManager.h"
#include "ads/core/LogUtils.h"
#include "ads/networks/AdapterRules.h"
#include "ads/networks/SdkSignals.h"
#include "platform/ironsource/IronSource.h"

namespace MobileAdsSDK {

using platform::ironsource::AdUnit;
using platform::ironsource::IronSource;
using platform::ironsource::IronSourceError;
using platform::ironsource::IronSourceEvents;
using platform::ironsource::IronSourcePlacement;

IronsourceAdsManager::IronsourceAdsManager(const AdvertiserSettings& setting)
    : weight(setting.weight) {
    // SetConsent is virtual, but called from a constructor it resolves to this class's own
    // version, so an override in a subclass would not run here.
    SetConsent(BaseMobileAdsSDKManager::Consent());  // the SDK hears it before the first load
    platform::ironsource::IronSource::SetPriceFloor(PriceFloorMicros(AdvertiserType::Ironsource));
    const std::string appKey = setting.Data(InfoAdsType::SDKKey);
    // Returning here leaves no event subscribed and no load requested. bannerLoad then stays
    // false, so ShowBanner refuses and HideBanner does not call the SDK.
    if (IsBlankId(appKey)) {
        LogUtils::LogError("IronsourceAdsManager gameId is blank.");
        return;
    }
    LogUtils::Log("IronsourceAdsManager SDK gameId: ", appKey);
    IronSource::Init(appKey, {AdUnit::RewardedVideo, AdUnit::Interstitial, AdUnit::Banner});

    // The event handlers hold a raw this, without the alive_ check that the delayed retry makes,
    // so none of them may run once the adapter is gone.
    subscriptions_.push_back(IronSourceEvents::InterstitialAdClosed.Subscribe([this] {
        LogUtils::Log("IronsourceAdsManager onInterstitialAdClosedEvent close.");
        // The waiting caller is answered first, then the next interstitial is requested.
        adsEventHandler.Invoke(true);
        RequestInterstitial();
    }));
    subscriptions_.push_back(
        IronSourceEvents::InterstitialAdLoadFailed.Subscribe([this](const IronSourceError& error) {
            // TakeRetry works on the counter by reference, and the same counter then sets the
            // wait. With retry pacing on, a count of 2 waits 4 seconds plus up to about 20
            // percent; with it off, the request goes out at once.
            if (TakeRetry(currentRetryInterstitial)) {
                LogUtils::LogError("IronsourceAdsManager Interstitial Failed->Retry ",
                                   currentRetryInterstitial,
                                   " event received with message: ", error.description);
                RetryLoad(currentRetryInterstitial, [this, alive = std::weak_ptr<bool>(alive_)] {
                    // The request may run after the adapter has been destroyed. The weak pointer
                    // then fails to lock and this is not touched.
                    if (alive.lock()) RequestInterstitial();
                });
            } else {
                // No request follows from here. The next one has to come from a close event,
                // DropLoaded or an outside call to RequestInterstitial.
                LogUtils::LogError(
                    "IronsourceAdsManager onInterstitialAdLoadFailedEvent event received with "
                    "message: ",
                    error.description);
            }
        }));
    subscriptions_.push_back(IronSourceEvents::InterstitialAdReady.Subscribe([this] {
        // A successful load starts the count afresh, so the limit applies to failures in a row and
        // not to the adapter's whole life.
        currentRetryInterstitial = 0;
        LogUtils::LogWarning("IronsourceAdsManager onInterstitialAdReadyEvent.");
    }));
    subscriptions_.push_back(IronSourceEvents::RewardedVideoAdRewarded.Subscribe(
        [this](const IronSourcePlacement& placement) {
            LogUtils::Log("IronsourceAdsManager onRewardedVideoAdRewardedEvent - RewardName ",
                          placement.rewardName, " amount:", placement.rewardAmount);
            // The reward goes through its own slot and leaves adsEventHandler alone, so it does
            // not matter whether the reward or the close event arrives first.
            rewardEventHandler.Invoke(true, placement.rewardName,
                                      static_cast<float>(placement.rewardAmount));
        }));
    subscriptions_.push_back(IronSourceEvents::RewardedVideoAdClosed.Subscribe([this] {
        LogUtils::Log("IronsourceAdsManager onRewardedVideoAdClosedEvent close.");
        adsEventHandler.Invoke(true);  // the SDK fetches the next video itself
    }));
    subscriptions_.push_back(
        IronSourceEvents::RewardedVideoAdShowFailed.Subscribe([this](const IronSourceError& error) {
            // The counter only chooses which message is logged. Both branches go on to end the
            // show with false.
            if (TakeRetry(currentRetryRewardedVideo)) {
                LogUtils::LogError("IronsourceAdsManager RewardVideo Failed->Retry ",
                                   currentRetryRewardedVideo,
                                   " event received with message: ", error.description);
                // No request follows: the SDK has no rewarded load call and fetches the next
                // video by itself.
            } else {
                LogUtils::LogWarning(
                    "IronsourceAdsManager RewardVideo Failed event received with message: ",
                    error.description);
            }
            // The video was never shown, so it will never close: the show ends here, as one
            // that could not start does, and the game is not left waiting.
            adsEventHandler.Invoke(false);
            // The order matches RefuseShow: the close callback first, then the reward callback
            // with an empty name and 0.
            rewardEventHandler.Invoke(false, std::string(), 0.0f);
        }));
    subscriptions_.push_back(
        IronSourceEvents::RewardedVideoAvailabilityChanged.Subscribe([this](bool available) {
            // Only a change to available resets the count; a change to unavailable leaves it as it
            // is.
            if (available) currentRetryRewardedVideo = 0;
            LogUtils::LogWarning(
                "IronsourceAdsManager onRewardedVideoAvailabilityChangedEvent available: ",
                available);
        }));

    // The switch is read once, at construction. With banners off then, no banner event is
    // subscribed, bannerLoad stays false and ShowBanner keeps refusing, even if the switch changes
    // later.
    if (!StorePref::DisableBannerAds()) {
        subscriptions_.push_back(IronSourceEvents::BannerAdLoaded.Subscribe([this] {
            LogUtils::LogWarning("IronsourceAdsManager onBannerAdLoadedEvent.");
            // ShowBanner refuses until bannerLoad is set, so the first banner to load normally
            // finds isShowing false and is hidden. A later load while a banner is displayed leaves
            // it on screen.
            if (!isShowing) IronSource::HideBanner();
            bannerLoad = true;
        }));
        // A failed banner load is only logged. bannerLoad is left alone, so a banner that loaded
        // earlier still counts as loaded.
        subscriptions_.push_back(
            IronSourceEvents::BannerAdLoadFailed.Subscribe([](const IronSourceError& error) {
                LogUtils::LogError(
                    "IronsourceAdsManager onBannerAdLoadFailedEvent. IronSourceError ",
                    error.description);
            }));
        IronSource::LoadBanner(platform::ironsource::BannerSize::Smart,
                               BannerAtBottom() ? platform::ironsource::BannerPosition::Bottom
                                                : platform::ironsource::BannerPosition::Top);
    }
    // Requested last, so that the handlers for ready, failed and closed are already in place when
    // the outcome arrives.
    RequestInterstitial();
}

void IronsourceAdsManager::RequestInterstitial() {
    IronSource::LoadInterstitial();
}

bool IronsourceAdsManager::InterLoaded() {
    return IronSource::IsInterstitialReady();
}

bool IronsourceAdsManager::RewardLoaded() {
    return IronSource::IsRewardedVideoAvailable();
}

// A refused call does not set isShowing, so a banner that loads afterwards stays hidden until
// ShowBanner is called again.
bool IronsourceAdsManager::ShowBanner() {
    if (!bannerLoad) {
        LogUtils::LogError("IronsourceAdsManager banner not loaded. ");
        return false;
    }
    isShowing = true;
    IronSource::DisplayBanner();
    return true;
}

void IronsourceAdsManager::HideBanner() {
    isShowing = false;
    // The flag above is cleared even when nothing has loaded, but the SDK is only asked to hide a
    // banner it has reported.
    if (bannerLoad) IronSource::HideBanner();
}

bool IronsourceAdsManager::ShowInter(AdsEventHandler callback) {
    if (!IronSource::IsInterstitialReady()) {
        LogUtils::LogError("IronsourceAdsManager is not ready yet.");
        // The refusal calls the callback with false before this method returns, and does not touch
        // the slot, so a show already in progress keeps its own callback.
        return RefuseShow(callback);
    }
    LogUtils::Log("IronsourceAdsManager is showing.");
    // Stored before the SDK is called, so that an event raised during the call finds it. The true
    // returned below means that the show was requested, not that it has ended.
    adsEventHandler.Set(std::move(callback));
    IronSource::ShowInterstitial();
    return true;
}

// Videos share adsEventHandler with interstitials, so the adapter can track one full-screen show
// at a time.
bool IronsourceAdsManager::ShowReward(AdsEventHandler callback, RewardEventHandler rewardCallback) {
    if (!IronSource::IsRewardedVideoAvailable()) {
        LogUtils::LogError("IronsourceAdsManager reward not loaded. ");
        return RefuseShow(callback, rewardCallback);
    }
    adsEventHandler.Set(std::move(callback));
    rewardEventHandler.Set(std::move(rewardCallback));
    IronSource::ShowRewardedVideo();
    return true;
}

// Gives an age only while the SDK reports that format as ready; a banner, or a format with nothing
// loaded, gives no value.
std::optional<double> IronsourceAdsManager::LoadedAge(SupportedAdTypes format) {
    if (format == SupportedAdTypes::Interstitial && InterLoaded())
        return SdkReadyAge(IronSource::UnitOf(AdUnit::Interstitial));
    if (format == SupportedAdTypes::Rewarded && RewardLoaded())
        return SdkReadyAge(IronSource::UnitOf(AdUnit::RewardedVideo));
    return std::nullopt;
}

void IronsourceAdsManager::DropLoaded(SupportedAdTypes format) {
    if (format == SupportedAdTypes::Interstitial) {
        SdkExpire(IronSource::UnitOf(AdUnit::Interstitial));
        // Unlike videos, interstitials are not refetched by the SDK, so the replacement must be
        // requested here, after the old one is expired.
        RequestInterstitial();
    } else if (format == SupportedAdTypes::Rewarded) {
        // The SDK fetches a new video itself once it finds the one it holds expired.
        SdkExpire(IronSource::UnitOf(AdUnit::RewardedVideo));
    }
}

}  // namespace MobileAdsSDK
