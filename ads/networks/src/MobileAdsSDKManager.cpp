#include "ads/networks/MobileAdsSDKManager.h"

#include "ads/core/LogUtils.h"
#include "ads/networks/AdcolonyAdsManager.h"
#include "ads/networks/AdmobManager.h"
#include "ads/networks/FacebookAdsManager.h"
#include "ads/networks/IronsourceAdsManager.h"
#include "ads/networks/NimbusAdsManager.h"
#include "ads/networks/VungleAdsManager.h"

namespace MobileAdsSDK {

namespace {

// The adapter for a network's settings, or null while that network has none. The adapters of
// the six networks are made here.
std::shared_ptr<IAdsManager> CreateAdapter(const MobileAdsSDK::AdvertiserSettings& entry,
                                           bool isTestAdsMode) {
    switch (entry.advertiser) {
        case AdvertiserType::Admob:
            return std::make_shared<AdmobManager>(entry);
        case AdvertiserType::Facebook:
            // Its ad objects call back from the per-frame update of the kit's own object.
            return std::make_shared<FacebookAdsManager>(
                BaseMobileAdsSDKManager::Instance().gameObject(), entry);
        case AdvertiserType::Vungle:
            return std::make_shared<VungleAdsManager>(entry);
        case AdvertiserType::AdColony:
            return std::make_shared<AdcolonyAdsManager>(entry);
        case AdvertiserType::Ironsource:
            return std::make_shared<IronsourceAdsManager>(entry);
        case AdvertiserType::Nimbus:
            return std::make_shared<NimbusAdsManager>(entry, isTestAdsMode);
        default:
            return nullptr;
    }
}

// The log text of a network that has an adapter; null for one that has none.
const char* AddedText(AdvertiserType type) {
    switch (type) {
        case AdvertiserType::Admob:
            return " add AdmobAds ===================";
        case AdvertiserType::Vungle:
            return " add VungleAds ===================";
        case AdvertiserType::AdColony:
            return " add AdColonyAds ===================";
        case AdvertiserType::Ironsource:
            return " add IronsourceAds ===================";
        case AdvertiserType::Nimbus:
            return " add NimbusAds ===================";
        case AdvertiserType::Facebook:
            return " add FacebookAds ===================";
        default:
            return nullptr;
    }
}

const char* NotImplementedText(AdvertiserType type) {
    switch (type) {
        case AdvertiserType::Chartboost:
            return "AdsSDK add Chartboost. But ads not implement.";
        case AdvertiserType::Heyzap:
            return "AdsSDK add Heyzap. But ads not implement.";
        case AdvertiserType::AppLovin:
            return "AdsSDK add AppLovinAds. But ads not implement.";
        default:
            return nullptr;
    }
}

}  // namespace

void MobileAdsSDKManager::InitSDK(std::optional<std::string> url, AdsEventHandler callback,
                                  bool logger) {
    BaseMobileAdsSDKManager::InitSDK(
        std::move(url),
        [callback = std::move(callback)](bool success) {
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
    const auto& list = kit.AdvertiserSettings();
    for (std::size_t index = 0; index < list.size(); ++index) {
        const MobileAdsSDK::AdvertiserSettings& entry = list[index];
        if (!entry.useSDK) continue;
        if (const char* added = AddedText(entry.advertiser)) {
            LogUtils::LogWarning("=================== AdsSDK " + std::to_string(index) + added);
            if (auto adapter = CreateAdapter(entry, kit.isTestAdsMode()))
                kit.adsManagers.push_back(std::move(adapter));
        } else if (const char* notImplemented = NotImplementedText(entry.advertiser)) {
            LogUtils::LogWarning(notImplemented);
        }
    }
}

}  // namespace MobileAdsSDK
