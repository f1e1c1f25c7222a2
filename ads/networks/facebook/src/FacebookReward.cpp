/*
 * Runs one rewarded video at a time: request, load, show, close, next request. Show stores the two
 * callbacks, and HandleClosed is where both are answered and the following video is requested; the
 * two validation handlers do not touch them. isLoaded links the steps: HandleLoaded sets it, Show
 * uses it up. CreateAndLoad must run first, as it stores the id and host that every request needs.
 */
#include "ads/networks/FacebookReward.h"

#include "ads/core/LogUtils.h"
#include "ads/networks/AdapterRules.h"

namespace MobileAdsSDK {

void FacebookReward::CreateAndLoad(engine::Object& host, const std::string& publisherId) {
    REWARD_ID = publisherId;
    hostObject = &host;
    LogUtils::Log("FacebookReward Id: ", REWARD_ID);
    RequestRewardBasedVideo();
}

bool FacebookReward::Show(AdsEventHandler callback, RewardEventHandler rewardCallback) {
    if (rewardedVideoAd && isLoaded) {
        LogUtils::Log("FacebookReward is showing.");
        // Used up before the SDK is asked, so a video it refuses is not offered a second time.
        isLoaded = false;
        if (rewardedVideoAd->Show()) {
            // Both are moved only after the SDK accepts, which leaves them whole for RefuseShow
            // below.
            adsEventHandler.Set(std::move(callback));
            rewardEventHandler.Set(std::move(rewardCallback));
            return true;
        }
        // The SDK refused the video (it expired since its load): nothing will close.
    }
    // Reached with no video, with one still loading and with one the SDK refused; the caller gets
    // the same answer in each case.
    LogUtils::LogError("FacebookReward not loaded. Click load to request an ad.");
    return RefuseShow(callback, rewardCallback);
}

void FacebookReward::RequestRewardBasedVideo() {
    if (IsBlankId(REWARD_ID)) {
        LogUtils::LogError("FacebookReward REWARD_ID is blank.");
        return;
    }
    engine::Object* host = hostObject.get();
    if (!host) return;  // the kit's object has gone: the process is ending
    rewardedVideoAd = std::make_shared<platform::audience::RewardedVideoAd>(REWARD_ID);
    rewardedVideoAd->Register(*host);
    std::weak_ptr<FacebookReward> self = weak_from_this();
    // Only a shorthand: the member keeps the object alive while the handlers are attached.
    auto& ad = *rewardedVideoAd;
    ad.RewardedVideoAdDidLoad = BindWeak(self, &FacebookReward::HandleLoaded);
    ad.RewardedVideoAdDidFailWithError = BindWeak(self, &FacebookReward::HandleFailed);
    ad.RewardedVideoAdWillLogImpression = BindWeak(self, &FacebookReward::HandleImpression);
    ad.RewardedVideoAdDidClick = BindWeak(self, &FacebookReward::HandleClicked);
    ad.RewardedVideoAdDidFail = BindWeak(self, &FacebookReward::HandleValidationFailed);
    ad.RewardedVideoAdDidSucceed = BindWeak(self, &FacebookReward::HandleValidated);
    ad.RewardedVideoAdDidClose = BindWeak(self, &FacebookReward::HandleClosed);
    ad.RewardedVideoAdActivityDestroyed = BindWeak(self, &FacebookReward::HandleActivityDestroyed);
    ad.LoadAd();
}

void FacebookReward::HandleLoaded() {
    isLoaded = true;
    didClose = false;
    currentRetry = 0;
    LogUtils::LogWarning("FacebookRewardVideo loaded and is ",
                         rewardedVideoAd && rewardedVideoAd->IsValid() ? "valid" : "invalid",
                         ". Click show to present!");
}

// Schedules no retry, unlike HandleValidationFailed, and leaves isLoaded as it was.
void FacebookReward::HandleFailed(std::string error) {
    LogUtils::LogError("FacebookRewardVideo ad failed to load with error: ", error);
}

void FacebookReward::HandleImpression() {
    LogUtils::Log("FacebookRewardVideo ad logged impression.");
}

void FacebookReward::HandleClicked() {
    LogUtils::Log("FacebookRewardVideo ad clicked.");
}

void FacebookReward::HandleValidationFailed() {
    if (TakeRetry(currentRetry)) {
        LogUtils::LogError("FacebookRewardVideo Failed->Retry ", currentRetry);
        // Weak, because the retry may come due after the unit is gone.
        RetryLoad(currentRetry, [self = weak_from_this()] {
            if (auto unit = self.lock()) unit->RequestRewardBasedVideo();
        });
        return;
    }
    LogUtils::LogError("FacebookRewardVideo ad not validated, or no response from server");
}

// Changes no state: the reward waits for HandleClosed.
void FacebookReward::HandleValidated() {
    LogUtils::Log("FacebookRewardVideo ad validated by server");
}

void FacebookReward::HandleClosed() {
    LogUtils::Log("FacebookRewardVideo ad did close.");
    didClose = true;
    if (rewardedVideoAd) rewardedVideoAd->Dispose();
    // Granted on the close, validated or not, before the close callback.
    rewardEventHandler.Invoke(true, std::string(), 0.0f);
    adsEventHandler.Invoke(true);
    // Last, so that both callbacks are answered before a new object replaces the closed one.
    RequestRewardBasedVideo();
}

void FacebookReward::HandleActivityDestroyed() {
    if (!didClose)
        LogUtils::Log("FacebookRewardVideo activity destroyed without being closed first.");
}

}  // namespace MobileAdsSDK
