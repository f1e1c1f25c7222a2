#include "ads/networks/AdmobManager.h"

#include "ads/core/StorePref.h"

namespace MobileAdsSDK {

AdmobManager::AdmobManager(const AdvertiserSettings& setting)
    : inbox(MainThreadInbox::Create()),
      banner(std::make_shared<AdmobBaner>(inbox)),
      inter(std::make_shared<AdmobInter>(inbox)),
      reward(std::make_shared<AdmobReward>(inbox)),
      weight(setting.weight) {
    // Read only here: a change of the switch takes effect at the next start.
    if (!StorePref::DisableBannerAds())
        banner->CreateAndLoad(setting.Data(InfoAdsType::BannerId),
                              static_cast<int>(StorePref::BanerPosition()));
    inter->CreateAndLoad(setting.Data(InfoAdsType::InterId));
    reward->CreateAndLoad(setting.Data(InfoAdsType::RewardId));
}

}  // namespace MobileAdsSDK
