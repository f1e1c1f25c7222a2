// The kit's start-up with the shipped settings asset: the ironSource, Vungle, AdColony and
// Nimbus adapters are registered in weight order and serve from the simulator.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "NetworkFixture.h"
#include "ads/networks/MobileAdsSDKManager.h"

namespace {

using MobileAdsSDK::AdvertiserType;
using MobileAdsSDK::BaseMobileAdsSDKManager;

// The fixture adds nothing of its own: the stepped clock t, the recorded log, the journal of
// callbacks, Pref and the simulator behind sim() are all inherited.
class StandInNetworksStartUp : public network_testing::NetworkTest {};

TEST_F(StandInNetworksStartUp, TheShippedSettingsRegisterTheFourInWeightOrderAndTheyServe) {
    // Set before InitSDK, because the last part of the test expects three of the networks to put a
    // banner on the screen.
    Pref("DISABLE_BANNER_ADS", "false");
    MobileAdsSDK::MobileAdsSDKManager::InitSDK(nullptr, true);
    auto& kit = BaseMobileAdsSDKManager::Instance();
    // The adapters are picked out in the order in which the kit lists them and are not sorted, so
    // the comparison below tests the order of registration itself.
    std::vector<std::shared_ptr<MobileAdsSDK::IAdsManager>> ours;
    for (const auto& adapter : kit.adsManagers) {
        const AdvertiserType type = adapter->IsAdsType();
        if (type == AdvertiserType::Ironsource || type == AdvertiserType::Vungle ||
            type == AdvertiserType::AdColony || type == AdvertiserType::Nimbus)
            ours.push_back(adapter);
    }
    // Fatal on purpose: the loops below index ours from 0 to 3 and would run past its end with
    // fewer.
    ASSERT_EQ(ours.size(), 4u);
    const AdvertiserType order[] = {AdvertiserType::Ironsource, AdvertiserType::Vungle,
                                    AdvertiserType::AdColony, AdvertiserType::Nimbus};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(ours[i]->IsAdsType(), order[i]);
        // The weights are 3, 4, 5 and 6, while the number in the log line is one less: ironSource,
        // at i = 0, has weight 3 and logs "AdsSDK 2 add IronsourceAds".
        EXPECT_EQ(ours[i]->Weight(), static_cast<int>(i) + 3);
        EXPECT_TRUE(log.Has("[Warning] Google: =================== AdsSDK " +
                            std::to_string(i + 2) + " add " +
                            (i == 0   ? "IronsourceAds"
                             : i == 1 ? "VungleAds"
                             : i == 2 ? "AdColonyAds"
                                      : "NimbusAds") +
                            " ==================="));
    }
    for (const auto& adapter : ours) {
        (void)adapter->InterLoaded();  // the Nimbus SDK prepares what it is asked for
        (void)adapter->RewardLoaded();
        (void)adapter->BannerLoaded();
    }
    t.StepSeconds(3);
    for (const auto& adapter : ours) {
        SCOPED_TRACE(MobileAdsSDK::AdvertiserTypeName(adapter->IsAdsType()));
        ASSERT_TRUE(adapter->InterLoaded());
        ASSERT_TRUE(adapter->RewardLoaded());
        // Emptied for each adapter, so that the counts of 2 and 3 below belong to this adapter
        // alone.
        journal.calls.clear();
        EXPECT_TRUE(adapter->ShowReward(journal.Close(), journal.Reward()));
        ASSERT_TRUE(sim().FullScreen());
        EXPECT_EQ(sim().FullScreen()->unit.format, platform::adsim::Format::Rewarded);
        t.StepSeconds(6);
        ASSERT_EQ(journal.calls.size(), 2u);
        // A prefix test: what follows "reward true" in the journal is left open. The reward has to
        // come before the close.
        EXPECT_EQ(journal.calls[0].rfind("reward true", 0), 0u) << journal.calls[0];
        EXPECT_EQ(journal.calls[1], "close true");
        EXPECT_TRUE(adapter->ShowInter(journal.Close()));
        t.StepSeconds(6);
        // The journal was not emptied after the video, so the interstitial's close is its third
        // entry.
        EXPECT_EQ(journal.calls.size(), 3u);
        EXPECT_EQ(journal.calls.back(), "close true");
    }
    // Banners: the adapter never loads Vungle's banner placement; the other three serve theirs.
    // Only the network's own strips count: the AdMob and audience-network adapters run beside.
    const auto stripsOf = [&](const std::string& network) {
        // Returns copies, so strips taken while a banner shows can still be read after the screen
        // changes.
        std::vector<platform::adsim::ShownAd> strips;
        for (const auto& shown : sim().OnScreen())
            if (shown.unit.network == network) strips.push_back(shown);
        return strips;
    };
    const std::pair<AdvertiserType, const char*> networks[] = {
        {AdvertiserType::Ironsource, "ironSource"},
        {AdvertiserType::AdColony, "AdColony"},
        {AdvertiserType::Nimbus, "Nimbus"}};
    ASSERT_FALSE(ours[1]->BannerLoaded()) << "Vungle";
    for (const auto& [type, network] : networks) {
        SCOPED_TRACE(network);
        // The init-capture copies type because C++17 lambdas cannot capture a structured binding
        // by name. The result is dereferenced unchecked, so it relies on the types established
        // above.
        const auto adapter = *std::find_if(ours.begin(), ours.end(), [type = type](const auto& a) {
            return a->IsAdsType() == type;
        });
        ASSERT_TRUE(adapter->BannerLoaded());
        EXPECT_TRUE(stripsOf(network).empty()) << "no banner shows unasked";
        EXPECT_TRUE(adapter->ShowBanner());
        const auto strips = stripsOf(network);
        ASSERT_EQ(strips.size(), 1u);
        EXPECT_EQ(strips[0].unit.format, platform::adsim::Format::Banner);
        adapter->HideBanner();
        EXPECT_TRUE(stripsOf(network).empty());
    }
}

}  // namespace
