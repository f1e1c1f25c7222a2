/*
 * Starts the Audience Network SDK and sets its three ad units loading, all within the constructor.
 * Consent, the price floor and a test device, if one is given, are passed on first, so that they
 * are in place when the CreateAndLoad calls request the first ads. After that the units run on
 * their own SDK callbacks.
 */
#include "ads/networks/FacebookAdsManager.h"

#include "ads/core/BaseMobileAdsSDKManager.h"
#include "ads/core/LogUtils.h"
#include "ads/core/StorePref.h"
#include "ads/networks/AdapterRules.h"
#include "ads/networks/SdkSignals.h"

namespace MobileAdsSDK {

FacebookAdsManager::FacebookAdsManager(engine::Object& host, const AdvertiserSettings& setting)
    : UnitAdsManager(std::make_shared<FacebookBaner>(), std::make_shared<FacebookInter>(),
                     std::make_shared<FacebookReward>(), setting.weight) {
    SetConsent(BaseMobileAdsSDKManager::Consent());  // the SDK hears it before the first load
    platform::audience::AdSettings::SetPriceFloor(PriceFloorMicros(AdvertiserType::Facebook));
    platform::audience::AudienceNetworkAds::Initialize();
    const std::string testDevice = setting.Data(InfoAdsType::TestDeviceId);
    if (!IsBlankId(testDevice)) {
        LogUtils::LogWarning("FacebookAdsManager Added Test Device: ", testDevice);
        platform::audience::AdSettings::AddTestDevice(testDevice);
    }
    // Read only here: a change of the switch takes effect at the next start.
    if (!StorePref::DisableBannerAds())
        banner->CreateAndLoad(host, setting.Data(InfoAdsType::BannerId),
                              static_cast<int>(StorePref::BanerPosition()));
    // A blank id needs no check here: each unit tests its own, logs it and requests nothing.
    inter->CreateAndLoad(host, setting.Data(InfoAdsType::InterId));
    reward->CreateAndLoad(host, setting.Data(InfoAdsType::RewardId));
}

}  // namespace MobileAdsSDK
