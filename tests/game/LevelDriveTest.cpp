// Whole levels played the way automated play plays them: an input script (or a driver in code)
// presses the driving actions, the shipped car reads them, real physics moves it, the car's
// contact sensing raises the flags and the level controller's poll ends the level.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/CarController.h"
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
wait 9.3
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
        ASSERT_TRUE(s.t.StepUntil([&] { return s.Shown("PanelCompleted"); }, 60 * 15));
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

// An automated driver for one frame: towards the bay's centre along the lane, braking so as to
// stop on it, steering back onto the lane's line.
engine::DriveInput DriveTowards(const engine::Object& car, const engine::CarController& controller,
                                engine::Vector3 bay) {
    const engine::Vector3 at = car.transform().position();
    const float ahead = bay.z - at.z;
    const float metresPerSecond = controller.speed() / 3.6f;
    const float stopping = metresPerSecond * metresPerSecond / (2.0f * 4.0f) + 0.2f;
    engine::DriveInput input;
    if (ahead > stopping && controller.speed() < 25.0f) input.throttle = 1.0f;
    if (ahead <= stopping) input.brake = 1.0f;
    float yaw = car.transform().eulerAngles().y;
    if (yaw > 180.0f) yaw -= 360.0f;
    input.steering = std::clamp(-0.3f * at.x - 0.05f * yaw, -1.0f, 1.0f);
    return input;
}

// The names of the cars a garage scene sells, from its scene file.
std::vector<std::string> CarsOfGarage(const std::string& garage) {
    std::ifstream in(testing_support::AssetsDir() / "scenes" / (garage + ".json"));
    const nlohmann::json scene = nlohmann::json::parse(in);
    std::vector<std::string> names;
    for (const auto& object : scene["objects"])
        for (const auto& component : object.value("components", nlohmann::json::array()))
            if (component["type"] == "Menu")
                for (const auto& path : component["cars"]) {
                    const std::string p = path.get<std::string>();
                    names.push_back(p.substr(p.rfind('/') + 1));
                }
    return names;
}

TEST(LevelDrive, EveryCarOfEachGarageDrivesIntoTheBayOfLevelZeroAndWins) {
    struct Case {
        const char* garage;
        const char* level;
    };
    for (const Case c : {Case{"Menu1", "V1"}, Case{"Menu2", "V2"}}) {
        const std::vector<std::string> cars = CarsOfGarage(c.garage);
        EXPECT_GE(cars.size(), 6u);
        for (const std::string& car : cars) {
            SCOPED_TRACE(car + " in " + c.level);
            game_testing::LevelScene s(c.level, [&] { parking::GameManager::carName = car; });
            engine::Object& player = *s.gm().playerCar;
            ASSERT_EQ(player.name(), car);
            auto* controller = player.GetComponent<engine::CarController>();
            controller->SetPlayerInput(false);
            const engine::Vector3 bay = s.Find("Area_Finish")->transform().position();
            const bool ended = s.t.StepUntil(
                [&] {
                    controller->SetInput(DriveTowards(player, *controller, bay));
                    return s.Shown("PanelCompleted") || StaticVariables::crashed;
                },
                60 * 20);
            EXPECT_TRUE(ended && !StaticVariables::crashed)
                << "stopped at z " << player.transform().position().z << ", " << controller->speed()
                << " km/h";
            EXPECT_EQ(StaticVariables::currentLevel(), 1);
        }
    }
}

}  // namespace
