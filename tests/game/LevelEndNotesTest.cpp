// What the end panels say beyond their titles, on the shipped level scenes: the crash panel
// names what the car touched, after the hit obstacle has blinked for the crash hold; the win
// panel says whether the grade is a new best, kept across launches in the data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "GameFixture.h"
#include "engine/Render.h"
#include "game/LevelRecords.h"
#include "game/ObstacleKind.h"
#include "game/PlayerCar.h"
#include "game/StaticVariables.h"
#include "support/Boxes.h"
#include "support/TempDir.h"

namespace {

using engine::Object;
using engine::Vector3;
using game_testing::LevelScene;
using parking::LevelFolder;
using parking::LevelRecords;
using parking::StaticVariables;

// --- What was touched ---------------------------------------------------------------------------

TEST(CrashNote, EveryObstacleOfTheLevelTemplatesHasAKindOfItsOwn) {
    std::set<std::string> kinds;
    for (const char* folder : {"levelsv1", "levelsv2"}) {
        for (const auto& file :
             std::filesystem::directory_iterator(testing_support::AssetsDir() / folder)) {
            std::ifstream in(file.path());
            const nlohmann::json level = nlohmann::json::parse(in);
            for (const auto& object : level.value("children", nlohmann::json::array())) {
                const std::string name = object.value("name", "");
                bool solid = false;
                std::string material;
                for (const auto& c : object.value("components", nlohmann::json::array())) {
                    solid = solid || (c["type"] == "BoxCollider" && !c.value("isTrigger", false));
                    if (c["type"] == "MeshRenderer") material = c["materials"][0].value("name", "");
                }
                if (!solid || name == "Terrain") continue;
                const std::string kind(parking::ObstacleKind(name, material));
                EXPECT_NE(kind, "an obstacle") << name << " in " << file.path();
                kinds.insert(kind);
            }
        }
    }
    EXPECT_EQ(kinds, (std::set<std::string>{"a wall", "a barrier", "a crate", "a cone", "a post",
                                            "a kerb", "another car", "a van"}));
}

// A box named and painted as a level's obstacle, in the nose of the car where it starts: the
// first physics steps touch it. The panel waits for the hold, by which time the box has shown
// its warning look; then it names the box's kind.
TEST(CrashNote, TheCrashPanelNamesWhatWasTouchedAfterItsBlink) {
    struct Case {
        const char* name;
        const char* material;
        const char* note;
    };
    for (const Case c : {Case{"Cone_31", "Cone", "You touched a cone"},
                         Case{"ParkedCar_9", "Paint", "You touched another car"},
                         Case{"Obstacle_7", "Crate", "You touched a crate"}}) {
        SCOPED_TRACE(c.name);
        LevelScene s("V1", [] { StaticVariables::SetCurrentLevel(10); });
        const Object& car = *s.gm().playerCar;
        Object& box = testing_support::StaticBox(s.t.engine.world(), c.name,
                                                 car.transform().TransformPoint({0, 0.8f, 2.0f}),
                                                 {1, 0.6f, 1});
        box.AddComponent<engine::MeshRenderer>().SetMaterials(
            {engine::Material::Create(engine::Color(1, 0.45f, 0.05f), c.material)});
        const engine::MaterialPtr& warning =
            car.GetComponent<parking::PlayerCar>()->crashedObjectMaterial;
        ASSERT_TRUE(s.t.StepUntil([] { return StaticVariables::crashed; }, 60));
        const double crashedAt = engine::Time::time();
        bool warned = false;
        ASSERT_TRUE(s.t.StepUntil(
            [&] {
                warned = warned || box.GetComponent<engine::MeshRenderer>()->material() == warning;
                return s.Shown("PanelCrashed");
            },
            60 * 2));
        EXPECT_TRUE(warned) << "the blink shows before the panel";
        EXPECT_GE(engine::Time::time() - crashedAt, parking::kCrashHold - 0.01);
        EXPECT_LE(engine::Time::time() - crashedAt, parking::kCrashHold + 0.25);
        EXPECT_EQ(s.TextOf("PanelCrashed_Title"), "CRASHED");
        EXPECT_EQ(s.TextOf("CrashedTouched"), c.note);
    }
}

// --- Stars kept ---------------------------------------------------------------------------------

// Wins of one level in engines made one after the other over the same data folder, as launches
// of the game: the best grade stays the best, and each folder keeps its own.
TEST(BestNote, TheBestGradeIsKeptAcrossLaunchesAndStaysTheBest) {
    struct Win {
        const char* scene;
        double seconds;
        const char* note;
        int bestV1;
        int bestV2;
    };
    testing_support::TempDir data;
    testing_support::TestEngineOptions options;
    options.dataDir = data.path();
    for (const Win w : {Win{"V1", 90, "NEW BEST", 2, 0}, Win{"V1", 30, "NEW BEST", 3, 0},
                        Win{"V1", 150, "Best: 3 stars", 3, 0}, Win{"V1", 20, "Best: 3 stars", 3, 0},
                        Win{"V2", 150, "NEW BEST", 3, 1}, Win{"V2", 100, "NEW BEST", 3, 2},
                        Win{"V2", 130, "Best: 2 stars", 3, 2}}) {
        SCOPED_TRACE(testing::Message() << w.scene << " after " << w.seconds << " s");
        LevelScene s(
            w.scene, [] { StaticVariables::SetCurrentLevel(12); }, options);
        s.t.Step();
        s.t.clock->Advance(w.seconds);
        StaticVariables::parked = true;
        s.Poll();
        ASSERT_TRUE(s.Shown("PanelCompleted"));
        EXPECT_EQ(s.TextOf("CompletedBest"), w.note);
        EXPECT_EQ(LevelRecords::BestStars(LevelFolder::V1, 12), w.bestV1);
        EXPECT_EQ(LevelRecords::BestStars(LevelFolder::V2, 12), w.bestV2);
        EXPECT_EQ(LevelRecords::Reached(), 13);
    }
}

}  // namespace
