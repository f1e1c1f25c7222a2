/*
 * Drives one AdColony interstitial, one rewarded video and one banner through the SDK's global
 * events. The constructor configures the SDK with the three zone ids; the configuration event then
 * starts both full-screen loads, and later load, failure, close and reward events are matched to
 * their slot by zone id. A show takes the ad held in its slot, stores the caller's callbacks and
 * leaves the close and reward events to answer them. Failed loads, closes of expired ads and
 * DropLoaded lead to new requests, while the banner is requested once and from then on only shown
 * or hidden.
 */
#include "ads/networks/AdcolonyAdsManager.h"

#include "BannerPlace.h"
#include "ads/core/BaseMobileAdsSDKManager.h"
#include "ads/core/LogUtils.h"
#include "ads/networks/AdapterRules.h"
#include "ads/networks/SdkSignals.h"

namespace MobileAdsSDK {

using platform::adcolony::AdColonyEvents;
using platform::adcolony::Ads;
using platform::adcolony::AdView;
using platform::adcolony::InterstitialAd;

namespace {

// The qualified class name that begins several of this adapter's messages.
constexpr const char* kPrefix = "MobileAdsSDK.AdcolonyAdsManager";

// The null test comes first because the other two read the ad. An ad of zone "A" does not count
// for a slot whose id is "B", nor does one that has expired since it loaded, so holding a pointer
// is not enough to start a show.
[[nodiscard]] bool Ready(const std::shared_ptr<InterstitialAd>& ad, const std::string& zoneId) {
    return ad && ad->ZoneId() == zoneId && !ad->Expired();
}

}  // namespace

AdcolonyAdsManager::AdcolonyAdsManager(const AdvertiserSettings& setting)
    : setting(setting),
      weight(setting.weight),
      appId(setting.Data(InfoAdsType::AppId)),
      interstitialZoneId(setting.Data(InfoAdsType::InterId)),
      rewardedZoneId(setting.Data(InfoAdsType::RewardId)) {
    SetConsent(BaseMobileAdsSDKManager::Consent());  // the SDK hears it before the first load
    platform::adcolony::Ads::SetPriceFloor(PriceFloorMicros(AdvertiserType::AdColony));
    // Only the constructor needs the banner's zone, so it stays local; the other two ids are
    // members because later requests and events are checked against them.
    const std::string bannerZoneId = setting.Data(InfoAdsType::BannerId);
    // With a blank app id, construction ends before Configure and before the subscriptions, so no
    // event reaches this object, no ad is held and shows are refused.
    if (IsBlankId(appId)) {
        LogUtils::LogError("AdcolonyAdsManager gameId is blank.");
        return;
    }
    LogUtils::Log("AdcolonyAdsManager SDK gameId: ", appId, " - ", interstitialZoneId, " - ",
                  bannerZoneId, " - ", rewardedZoneId);
    Ads::Configure(appId, nullptr, {bannerZoneId, interstitialZoneId, rewardedZoneId});

    // The handlers that act on the adapter capture a bare this, so they must not be called once it
    // is gone; their handles are kept in the member subscriptions_.
    subscriptions_.push_back(
        AdColonyEvents::OnAdViewLoaded.Subscribe([this](const std::shared_ptr<AdView>& view) {
            adView = view;
            LogUtils::LogWarning("AdColony OnAdViewLoaded called");
            // A view that arrives while nobody wants a banner goes off screen at once; one that
            // arrives while isShowing is true stays visible.
            if (!isShowing) adView->HideAdView();
        }));
    subscriptions_.push_back(AdColonyEvents::OnAdViewClosed.Subscribe(
        [](const std::shared_ptr<AdView>&) { LogUtils::Log("AdColony OnAdViewClosed called"); }));
    subscriptions_.push_back(
        AdColonyEvents::OnAdViewFailedToLoad.Subscribe([](const std::shared_ptr<AdView>&) {
            LogUtils::LogError("AdColony Banner ad failed to load");
        }));
    // The switch is read only at construction. A banner that fails to load is not requested again,
    // since the failure handler above just logs.
    if (!StorePref::DisableBannerAds()) {
        Ads::RequestAdView(bannerZoneId, platform::adcolony::AdSize::Banner,
                           BannerAtBottom() ? platform::adcolony::AdPosition::Bottom
                                            : platform::adcolony::AdPosition::Top);
    }

    subscriptions_.push_back(AdColonyEvents::OnConfigurationCompleted.Subscribe(
        [this](const std::optional<std::vector<platform::adcolony::Zone>>& zones) {
            OnConfigurationCompleted(zones);
        }));
    subscriptions_.push_back(AdColonyEvents::OnRequestInterstitial.Subscribe(
        [this](const std::shared_ptr<InterstitialAd>& ad) { OnRequestInterstitial(ad); }));
    subscriptions_.push_back(AdColonyEvents::OnRequestInterstitialFailedWithZone.Subscribe(
        [this](const std::string& zoneId) { OnRequestInterstitialFailed(zoneId); }));
    subscriptions_.push_back(AdColonyEvents::OnClosed.Subscribe(
        [this](const std::shared_ptr<InterstitialAd>& ad) { OnClosed(ad); }));
    subscriptions_.push_back(AdColonyEvents::OnRewardGranted.Subscribe(
        [this](const std::string& zoneId, bool success, const std::string& name, int amount) {
            OnRewardGranted(zoneId, success, name, amount);
        }));
}

void AdcolonyAdsManager::RequestInterstitial() {
    LogUtils::LogWarning(kPrefix, " Request Interstitial");
    Ads::RequestInterstitialAd(interstitialZoneId, platform::adcolony::AdOptions{});
}

void AdcolonyAdsManager::RequestRewarded() {
    LogUtils::LogWarning(kPrefix, " Request Rewarded");
    // Rewarded zones take the same request as interstitials.
    Ads::RequestInterstitialAd(rewardedZoneId, platform::adcolony::AdOptions{});
}

void AdcolonyAdsManager::OnConfigurationCompleted(
    const std::optional<std::vector<platform::adcolony::Zone>>& zones) {
    LogUtils::Log(kPrefix, " OnConfigurationCompleted called");
    // A missing list and an empty one both count as failure, and then neither format is requested.
    // A list with entries starts both loads; its contents are not compared with the zone ids held
    // here.
    if (!zones || zones->empty()) {
        LogUtils::Log(kPrefix, " Configure Failed");
        return;
    }
    LogUtils::Log(kPrefix, " Configure Succeeded.");
    RequestInterstitial();
    RequestRewarded();
}

void AdcolonyAdsManager::OnRequestInterstitial(const std::shared_ptr<InterstitialAd>& ad) {
    LogUtils::Log(kPrefix, " OnRequestInterstitial called id: ", ad->ZoneId());
    // Both, when the two zones are the same.
    if (ad->ZoneId() == interstitialZoneId) {
        // A successful load gives the format its full retry budget back. Each format has its own
        // counter, so failures in one zone do not use up the tries of another.
        currentRetryInterstitial = 0;
        interstitialAd = ad;
    }
    if (ad->ZoneId() == rewardedZoneId) {
        currentRetryRewardedVideo = 0;
        rewardedAd = ad;
    }
}

void AdcolonyAdsManager::OnRequestInterstitialFailed(const std::string& zoneID) {
    LogUtils::LogError(kPrefix, " Load Ad Faild zoneID ", zoneID);
    // The two tests are independent, not either-or: if both ids are "Z", one failure of "Z" is
    // charged to both counters and can lead to two requests, one for each format.
    if (zoneID == interstitialZoneId && TakeRetry(currentRetryInterstitial, maxRetryCount)) {
        LogUtils::Log(kPrefix, " Interstitial Failed->Retry ", currentRetryInterstitial);
        // The retry may run after the adapter is gone, so it holds a weak pointer to alive_ and
        // touches this only if that still locks.
        RetryLoad(currentRetryInterstitial, [this, alive = std::weak_ptr<bool>(alive_)] {
            if (alive.lock()) RequestInterstitial();
        });
    }
    if (zoneID == rewardedZoneId && TakeRetry(currentRetryRewardedVideo, maxRetryCount)) {
        LogUtils::Log(kPrefix, " Rewarded Video Failed->Retry ", currentRetryRewardedVideo);
        RetryLoad(currentRetryRewardedVideo, [this, alive = std::weak_ptr<bool>(alive_)] {
            if (alive.lock()) RequestRewarded();
        });
    }
}

void AdcolonyAdsManager::OnClosed(const std::shared_ptr<InterstitialAd>& ad) {
    LogUtils::Log(kPrefix, " OnClosed called, expired: ", ad->Expired());
    // Both show methods put their close callback in this one slot, so a close in either zone
    // answers it. It runs before the slots below are updated.
    adsEventHandler.Invoke(true);
    if (ad->ZoneId() == interstitialZoneId) {
        interstitialAd = ad;
        // An ad that has not expired by its close is kept and can be shown again; an expired one
        // is dropped and its replacement requested straight away.
        if (ad->Expired()) {
            interstitialAd = nullptr;
            RequestInterstitial();
        }
    }
    if (ad->ZoneId() == rewardedZoneId) {
        rewardedAd = ad;
        if (ad->Expired()) {
            rewardedAd = nullptr;
            RequestRewarded();
        }
    }
}

void AdcolonyAdsManager::OnRewardGranted(const std::string& zoneId, bool success,
                                         const std::string& name, int amount) {
    const bool ours = zoneId == rewardedZoneId;
    LogUtils::LogWarning(kPrefix, " OnRewardGranted called\n\t",
                         ours ? "zoneId: " : " for not set zoneId: ", zoneId,
                         "\n\tsuccess: ", success, "\n\tname: ", name, "\n\tamount: ", amount);
    // The success flag is handed on as it came, so a grant with false also reaches the caller.
    // Name "coins" with amount 5 arrives as (success, "coins", 5.0f). A grant for another zone is
    // only logged and leaves the pending callback alone.
    if (ours) rewardEventHandler.Invoke(success, name, static_cast<float>(amount));
}

bool AdcolonyAdsManager::InterLoaded() {
    return Ready(interstitialAd, interstitialZoneId);
}

bool AdcolonyAdsManager::RewardLoaded() {
    return Ready(rewardedAd, rewardedZoneId);
}

bool AdcolonyAdsManager::ShowBanner() {
    // A refused show leaves isShowing as it was, so the wish is not remembered: a banner that
    // loads later is still hidden on arrival and the caller has to ask again.
    if (!adView) {
        LogUtils::LogError("AdcolonyAdsManager banner not loaded.... ");
        return false;
    }
    isShowing = true;
    adView->ShowAdView();
    return true;
}

void AdcolonyAdsManager::HideBanner() {
    // Cleared even without a view, so that a banner still loading stays off screen when it
    // arrives.
    isShowing = false;
    if (adView) adView->HideAdView();
}

bool AdcolonyAdsManager::ShowInter(AdsEventHandler callback) {
    if (!InterLoaded()) {
        LogUtils::LogError("AdcolonyAdsManager inter not loaded. ");
        return RefuseShow(callback);
    }
    // The callback is stored before ShowAd, so a close reported at any time from then on finds it.
    adsEventHandler.Set(std::move(callback));
    Ads::ShowAd(interstitialAd);
    return true;
}

bool AdcolonyAdsManager::ShowReward(AdsEventHandler callback, RewardEventHandler rewardCallback) {
    // On refusal both callbacks are answered at once through RefuseShow, and those of an earlier
    // show stay in their slots.
    if (!RewardLoaded()) {
        LogUtils::LogError("AdcolonyAdsManager reward not loaded. ");
        return RefuseShow(callback, rewardCallback);
    }
    adsEventHandler.Set(std::move(callback));
    rewardEventHandler.Set(std::move(rewardCallback));
    Ads::ShowAd(rewardedAd);
    return true;
}

// Gives an age only for an ad that could be shown now; an empty slot, an expired ad or another
// format yields nullopt.
std::optional<double> AdcolonyAdsManager::LoadedAge(SupportedAdTypes format) {
    if (format == SupportedAdTypes::Interstitial && InterLoaded())
        return SdkReadyAge(platform::adcolony::Ads::UnitOf(interstitialZoneId));
    if (format == SupportedAdTypes::Rewarded && RewardLoaded())
        return SdkReadyAge(platform::adcolony::Ads::UnitOf(rewardedZoneId));
    return std::nullopt;
}

// Tests the held pointer rather than Ready, so an ad that has already expired is replaced too.
// With an empty slot nothing happens, and a request already under way is left to finish.
void AdcolonyAdsManager::DropLoaded(SupportedAdTypes format) {
    if (format == SupportedAdTypes::Interstitial && interstitialAd) {
        SdkExpire(platform::adcolony::Ads::UnitOf(interstitialZoneId));
        interstitialAd.reset();
        RequestInterstitial();
    } else if (format == SupportedAdTypes::Rewarded && rewardedAd) {
        SdkExpire(platform::adcolony::Ads::UnitOf(rewardedZoneId));
        rewardedAd.reset();
        RequestRewarded();
    }
}

}  // namespace MobileAdsSDK
