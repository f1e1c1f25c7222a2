// Heyzap as the kit knows it: the id slots it reads; it has no adapter, so an enabled entry is only
// logged.
#include "ads/core/NetworkRegistry.h"
#include "ads/core/StorePref.h"

namespace MobileAdsSDK {

NetworkDescription HeyzapNetwork() {
    NetworkDescription network;
    network.type = AdvertiserType::Heyzap;
    network.name = "Heyzap";
    network.slotKeys = {{InfoAdsType::SDKKey, &StorePref::SDK_DATA}};
    network.notImplementedLog = "AdsSDK add Heyzap. But ads not implement.";
    network.guideOrder = 7;
    return network;
}

}  // namespace MobileAdsSDK
