/*
 * Starts the kit and then creates an adapter for each enabled network. The shorter InitSDK forms
 * lead to the full one, which wraps the caller's callback so that InitDone runs first. Adapters
 * are made only once consent allows it.
 */
#include "ads/networks/MobileAdsSDKManager.h"

#include "ads/core/LogUtils.h"
#include "ads/core/NetworkRegistry.h"
#include "ads/networks/ShippedNetworks.h"

namespace MobileAdsSDK {

void MobileAdsSDKManager::InitSDK(std::optional<std::string> url, AdsEventHandler callback,
                                  bool logger) {
    // Must come before any adapter is made, because MakeAdapters looks each network up in the
    // registry.
    RegisterShippedNetworks();
    BaseMobileAdsSDKManager::InitSDK(
        std::move(url),
        [callback = std::move(callback)](bool success) {
            // Runs on failure too, where InitDone sees that the kit is not initialized and
            // returns.
            InitDone();
            if (callback) callback(success);
        },
        logger);
}

void MobileAdsSDKManager::InitSDK(AdsEventHandler callback, bool logger) {
    InitSDK(std::nullopt, std::move(callback), logger);
}

void MobileAdsSDKManager::InitSDK(bool logger) {
    InitSDK(std::nullopt, nullptr, logger);
}

void MobileAdsSDKManager::InitDone() {
    BaseMobileAdsSDKManager& kit = Instance();
    if (!kit.isInitialized) return;
    kit.WhenConsentAllows([] { MakeAdapters(); });
}

void MobileAdsSDKManager::MakeAdapters() {
    BaseMobileAdsSDKManager& kit = Instance();
    // Checked again because consent may come later than InitDone, and the kit's state may have
    // changed by then.
    if (!kit.isInitialized) return;
    const auto& list = kit.AdvertiserSettings();
    for (std::size_t index = 0; index < list.size(); ++index) {
        const MobileAdsSDK::AdvertiserSettings& entry = list[index];
        if (!entry.useSDK) continue;
        const NetworkDescription* network = NetworkRegistry::Find(entry.advertiser);
        if (!network) continue;
        if (network->factory) {
            LogUtils::LogWarning("=================== AdsSDK " + std::to_string(index) +
                                 network->addedLog);
            // A factory may return null, and such an entry adds no source to the kit.
            if (auto adapter = network->factory(entry, kit))
                kit.adsManagers.push_back(std::move(adapter));
        } else if (!network->notImplementedLog.empty()) {
            LogUtils::LogWarning(network->notImplementedLog);
        }
    }
}

}  // namespace MobileAdsSDK
