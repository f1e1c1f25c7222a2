// The whole game from a fresh data folder, set up as the program sets it up (the build settings,
// the first scene), against a loopback configuration server started here or with the server
// down: the garage starts the kit, the default car wins level 0 through an input script, an
// interstitial from a simulated network comes before the win panel, the next level, the way back
// to the garage; then a second run on the same data folder. Real physics, real SQLite, the
// injected clock.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "BuildSettings.h"
#include "GameFixture.h"
#include "Scenes.h"
#include "ads/core/BaseMobileAdsSDKManager.h"
#include "engine/InputScript.h"
#include "engine/Time.h"
#include "game/Menu.h"
#include "game/StaticVariables.h"
#include "platform/adsim/Simulator.h"
#include "platform/appmetrica/AppMetrica.h"
#include "support/LoopbackServer.h"

namespace {

using game_testing::GameEngine;
using MobileAdsSDK::BaseMobileAdsSDKManager;
using parking::Menu;
using parking::StaticVariables;

// Level 0's bay lies straight ahead of the start.
constexpr const char* kWinLevelZero = R"(press throttle
wait 9.3
release throttle
hold handbrake 2.5
)";

BaseMobileAdsSDKManager& Kit() {
    return BaseMobileAdsSDKManager::Instance();
}

// One run of the game, as one process of the program: the build settings with the
// configuration endpoint laid over them as its environment variable would be, then the garage.
struct GameRun : GameEngine {
    GameRun(const std::string& device, const std::filesystem::path& dataDir,
            const std::string& configUrl)
        : GameEngine(Options(device, dataDir), false) {
        const parking::BuildSettings settings = parking::BuildSettings::Load(
            testing_support::AssetsDir(),
            [&](const std::string& name) -> std::optional<std::string> {
                if (name == "PARKING_CONFIG_URL") return configUrl;
                return std::nullopt;
            });
        parking::SetUpGame(t.engine, settings);
        const engine::Status s = t.engine.LoadFirstScene(parking::kFirstScene);
        EXPECT_TRUE(s.ok()) << s.error();
    }

    static testing_support::TestEngineOptions Options(const std::string& device,
                                                      const std::filesystem::path& dataDir) {
        testing_support::TestEngineOptions o = testing_support::OnDevice(device);
        o.dataDir = dataDir;
        return o;
    }
    [[nodiscard]] const std::string& scene() { return t.engine.scenes().activeSceneName(); }
};

struct Profile {
    const char* device;
    const char* platformName;  // of the per-network preference keys
    const char* query;         // the configuration request's, before "r="
    bool houseAds;
};

const Profile kProfiles[] = {
    {"android-phone", "Android", "p=1&i=com.brisk.carparking&t=11&v=57&r=", true},
    {"ios-phone", "IOS", "p=1&i=com.brisk.carparking.ios&t=8&v=1.5.7&r=", true},
    {"linux-player", "Unknow", "p=1&i=com.brisk.carparking&t=13&v=1.5.7&r=", false},
};

// The garage, level 0 won with the default car behind an interstitial, level 1, and back.
void PlayTheFirstRun(GameRun& run) {
    ASSERT_EQ(run.scene(), "Menu1");
    ASSERT_TRUE(run.t.StepUntilNetwork([] { return Kit().isInitialized; }));
    // A player spends a moment in the garage, in which the networks fill their first ads.
    ASSERT_TRUE(run.t.StepUntil([] { return Kit().InterstitialIsReady(); }));
    EXPECT_EQ(run.CarShown(), "default");
    run.Click("ButtonPlay");
    run.t.Step();
    ASSERT_EQ(run.scene(), "V1");

    auto script = engine::ParseInputScript(kWinLevelZero, "win.script");
    ASSERT_TRUE(script.ok()) << script.error();
    engine::InputScriptRunner driver(run.t.engine, std::move(script).value());
    platform::adsim::Simulator& sim = platform::adsim::Simulator::Current();
    ASSERT_TRUE(run.t.StepUntil([&] { return sim.FullScreen().has_value(); }, 60 * 16));
    EXPECT_EQ(Menu::Coin(), 30);
    EXPECT_EQ(StaticVariables::currentLevel(), 1);
    EXPECT_EQ(sim.FullScreen()->unit.format, platform::adsim::Format::Interstitial);
    EXPECT_EQ(run.TextOf("AdSimNetwork"), sim.FullScreen()->unit.network);
    EXPECT_FALSE(run.Shown("PanelCompleted")) << "the panel waits for the ad to close";
    const double shownAt = engine::Time::time();

    ASSERT_TRUE(run.t.StepUntil([&] { return run.Shown("PanelCompleted"); }, 60 * 10));
    EXPECT_FALSE(sim.FullScreen().has_value());
    EXPECT_FALSE(run.Shown("AdSimFullScreen"));
    EXPECT_GE(engine::Time::time() - shownAt, 5.0) << "the simulated user watched it through";
    EXPECT_EQ(run.TextOf("CoinText"), "30");
    bool reported = false;
    for (const auto& event : platform::appmetrica::AppMetrica::reportedEvents())
        reported = reported || (event.name == "Ads" && event.parameters &&
                                event.parameters->at("action") == "SuccessInter");
    EXPECT_TRUE(reported) << "the interstitial reached the app metrics as an \"Ads\" event";

    run.Click("ButtonNextLevel");
    run.t.Step();
    ASSERT_EQ(run.scene(), "V1");
    EXPECT_NE(run.Find("Level_1"), nullptr);
    EXPECT_NE(run.Find("Barrier"), nullptr);
    run.t.Step();
    run.Click("ButtonPause");
    run.Click("ButtonMenuPause");
    run.t.Step();
    ASSERT_EQ(run.scene(), "Menu1");
    EXPECT_EQ(run.CarShown(), "default");
    EXPECT_EQ(run.TextOf("CoinLabel"), "30");
}

TEST(GameFlow, FromAFreshDataFolderAgainstTheConfigurationServerOnEachProfile) {
    for (const Profile& p : kProfiles) {
        SCOPED_TRACE(p.device);
        testing_support::TempDir data;
        testing_support::LoopbackServer server;
        // Steered by the configuration in its platform's keys: no AdMob, so the networks that
        // serve are all pumped on the main thread and the run is the same every time.
        server.Route("/config",
                     testing_support::Reply::Text(std::string("DEBUG=true\n") + p.platformName +
                                                  "_Admob_UseSDK=false\n"));
        {
            kit_testing::LogRecorder log;
            GameRun run(p.device, data.path(), server.Url("/config"));
            EXPECT_TRUE(log.Has("[Error] the first"));
            PlayTheFirstRun(run);
            const auto requests = server.RequestsTo("/config");
            ASSERT_EQ(requests.size(), 1u);
            EXPECT_EQ(requests[0].query.rfind(p.query, 0), 0u) << requests[0].query;
            EXPECT_EQ(Kit().defaultAds != nullptr, p.houseAds);
            for (const auto& adapter : Kit().adsManagers)
                EXPECT_NE(adapter->IsAdsType(), MobileAdsSDK::AdvertiserType::Admob);
        }
        // The same data folder, the next start of the program.
        kit_testing::LogRecorder log;
        GameRun again(p.device, data.path(), server.Url("/config"));
        EXPECT_TRUE(log.Has("[Error] Played 1"));
        EXPECT_EQ(Menu::Coin(), 30);
        EXPECT_EQ(again.TextOf("CoinLabel"), "30");
        ASSERT_TRUE(again.t.StepUntilNetwork([] { return Kit().isInitialized; }));
        const auto requests = server.RequestsTo("/config");
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_EQ(requests[1].query.rfind("p=2&", 0), 0u) << requests[1].query;
    }
}

TEST(GameFlow, WithTheConfigurationServerDownTheKitStartsFromTheShippedSettings) {
    testing_support::TempDir data;
    const std::string down =
        "http://127.0.0.1:" + std::to_string(testing_support::RefusingPort()) + "/config";
    {
        GameRun run("android-phone", data.path(), down);
        PlayTheFirstRun(run);
        EXPECT_EQ(Kit().adsManagers.size(), 6u) << "every network of the shipped settings";
    }
    kit_testing::LogRecorder log;
    GameRun again("android-phone", data.path(), down);
    EXPECT_TRUE(log.Has("[Error] Played 1"));
    EXPECT_EQ(Menu::Coin(), 30);
}

}  // namespace
