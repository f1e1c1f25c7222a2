// FacebookAdsManager: the ad source of the Facebook Audience Network, a thin manager over
// FacebookBaner, FacebookInter and FacebookReward. Unlike AdMob it starts the SDK itself, may
// register a test device (slot 3), registers every ad object with the host object (whose
// per-frame update runs the SDK's callbacks on the kit's thread), keeps its own loaded flags,
// destroys full-screen ads after use and destroys the banner when it is hidden.
//
//     auto facebook = std::make_shared<FacebookAdsManager>(kit.gameObject(), settingsEntry);
#pragma once

#include <memory>

#include "ads/core/AdSettings.h"
#include "ads/core/IAdsManager.h"
#include "ads/networks/FacebookBaner.h"
#include "ads/networks/FacebookInter.h"
#include "ads/networks/FacebookReward.h"

namespace MobileAdsSDK {

class FacebookAdsManager : public IAdsManager {
  public:
    FacebookAdsManager(engine::Object& host, const AdvertiserSettings& setting);

    bool BannerLoaded() override { return banner->IsLoaded(); }
    bool InterLoaded() override { return inter->IsLoaded(); }
    bool RewardLoaded() override { return reward->IsLoaded(); }
    bool ShowBanner() override { return banner->Show(); }
    void HideBanner() override { banner->Hide(); }
    bool ShowInter(AdsEventHandler callback) override { return inter->Show(std::move(callback)); }
    bool ShowReward(AdsEventHandler callback, RewardEventHandler rewardCallback) override {
        return reward->Show(std::move(callback), std::move(rewardCallback));
    }
    AdvertiserType IsAdsType() override { return AdvertiserType::Facebook; }
    int Weight() override { return weight; }

    std::shared_ptr<FacebookBaner> banner = std::make_shared<FacebookBaner>();
    std::shared_ptr<FacebookInter> inter = std::make_shared<FacebookInter>();
    std::shared_ptr<FacebookReward> reward = std::make_shared<FacebookReward>();
    int weight = 0;
};

}  // namespace MobileAdsSDK
