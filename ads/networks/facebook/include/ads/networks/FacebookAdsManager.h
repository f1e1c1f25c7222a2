// FacebookAdsManager: the ad source of the Facebook Audience Network, a thin manager over
// FacebookBaner, FacebookInter and FacebookReward. Unlike AdMob it starts the SDK itself, may
// register a test device (slot 3), registers every ad object with the host object (whose
// per-frame update runs the SDK's callbacks on the kit's thread), keeps its own loaded flags,
// destroys full-screen ads after use and destroys the banner when it is hidden.
//
//     auto facebook = std::make_shared<FacebookAdsManager>(kit.gameObject(), settingsEntry);
#pragma once

#include <memory>

#include "ads/core/AdSettings.h"
#include "ads/networks/FacebookBaner.h"
#include "ads/networks/FacebookInter.h"
#include "ads/networks/FacebookReward.h"
#include "ads/networks/SdkSignals.h"
#include "ads/networks/UnitAdsManager.h"
#include "platform/audience/AudienceNetwork.h"

namespace MobileAdsSDK {

class FacebookAdsManager : public UnitAdsManager<FacebookBaner, FacebookInter, FacebookReward,
                                                 AdvertiserType::Facebook> {
  public:
    FacebookAdsManager(engine::Object& host, const AdvertiserSettings& setting);

    // Privacy and revenue, through the SDK.
    void SetConsent(const ConsentState& state) override {
        platform::audience::AdSettings::SetPrivacy(PrivacyFor(state));
    }
    std::optional<AdImpressionValue> ImpressionValue(SupportedAdTypes format) override {
        return SdkImpressionValue("Facebook", format);
    }
    std::optional<std::uint64_t> ImpressionCount(SupportedAdTypes format) override {
        return SdkImpressionCount("Facebook", format);
    }
};

}  // namespace MobileAdsSDK
