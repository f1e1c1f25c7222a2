// AdmobManager: the ad source of the AdMob network, a thin manager over its three units
// (AdmobBaner, AdmobInter, AdmobReward), which start loading at construction:
//
//   ids       banner slot 0, interstitial slot 1, rewarded slot 2; a blank id (empty or
//             "disable") switches its unit off for good
//   banner    made only when "DISABLE_BANNER_ADS" is off at construction, at "BANNER_POSITION"
//   events    the SDK delivers them on its own thread; they reach the units on the kit's
//             thread through an inbox drained once per frame on the kit's object
//
//     auto admob = std::make_shared<AdmobManager>(settingsEntry);
#pragma once

#include <memory>

#include "ads/core/AdSettings.h"
#include "ads/networks/AdmobBaner.h"
#include "ads/networks/AdmobInter.h"
#include "ads/networks/AdmobReward.h"
#include "ads/networks/UnitAdsManager.h"

namespace MobileAdsSDK {

class AdmobManager
    : public UnitAdsManager<AdmobBaner, AdmobInter, AdmobReward, AdvertiserType::Admob> {
  public:
    explicit AdmobManager(const AdvertiserSettings& setting);

    // Privacy, revenue and the age of the loaded ads, through the SDK.
    void SetConsent(const ConsentState& state) override;
    std::optional<AdImpressionValue> ImpressionValue(SupportedAdTypes format) override;
    std::optional<std::uint64_t> ImpressionCount(SupportedAdTypes format) override;
    std::optional<double> LoadedAge(SupportedAdTypes format) override;
    /// The loaded interstitial or video is dropped and a new one requested.
    void DropLoaded(SupportedAdTypes format) override;

    /// Hands the SDK's events to the units on the kit's thread.
    std::shared_ptr<MainThreadInbox> inbox;

  private:
    AdmobManager(const AdvertiserSettings& setting, std::shared_ptr<MainThreadInbox> inbox);
};

}  // namespace MobileAdsSDK
