#include "NetworkFixture.h"

#include "AdapterContract.h"

#include "ads/networks/AdcolonyAdsManager.h"
#include "ads/networks/IronsourceAdsManager.h"
#include "ads/networks/NimbusAdsManager.h"
#include "ads/networks/VungleAdsManager.h"
#include "engine/Text.h"
#include "platform/adcolony/AdColony.h"
#include "platform/nimbus/Nimbus.h"
#include "platform/vungle/Vungle.h"
#include "support/SdkStandIns.h"

namespace network_testing {

using MobileAdsSDK::AdvertiserType;

MobileAdsSDK::AdvertiserSettings Setting(AdvertiserType type,
                                         const std::array<std::optional<std::string>, 4>& ids,
                                         int weight) {
    MobileAdsSDK::AdvertiserSettings setting = adapter_contract::NetworkSettings(type, {}, weight);
    // The position in `ids` is the InfoAdsType value, so the order of the four ids matters. An
    // absent id is written too, as nullopt.
    for (int slot = 0; slot < 4; ++slot)
        setting.Data(static_cast<MobileAdsSDK::InfoAdsType>(slot), ids[static_cast<size_t>(slot)]);
    return setting;
}

std::unique_ptr<MobileAdsSDK::IAdsManager> MakeAdapter(
    AdvertiserType type, const MobileAdsSDK::AdvertiserSettings& setting, bool isTestAdsMode) {
    // Only Nimbus receives isTestAdsMode; for the others the argument has no effect. Any type
    // besides these four gives a null pointer, which a caller would have to check.
    switch (type) {
        case AdvertiserType::Ironsource:
            return std::make_unique<MobileAdsSDK::IronsourceAdsManager>(setting);
        case AdvertiserType::Vungle:
            return std::make_unique<MobileAdsSDK::VungleAdsManager>(setting);
        case AdvertiserType::AdColony:
            return std::make_unique<MobileAdsSDK::AdcolonyAdsManager>(setting);
        case AdvertiserType::Nimbus:
            return std::make_unique<MobileAdsSDK::NimbusAdsManager>(setting, isTestAdsMode);
        default:
            return nullptr;
    }
}

void ResetSdks() {
    testing_support::ResetAdSdkStandIns();
}

void DeclareFormats(AdvertiserType type, const std::array<std::optional<std::string>, 4>& ids) {
    using platform::adsim::Format;
    // The index is the slot number. The loop stops at 3 because the last slot holds no ad
    // placement for the networks declared here, but their network-wide id.
    const Format formats[] = {Format::Banner, Format::Interstitial, Format::Rewarded};
    for (int slot = 0; slot < 3; ++slot) {
        const std::string id = ids[static_cast<size_t>(slot)].value_or("");
        const Format format = formats[slot];
        // ironSource matches none of the three branches, so the call does nothing for it.
        // AdColony's banner id is left out because only its interstitial and rewarded ids are
        // declared as zones.
        if (type == AdvertiserType::Vungle)
            platform::vungle::Vungle::SetPlacementFormat(id, format);
        if (type == AdvertiserType::Nimbus)
            platform::nimbus::Nimbus::SetPlacementFormat(id, format);
        if (type == AdvertiserType::AdColony && format != Format::Banner)
            platform::adcolony::Ads::SetZoneFormat(id, format);
    }
}

MobileAdsSDK::AdsEventHandler CallbackJournal::Close() {
    // The callback keeps a pointer to this journal, so the journal must stay in place and outlive
    // every adapter that may still call it.
    return [this](bool success) {
        calls.push_back(std::string("close ") + (success ? "true" : "false"));
    };
}

MobileAdsSDK::RewardEventHandler CallbackJournal::Reward() {
    return [this](bool success, const std::string& type, float amount) {
        // The amount is cut to a whole number, so 2.5 is recorded as 2. The quotes keep an empty
        // type visible, as in "reward true '' 0".
        calls.push_back(std::string("reward ") + (success ? "true" : "false") + " '" + type + "' " +
                        std::to_string(static_cast<int>(amount)));
    };
}

void NetworkTest::SetUp() {
    KitTest::SetUp();
    ResetSdks();
    MobileAdsSDK::BaseMobileAdsSDKManager::loggerEnabled = true;
    for (const char* network : {"ironSource", "Vungle", "AdColony", "Nimbus"})
        sim().SetNetworkDefaults(network, platform::adsim::UnitBehaviour{});
}

void NetworkTest::TearDown() {
    ResetSdks();
    KitTest::TearDown();
}

std::vector<std::string> NetworkTest::LinesWith(const std::string& part) const {
    std::vector<std::string> found;
    // Matches keep the order in which they were logged, and no match gives an empty list.
    for (const std::string& line : log.lines)
        if (engine::Contains(line, part)) found.push_back(line);
    return found;
}

}  // namespace network_testing
