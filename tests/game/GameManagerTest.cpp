// The level controller on the level scenes as shipped: real templates, real physics, the real
// end poll on the injected clock, and the ad kit's facade (not started, so every interstitial
// is refused at once, unless a test starts it with a scripted source).
#include "game/GameManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "ads/core/BaseMobileAdsSDKManager.h"
#include "ads/core/StorePref.h"
#include "engine/CarController.h"
#include "engine/PlayerPrefs.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "game/Menu.h"
#include "game/StaticVariables.h"
#include "support/ScriptedAdSource.h"

namespace {

using engine::Object;
using engine::PlayerPrefs;
using engine::Vector3;
using game_testing::LevelScene;
using MobileAdsSDK::AdvertiserType;
using MobileAdsSDK::BaseMobileAdsSDKManager;
using parking::GameManager;
using parking::Menu;
using parking::StaticVariables;
using testing_support::ScriptedAdSource;
using Call = ScriptedAdSource::Call;

// A level scene whose saved level and balance are set before it is built.
std::function<void()> Saved(int level, int coins) {
    // Both numbers are captured by copy because the function runs later, inside LevelScene's
    // constructor: after the statics are reset and before the first scene loads, so the scene is
    // built with them.
    return [level, coins] {
        StaticVariables::SetCurrentLevel(level);
        Menu::SetCoin(coins);
    };
}

// Parks the car `seconds` after the level started and runs the end check that sees it.
void WinAfter(LevelScene& s, double seconds) {
    // The end poll starts in this frame, so it has to run before the clock jumps. The jump is far
    // longer than the poll's 0.1 s interval, so the single step at the end is enough for a check
    // to see the flag.
    s.t.Step();
    s.t.clock->Advance(seconds);
    // Set after the clock has moved and with no frame in between, so the first check that finds
    // the car parked also finds the full time elapsed.
    StaticVariables::parked = true;
    s.t.Step();
}

// Starts the kit (no configuration request) with one scripted source, as the game would have
// it after the garage; the source holds every shown ad until the test closes it.
std::shared_ptr<ScriptedAdSource> StartKitWithSource() {
    BaseMobileAdsSDKManager::InitSDK(std::nullopt, nullptr, true);
    BaseMobileAdsSDKManager& kit = BaseMobileAdsSDKManager::Instance();
    // The mode is changed on the settings of the kit just started, so this has to follow InitSDK.
    kit.adSettings->mediationMode = MobileAdsSDK::MediationMode::OrderMediation;
    MobileAdsSDK::StorePref::SetTimeShowAds(0);
    auto source = std::make_shared<ScriptedAdSource>(AdvertiserType::Admob, 1);
    // The kit and the caller share ownership of the source: the kit asks it for ads while the test
    // loads, counts and closes them through its own pointer. A test that sets no loaded flag has
    // its interstitials refused at once.
    kit.adsManagers.push_back(source);
    return source;
}

// Holds no state of its own. Each scene object resets the process-wide state when it is made and
// again when it goes, so tests can build many scenes in a loop without one case leaking into the
// next.
class GameManagerTest : public ::testing::Test {};

// --- Ends ---------------------------------------------------------------------------------------

TEST_F(GameManagerTest, AWinPaysByTheWholeSecondsTakenAndATenthOnTheFirstFiveLevels) {
    // Runs every grade on every listed level, each in a fresh scene. The balance starts at 1000 to
    // show that a win adds to it: 60 s on level 10 gives 1000 + 200 = 1200, while on level 4 it
    // gives 1000 + 20 = 1020.
    struct Grade {
        double seconds;
        int coins;
        int stars;
    };
    // The times sit on both sides of each limit. Only whole seconds are graded, so 59.9 counts as
    // 59 and still earns three stars, while 60 drops to two; 119.9 and 120 do the same for the
    // step from two stars to one.
    const Grade grades[] = {{45, 300, 3},    {59.9, 300, 3}, {60, 200, 2},  {90, 200, 2},
                            {119.9, 200, 2}, {120, 100, 1},  {150, 100, 1}, {180, 100, 1}};
    // Levels 4 and 5 are the two sides of the reduced pay: a three-star win pays 300 / 10 = 30 on
    // level 4 and the full 300 on level 5.
    for (const int level : {10, 0, 1, 2, 3, 4, 5}) {
        for (const Grade& g : grades) {
            SCOPED_TRACE("level " + std::to_string(level) + " after " + std::to_string(g.seconds));
            LevelScene s("V1", Saved(level, 1000));
            WinAfter(s, g.seconds);
            const int paid = level <= 4 ? g.coins / 10 : g.coins;
            EXPECT_EQ(Menu::Coin(), 1000 + paid);
            EXPECT_EQ(s.gm().coinWin, paid);
            EXPECT_EQ(s.TextOf("CoinText"), std::to_string(paid));
            const auto* image = s.Find("StarImage")->GetComponent<engine::ui::Image>();
            const engine::SpritePtr& stars = g.stars == 3   ? s.gm().star3
                                             : g.stars == 2 ? s.gm().star2
                                                            : s.gm().star1;
            EXPECT_EQ(image->sprite(), stars);
            // The next level is saved by the win itself, before any button of the end panel is
            // pressed. Restarting after a win therefore has to step back by one.
            EXPECT_EQ(StaticVariables::currentLevel(), level + 1);
            // The kit refused the interstitial at once: the panel shows now.
            EXPECT_TRUE(s.Shown("PanelCompleted"));
            EXPECT_FALSE(s.Shown("UIControls"));
            EXPECT_TRUE(s.Shown("ButtonX2Coin"));
            // Find also returns inactive objects, so null means that the start marker is gone from
            // the scene and not merely hidden.
            EXPECT_EQ(s.Find("Player_Position"), nullptr);
        }
    }
}

// Covers the wrap in both directions: winning 219 saves 0, and the restart steps back from 0 to
// 219 instead of to -1.
TEST_F(GameManagerTest, WinningTheLastLevelStoresLevelZeroAndRestartingReplaysIt) {
    LevelScene s("V1", Saved(219, 0));
    WinAfter(s, 30);
    EXPECT_EQ(StaticVariables::currentLevel(), 0);
    s.Click("ButtonRestartCompleted");
    EXPECT_TRUE(s.Shown("PanelLoading"));
    s.t.Step();  // the scene reloads at the end of the frame
    EXPECT_EQ(StaticVariables::currentLevel(), 219);
    // gm() looks the controller up at each call, so this reads the one in the reloaded scene. A
    // reference taken before the step would belong to the scene that was replaced.
    EXPECT_EQ(s.gm().coinWin, 0);
    EXPECT_FALSE(s.Shown("PanelLoading"));
    EXPECT_NE(s.Find("Level_219"), nullptr);
}

// Nothing was won, so nothing steps back: the level lost or paused is the one played again.
TEST_F(GameManagerTest, RestartingFromTheCrashOrThePausePanelReplaysTheSameLevel) {
    struct Case {
        bool crash;
        const char* panel;
        const char* button;
    };
    for (const Case c : {Case{true, "PanelCrashed", "ButtonRestartCrashed"},
                         Case{false, "PanelPause", "ButtonRestartPause"}}) {
        SCOPED_TRACE(c.button);
        LevelScene s("V1", Saved(10, 500));
        s.t.Step();
        if (c.crash) {
            StaticVariables::crashed = true;
            // A crash is held for kCrashHold before the lose path runs, so the shorter Poll()
            // would not be enough to bring the panel up.
            s.PollCrash();
        } else {
            s.Click("ButtonPause");
        }
        ASSERT_TRUE(s.Shown(c.panel));
        s.Click(c.button);
        EXPECT_TRUE(s.Shown("PanelLoading"));
        s.t.Step();  // the scene reloads at the end of the frame
        EXPECT_EQ(StaticVariables::currentLevel(), 10);
        EXPECT_NE(s.Find("Level_10"), nullptr);
        EXPECT_EQ(Menu::Coin(), 500);
        // The flag was set to end the first attempt. If the new start did not clear it, the
        // replayed level would be lost at its first check.
        EXPECT_FALSE(StaticVariables::crashed);
    }
}

TEST_F(GameManagerTest, TheLevelStepsWrapAroundBothEnds) {
    struct Case {
        int level;
        int next;
        int previous;
    };
    // Levels run from 0 to 219, so the step up from 219 gives 0 and the step down from 0 gives
    // 219. The pairs 1 and 218 check that the neighbours of both ends do not wrap.
    for (const Case c : {Case{0, 1, 219}, Case{1, 2, 0}, Case{218, 219, 217}, Case{219, 0, 218}}) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(parking::NextLevel(c.level), c.next);
        EXPECT_EQ(parking::PreviousLevel(c.level), c.previous);
    }
    // The same wrap through the pause panel's button: from level 0 the previous level is 219, and
    // its template is the one built.
    LevelScene s("V1", Saved(0, 0));
    s.Click("ButtonPause");
    s.Click("ButtonPreviousLevel");
    s.t.Step();
    EXPECT_EQ(StaticVariables::currentLevel(), 219);
    EXPECT_NE(s.Find("Level_219"), nullptr);
}

// Both flags are raised with no frame between them, so one check sees them together. The unchanged
// balance, level and coinWin show that the win path did not run even in part.
TEST_F(GameManagerTest, ACrashAndAParkingSeenInTheSameCheckLose) {
    LevelScene s("V1", Saved(10, 500));
    s.t.Step();
    StaticVariables::crashed = true;
    StaticVariables::parked = true;
    s.PollCrash();
    EXPECT_TRUE(s.Shown("PanelCrashed"));
    EXPECT_FALSE(s.Shown("PanelCompleted"));
    EXPECT_FALSE(s.Shown("UIControls"));
    EXPECT_EQ(Menu::Coin(), 500);
    EXPECT_EQ(StaticVariables::currentLevel(), 10);
    EXPECT_EQ(s.gm().coinWin, 0);
}

TEST_F(GameManagerTest, ASecondEndChangesNothing) {
    struct Case {
        const char* first;
        const char* second;
    };
    for (const Case c : {Case{"win", "crash"}, Case{"win", "win"}, Case{"crash", "win"}}) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.second);
        LevelScene s("V1", Saved(10, 0));
        // Writes both flags each time, so the flag of the first end is lowered before the second
        // is raised. Otherwise "win then crash" would test both flags at once, which is a
        // different case.
        auto end = [&](const std::string& how) {
            StaticVariables::parked = how == "win";
            StaticVariables::crashed = how == "crash";
            how == "crash" ? s.PollCrash() : s.Poll();
        };
        s.t.Step();
        end(c.first);
        // Taken after the first end, so the later comparisons measure only what the second end
        // does. For a win these are already 300 coins and level 11.
        const int coins = Menu::Coin();
        const int level = StaticVariables::currentLevel();
        const bool completed = s.Shown("PanelCompleted");
        end(c.second);
        // Repeated so that further checks see the flag, in case a second end took effect only at a
        // later poll.
        end(c.second);
        EXPECT_EQ(Menu::Coin(), coins);
        EXPECT_EQ(StaticVariables::currentLevel(), level);
        EXPECT_EQ(s.Shown("PanelCompleted"), completed);
        // Exactly one end panel may be up, the one of the first end; for "crash then win" that
        // stays PanelCrashed.
        EXPECT_EQ(s.Shown("PanelCrashed"), !completed);
    }
}

TEST_F(GameManagerTest, TheEndPanelWaitsForTheInterstitialToClose) {
    struct Case {
        const char* end;
        const char* panel;
    };
    for (const Case c : {Case{"win", "PanelCompleted"}, Case{"lose", "PanelCrashed"}}) {
        SCOPED_TRACE(c.end);
        LevelScene s("V1", Saved(10, 0));
        // The kit starts after the scene is built but before its first frame, so it is ready by
        // the time the level's end asks for an ad.
        auto source = StartKitWithSource();
        source->interLoaded = true;
        s.t.Step();
        (std::string(c.end) == "win" ? StaticVariables::parked : StaticVariables::crashed) = true;
        std::string(c.end) == "win" ? s.Poll() : s.PollCrash();
        // The source holds the ad open until the test closes it, which freezes the flow between
        // the request and the end panel.
        ASSERT_TRUE(source->HasPendingInter());
        // The win is paid before the ad is asked for; its panel waits.
        EXPECT_EQ(Menu::Coin(), std::string(c.end) == "win" ? 300 : 0);
        EXPECT_FALSE(s.Shown(c.panel));
        EXPECT_TRUE(s.Shown("UIControls"));
        // Frames alone must not bring the panel up; only the closing of the ad does.
        s.t.StepSeconds(2);
        EXPECT_FALSE(s.Shown(c.panel));
        // Created just before the close, so the line looked for below has to come from the close
        // callback.
        kit_testing::LogRecorder log;
        // No frame is run between this and the checks that follow, so the panel has to appear
        // within the close callback itself.
        ASSERT_TRUE(source->CloseInter());
        EXPECT_TRUE(s.Shown(c.panel));
        EXPECT_FALSE(s.Shown("UIControls"));
        EXPECT_TRUE(log.Has("[Error] Google: ======== Inter Ads Close callback True============="));
    }
}

TEST_F(GameManagerTest, EachEndAsksForTheInterstitialUnderItsOwnEvent) {
    // The kit's event allow list lets exactly one of the two events through.
    for (const char* allowed : {"win", "lose"}) {
        for (const char* end : {"win", "lose"}) {
            SCOPED_TRACE(std::string(end) + " with the list \"" + allowed + "\"");
            LevelScene s("V1", Saved(10, 0));
            MobileAdsSDK::StorePref::SetEventInterAccepts(allowed);
            auto source = StartKitWithSource();
            // With an ad loaded, the event name is what decides between the cases: "win" against
            // the list "win" shows one ad, "win" against "lose" shows none.
            source->interLoaded = true;
            s.t.Step();
            (std::string(end) == "win" ? StaticVariables::parked : StaticVariables::crashed) = true;
            std::string(end) == "win" ? s.Poll() : s.PollCrash();
            EXPECT_EQ(source->Count(Call::ShowInter), std::string(end) == allowed ? 1 : 0);
        }
    }
}

// --- Skips and doubling
// ---------------------------------------------------------------------------

TEST_F(GameManagerTest, TheCoinSkipIsOfferedFromThreeHundredCoinsAndTheVideoSkipBelow) {
    struct Case {
        int coins;
        bool coinSkip;
    };
    // The price on the button comes from the level controller, not from the panel's layout.
    game_testing::ContentCopy content;
    // Replace fails the test unless the text occurs exactly once in the file, so a second "300"
    // label in the layout would be noticed here.
    content.Replace("ui/LevelHud.json", R"("text": "300")", R"("text": "SKIP")");
    for (const Case c : {Case{300, true}, Case{299, false}, Case{5000, true}, Case{0, false}}) {
        SCOPED_TRACE(c.coins);
        LevelScene s("V1", Saved(7, c.coins), content.Options());
        // On() and not Shown(): the skip buttons belong to the crash panel, which is still closed
        // here, so only their own switch can be read.
        EXPECT_EQ(s.On("ButtonSkipCoin"), c.coinSkip);
        EXPECT_EQ(s.On("ButtonSkipAds"), !c.coinSkip);
        // Below 300 coins the controller leaves the label alone and the layout's "SKIP" stays.
        // TextOf also reads the text of a button that is switched off.
        EXPECT_EQ(s.TextOf("ButtonSkipCoin"), c.coinSkip ? "300" : "SKIP");
    }
}

TEST_F(GameManagerTest, SkippingByCoinsTakesThreeHundredAndPlaysTheNextLevel) {
    LevelScene s("V1", Saved(3, 300));
    s.t.Step();
    StaticVariables::crashed = true;
    s.PollCrash();
    s.Click("ButtonSkipCoin");
    // The balance is exactly the price, 300 - 300 = 0, and is taken at the click, before the scene
    // reloads.
    EXPECT_EQ(Menu::Coin(), 0);
    EXPECT_EQ(StaticVariables::currentLevel(), 4);
    EXPECT_TRUE(s.Shown("PanelLoading"));
    EXPECT_FALSE(s.Shown("PanelCrashed"));
    s.t.Step();
    EXPECT_NE(s.Find("Level_4"), nullptr);
    EXPECT_FALSE(StaticVariables::crashed);
    // A press that comes without the balance (from code) never takes it below zero.
    s.gm().SkipByCoin();
    EXPECT_EQ(Menu::Coin(), 0);
    EXPECT_EQ(StaticVariables::currentLevel(), 4);
}

// Follows the money through a doubled win: 1000 + 300 at the win, + 300 for the video, 1600 in
// all. coinWin becomes the total of 600, which is also what the panel shows.
TEST_F(GameManagerTest, DoublingAThreeHundredCoinWinPaysItAgain) {
    LevelScene s("V1", Saved(10, 1000));
    auto source = StartKitWithSource();
    WinAfter(s, 20);
    source->CloseInter();
    ASSERT_TRUE(s.Shown("ButtonX2Coin"));
    source->rewardLoaded = true;
    s.Click("ButtonX2Coin");
    ASSERT_TRUE(source->HasPendingReward());
    source->CloseReward(ScriptedAdSource::RewardOutcome::Earned);
    EXPECT_EQ(Menu::Coin(), 1600);
    EXPECT_EQ(s.gm().coinWin, 600);
    EXPECT_EQ(s.TextOf("CoinText"), "600");
    // The button goes away once the video is earned, so the same win cannot be doubled again from
    // the panel.
    EXPECT_FALSE(s.Shown("ButtonX2Coin"));
    // Restarting after the doubled win still replays the level won.
    s.Click("ButtonRestartCompleted");
    s.t.Step();
    // The win saved level 11 and the doubling left that alone, so the restart steps back once, to
    // 10.
    EXPECT_EQ(StaticVariables::currentLevel(), 10);
}

TEST_F(GameManagerTest, AVideoGrantsOnlyWhenEarnedAndOneClosedWithoutBringsThePanelBack) {
    using Outcome = ScriptedAdSource::RewardOutcome;
    struct Case {
        Outcome outcome;
        bool granted;
    };
    // Only Earned moves the level on, from 8 to 9. The other two outcomes must leave it at 8 and
    // return the player to the crash panel, or there would be no panel left to choose from.
    for (const Case c : {Case{Outcome::Earned, true}, Case{Outcome::Skipped, false},
                         Case{Outcome::Silent, false}}) {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        LevelScene s("V1", Saved(8, 0));
        auto source = StartKitWithSource();
        s.t.Step();
        StaticVariables::crashed = true;
        s.PollCrash();
        ASSERT_TRUE(s.Shown("PanelCrashed"));  // no interstitial loaded: refused at once
        // Set before the click, because without a loaded video the button brings up the notice
        // instead.
        source->rewardLoaded = true;
        s.Click("ButtonSkipAds");
        EXPECT_FALSE(s.Shown("PanelCrashed"));  // covered by the video
        source->CloseReward(c.outcome);
        EXPECT_EQ(StaticVariables::currentLevel(), c.granted ? 9 : 8);
        EXPECT_EQ(s.Shown("PanelLoading"), c.granted);
        EXPECT_EQ(s.Shown("PanelCrashed"), !c.granted);
    }
}

// The kit is never started here, so no video can be ready. The crash panel stays up behind the
// notice, and the level is not skipped.
TEST_F(GameManagerTest, NoVideoReadyShowsTheNoticeUntilItIsDismissed) {
    LevelScene s("V1", Saved(8, 0));
    s.t.Step();
    StaticVariables::crashed = true;
    s.PollCrash();
    s.Click("ButtonSkipAds");
    EXPECT_TRUE(s.Shown("RewardAdsNotLoaded"));
    EXPECT_TRUE(s.Shown("PanelCrashed"));
    EXPECT_EQ(StaticVariables::currentLevel(), 8);
    s.Click("ButtonRewardAdsOk");
    EXPECT_FALSE(s.Shown("RewardAdsNotLoaded"));
}

// --- The level chooser and the templates ------------------------------------------------------

TEST_F(GameManagerTest, TheChooserTakesADecimalNumberWithBlanksAndNothingElse) {
    struct Case {
        const char* typed;
        int saved;
        bool reloads;
    };
    // Blanks around a number are dropped, but a blank inside one refuses the whole text: "1 2" is
    // read neither as 1 nor as 12. Refused input leaves the saved level at 3.
    for (const Case c : {Case{" 12 ", 12, true}, Case{"abc", 3, false}, Case{"219", 219, true},
                         Case{"", 3, false}, Case{"1 2", 3, false}}) {
        SCOPED_TRACE(std::string("'") + c.typed + "'");
        LevelScene s("V1", Saved(3, 0));
        s.Click("ButtonPause");
        s.Click("ButtonLevels");
        EXPECT_TRUE(s.Shown("PanelLevel"));
        s.Find("LevelInput")->GetComponent<engine::ui::InputField>()->SetText(c.typed);
        // Counted before the click. The active scene is V1 both before and after, so its name
        // could not show whether a reload took place.
        const int loads = s.t.engine.scenes().loadCount();
        s.Click("ButtonPlayLevel");
        s.t.Step();
        EXPECT_EQ(s.Shown("PanelLevel"), !c.reloads) << "a refused text keeps the chooser up";
        EXPECT_EQ(StaticVariables::currentLevel(), c.saved);
        EXPECT_EQ(s.t.engine.scenes().loadCount(), loads + (c.reloads ? 1 : 0));
    }
}

TEST_F(GameManagerTest, ALevelWithoutATemplatePlaysLevelZerosLayoutAndKeepsItsNumber) {
    kit_testing::LogRecorder log;
    LevelScene s("V1", Saved(500, 0));
    EXPECT_NE(s.Find("Level_0"), nullptr);
    EXPECT_NE(s.Find("Player_Position"), nullptr);
    EXPECT_TRUE(log.HasSubstring("[Error] No level template \"levelsv1/Level_500\""));
    EXPECT_EQ(StaticVariables::currentLevel(), 500);
    WinAfter(s, 10);
    EXPECT_EQ(Menu::Coin(), 300);
    // A number beyond the last level goes to 0 after a win. It is not carried on to 501, nor
    // reduced by the number of levels, which would give 501 - 440 = 61.
    EXPECT_EQ(StaticVariables::currentLevel(), 0);
}

TEST_F(GameManagerTest, ALevelWithoutAStartMarkerIsPlayedAndSaysSo) {
    game_testing::ContentCopy content;
    // Replaces level 8 in the copied content with bare ground, without a start marker or a finish
    // area. The level can still be won below because WinAfter raises the flag directly.
    content.Write("levelsv1/Level_8.json", R"({"name": "Level_8", "children": [
        {"name": "Terrain", "components": [{"type": "BoxCollider", "center": [0, -0.5, 0],
                                            "size": [120, 1, 120]}]}]})");
    kit_testing::LogRecorder log;
    LevelScene s("V1", Saved(8, 0), content.Options());
    EXPECT_NE(s.Find("Level_8"), nullptr);
    ASSERT_NE(s.gm().playerCar.get(), nullptr);
    EXPECT_TRUE(log.Has(
        "[Error] Level template \"levelsv1/Level_8\" has no \"Player_Position\": the car starts "
        "where it was made"));
    WinAfter(s, 10);
    EXPECT_EQ(StaticVariables::currentLevel(), 9);
}

// A level of the test's own whose start marker stands away from the origin, turned.
constexpr const char* kTurnedStartLevel = R"({
  "name": "Level_7",
  "children": [
    {"name": "Terrain", "components": [{"type": "BoxCollider", "center": [0, -0.5, 0],
                                        "size": [120, 1, 120]}]},
    {"name": "Player_Position", "transform": {"position": [7, 0, -4], "rotation": [0, 135, 0]}},
    {"name": "Area_Finish", "transform": {"position": [0, 0, 30]},
     "components": [{"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0],
                     "size": [3.2, 2, 5.6]}]}
  ]
})";

TEST_F(GameManagerTest, TheCarStandsAboveTheStartMarkerFacingItsWay) {
    game_testing::ContentCopy content;
    // Goes to the levelsv2 folder because the test loads the V2 scene; V1 takes its templates from
    // levelsv1.
    content.Write("levelsv2/Level_7.json", kTurnedStartLevel);
    for (const int level : {0, 3, 219, 7}) {
        SCOPED_TRACE(level);
        LevelScene s("V2", Saved(level, 0), content.Options());
        Object* marker = s.Find("Player_Position");
        Object* car = s.gm().playerCar.get();
        ASSERT_NE(car, nullptr);
        // The car is put 0.1 above the marker and drops onto the ground. That is why the checks
        // after the wait compare x and z but not the height.
        const Vector3 expected = marker->transform().position() + Vector3(0, 0.1f, 0);
        EXPECT_NEAR((car->transform().position() - expected).magnitude(), 0.0f, 1e-5f);
        EXPECT_NEAR(
            engine::Quaternion::Angle(car->transform().rotation(), marker->transform().rotation()),
            0.0f, 1e-2f);
        // The body went there too: standing for a second, the car settles on the ground where
        // it was put instead of springing back to where it was made.
        const Vector3 placed = marker->transform().position();
        const Vector3 facing = marker->transform().forward();
        s.t.StepSeconds(1);
        EXPECT_NEAR(car->transform().position().x, placed.x, 0.05f);
        EXPECT_NEAR(car->transform().position().z, placed.z, 0.05f);
        Vector3 heading = car->transform().forward();
        // Flattened so that a car leaning on its suspension is not taken for one that has turned.
        heading.y = 0;
        // A dot product of 0.9999 allows a turn of about 0.8 degrees. On level 7 the marker is
        // turned by 135 degrees, so a car left facing straight ahead would give about -0.71.
        EXPECT_GT(Vector3::Dot(heading.normalized(), facing), 0.9999f);
    }
}

TEST_F(GameManagerTest, TheCarComesFromTheFolderByNameOrIsTheDefaultCar) {
    struct Case {
        std::optional<std::string> handedOver;
        std::optional<std::string> afterStart;
        bool errorLine;
    };
    // A missing or empty name is replaced by "default". "Racer" has no template, so the default
    // car is built and an error logged, but the chosen name is kept.
    for (const Case& c : {Case{std::nullopt, "default", false}, Case{"", "default", false},
                          Case{"default", "default", false}, Case{"Racer", "Racer", true}}) {
        SCOPED_TRACE(c.handedOver.value_or("<absent>"));
        kit_testing::LogRecorder log;
        // The name is set in the set-up function because the constructor first resets it; a value
        // assigned before this line would be lost.
        LevelScene s("V2", [&] { GameManager::carName = c.handedOver; });
        Object* car = s.gm().playerCar.get();
        ASSERT_NE(car, nullptr);
        EXPECT_EQ(car->name(), "default");
        EXPECT_NE(car->GetComponent<engine::CarController>(), nullptr);
        EXPECT_EQ(GameManager::carName, c.afterStart);
        EXPECT_EQ(log.HasSubstring("No car template \"cars/levelsv2/Racer\""), c.errorLine);
    }
}

TEST_F(GameManagerTest, WithoutANameTheCarAlreadyInTheSceneDrives) {
    // The bare engine is used because the scene has to be registered before it is loaded, while
    // LevelScene loads its scene in its constructor.
    game_testing::GameEngine g;
    g.t.engine.scenes().Register("LevelWithCar", [](engine::World& world) {
        // The car is made before the V1 file is built, so it already stands in the scene when the
        // level controller looks for one.
        auto car = world.Instantiate("cars/sedan/Car_1", {40, 0, 40});
        // A failed instantiation is handed back as the scene's own status, so it shows up in the
        // load check below.
        if (!car) return car.status();
        return world.engine().scenes().BuildFile("V1");
    });
    ASSERT_TRUE(g.t.engine.LoadFirstScene("LevelWithCar").ok());
    auto* gm = g.t.engine.world().FindObjectOfType<GameManager>();
    ASSERT_NE(gm->playerCar.get(), nullptr);
    EXPECT_EQ(gm->playerCar->name(), "Car_1");
    EXPECT_FALSE(GameManager::carName.has_value());
    // No second car was made beside the one found, and the name stays unset instead of becoming
    // "default".
    EXPECT_EQ(g.t.engine.world().Find("default"), nullptr);
}

TEST_F(GameManagerTest, ALevelStartClearsTheFlagsAndSetsTheFrameRate) {
    // Raised in the set-up function, after the constructor's reset, so only the level's own start
    // can have lowered them.
    LevelScene s("V1", [] {
        StaticVariables::parked = true;
        StaticVariables::crashed = true;
    });
    EXPECT_FALSE(StaticVariables::parked);
    EXPECT_FALSE(StaticVariables::crashed);
    EXPECT_EQ(s.t.engine.application().targetFrameRate(), 60);
    EXPECT_EQ(s.t.engine.application().vSyncCount(), 0);
    // Three seconds cover many polls. A flag left over from before the start would have ended the
    // level by then.
    s.t.StepSeconds(3);
    EXPECT_FALSE(s.gm().egpEnded);
}

// --- Banners and the garage -------------------------------------------------------------------

TEST_F(GameManagerTest, OnlyTheVariantTwoSceneAsksForOneBannerAndEachReturnsToItsGarage) {
    struct Case {
        const char* scene;
        int banners;
        const char* garage;
    };
    for (const Case c : {Case{"V1", 0, "Menu1"}, Case{"V2", 1, "Menu2"}}) {
        SCOPED_TRACE(c.scene);
        // A threshold of 0 lets the banner rule pass after the single start counted here, so the
        // difference between the two cases comes from the scene.
        LevelScene s(c.scene, [] { PlayerPrefs::SetString("TOTAL_PLAYED_BANNER", "0"); });
        auto source = StartKitWithSource();
        source->bannerLoaded = true;
        kit_testing::LogRecorder log;
        s.t.StepSeconds(1);
        // The frames of a whole second ask for the banner, yet V2 shows it exactly once: after the
        // first success bannerShowed is set.
        EXPECT_EQ(source->Count(Call::ShowBanner), c.banners);
        EXPECT_EQ(s.gm().bannerShowed, c.banners == 1);
        s.Click("ButtonPause");
        s.Click("ButtonMenuPause");
        s.t.Step();
        EXPECT_EQ(s.t.engine.scenes().activeSceneName(), c.garage);
    }
}

TEST_F(GameManagerTest, TheBannerRuleIsAskedEveryFrameButLoggedOncePerScene) {
    LevelScene s("V2");
    auto source = StartKitWithSource();  // one start counted: the default threshold 2 refuses
    source->bannerLoaded = true;
    // Created after the kit has started, so its start-up lines are not recorded and the count
    // below covers the frames of this scene.
    kit_testing::LogRecorder log;
    s.t.StepSeconds(1);
    EXPECT_EQ(source->Count(Call::ShowBanner), 0);
    int lines = 0;
    for (const std::string& line : log.lines)
        lines += line == "[Error] 2 Played 1" ? 1 : 0;
    EXPECT_EQ(lines, 1);
    // Allowed later in the same scene: the banner comes at the next frame.
    PlayerPrefs::SetString("TOTAL_PLAYED_BANNER", "0");
    // One frame is enough because a refused request leaves bannerShowed unset and the rule is
    // asked again.
    s.t.Step();
    EXPECT_EQ(source->Count(Call::ShowBanner), 1);
}

// While the pause panel is up the level stands still: a parking seen then does not end it, and
// the paused time is not the level's.
TEST_F(GameManagerTest, PauseHoldsTheEndAndTheLevelsClockUntilResumed) {
    LevelScene s("V1", Saved(10, 0));
    s.t.Step();
    s.Click("ButtonPause");
    EXPECT_TRUE(s.Shown("PanelPause"));
    StaticVariables::parked = true;
    // Chosen to change the grade if it were counted: 90 s would earn two stars and 200 coins,
    // while the time actually played earns 300.
    s.t.clock->Advance(90);
    s.Poll();
    EXPECT_FALSE(s.gm().egpEnded);
    EXPECT_EQ(Menu::Coin(), 0);
    s.Click("ButtonResume");
    EXPECT_FALSE(s.Shown("PanelPause"));
    // The parked flag raised during the pause is still set, so the first check after resuming ends
    // the level without the car parking again.
    s.Poll();
    EXPECT_TRUE(s.gm().egpEnded);
    EXPECT_EQ(Menu::Coin(), 300) << "graded without the 90 s of the pause";
}

}  // namespace
