// The Nimbus network as the kit knows it: its default settings entry, the id slots it reads and its
// adapter.
#include "ads/core/BaseMobileAdsSDKManager.h"
#include "ads/core/NetworkRegistry.h"
#include "ads/core/StorePref.h"
#include "ads/networks/NimbusAdsManager.h"

namespace MobileAdsSDK {

NetworkDescription NimbusNetwork() {
    NetworkDescription network;
    network.type = AdvertiserType::Nimbus;
    network.name = "Nimbus";
    network.defaultEntry.emplace(
        network.type, "https://docs.adsbynimbus.com", "USE_NIMBUSADS",
        std::vector<AdvertiserId>{AdvertiserId("Baner ID"), AdvertiserId("Interstitial ID"),
                                  AdvertiserId("Rewarded Video ID"), AdvertiserId("Game ID")});
    network.slotKeys = FormatSlotKeys({{InfoAdsType::AppId, &StorePref::APP_ID}});
    network.addedLog = " add NimbusAds ===================";
    network.factory = [](const AdvertiserSettings& entry, BaseMobileAdsSDKManager& kit) {
        return std::make_shared<NimbusAdsManager>(entry, kit.isTestAdsMode());
    };
    network.guideOrder = 5;
    return network;
}

}  // namespace MobileAdsSDK
