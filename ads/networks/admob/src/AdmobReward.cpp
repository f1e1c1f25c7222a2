/*
 * Runs rewarded videos over an SDK object that this unit borrows and reuses for every load.
 * CreateAndLoad subscribes to it once; after that, loads, retries and closes just call LoadAd on
 * it again. A show stores two callbacks, which the rewarded and closed events answer separately.
 */
#include "ads/networks/AdmobReward.h"

#include "ads/core/LogUtils.h"
#include "ads/networks/AdapterRules.h"

namespace MobileAdsSDK {

using platform::admob::AdFailedToLoadEventArgs;
using platform::admob::Reward;

void AdmobReward::CreateAndLoad(const std::string& publisherId) {
    REWARD_ID = publisherId;
    LogUtils::Log("AdmobReward Id: ", REWARD_ID);
    if (IsBlankId(REWARD_ID)) {
        LogUtils::LogError("AdmobReward REWARD_ID is blank.");
        return;
    }
    // The SDK owns this object, so the unit keeps a plain pointer and does not delete it.
    rewardBasedVideo = &platform::admob::RewardBasedVideoAd::Instance();
    std::weak_ptr<AdmobReward> self = weak_from_this();
    // Subscribed here and not with each request, because the object outlives a single video:
    // adding handlers per load would make one event run them several times. For the same reason
    // CreateAndLoad is meant to be called once.
    rewardBasedVideo->OnAdRewarded.Add(
        inbox_->Bind(self, &AdmobReward::HandleRewardBasedVideoOnAdRewarded));
    rewardBasedVideo->OnAdLoaded.Add(
        inbox_->Bind(self, &AdmobReward::HandleRewardBasedVideoLoaded));
    rewardBasedVideo->OnAdClosed.Add(
        inbox_->Bind(self, &AdmobReward::HandleRewardBasedVideoClosed));
    rewardBasedVideo->OnAdFailedToLoad.Add(
        inbox_->Bind(self, &AdmobReward::HandleRewardBasedVideoFailedToLoad));
    RequestRewardBasedVideo();
}

bool AdmobReward::IsLoaded() const {
    return rewardBasedVideo && rewardBasedVideo->IsLoaded();
}

bool AdmobReward::Show(AdsEventHandler callback, RewardEventHandler rewardCallback) {
    if (!IsLoaded()) {
        LogUtils::LogError("AdmobReward not loaded. Click load to request an ad.");
        return RefuseShow(callback, rewardCallback);
    }
    LogUtils::Log("AdmobReward is showing");
    // Both slots are filled before Show, so either event finds its callback whichever comes first.
    adsEventHandler.Set(std::move(callback));
    rewardEventHandler.Set(std::move(rewardCallback));
    rewardBasedVideo->Show();
    return true;
}

void AdmobReward::RequestRewardBasedVideo() {
    rewardBasedVideo->LoadAd(platform::admob::AdRequest::Builder().Build(), REWARD_ID);
}

void AdmobReward::HandleRewardBasedVideoLoaded() {
    LogUtils::Log("AdmobReward Loaded event received.");
    // A loaded video restores the full retry budget for later failures.
    currentRetry = 0;
}

void AdmobReward::HandleRewardBasedVideoFailedToLoad(AdFailedToLoadEventArgs args) {
    if (TakeRetry(currentRetry)) {
        LogUtils::LogError("AdmobReward Failed -> Retry ", currentRetry,
                           " event received with message: ", args.Message);
        // The retry holds the unit weakly and does nothing if it is gone by then. When TakeRetry
        // refuses, the failure is only logged and no new load follows from it.
        RetryLoad(currentRetry, [self = weak_from_this()] {
            if (auto unit = self.lock()) unit->RequestRewardBasedVideo();
        });
        return;
    }
    LogUtils::LogError("AdmobReward Failed event received with message: ", args.Message);
}

void AdmobReward::HandleRewardBasedVideoOnAdRewarded(Reward /*reward*/) {
    LogUtils::Log("AdmobReward Rewarded event received.");
    // The kind of record is passed, not the reward it carries.
    rewardEventHandler.Invoke(true, std::string(Reward::kKindName), 0.0f);
}

void AdmobReward::HandleRewardBasedVideoClosed() {
    LogUtils::Log("AdmobReward Closed event received.");
    // Here true means that the video was shown and closed, not that a reward was earned; a viewer
    // who leaves early produces the same call. The next video is requested only after the caller
    // has been told.
    adsEventHandler.Invoke(true);
    RequestRewardBasedVideo();
}

}  // namespace MobileAdsSDK
