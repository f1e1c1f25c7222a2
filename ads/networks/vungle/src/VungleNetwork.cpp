// The Vungle network as the kit knows it: its default settings entry, the id slots it reads and its
// adapter.
#include "ads/core/NetworkRegistry.h"
#include "ads/core/StorePref.h"
#include "ads/networks/VungleAdsManager.h"

namespace MobileAdsSDK {

NetworkDescription VungleNetwork() {
    NetworkDescription network;
    network.type = AdvertiserType::Vungle;
    network.name = "Vungle";
    network.defaultEntry.emplace(
        network.type, "https://support.vungle.com", "USE_VUNGLE",
        std::vector<AdvertiserId>{AdvertiserId("Baner ID"), AdvertiserId("Interstitial ID"),
                                  AdvertiserId("Rewarded Video ID"), AdvertiserId("Game ID")});
    network.slotKeys = FormatSlotKeys({{InfoAdsType::AppId, &StorePref::APP_ID}});
    network.addedLog = " add VungleAds ===================";
    network.factory = AdapterOfEntry<VungleAdsManager>();
    network.guideOrder = 3;
    return network;
}

}  // namespace MobileAdsSDK
