// MobileAdsSDKManager: what the game calls to start the ad kit. It adds to the core's start-up
// the one thing the core cannot do: making an adapter for each enabled network, in ascending
// weight order, once the settings are built and before the caller hears back. The adapters
// come from the factories of the registered networks (NetworkRegistry, ShippedNetworks.h).
//
//     MobileAdsSDK::MobileAdsSDKManager::InitSDK(configUrl, [](bool ok) { ... }, false);
#pragma once

#include <optional>
#include <string>

#include "ads/core/BaseMobileAdsSDKManager.h"

namespace MobileAdsSDK {

class MobileAdsSDKManager : public BaseMobileAdsSDKManager {
  public:
    using BaseMobileAdsSDKManager::InitDone;

    /// Starts the kit with the configuration endpoint `url`; then `InitDone()`, then
    /// `callback(success)` if given.
    static void InitSDK(std::optional<std::string> url, AdsEventHandler callback, bool logger);
    /// The same without a configuration endpoint.
    static void InitSDK(AdsEventHandler callback, bool logger);
    static void InitSDK(bool logger);
    /// Registers one adapter per enabled network of the effective settings, in their order;
    /// while the kit holds for the consent (BaseMobileAdsSDKManager::WhenConsentAllows), once
    /// the consent is known.
    static void InitDone();

  private:
    static void MakeAdapters();
};

}  // namespace MobileAdsSDK
