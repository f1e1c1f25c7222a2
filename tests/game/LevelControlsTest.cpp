// The level's controls played through input scripts on the shipped levels: the dosed pedals and
// the creep speed on level 0, the pause that holds the level still, the back key, and the pause
// button with a banner at either edge of the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "GameFixture.h"
#include "ads/core/BaseMobileAdsSDKManager.h"
#include "ads/core/StorePref.h"
#include "controls/DrivingControls.h"
#include "controls/SteeringWheel.h"
#include "engine/CarController.h"
#include "engine/InputScript.h"
#include "engine/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/Menu.h"
#include "game/StaticVariables.h"

namespace {

using parking::Menu;
using parking::StaticVariables;

engine::InputScript Script(const std::string& text) {
    auto script = engine::ParseInputScript(text, "controls.script");
    EXPECT_TRUE(script.ok()) << script.error();
    return std::move(script).value();
}

// Level 0's bay lies 15 m straight ahead. Held at its foot the pedal drives up to a share of the
// creep speed, slowly enough that holding it a second longer or shorter still parks; holding it
// on runs into the wall.
TEST(LevelControls, OnLevelZeroAPlainThrottleHoldParksOverAWindowOfASecondAndMore) {
    struct Case {
        double hold;
        bool parks;
    };
    for (const Case c : {Case{8.25, true}, Case{9.25, true}, Case{16, false}}) {
        SCOPED_TRACE(testing::Message() << "hold " << c.hold << " s");
        game_testing::LevelScene s("V1", [] { Menu::SetCoin(0); });
        engine::InputScriptRunner runner(
            s.t.engine, Script("hold throttle " + std::to_string(c.hold) + "\nwait 10\n"));
        ASSERT_TRUE(s.t.StepUntil([&] { return s.gm().egpEnded; }, 60 * 30));
        EXPECT_EQ(Menu::Coin() == 30, c.parks);
        EXPECT_EQ(StaticVariables::crashed, !c.parks);
    }
}

// The pause holds the car where it stands with the throttle still held, for ten seconds of game
// time; once resumed the held pedal drives it on.
TEST(LevelControls, ThePauseHoldsTheCarWhereItIsWithTheThrottleHeld) {
    game_testing::LevelScene s("V1");
    engine::InputScriptRunner runner(s.t.engine,
                                     Script("press throttle\nwait 3\nclick ButtonPause\nwait 10\n"
                                            "click ButtonResume\nwait 2\n"));
    ASSERT_TRUE(s.t.StepUntil([&] { return s.gm().paused(); }, 60 * 4));
    const auto& car = *s.gm().playerCar;
    const engine::Vector3 at = car.transform().position();
    const auto* controller = car.GetComponent<engine::CarController>();
    EXPECT_GT(controller->speed(), 1.0f) << "the car was moving";
    s.t.StepSeconds(9.5);
    EXPECT_TRUE(s.gm().paused());
    EXPECT_TRUE(engine::Input::GetAction(engine::DriveAction::Throttle));
    EXPECT_LT((car.transform().position() - at).magnitude(), 1e-4f);
    EXPECT_FALSE(StaticVariables::crashed);
    ASSERT_TRUE(s.t.StepUntil([&] { return !s.gm().paused(); }, 60 * 2));
    s.t.StepSeconds(1);
    EXPECT_GT((car.transform().position() - at).magnitude(), 0.5f) << "driving on";
    EXPECT_FALSE(runner.failed()) << runner.error();
}

// The back key closes the panel on top; with none up it pauses the level, and again resumes it.
TEST(LevelControls, TheBackKeyClosesTheTopPanelOrPausesTheLevel) {
    game_testing::LevelScene s("V1");
    s.t.Step();
    auto back = [&] {
        s.t.engine.input().Push(engine::InputEvent::Key(engine::KeyCode::Escape, true));
        s.t.Step();
        s.t.engine.input().Push(engine::InputEvent::Key(engine::KeyCode::Escape, false));
        s.t.Step();
    };
    back();
    EXPECT_TRUE(s.Shown("PanelPause"));
    EXPECT_TRUE(s.gm().paused());
    s.Click("ButtonLevels");
    ASSERT_TRUE(s.Shown("PanelLevel"));
    back();
    EXPECT_FALSE(s.Shown("PanelLevel")) << "the chooser on top closes first";
    EXPECT_TRUE(s.Shown("PanelPause"));
    back();
    EXPECT_FALSE(s.Shown("PanelPause"));
    EXPECT_FALSE(s.gm().paused());
}

// In the garage the back key closes the settings.
TEST(LevelControls, TheBackKeyClosesTheGaragesSettings) {
    game_testing::GarageScene g("Menu1");
    g.t.Step();
    g.Click("ButtonSetting");
    ASSERT_TRUE(g.Shown("PanelSetting"));
    engine::InputScriptRunner runner(g.t.engine, Script("press Escape\nwait 0.1\n"));
    g.t.Steps(3);
    EXPECT_FALSE(g.Shown("PanelSetting"));
}

// With a banner at the top or at the bottom, on phones and tablets in portrait and on a
// landscape screen, every control of the level lies out from under it, and a click reaches the
// pause button (an input script's click fails on a control something covers).
TEST(LevelControls, ThePauseButtonCanBeClickedWithABannerAtTheTopAndAtTheBottom) {
    struct Case {
        const char* device;
        const char* position;
    };
    const Case cases[] = {{"android-phone", "0"},  {"android-phone", "1"}, {"ios-phone", "0"},
                          {"android-tablet", "1"}, {"tvos", "0"},          {"tvos", "1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.device << ", BANNER_POSITION " << c.position);
        game_testing::GarageScene g(
            "Menu2",
            [&] {
                Menu::SetIsFirstSetup(false);
                MobileAdsSDK::StorePref::SetPlayed(5);
                engine::PlayerPrefs::SetString("BANNER_POSITION", c.position);
            },
            testing_support::OnDevice(c.device));
        ASSERT_TRUE(g.t.StepUntilNetwork(
            [] { return MobileAdsSDK::BaseMobileAdsSDKManager::Instance().BannerIsReady(); }));
        g.Click("ButtonPlay");
        ASSERT_TRUE(g.t.StepUntil([&] { return g.Shown("AdSimBannerStrip"); }, 60 * 5));
        g.t.Step();
        const engine::Rect strip = engine::ui::ScreenRectOf(*g.Find("AdSimBannerStrip"));
        EXPECT_EQ(strip.y > 1.0f, std::string(c.position) == "0") << "the banner's edge";
        for (const auto* control :
             g.Find("UIControls")->GetComponentsInChildren<engine::ui::Selectable>()) {
            const engine::Rect r = engine::ui::ScreenRectOf(control->gameObject());
            EXPECT_TRUE(r.y >= strip.y + strip.height || r.y + r.height <= strip.y)
                << control->gameObject().name() << " under the banner";
        }
        engine::InputScriptRunner runner(g.t.engine, Script("timeout 1\nclick ButtonPause\n"));
        ASSERT_TRUE(g.t.StepUntil([&] { return runner.finished(); }, 60 * 2));
        EXPECT_FALSE(runner.failed()) << runner.error();
        EXPECT_TRUE(g.Shown("PanelPause"));
    }
}

// A quarter turn of the steering wheel is the full lock: a finger dragging it there over 0.4 s
// and letting go turns the car as holding the right arrow for those 0.4 s does (the keys reach
// the full lock in 0.4 s).
TEST(LevelControls, ADragOfTheWheelTurnsTheCarAsTheSameHoldOfTheArrowDoes) {
    auto yawAfter = [](bool wheel) {
        game_testing::LevelScene s("V1", [&] { parking::controls::SetSteeringByWheel(wheel); });
        s.t.Step();
        std::string steer = "hold right 0.4\n";
        if (wheel) {
            const engine::Rect r = engine::ui::ScreenRectOf(*s.Find("SteeringWheel"));
            const float cx = r.x + r.width / 2, cy = r.y + r.height / 2, reach = r.width * 0.4f;
            steer = "drag " + std::to_string(cx) + " " + std::to_string(cy + reach) + " " +
                    std::to_string(cx + reach) + " " + std::to_string(cy) + " 0.4\n";
        }
        EXPECT_EQ(s.Shown("SteeringWheel"), wheel);
        EXPECT_EQ(s.Shown("Left"), !wheel);
        engine::InputScriptRunner runner(s.t.engine,
                                         Script("press throttle\nwait 2\n" + steer + "wait 2\n"));
        EXPECT_TRUE(s.t.StepUntil([&] { return runner.finished(); }, 60 * 6));
        EXPECT_FALSE(runner.failed()) << runner.error();
        const engine::Vector3 f = s.gm().playerCar->transform().forward();
        return std::atan2(f.x, f.z) * engine::kRad2Deg;
    };
    const float byKeys = yawAfter(false);
    const float byWheel = yawAfter(true);
    EXPECT_GT(byKeys, 3.0f) << "turned right";
    EXPECT_NEAR(byWheel, byKeys, 1.0f);
}

// A finger that stays where it landed on GAS holds the pedal at its foot, about 6 km/h; one that
// slides up the pedal drives faster, towards the creep speed.
TEST(LevelControls, AFingerSlidUpTheGasPedalDrivesFasterThanOneThatStays) {
    auto fastest = [](float slide) {
        game_testing::LevelScene s("V1");
        s.t.Step();
        const engine::Rect r = engine::ui::ScreenRectOf(*s.Find("Throttle"));
        const float x = r.x + r.width / 2, y = r.y + r.height * 0.2f;
        engine::InputScriptRunner runner(
            s.t.engine,
            Script("drag " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(x) +
                   " " + std::to_string(y + slide * r.height) + " 4\n"));
        float most = 0.0f;
        const auto* car = s.gm().playerCar->GetComponent<engine::CarController>();
        s.t.StepUntil(
            [&] {
                most = std::max(most, car->speed());
                return runner.finished();
            },
            60 * 6);
        EXPECT_FALSE(runner.failed()) << runner.error();
        return most;
    };
    const float still = fastest(0.0f);
    EXPECT_GT(still, 4.0f);
    EXPECT_LT(still, 6.5f) << "the pedal's foot";
    EXPECT_GT(fastest(0.5f), 10.0f) << "slid up to its top";
}

}  // namespace
