// FacebookReward: the audience-network adapter's rewarded video. The reward is granted on the
// close: the reward callback gets (true, "", 0) and then the close callback true, whether or
// not the network's server validated it and however long the video played. A failed load is
// final; a failed validation requests a new video while "MAX_RETRY_ADS" lasts.
#pragma once

#include <memory>
#include <string>

#include "ads/core/AdsCallbacks.h"
#include "ads/networks/CallbackSlot.h"
#include "engine/Object.h"
#include "platform/audience/AudienceNetwork.h"

namespace MobileAdsSDK {

class FacebookReward : public std::enable_shared_from_this<FacebookReward> {
  public:
    void CreateAndLoad(engine::Object& host, const std::string& publisherId);
    [[nodiscard]] bool IsLoaded() const { return rewardedVideoAd && isLoaded; }
    /// Shows the loaded video and keeps both callbacks; otherwise `callback(false)`, then
    /// `rewardCallback(false, "", 0)`, at once, and false.
    bool Show(AdsEventHandler callback, RewardEventHandler rewardCallback);

    std::shared_ptr<platform::audience::RewardedVideoAd> rewardedVideoAd;
    std::string REWARD_ID;
    engine::ObjectRef hostObject;
    bool isLoaded = false;
    bool didClose = false;
    CallbackSlot<AdsEventHandler> adsEventHandler;
    CallbackSlot<RewardEventHandler> rewardEventHandler;
    int currentRetry = 0;

  private:
    void RequestRewardBasedVideo();
    void HandleLoaded();
    void HandleFailed(std::string error);
    void HandleImpression();
    void HandleClicked();
    void HandleValidationFailed();
    void HandleValidated();
    void HandleClosed();
    void HandleActivityDestroyed();
};

}  // namespace MobileAdsSDK
