/*
 * Builds the three AdMob units around one shared inbox, gives the SDK its consent and price floor,
 * and only then starts the loads. After that it answers questions about impressions and ad age by
 * passing the network's name, the format and, for age and expiry, the unit's id to the SDK signal
 * helpers. Load state stays in the units.
 */
#include "ads/networks/AdmobManager.h"

#include "ads/core/BaseMobileAdsSDKManager.h"
#include "ads/core/StorePref.h"
#include "ads/networks/SdkSignals.h"
#include "platform/admob/MobileAds.h"

namespace MobileAdsSDK {

namespace {
constexpr const char* kSdkNetwork = "AdMob";  // the SDK's name in the simulator
}  // namespace

// Delegates so that a single inbox exists before the base class is built, since the units created
// for the base already need it.
AdmobManager::AdmobManager(const AdvertiserSettings& setting)
    : AdmobManager(setting, MainThreadInbox::Create()) {}

// The base is initialized before the member inbox, so the units take their copies of events first
// and the move comes last.
AdmobManager::AdmobManager(const AdvertiserSettings& setting,
                           std::shared_ptr<MainThreadInbox> events)
    : UnitAdsManager(std::make_shared<AdmobBaner>(events), std::make_shared<AdmobInter>(events),
                     std::make_shared<AdmobReward>(events), setting.weight),
      inbox(std::move(events)) {
    // Although SetConsent is virtual, a call from the constructor runs this class's version.
    SetConsent(BaseMobileAdsSDKManager::Consent());  // the SDK hears it before the first load
    platform::admob::MobileAds::SetPriceFloor(PriceFloorMicros(AdvertiserType::Admob));
    // Read only here: a change of the switch takes effect at the next start.
    if (!StorePref::DisableBannerAds())
        banner->CreateAndLoad(setting.Data(InfoAdsType::BannerId),
                              static_cast<int>(StorePref::BanerPosition()));
    inter->CreateAndLoad(setting.Data(InfoAdsType::InterId));
    reward->CreateAndLoad(setting.Data(InfoAdsType::RewardId));
}

void AdmobManager::SetConsent(const ConsentState& state) {
    platform::admob::MobileAds::SetPrivacy(PrivacyFor(state));
}

std::optional<AdImpressionValue> AdmobManager::ImpressionValue(SupportedAdTypes format) {
    return SdkImpressionValue(kSdkNetwork, format);
}

std::optional<std::uint64_t> AdmobManager::ImpressionCount(SupportedAdTypes format) {
    return SdkImpressionCount(kSdkNetwork, format);
}

// The age is asked for only while the unit reports a loaded ad; a format without one, banners
// included, gives nullopt.
std::optional<double> AdmobManager::LoadedAge(SupportedAdTypes format) {
    if (format == SupportedAdTypes::Interstitial && inter->IsLoaded())
        return SdkReadyAge(kSdkNetwork, format, inter->INTERSTITIAL_ID);
    if (format == SupportedAdTypes::Rewarded && reward->IsLoaded())
        return SdkReadyAge(kSdkNetwork, format, reward->REWARD_ID);
    return std::nullopt;
}

// The held ad is expired before Reload, so that the expiry falls on the old ad and not on the one
// about to be requested.
void AdmobManager::DropLoaded(SupportedAdTypes format) {
    if (format == SupportedAdTypes::Interstitial) {
        SdkExpire(kSdkNetwork, format, inter->INTERSTITIAL_ID);
        inter->Reload();
    } else if (format == SupportedAdTypes::Rewarded) {
        SdkExpire(kSdkNetwork, format, reward->REWARD_ID);
        reward->Reload();
    }
}

}  // namespace MobileAdsSDK
