// Chartboost as the kit knows it: the id slots it reads; it has no adapter, so an enabled entry is
// only logged.
#include "ads/core/NetworkRegistry.h"
#include "ads/core/StorePref.h"

namespace MobileAdsSDK {

NetworkDescription ChartboostNetwork() {
    NetworkDescription network;
    network.type = AdvertiserType::Chartboost;
    network.name = "Chartboost";
    network.slotKeys = {{InfoAdsType::SDKKey, &StorePref::SDK_DATA},
                        {InfoAdsType::AppSignature, &StorePref::APP_SIGN}};
    network.notImplementedLog = "AdsSDK add Chartboost. But ads not implement.";
    network.guideOrder = 6;
    return network;
}

}  // namespace MobileAdsSDK
