// The AdColony network as the kit knows it: its default settings entry, the id slots it reads and
// its adapter.
#include "ads/core/NetworkRegistry.h"
#include "ads/core/StorePref.h"
#include "ads/networks/AdcolonyAdsManager.h"

namespace MobileAdsSDK {

NetworkDescription AdcolonyNetwork() {
    NetworkDescription network;
    network.type = AdvertiserType::AdColony;
    network.name = "AdColony";
    network.defaultEntry.emplace(
        network.type, "https://github.com/AdColony", "USE_ADCOLONY",
        std::vector<AdvertiserId>{AdvertiserId("Baner ID"), AdvertiserId("Interstitial ID"),
                                  AdvertiserId("Rewarded Video ID"), AdvertiserId("Game ID")});
    network.slotKeys = FormatSlotKeys({{InfoAdsType::AppId, &StorePref::APP_ID}});
    network.addedLog = " add AdColonyAds ===================";
    network.factory = AdapterOfEntry<AdcolonyAdsManager>();
    network.guideOrder = 4;
    return network;
}

}  // namespace MobileAdsSDK
