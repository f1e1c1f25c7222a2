// The AdMob network as the kit knows it: its default settings entry, the id slots it reads and its
// adapter.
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
    network.slotKeys = FormatSlotKeys();
    network.addedLog = " add AdmobAds ===================";
    network.factory = AdapterOfEntry<AdmobManager>();
    network.guideOrder = 0;
    return network;
}

}  // namespace MobileAdsSDK
