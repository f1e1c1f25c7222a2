// The game's entry points to the kit and the walk over the enabled networks that registers
// their adapters once the settings are built.
#include <gtest/gtest.h>

#include "KitFixture.h"
#include "ads/networks/MobileAdsSDKManager.h"
#include "engine/PlayerPrefs.h"

using MobileAdsSDK::BaseMobileAdsSDKManager;
using MobileAdsSDK::MobileAdsSDKManager;
using testing_support::TestEngine;

namespace {

class MobileAdsSDKManagerTest : public kit_testing::KitTest {};

constexpr const char* kAsset = R"({"advertiserSettings": [
    {"advertiser": "Admob", "useSDK": true, "weight": 2},
    {"advertiser": "Chartboost", "useSDK": true, "weight": 1},
    {"advertiser": "Unknow", "useSDK": true, "weight": 3},
    {"advertiser": "Nimbus", "useSDK": true, "weight": 5},
    {"advertiser": "AppLovin", "useSDK": false, "weight": 0}]})";

TEST_F(MobileAdsSDKManagerTest, TheWalkFollowsTheWeightOrderAndNamesEachEnabledNetwork) {
    kit_testing::KitAssets assets(kAsset);
    TestEngine t(assets.On("android-phone"));
    engine::PlayerPrefs::SetString("DEBUG", "true");  // the switch as the last fetch left it
    kit_testing::LogRecorder log;
    std::vector<std::string> order;
    auto sub =
        engine::Log::Subscribe([&](const std::string& line, const std::string&, engine::LogType) {
            if (line.find("AdsSDK") != std::string::npos) order.push_back(line);
        });
    bool called = false;
    MobileAdsSDKManager::InitSDK(
        [&](bool success) {
            called = true;
            EXPECT_TRUE(success);
            order.push_back("callback");
        },
        true);
    ASSERT_TRUE(called);
    EXPECT_EQ(
        order,
        (std::vector<std::string>{
            "Google: ======== AdsManager  AdsSDK Inited || AdsTest: False  Debug: "
            "True - Ads Added Size: 0 ======",
            "Google: AdsSDK add Chartboost. But ads not implement.",
            "Google: =================== AdsSDK 6 add AdmobAds ===================",
            "Google: =================== AdsSDK 8 add NimbusAds ===================", "callback"}))
        << "the added default entries weigh 0 and are off; AppLovin is off; Unknow is silent";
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
        EXPECT_EQ(called, form != 2);
        EXPECT_TRUE(BaseMobileAdsSDKManager::Instance().isInitialized);
        EXPECT_EQ(engine::PlayerPrefs::GetString("PLAYED"), "1");
        MobileAdsSDKManager::InitSDK([&](bool) { ADD_FAILURE() << "a second start calls back"; },
                                     false);
        EXPECT_EQ(engine::PlayerPrefs::GetString("PLAYED"), "1");
    }
}

}  // namespace
