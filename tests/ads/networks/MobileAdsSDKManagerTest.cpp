// The game's entry points to the kit and the walk over the enabled networks that registers
// their adapters once the settings are built.
#include <gtest/gtest.h>

#include "KitFixture.h"
#include "ads/networks/MobileAdsSDKManager.h"
#include "engine/PlayerPrefs.h"
#include "engine/Text.h"
#include "platform/admob/MobileAds.h"
#include "platform/adsim/Simulator.h"

using MobileAdsSDK::BaseMobileAdsSDKManager;
using MobileAdsSDK::MobileAdsSDKManager;
using testing_support::TestEngine;

namespace {

// Starts the kit through its public entry points and checks which adapters get registered, in what
// order, and that they then serve ads. One test feeds in an asset with mixed networks and reads
// the walk from the log, one calls the three forms of the start, and the last plays an
// interstitial, a rewarded video and a banner on the shipped settings. Each start gets a fresh
// engine, since a second start on the same one does nothing.
class MobileAdsSDKManagerTest : public kit_testing::KitTest {};

// The entries are out of weight order, so a walk in the order of the list would fail the test.
// They mix networks that have an adapter, networks that have none, an unknown one and one that is
// switched off.
constexpr const char* kAsset = R"({"advertiserSettings": [
    {"advertiser": "Admob", "useSDK": true, "weight": 2},
    {"advertiser": "Chartboost", "useSDK": true, "weight": 1},
    {"advertiser": "Unknow", "useSDK": true, "weight": 3},
    {"advertiser": "Nimbus", "useSDK": true, "weight": 5},
    {"advertiser": "Facebook", "useSDK": true, "weight": 4},
    {"advertiser": "Heyzap", "useSDK": true, "weight": 6},
    {"advertiser": "AppLovin", "useSDK": true, "weight": 7},
    {"advertiser": "Vungle", "useSDK": false, "weight": 0}]})";

TEST_F(MobileAdsSDKManagerTest, TheWalkFollowsTheWeightOrderAndNamesEachEnabledNetwork) {
    kit_testing::KitAssets assets(kAsset);
    TestEngine t(assets.On("android-phone"));
    engine::PlayerPrefs::SetString("DEBUG", "true");  // the switch as the last fetch left it
    std::vector<std::string> order;
    // Log lines and the callback go into one list, which shows that the callback comes after the
    // whole walk.
    auto sub =
        engine::Log::Subscribe([&](const std::string& line, const std::string&, engine::LogType) {
            if (engine::Contains(line, "AdsSDK")) order.push_back(line);
        });
    bool called = false;
    MobileAdsSDKManager::InitSDK(
        [&](bool success) {
            called = true;
            EXPECT_TRUE(success);
            order.push_back("callback");
        },
        true);
    // No frame is stepped after the call, so the callback has to run inside InitSDK itself.
    ASSERT_TRUE(called);
    // The number in a line is the entry's place in the sorted list, counted from 0 with the
    // disabled and silent ones included. Three entries of weight 0 take 0 to 2 and Chartboost 3,
    // so Admob is 4; Unknow takes 5 without a line, so Facebook is 6 and Nimbus 7.
    EXPECT_EQ(order, (std::vector<std::string>{
                         "Google: ======== AdsManager  AdsSDK Inited || AdsTest: False  Debug: "
                         "True - Ads Added Size: 0 ======",
                         "Google: AdsSDK add Chartboost. But ads not implement.",
                         "Google: =================== AdsSDK 4 add AdmobAds ===================",
                         "Google: =================== AdsSDK 6 add FacebookAds ===================",
                         "Google: =================== AdsSDK 7 add NimbusAds ===================",
                         "Google: AdsSDK add Heyzap. But ads not implement.",
                         "Google: AdsSDK add AppLovinAds. But ads not implement.", "callback"}))
        << "the added default entries weigh 0 and are off; Vungle is off; Unknow is silent";
    const auto& added = BaseMobileAdsSDKManager::Instance().adsManagers;
    ASSERT_EQ(added.size(), 3u) << "the networks without an adapter register nothing";
    EXPECT_EQ(added[0]->IsAdsType(), MobileAdsSDK::AdvertiserType::Admob);
    EXPECT_EQ(added[1]->IsAdsType(), MobileAdsSDK::AdvertiserType::Facebook);
    EXPECT_EQ(added[2]->IsAdsType(), MobileAdsSDK::AdvertiserType::Nimbus);
}

TEST_F(MobileAdsSDKManagerTest, EveryEntryPointCountsOneStart) {
    for (int form = 0; form < 3; ++form) {
        TestEngine t;
        bool called = false;
        if (form == 0)
            MobileAdsSDKManager::InitSDK(
                std::nullopt, [&](bool) { called = true; }, false);
        if (form == 1) MobileAdsSDKManager::InitSDK([&](bool) { called = true; }, false);
        if (form == 2) MobileAdsSDKManager::InitSDK(false);
        // The third form takes no callback, so there the start shows only in the flag and the
        // counter below.
        EXPECT_EQ(called, form != 2);
        EXPECT_TRUE(BaseMobileAdsSDKManager::Instance().isInitialized);
        EXPECT_EQ(engine::PlayerPrefs::GetString("PLAYED"), "1");
        MobileAdsSDKManager::InitSDK([&](bool) { ADD_FAILURE() << "a second start calls back"; },
                                     false);
        // Still "1": the repeated start returns without counting another play or running its
        // callback.
        EXPECT_EQ(engine::PlayerPrefs::GetString("PLAYED"), "1");
    }
}

// With the shipped settings, a headless start registers the six networks' adapters in weight
// order, and the facade serves them from the simulator with its shipped defaults.
TEST_F(MobileAdsSDKManagerTest, TheShippedSettingsServeAdsFromTheSimulator) {
    TestEngine t;
    engine::PlayerPrefs::SetString("DISABLE_BANNER_ADS", "false");
    kit_testing::LogRecorder log;
    MobileAdsSDKManager::InitSDK(true);
    BaseMobileAdsSDKManager& kit = BaseMobileAdsSDKManager::Instance();
    using MobileAdsSDK::AdvertiserType;
    const std::vector<std::pair<AdvertiserType, std::string>> shipped = {
        {AdvertiserType::Admob, "AdmobAds"},           {AdvertiserType::Facebook, "FacebookAds"},
        {AdvertiserType::Ironsource, "IronsourceAds"}, {AdvertiserType::Vungle, "VungleAds"},
        {AdvertiserType::AdColony, "AdColonyAds"},     {AdvertiserType::Nimbus, "NimbusAds"}};
    // Has to be fatal, because the loop below indexes the adapters by the length of the expected
    // list.
    ASSERT_EQ(kit.adsManagers.size(), shipped.size());
    for (std::size_t i = 0; i < shipped.size(); ++i) {
        EXPECT_EQ(kit.adsManagers[i]->IsAdsType(), shipped[i].first) << i;
        // The shipped weights run from 1 to 6 in this order, one more than the index: Admob at 0
        // weighs 1, Nimbus at 5 weighs 6.
        EXPECT_EQ(kit.adsManagers[i]->Weight(), static_cast<int>(i) + 1);
        EXPECT_TRUE(log.Has("[Warning] Google: =================== AdsSDK " + std::to_string(i) +
                            " add " + shipped[i].second + " ==================="))
            << shipped[i].second;
    }
    // Frames as the game runs them; the AdMob SDK's thread is waited for between them.
    auto frames = [&](const std::function<bool()>& until) {
        // The flush comes before the condition is read, in every frame. Stepping alone could use
        // up the frames before the SDK's own thread has handed over its events, and the wait would
        // then depend on timing.
        return t.StepUntil([&] {
            platform::admob::FlushEvents();
            return until();
        });
    };
    // Until AdMob, the first in order, has both: other networks may be ready sooner.
    ASSERT_TRUE(frames([&] {
        return kit.adsManagers[0]->InterLoaded() && kit.adsManagers[0]->RewardLoaded() &&
               kit.BannerIsReady();
    }));

    std::vector<std::string> calls;
    kit.ShowInterstitial([&](bool ok) { calls.push_back(ok ? "inter true" : "inter false"); });
    ASSERT_TRUE(
        frames([] { return platform::adsim::Simulator::Current().FullScreen().has_value(); }));
    // AdMob has to be ready before the show for this to hold, which is why the wait above asks for
    // the first adapter by index and not for whichever network is loaded.
    EXPECT_EQ(platform::adsim::Simulator::Current().FullScreen()->unit.network, "AdMob")
        << "order mediation serves the lowest weight first";
    ASSERT_TRUE(frames([&] { return !calls.empty(); })) << "the simulated user closes it";
    kit.ShowRewardedVideo(
        [&](bool ok) { calls.push_back(ok ? "video true" : "video false"); },
        [&](bool ok, const std::string& type, float) {
            calls.push_back("reward " + std::string(ok ? "true " : "false ") + type);
        });
    // The interstitial's entry is already in the list, so three means that both the reward and the
    // close of the video have arrived.
    ASSERT_TRUE(frames([&] { return calls.size() >= 3; }));
    EXPECT_EQ(calls, (std::vector<std::string>{"inter true", "reward true Reward", "video true"}));
    kit.ShowBanner();
    // Both full-screen ads have ended by now, so the one ad on screen is the banner, and it is
    // there without another frame.
    EXPECT_EQ(platform::adsim::Simulator::Current().OnScreen().size(), 1u);
}

}  // namespace
