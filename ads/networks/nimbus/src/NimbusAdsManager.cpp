/*
 * Maps placements from the stored settings to Nimbus calls and passes the SDK's finish reports
 * back to the caller. The constructor registers the adapter as listener before it initializes the
 * SDK, then sets started_, which every readiness query checks first. The show methods rely on
 * those queries, so an idle adapter refuses each show without asking the SDK. OnNimbusAdsDidFinish
 * later answers through the callback slots.
 */
#include "ads/networks/NimbusAdsManager.h"

#include "BannerPlace.h"
#include "ads/core/BaseMobileAdsSDKManager.h"
#include "ads/core/LogUtils.h"
#include "ads/networks/AdapterRules.h"
#include "ads/networks/SdkSignals.h"

namespace MobileAdsSDK {

using platform::nimbus::Nimbus;
using platform::nimbus::ShowResult;

NimbusAdsManager::NimbusAdsManager(const AdvertiserSettings& setting, bool isTestAdsMode)
    : setting(setting) {
    SetConsent(BaseMobileAdsSDKManager::Consent());  // the SDK hears it before the first load
    platform::nimbus::Nimbus::SetPriceFloor(PriceFloorMicros(AdvertiserType::Nimbus));
    const std::string gameId = setting.Data(InfoAdsType::AppId);
    if (gameId.empty()) return;  // "disable" is an id like any other here
    // The weight is set only past the check above, so an idle adapter keeps weight 0.
    weight = setting.weight;
    // Registered before Initialize, so that reports raised while the SDK starts already have a
    // listener.
    registration_ = Nimbus::AddListener(this);
    Nimbus::Initialize(gameId, isTestAdsMode);
    started_ = true;
    LogUtils::Log("NimbusAdsManager: ", gameId);
    Nimbus::SetBannerPosition(BannerAtBottom() ? platform::nimbus::BannerPosition::BottomCenter
                                               : platform::nimbus::BannerPosition::TopCenter);
}

void NimbusAdsManager::OnNimbusAdsReady(const std::string& placementId) {
    // Other placements also report here, so the id is compared first; an interstitial or video
    // getting ready must not hide a banner.
    if (placementId == setting.Data(InfoAdsType::BannerId) && !isShowing) HideBanner();
    LogUtils::LogWarning("OnNimbusAdsReady: ", placementId);
}

void NimbusAdsManager::OnNimbusAdsDidError(const std::string& message) {
    LogUtils::Log("OnNimbusAdsDidError: ", message);
}

void NimbusAdsManager::OnNimbusAdsDidStart(const std::string& placementId) {
    LogUtils::Log("=========OnNimbusAdsDidStart: ", placementId);
}

// The result alone decides the reward answer; the placement id is only logged. Each case answers
// the reward slot before the shared close call at the end.
void NimbusAdsManager::OnNimbusAdsDidFinish(const std::string& placementId, ShowResult result) {
    switch (result) {
        case ShowResult::Failed:
            LogUtils::LogError("The ad did not finish : ", placementId, " - due to an error.");
            rewardEventHandler.Invoke(false, std::string(), 0.0f);
            break;
        case ShowResult::Skipped:
            rewardEventHandler.Invoke(false, std::string(), 0.0f);
            LogUtils::LogWarning("OnNimbusAdsDidFinish Skipped: ", placementId, " -  ", "Skipped");
            break;
        case ShowResult::Finished:
            rewardEventHandler.Invoke(true, std::string(), 0.0f);
            LogUtils::LogWarning("OnNimbusAdsDidFinish: ", placementId, " -  ", "Finished");
            break;
    }
    // True here means that the show is over, even after Failed or Skipped. The close callback gets
    // false only when RefuseShow turns a show down.
    adsEventHandler.Invoke(true);
}

bool NimbusAdsManager::BannerLoaded() {
    // started_ is tested first, so the SDK is not queried by an adapter that never initialized it.
    return started_ && Nimbus::IsReady(setting.Data(InfoAdsType::BannerId));
}

bool NimbusAdsManager::InterLoaded() {
    return started_ && Nimbus::IsReady(setting.Data(InfoAdsType::InterId));
}

bool NimbusAdsManager::RewardLoaded() {
    return started_ && Nimbus::IsReady(setting.Data(InfoAdsType::RewardId));
}

bool NimbusAdsManager::ShowBanner() {
    if (!BannerLoaded()) {
        LogUtils::LogError("NimbusAdsManager banner not loaded. ");
        return false;
    }
    isShowing = true;
    Nimbus::ShowBanner(setting.Data(InfoAdsType::BannerId));
    return true;
}

void NimbusAdsManager::HideBanner() {
    isShowing = false;
    // isShowing is cleared whether or not a banner is ready, so one that gets ready later is
    // treated as unwanted.
    if (BannerLoaded()) Nimbus::HideBanner();
}

bool NimbusAdsManager::ShowInter(AdsEventHandler callback) {
    if (!InterLoaded()) {
        LogUtils::LogError("NimbusAdsManager inter not loaded. ");
        return RefuseShow(callback);
    }
    // The callback must be in its slot before Show, in case the SDK reports the finish during the
    // call.
    adsEventHandler.Set(std::move(callback));
    Nimbus::Show(setting.Data(InfoAdsType::InterId));
    LogUtils::LogError("NimbusAdsManager inter is showing. ");
    return true;
}

bool NimbusAdsManager::ShowReward(AdsEventHandler callback, RewardEventHandler rewardCallback) {
    if (!RewardLoaded()) {
        LogUtils::LogError("NimbusAdsManager reward not loaded. ");
        // Both callbacks are answered with false at once, the close callback first, which is the
        // reverse of the order after a finished show.
        return RefuseShow(callback, rewardCallback);
    }
    adsEventHandler.Set(std::move(callback));
    rewardEventHandler.Set(std::move(rewardCallback));
    Nimbus::Show(setting.Data(InfoAdsType::RewardId));
    LogUtils::LogError("NimbusAdsManager Reward is showing. ");
    return true;
}

}  // namespace MobileAdsSDK
