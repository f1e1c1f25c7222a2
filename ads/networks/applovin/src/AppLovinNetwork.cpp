// AppLovin as the kit knows it: the id slots it reads; it has no adapter, so an enabled entry is
// only logged.
#include "ads/core/NetworkRegistry.h"
#include "ads/core/StorePref.h"

namespace MobileAdsSDK {

NetworkDescription AppLovinNetwork() {
    NetworkDescription network;
    network.type = AdvertiserType::AppLovin;
    network.name = "AppLovin";
    network.slotKeys = {{InfoAdsType::SDKKey, &StorePref::SDK_DATA}};
    network.notImplementedLog = "AdsSDK add AppLovinAds. But ads not implement.";
    network.guideOrder = 8;
    return network;
}

}  // namespace MobileAdsSDK
