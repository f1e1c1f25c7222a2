// The AdMob network as the kit knows it: its default settings entry, the id slots it reads and its
// adapter.
#include "ads/core/BaseMobileAdsSDKManager.h"
#include "ads/core/NetworkRegistry.h"
#include "ads/core/StorePref.h"
#include "ads/networks/AdmobManager.h"

namespace MobileAdsSDK {

NetworkDescription AdmobNetwork() {
    NetworkDescription network;
    network.type = AdvertiserType::Admob;
    network.name = "Admob";
    network.defaultEntry.emplace(
        network.type, "https://developers.google.com/admob", "USE_ADMOB",
        std::vector<AdvertiserId>{AdvertiserId("Banner ID"), AdvertiserId("Interstitial ID"),
                                  AdvertiserId("Rewarded Video ID")});
    network.slotKeys = {{InfoAdsType::BannerId, &StorePref::BANNER_ID},
                        {InfoAdsType::InterId, &StorePref::INTER_ID},
                        {InfoAdsType::RewardId, &StorePref::REWARD_ID}};
    network.addedLog = " add AdmobAds ===================";
    network.factory = [](const AdvertiserSettings& entry, BaseMobileAdsSDKManager&) {
        return std::make_shared<AdmobManager>(entry);
    };
    network.guideOrder = 0;
    return network;
}

}  // namespace MobileAdsSDK
