// UnitAdsManager: an ad source made of three unit objects, one per format (a banner, an
// interstitial, a rewarded video), each with the unit operations IsLoaded, Show and (for the
// banner) Hide. It answers the kit's calls by passing them to the unit of the format; a
// network's adapter derives from it and makes its units.
#pragma once

#include <memory>

#include "ads/core/IAdsManager.h"

namespace MobileAdsSDK {

template <typename Banner, typename Inter, typename Reward, AdvertiserType kType>
class UnitAdsManager : public IAdsManager {
  public:
    bool BannerLoaded() override { return banner->IsLoaded(); }
    bool InterLoaded() override { return inter->IsLoaded(); }
    bool RewardLoaded() override { return reward->IsLoaded(); }
    bool ShowBanner() override { return banner->Show(); }
    void HideBanner() override { banner->Hide(); }
    bool ShowInter(AdsEventHandler callback) override { return inter->Show(std::move(callback)); }
    bool ShowReward(AdsEventHandler callback, RewardEventHandler rewardCallback) override {
        return reward->Show(std::move(callback), std::move(rewardCallback));
    }
    AdvertiserType IsAdsType() override { return kType; }
    int Weight() override { return weight; }

    std::shared_ptr<Banner> banner;
    std::shared_ptr<Inter> inter;
    std::shared_ptr<Reward> reward;
    /// The settings entry's weight when the adapter was made.
    int weight = 0;

  protected:
    UnitAdsManager(std::shared_ptr<Banner> b, std::shared_ptr<Inter> i, std::shared_ptr<Reward> r,
                   int w)
        : banner(std::move(b)), inter(std::move(i)), reward(std::move(r)), weight(w) {}
};

}  // namespace MobileAdsSDK
