// AdmobReward: the AdMob adapter's rewarded video, over the SDK's one rewarded-video object. A
// video is requested at start, after every close, and after a failed load while the retry
// budget "MAX_RETRY_ADS" lasts. The rewarded and closed events are passed on in the order the
// SDK delivers them: the reward callback gets (true, "Reward", 0) (the name of the SDK's reward
// record; the network's own type and amount are not passed on), the close callback true. A
// video closed without a rewarded event leaves the reward callback pending until the next show.
#pragma once

#include <memory>
#include <string>

#include "ads/core/AdsCallbacks.h"
#include "ads/networks/CallbackSlot.h"
#include "ads/networks/MainThreadInbox.h"
#include "platform/admob/MobileAds.h"

namespace MobileAdsSDK {

class AdmobReward : public std::enable_shared_from_this<AdmobReward> {
  public:
    explicit AdmobReward(std::shared_ptr<MainThreadInbox> inbox) : inbox_(std::move(inbox)) {}

    /// Takes `publisherId`, subscribes to the SDK's object and requests the first video; a
    /// blank id logs "AdmobReward REWARD_ID is blank." and does nothing more.
    void CreateAndLoad(const std::string& publisherId);
    [[nodiscard]] bool IsLoaded() const;
    /// Shows the loaded video and keeps both callbacks; else `callback(false)`, then
    /// `rewardCallback(false, "", 0)`, at once, and false.
    bool Show(AdsEventHandler callback, RewardEventHandler rewardCallback);

    /// The SDK's object; null while the id is blank.
    platform::admob::RewardBasedVideoAd* rewardBasedVideo = nullptr;
    std::string REWARD_ID;
    CallbackSlot<AdsEventHandler> adsEventHandler;
    CallbackSlot<RewardEventHandler> rewardEventHandler;
    int currentRetry = 0;

    /// Requests a new ad in place of the one held (which the SDK has dropped).
    void Reload() { RequestRewardBasedVideo(); }

  private:
    void RequestRewardBasedVideo();
    void HandleRewardBasedVideoLoaded();
    void HandleRewardBasedVideoFailedToLoad(platform::admob::AdFailedToLoadEventArgs args);
    void HandleRewardBasedVideoOnAdRewarded(platform::admob::Reward reward);
    void HandleRewardBasedVideoClosed();

    std::shared_ptr<MainThreadInbox> inbox_;
};

}  // namespace MobileAdsSDK
