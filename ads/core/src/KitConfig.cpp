/*
 * Moves the host's configuration into the kit's static state: the update server, the default ads
 * factory and the consent hold.
 */
#include "ads/core/KitConfig.h"

#include <utility>

#include "ads/core/StorePref.h"

namespace MobileAdsSDK {

void Configure(AdKitConfig config) {
    StorePref::GD_SERVER = std::move(config.updateServer);
    BaseMobileAdsSDKManager::SetDefaultAdsFactory(std::move(config.defaultAds));
    BaseMobileAdsSDKManager::holdUntilConsent = config.holdUntilConsent;
}

}  // namespace MobileAdsSDK
