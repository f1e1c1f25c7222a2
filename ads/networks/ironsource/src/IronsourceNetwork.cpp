// The ironSource network as the kit knows it: its default settings entry, the id slots it reads and
// its adapter.
#include "ads/core/NetworkRegistry.h"
#include "ads/core/StorePref.h"
#include "ads/networks/IronsourceAdsManager.h"

namespace MobileAdsSDK {

NetworkDescription IronsourceNetwork() {
    NetworkDescription network;
    network.type = AdvertiserType::Ironsource;
    network.name = "Ironsource";
    network.defaultEntry.emplace(network.type, "https://developers.is.com", "USE_IRONSOURCE",
                                 std::vector<AdvertiserId>{AdvertiserId("App Key")});
    network.slotKeys = {{InfoAdsType::SDKKey, &StorePref::SDK_DATA}};
    network.addedLog = " add IronsourceAds ===================";
    network.factory = AdapterOfEntry<IronsourceAdsManager>();
    network.guideOrder = 2;
    return network;
}

}  // namespace MobileAdsSDK
