// The time-to-live of loaded ads ("AD_TTL") over the ironSource and AdColony adapters, which tell
// their loaded ads' age: an ad that has waited too long is dropped and loaded again before a
// show, and the fresh one shows. (The AdMob adapter's own tests cover it too.)
#include <gtest/gtest.h>

#include "NetworkFixture.h"
#include "ads/core/BaseMobileAdsSDKManager.h"
#include "ads/core/StorePref.h"

namespace {

using MobileAdsSDK::AdvertiserType;
using MobileAdsSDK::BaseMobileAdsSDKManager;

class AdExpiry : public network_testing::NetworkTest {};

TEST_F(AdExpiry, AnAdPastItsTimeToLiveIsNotShownAndTheFreshOneIs) {
    struct Case {
        AdvertiserType type;
        const char* network;
        std::array<std::optional<std::string>, 4> ids;
    };
    const Case cases[] = {
        {AdvertiserType::Ironsource, "ironSource", {"is-key", "", "", ""}},
        {AdvertiserType::AdColony, "AdColony", {"ac-banner", "ac-inter", "ac-reward", "ac-app"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.network);
        network_testing::ResetSdks();
        platform::adsim::UnitBehaviour lasting;
        lasting.expiry = 0;  // the simulator's own expiry out of the way
        lasting.action = platform::adsim::UserAction::Stay;
        sim().SetNetworkDefaults(c.network, lasting);
        std::shared_ptr<MobileAdsSDK::IAdsManager> adapter = Make(c.type, c.ids);
        BaseMobileAdsSDKManager& kit = BaseMobileAdsSDKManager::Instance();
        if (!kit.isInitialized) BaseMobileAdsSDKManager::InitSDK(std::nullopt, nullptr, true);
        MobileAdsSDK::StorePref::SetTimeShowAds(0);
        kit.adsManagers = {adapter};
        Pref("AD_TTL", "60");
        t.StepSeconds(1);
        ASSERT_TRUE(adapter->InterLoaded());
        t.StepSeconds(61);
        ASSERT_TRUE(adapter->InterLoaded()) << "the SDK would still show it";

        journal.calls.clear();
        kit.ShowInterstitial(journal.Close());
        EXPECT_EQ(journal.calls, std::vector<std::string>{"close false"});
        EXPECT_FALSE(sim().FullScreen().has_value());
        t.StepSeconds(1);
        ASSERT_TRUE(adapter->InterLoaded()) << "loaded again";
        kit.ShowInterstitial(journal.Close());
        EXPECT_TRUE(sim().FullScreen().has_value()) << "the fresh one shows";
        sim().CloseFullScreen();
        t.StepSeconds(1);
        EXPECT_EQ(journal.calls, (std::vector<std::string>{"close false", "close true"}));
        kit.adsManagers.clear();
    }
}

}  // namespace
