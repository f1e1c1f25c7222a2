#include "ads/networks/AdmobManager.h"

#include "ads/core/StorePref.h"

namespace MobileAdsSDK {

AdmobManager::AdmobManager(const AdvertiserSettings& setting)
    : AdmobManager(setting, MainThreadInbox::Create()) {}

AdmobManager::AdmobManager(const AdvertiserSettings& setting,
                           std::shared_ptr<MainThreadInbox> events)
    : UnitAdsManager(std::make_shared<AdmobBaner>(events), std::make_shared<AdmobInter>(events),
                     std::make_shared<AdmobReward>(events), setting.weight),
      inbox(std::move(events)) {
    // Read only here: a change of the switch takes effect at the next start.
    if (!StorePref::DisableBannerAds())
        banner->CreateAndLoad(setting.Data(InfoAdsType::BannerId),
                              static_cast<int>(StorePref::BanerPosition()));
    inter->CreateAndLoad(setting.Data(InfoAdsType::InterId));
    reward->CreateAndLoad(setting.Data(InfoAdsType::RewardId));
}

}  // namespace MobileAdsSDK
