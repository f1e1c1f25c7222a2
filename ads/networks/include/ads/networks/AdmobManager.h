// AdmobManager: the ad source of the AdMob network, a thin manager over its three units
// (AdmobBaner, AdmobInter, AdmobReward), which start loading at construction:
//
//   ids       banner slot 0, interstitial slot 1, rewarded slot 2; a blank id (empty or
//             "disable") switches its unit off for good
//   banner    made only when "DISABLE_BANNER_ADS" is off at construction, at "BANNER_POSITION"
//   events    the SDK delivers them on its own thread; they reach the units on the kit's
//             thread through an inbox drained once per frame on the kit's object
//
//     auto admob = std::make_shared<AdmobManager>(settingsEntry);
#pragma once

#include <memory>

#include "ads/core/AdSettings.h"
#include "ads/core/IAdsManager.h"
#include "ads/networks/AdmobBaner.h"
#include "ads/networks/AdmobInter.h"
#include "ads/networks/AdmobReward.h"

namespace MobileAdsSDK {

class AdmobManager : public IAdsManager {
  public:
    explicit AdmobManager(const AdvertiserSettings& setting);

    bool BannerLoaded() override { return banner->IsLoaded(); }
    bool InterLoaded() override { return inter->IsLoaded(); }
    bool RewardLoaded() override { return reward->IsLoaded(); }
    bool ShowBanner() override { return banner->Show(); }
    void HideBanner() override { banner->Hide(); }
    bool ShowInter(AdsEventHandler callback) override { return inter->Show(std::move(callback)); }
    bool ShowReward(AdsEventHandler callback, RewardEventHandler rewardCallback) override {
        return reward->Show(std::move(callback), std::move(rewardCallback));
    }
    AdvertiserType IsAdsType() override { return AdvertiserType::Admob; }
    int Weight() override { return weight; }

    std::shared_ptr<MainThreadInbox> inbox;
    std::shared_ptr<AdmobBaner> banner;
    std::shared_ptr<AdmobInter> inter;
    std::shared_ptr<AdmobReward> reward;
    int weight = 0;
};

}  // namespace MobileAdsSDK
