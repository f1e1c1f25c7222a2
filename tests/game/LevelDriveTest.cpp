// Whole levels played the way automated play plays them: an input script presses the driving
// actions, the shipped car of the folder reads them, real physics moves it, the car's contact
// sensing raises the flags and the level controller's poll ends the level.
#include <gtest/gtest.h>

#include <string>

#include "GameFixture.h"
#include "engine/InputScript.h"
#include "engine/Render.h"
#include "game/Menu.h"
#include "game/PlayerCar.h"
#include "game/StaticVariables.h"

namespace {

using parking::Menu;
using parking::StaticVariables;

// Straight ahead from the start marker, then the handbrake until the car stands.
constexpr const char* kStraightIntoTheBay = R"(# level 0: the bay lies straight ahead
press throttle
wait 2.2
release throttle
hold handbrake 2.5
wait 1
)";

engine::InputScript Script(const char* text) {
    auto script = engine::ParseInputScript(text, "drive.script");
    EXPECT_TRUE(script.ok()) << script.error();
    return std::move(script).value();
}

TEST(LevelDrive, DrivingStraightFromTheStartIntoTheBayOfLevelZeroWins) {
    for (const char* scene : {"V1", "V2"}) {
        SCOPED_TRACE(scene);
        game_testing::LevelScene s(scene, [] { Menu::SetCoin(100); });
        engine::InputScriptRunner runner(s.t.engine, Script(kStraightIntoTheBay));
        ASSERT_TRUE(s.t.StepUntil([&] { return s.Shown("PanelCompleted"); }, 60 * 8));
        EXPECT_FALSE(runner.failed()) << runner.error();
        EXPECT_FALSE(StaticVariables::crashed);
        // Level 0 pays a tenth of the three-star award.
        EXPECT_EQ(Menu::Coin(), 130);
        EXPECT_EQ(StaticVariables::currentLevel(), 1);
        const engine::Color green =
            s.gm().playerCar->GetComponent<parking::PlayerCar>()->colorGreen;
        for (int i = 1; i <= 4; ++i) {
            const engine::Color shown = s.Find("Area_Finish_Model_" + std::to_string(i))
                                            ->GetComponent<engine::MeshRenderer>()
                                            ->material()
                                            ->color;
            EXPECT_TRUE(shown.r == green.r && shown.g == green.g && shown.b == green.b) << i;
        }
    }
}

TEST(LevelDrive, DrivingStraightIntoTheBarrierOfLevelOneLosesAndTheBarrierBlinks) {
    game_testing::LevelScene s("V1", [] {
        StaticVariables::SetCurrentLevel(1);
        Menu::SetCoin(100);
    });
    engine::Object* barrier = s.Find("Barrier");
    const auto own = barrier->GetComponent<engine::MeshRenderer>()->materials();
    engine::InputScriptRunner runner(s.t.engine, Script("press throttle\nwait 6\n"));
    ASSERT_TRUE(s.t.StepUntil([&] { return s.Shown("PanelCrashed"); }, 60 * 6));
    EXPECT_EQ(Menu::Coin(), 100);
    EXPECT_EQ(StaticVariables::currentLevel(), 1);
    EXPECT_FALSE(s.Shown("UIControls"));
    const auto& warning =
        s.gm().playerCar->GetComponent<parking::PlayerCar>()->crashedObjectMaterial;
    // Within any 0.6 s the barrier shows both of its looks.
    bool warned = false;
    bool restored = false;
    for (int frame = 0; frame < 36; ++frame) {
        s.t.Step();
        const auto& shown = barrier->GetComponent<engine::MeshRenderer>()->materials();
        warned = warned || shown.front() == warning;
        restored = restored || shown == own;
    }
    EXPECT_TRUE(warned);
    EXPECT_TRUE(restored);
}

}  // namespace
