// The build's addresses and ids: the shipped file, and the environment laid over it.
#include <gtest/gtest.h>

#include <map>

#include "BuildSettings.h"
#include "ads/core/BaseMobileAdsSDKManager.h"
#include "ads/core/KitConfig.h"
#include "ads/core/StorePref.h"
#include "ads/networks/DefaultAds.h"
#include "ads/testscene/AdsTest.h"
#include "analytics/AnalyticsConfig.h"
#include "analytics/BriskFacebook.h"
#include "analytics/GoogleAnalytics.h"
#include "engine/Log.h"
#include "game/GameConfig.h"
#include "game/Menu.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

using parking::BuildSettings;

namespace {

// The returned function owns its map, so it can outlive the call that made it. A name missing from
// the map gives nullopt, while a name mapped to "" gives an empty string: the override test relies
// on that difference.
BuildSettings::Environment Env(std::map<std::string, std::string> vars) {
    return [vars = std::move(vars)](const std::string& name) -> std::optional<std::string> {
        const auto it = vars.find(name);
        if (it == vars.end()) return std::nullopt;
        return it->second;
    };
}

// With no variables in the environment, every value read here has to come from the settings file
// in the assets folder.
TEST(BuildSettings, TheShippedValuesPointAtLoopback) {
    const BuildSettings s = BuildSettings::Load(testing_support::AssetsDir(), Env({}));
    for (const std::string* url :
         {&s.configUrl, &s.updateServer, &s.testConfigUrl, &s.gaCollectUrl, &s.graphUrl}) {
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means the address begins with this prefix. The port after it is left open.
        EXPECT_EQ(url->rfind("http://127.0.0.1:", 0), 0u) << *url;
    }
    EXPECT_EQ(s.updateServer.back() == '/', false) << "the update path is appended to it";
    EXPECT_FALSE(s.metricaKey.empty());
    EXPECT_FALSE(s.pushAppId.empty());
    EXPECT_FALSE(s.gaTrackingId.empty());
}

TEST(BuildSettings, EachSettingIsOverriddenByItsEnvironmentVariable) {
    // Each variable carries a letter of its own, so a value that lands in the wrong field shows up
    // as well as one that is ignored.
    const BuildSettings s =
        BuildSettings::Load(testing_support::AssetsDir(), Env({{"PARKING_CONFIG_URL", "a"},
                                                               {"PARKING_UPDATE_SERVER", "b"},
                                                               {"PARKING_METRICA_KEY", "c"},
                                                               {"PARKING_PUSH_APP_ID", "d"},
                                                               {"PARKING_TEST_CONFIG_URL", "e"},
                                                               {"PARKING_GA_TRACKING_ID", "f"},
                                                               {"PARKING_GA_COLLECT_URL", "g"},
                                                               {"PARKING_GRAPH_URL", ""}}));
    // Joining the fields checks seven of them at once: two swapped settings would give "bacdefg",
    // and a shipped value left in place would break the run of letters.
    EXPECT_EQ(s.configUrl + s.updateServer + s.metricaKey + s.pushAppId + s.testConfigUrl +
                  s.gaTrackingId + s.gaCollectUrl,
              "abcdefg");
    EXPECT_EQ(s.graphUrl, "") << "a variable set to nothing still overrides";
}

TEST(BuildSettings, ABrokenFileIsLoggedAndTheEnvironmentStillCounts) {
    // In turn: no file at all, JSON that is never closed, a list where an object belongs, and an
    // object with one setting of the wrong type beside a good one.
    for (const char* file : {"", "{", "[]", R"({"config_url": 5, "graph_url": "http://g"})"}) {
        testing_support::TempDir dir;
        // The empty string stands for a missing file: nothing is written, so the folder stays
        // empty for that round.
        if (*file) dir.Write("build_settings.json", file);
        std::vector<std::string> errors;
        // The callback writes into `errors` by reference, so `sub` is declared after the list and
        // is destroyed before it.
        auto sub = engine::Log::Subscribe(
            [&](const std::string& line, const std::string&, engine::LogType type) {
                if (type == engine::LogType::Error) errors.push_back(line);
            });
        const BuildSettings s =
            BuildSettings::Load(dir.path(), Env({{"PARKING_CONFIG_URL", "http://c"}}));
        EXPECT_EQ(s.configUrl, "http://c") << file;
        // One line per bad file, even when the environment supplies the setting that was wrong:
        // the number 5 for config_url is still reported in the last round.
        EXPECT_EQ(errors.size(), 1u) << file;
        // Only the last text contains "graph". In the other rounds graphUrl has to be empty, so a
        // broken file does not bring in the shipped address.
        EXPECT_EQ(s.graphUrl,
                  std::string(file).find("graph") != std::string::npos ? "http://g" : "")
            << "the good settings of a file are kept";
    }
}

// The kit gets its update-check server and its house ads from the build: a started kit has a
// DefaultAds on Android and the Apple players, and none elsewhere.
TEST(BuildSettings, TheAdKitGetsTheUpdateServerAndTheHouseAds) {
    BuildSettings s;
    s.updateServer = "http://127.0.0.1:9/gd";
    // The kit is configured once, ahead of the loop, and this has to hold for all six InitSDK
    // calls that follow.
    MobileAdsSDK::Configure(s.AdKit());
    EXPECT_EQ(MobileAdsSDK::StorePref::GD_SERVER, "http://127.0.0.1:9/gd");
    for (const auto& [device, houseAds] :
         {std::pair{"android-phone", true}, std::pair{"ios-phone", true}, std::pair{"tvos", true},
          std::pair{"macos-player", true}, std::pair{"linux-player", false},
          std::pair{"macos-editor", false}}) {
        // Each device gets a fresh engine, gone at the end of its round, so a kit started for one
        // profile is not carried into the next check.
        testing_support::TestEngine t(testing_support::OnDevice(device));
        MobileAdsSDK::BaseMobileAdsSDKManager::InitSDK(std::nullopt, nullptr, false);
        const auto& made = MobileAdsSDK::BaseMobileAdsSDKManager::Instance().defaultAds;
        // dynamic_cast gives null both for an empty pointer and for an object of another class, so
        // either counts as having no house ads.
        EXPECT_EQ(dynamic_cast<MobileAdsSDK::DefaultAds*>(made.get()) != nullptr, houseAds)
            << device;
    }
    // The factory and the server address are static and outlive this test, so both are emptied for
    // the tests that run after it in the same process.
    MobileAdsSDK::BaseMobileAdsSDKManager::SetDefaultAdsFactory(nullptr);
    MobileAdsSDK::StorePref::GD_SERVER.clear();
}

// The analytics endpoints, the garage's start-up and the ads test screen come from the build;
// an empty configuration endpoint is none.
TEST(BuildSettings, TheAnalyticsTheGarageAndTheAdsTestScreenGetTheirSettings) {
    // These are copies, not references: Configure overwrites both statics below, and the old
    // addresses are needed to put them back at the end.
    const std::string collectUrl = AnalyticsSDK::GoogleAnalytics::UA_COLLECT_URL;
    const std::string graphUrl = MobileAdsSDK::BriskFacebook::GRAPH_URL;
    for (const std::string url : {"", "http://127.0.0.1:9/config"}) {
        SCOPED_TRACE(url);
        BuildSettings s;
        s.configUrl = url;
        s.testConfigUrl = url;
        s.metricaKey = "metrica";
        s.pushAppId = "push";
        s.gaTrackingId = "UA-123456789-1";
        s.gaCollectUrl = "http://127.0.0.1:9/collect";
        s.graphUrl = "http://127.0.0.1:9";
        // The empty address of the first round becomes nullopt, the second stays as it is; the
        // garage and the ads test screen are both held to this one value.
        const std::optional<std::string> expected =
            url.empty() ? std::nullopt : std::optional<std::string>(url);

        AnalyticsSDK::Configure(s.Analytics());
        EXPECT_EQ(AnalyticsSDK::GoogleAnalytics::UA_COLLECT_URL, "http://127.0.0.1:9/collect");
        EXPECT_EQ(MobileAdsSDK::BriskFacebook::GRAPH_URL, "http://127.0.0.1:9");
        parking::Configure(s.Game());
        EXPECT_EQ(parking::Menu::startUpSettings.configUrl, expected);
        EXPECT_EQ(parking::Menu::startUpSettings.metricaApiKey, "metrica");
        EXPECT_EQ(parking::Menu::startUpSettings.pushAppId, "push");
        MobileAdsSDK::ConfigureAdsTest(s.AdsTestScreen());
        EXPECT_EQ(MobileAdsSDK::AdsTest::settings.testConfigUrl, expected);
        EXPECT_EQ(MobileAdsSDK::AdsTest::settings.trackingId, "UA-123456789-1");
        EXPECT_EQ(MobileAdsSDK::AdsTest::settings.metricaApiKey, "metrica");
    }
    // Puts the shared state back: the analytics get their saved addresses, the garage and the ads
    // test screen the settings of a default-made object.
    AnalyticsSDK::Configure({.collectUrl = collectUrl, .graphUrl = graphUrl});
    parking::Configure(parking::GameConfig{});
    MobileAdsSDK::ConfigureAdsTest({});
}

}  // namespace
