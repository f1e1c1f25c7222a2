// KitConfig: what a build hands the ad kit, in one call before the kit starts.
//
//     MobileAdsSDK::Configure({.updateServer = "https://updates.example",
//                              .defaultAds = [](BaseMobileAdsSDKManager& kit) {
//                                  return std::make_shared<DefaultAds>(kit);
//                              }});
#pragma once

#include <string>

#include "ads/core/BaseMobileAdsSDKManager.h"

namespace MobileAdsSDK {

struct AdKitConfig {
    /// Base address of the update-check server (no trailing "/"; the check's path is appended).
    std::string updateServer;
    /// The maker of the house-ads source used on Android, iOS, tvOS and the macOS player; none
    /// leaves those platforms without house ads.
    BaseMobileAdsSDKManager::DefaultAdsFactory defaultAds;
    /// Hold every network adapter, so every ad request, until the consent state is known (as
    /// "CONSENT_HOLD" does from the remote configuration).
    bool holdUntilConsent = false;
};

/// Gives the kit the build's update-check server and house-ads maker, replacing what an earlier
/// call gave.
void Configure(AdKitConfig config);

}  // namespace MobileAdsSDK
