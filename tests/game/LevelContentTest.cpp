// The shipped levels as the game plays them: every level of both folders built by the level
// controller from its template, one scene reload after another as the next-level button does,
// with the car on its start marker, the bay and its borders found by the car's contact
// sensing, and the car standing free on the ground where it starts.
#include <gtest/gtest.h>

#include <string>

#include "GameFixture.h"
#include "engine/CarController.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "game/PlayerCar.h"
#include "game/StaticVariables.h"

namespace {

using engine::Object;
using parking::StaticVariables;

constexpr int kLevels = 220;

// What is wrong with the level scene now playing level `n`, or nothing.
std::string Problems(game_testing::LevelScene& s, int n) {
    std::string wrong;
    auto note = [&](const std::string& what) { wrong += " " + what + ";"; };
    if (!s.Find("Level_" + std::to_string(n))) note("no Level_N object");
    Object* marker = s.Find("Player_Position");
    Object* car = s.gm().playerCar.get();
    if (!marker || !car) {
        note("no start marker or no car");
        return wrong;
    }
    Object* finish = s.Find("Area_Finish");
    const auto* trigger = finish ? finish->GetComponent<engine::BoxCollider>() : nullptr;
    if (!trigger || !trigger->isTrigger()) note("no trigger \"Area_Finish\"");
    auto* sensing = car->GetComponent<parking::PlayerCar>();
    if (!sensing || sensing->finish_area.get() != finish) note("the car did not find the bay");
    for (int i = 0; i < 4; ++i) {
        const std::string name = "Area_Finish_Model_" + std::to_string(i + 1);
        Object* border = s.Find(name);
        const auto* look = border ? border->GetComponent<engine::MeshRenderer>() : nullptr;
        if (!look || !look->material()) note("no border " + name + " with a material");
        if (sensing && sensing->areaFinishBorders[static_cast<size_t>(i)].get() != border)
            note("the car did not find " + name);
    }
    // Standing for a second where it was put: on four wheels, touching nothing.
    const engine::Vector3 placed = marker->transform().position();
    s.t.StepSeconds(1.0);
    const engine::Vector3 at = car->transform().position();
    if (std::abs(at.x - placed.x) > 0.05f || std::abs(at.z - placed.z) > 0.05f)
        note("the car moved off its start");
    if (car->GetComponent<engine::CarController>()->wheelsOnGround() != 4)
        note("the car is not on its four wheels");
    if (StaticVariables::crashed) note("the car touches something at its start");
    if (StaticVariables::parked) note("the car starts parked");
    return wrong;
}

TEST(LevelContent, EveryLevelOfBothFoldersPlaysWithItsStartBayAndBorders) {
    for (const char* scene : {"V1", "V2"}) {
        SCOPED_TRACE(scene);
        game_testing::LevelScene s(scene, [] { StaticVariables::SetCurrentLevel(0); });
        kit_testing::LogRecorder log;
        for (int n = 0; n < kLevels; ++n) {
            if (n > 0) {
                // As the next-level button does: the saved level, then the scene again.
                StaticVariables::SetCurrentLevel(n);
                ASSERT_TRUE(s.t.engine.scenes().ReloadActiveScene().ok());
                s.t.Step();
            }
            s.t.Step();  // the car's start-up looks for the bay and its borders
            const std::string wrong = Problems(s, n);
            EXPECT_TRUE(wrong.empty()) << "level " << n << ":" << wrong;
        }
        // No template field was refused or missing on the way.
        for (const std::string& line : log.lines) {
            const bool complaint = line.rfind("[Error]", 0) == 0 || line.rfind("[Warning]", 0) == 0;
            EXPECT_FALSE(complaint && line.find("Level_") != std::string::npos) << line;
        }
    }
}

}  // namespace
