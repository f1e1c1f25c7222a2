// The shipped game's analytics, set up as the program sets it up: level 0 won behind an
// interstitial, then lost on a wall, become level_start, ad_outcome, level_win, ad_paid (the
// interstitial's revenue), level_start and level_crash in the durable store of the data folder;
// they wait there while the ad kit's consent state is unknown, and go to the collector of the
// build settings in v1 batches once the ad kit is told the GDPR does not apply.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "BatchCollector.h"
#include "BuildSettings.h"
#include "GameFixture.h"
#include "Scenes.h"
#include "ads/core/BaseMobileAdsSDKManager.h"
#include "analytics/HitQueue.h"
#include "engine/InputScript.h"
#include "game/StaticVariables.h"
#include "support/TempDir.h"

namespace {

using analytics_testing::BatchCollector;
using analytics_testing::Value;
using AnalyticsSDK::HitEvent;
using AnalyticsSDK::HitQueue;
using MobileAdsSDK::BaseMobileAdsSDKManager;

// Level 0's bay lies straight ahead of the start: the throttle with Shift (the whole creep
// speed, 20 km/h) reaches it in 3.3 s and the handbrake stops the car in it; held on, it hits
// the wall beyond at about four seconds.
constexpr const char* kWin =
    "press LeftShift\npress throttle\nwait 3.3\nrelease throttle\nrelease LeftShift\n"
    "hold handbrake 1.5\n";
constexpr const char* kCrash = "press LeftShift\nhold throttle 4.5\nrelease LeftShift\n";

std::vector<HitEvent> Stored() {
    std::vector<HitEvent> events;
    for (const auto& hit : HitQueue::Current()->store().Oldest(100))
        events.push_back(HitEvent::Parse(hit.payload).value_or(HitEvent{"?", {}}));
    return events;
}

std::vector<std::string> Names(const std::vector<HitEvent>& events) {
    std::vector<std::string> names;
    for (const HitEvent& event : events)
        names.push_back(event.name);
    return names;
}

TEST(GameAnalytics, LevelsAndAdOutcomesGoThroughTheDurableQueueOnceConsentIsGranted) {
    testing_support::TempDir dir;
    BatchCollector collector;
    testing_support::TestEngineOptions options;
    options.dataDir = dir.path();
    game_testing::GameEngine run(options, false);
    const parking::BuildSettings settings = parking::BuildSettings::Load(
        testing_support::AssetsDir(), [&](const std::string& name) -> std::optional<std::string> {
            if (name == "PARKING_GA_COLLECT_URL") return collector.Url("/collect");
            if (name == "PARKING_CONFIG_URL") return "";
            return std::nullopt;
        });
    parking::SetUpGame(run.t.engine, settings);
    ASSERT_TRUE(run.t.engine.LoadFirstScene(parking::kFirstScene).ok());
    ASSERT_TRUE(run.t.StepUntil([] { return BaseMobileAdsSDKManager::Instance().isInitialized; }));
    ASSERT_TRUE(
        run.t.StepUntil([] { return BaseMobileAdsSDKManager::Instance().InterstitialIsReady(); }));

    auto play = [&](const char* input, const char* panel) {
        auto script = engine::ParseInputScript(input, "level.script");
        ASSERT_TRUE(script.ok()) << script.error();
        engine::InputScriptRunner driver(run.t.engine, std::move(script).value());
        ASSERT_TRUE(run.t.StepUntil([&] { return run.Shown(panel); }, 60 * 20)) << panel;
        run.t.Step();  // the watcher hears the end in the frame after it
    };
    run.Click("ButtonPlay");
    run.t.Step();
    play(kWin, "PanelCompleted");
    parking::StaticVariables::SetCurrentLevel(0);
    run.Click("ButtonNextLevel");
    run.t.Step();
    play(kCrash, "PanelCrashed");

    // The crash's interstitial comes within the kit's gap after the first: refused before a
    // network is chosen, it is no outcome.
    const std::vector<HitEvent> stored = Stored();
    EXPECT_EQ(Names(stored), (std::vector<std::string>{"level_start", "ad_outcome", "level_win",
                                                       "ad_paid", "level_start", "level_crash"}));
    ASSERT_EQ(stored.size(), 6u);
    EXPECT_EQ(stored[1].Text("placement"), "win") << "the event the level asked its ad with";
    EXPECT_EQ(stored[2].Text("coins"), "30");
    EXPECT_EQ(HitQueue::Current()->store().file(), dir.path() / "analytics.sqlite");
    EXPECT_EQ(collector.count(), 0u) << "consent is unknown: the hits wait";

    MobileAdsSDK::ConsentState consent;
    consent.gdprApplies = MobileAdsSDK::GdprApplies::No;
    BaseMobileAdsSDKManager::SetConsent(consent);
    EXPECT_EQ(HitQueue::Current()->consent().analytics, AnalyticsSDK::ConsentStatus::Granted);
    ASSERT_TRUE(run.t.StepUntilNetwork([] {
        return HitQueue::Current()->store().count() == 0 && !HitQueue::Current()->sending();
    }));
    const auto batches = collector.Batches();
    ASSERT_EQ(batches.size(), 1u);
    ASSERT_EQ(batches[0].size(), 6u);
    EXPECT_EQ(Value(batches[0][0], "ec"), "level_start");
    EXPECT_EQ(Value(batches[0][0], "el"), "0");
    EXPECT_EQ(Value(batches[0][1], "ea"), "SuccessInter");
    EXPECT_EQ(Value(batches[0][2], "ec"), "level_win");
    EXPECT_EQ(Value(batches[0][3], "ec"), "ad_paid");
    EXPECT_EQ(Value(batches[0][3], "el"), "win") << "the placement the game asked with";
    EXPECT_EQ(Value(batches[0][5], "ec"), "level_crash");
    EXPECT_EQ(Value(batches[0][5], "tid"), settings.gaTrackingId);
}

}  // namespace
