// The cars' figures: as the garage shows them for the car on the stand, with the lock badge of a
// car not owned, and held against the same cars driven on real Bullet on a flat lot.
#include "game/CarFigures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "GameFixture.h"
#include "engine/CarController.h"
#include "engine/PlayerPrefs.h"
#include "game/Menu.h"
#include "support/Boxes.h"
#include "support/EngineFixture.h"

namespace {

using game_testing::GarageScene;
using parking::CarFigures;
using parking::ReadCarFigures;

TEST(CarFigures, TheGarageNamesTheCarOnTheStandWithItsFiguresAndLocksTheOnesNotOwned) {
    GarageScene g("Menu1", [] { parking::Menu::SetCoin(1000); });
    struct Case {
        const char* name;
        const char* figures;  // worked out by hand from the car's template
        bool locked;
    };
    // default (the sedan): 5000 N on 1200 kg, wheelbase 2.7 m at 35 degrees, box 4.3 x 1.85;
    // Mini (the hatchback): 3600 N on 900 kg, wheelbase 2.24 m at 40 degrees, box 3.6 x 1.68.
    for (const Case c :
         {Case{"default",
               "Top speed 80 km/h\n0-50 km/h in 3.3 s\nTurning circle 9.4 m\nSize 4.3 x 1.9 m",
               false},
          Case{"Mini",
               "Top speed 70 km/h\n0-50 km/h in 3.5 s\nTurning circle 7.0 m\nSize 3.6 x 1.7 m",
               true}}) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(g.CarShown(), c.name);
        EXPECT_EQ(g.TextOf("CarName"), c.name);
        EXPECT_EQ(g.TextOf("CarFigures"), c.figures);
        EXPECT_EQ(g.Shown("CarLockBadge"), c.locked);
        g.Click("ButtonNext");
    }
    // Bought, the badge goes at once.
    g.Click("ButtonBack");
    g.Click("ButtonUnlockCoins");
    EXPECT_FALSE(g.Shown("CarLockBadge"));
    EXPECT_EQ(g.TextOf("CarName"), "Mini");
}

// A car of the shipped templates on a flat lot, facing +z, settled on its springs.
struct Lot {
    testing_support::TestEngine t;
    engine::Object* car = nullptr;
    engine::CarController* controller = nullptr;

    explicit Lot(const std::string& path) {
        testing_support::StaticBox(t.engine.world(), "Terrain", {0, -0.5f, 0}, {1000, 1, 1000});
        auto made = t.engine.world().Instantiate(path, {0, 0.05f, 0});
        if (!made) throw std::runtime_error(made.error());
        car = *made;
        controller = car->GetComponent<engine::CarController>();
        controller->SetPlayerInput(false);
        t.StepSeconds(1.0);
    }
};

TEST(CarFigures, AgreeWithTheCarDrivenOnRealPhysics) {
    for (const char* path : {"cars/hatchback/Car_2", "cars/van/Car_6"}) {
        SCOPED_TRACE(path);
        Lot lot(path);
        const std::optional<CarFigures> figures = ReadCarFigures(*lot.car);
        ASSERT_TRUE(figures && figures->zeroTo50Seconds);

        // Full throttle from rest to 50 km/h: the estimate leaves out drag and the wheels'
        // inertia, so the car takes a little longer, never less.
        engine::DriveInput in;
        in.throttle = 1;
        lot.controller->SetInput(in);
        int frames = 0;
        ASSERT_TRUE(lot.t.StepUntil(
            [&] {
                ++frames;
                return lot.controller->speed() >= 50.0f;
            },
            60 * 20));
        const float seconds = static_cast<float>(frames) / 60.0f;
        EXPECT_GE(seconds, *figures->zeroTo50Seconds * 0.95f);
        EXPECT_LE(seconds, *figures->zeroTo50Seconds * 1.15f);

        // At full lock at creeping speed the front wheels trace the turning circle.
        in.throttle = 0;
        in.brake = 1;
        lot.controller->SetInput(in);
        lot.t.StepUntil([&] { return std::abs(lot.controller->speed()) < 0.1f; }, 60 * 10);
        lot.controller->SetCreepLimit(true);
        in.brake = 0;
        in.throttle = 0.4f;
        in.steering = 1;
        lot.controller->SetInput(in);
        lot.t.StepSeconds(3);
        float front = 0.0f;
        int steered = 0;
        for (const auto* wheel : lot.car->GetComponentsInChildren<engine::WheelCollider>()) {
            if (!wheel->steer()) continue;
            front += wheel->transform().localPosition().z;
            ++steered;
        }
        front /= static_cast<float>(steered);
        float xMin = 1e9f, xMax = -1e9f, zMin = 1e9f, zMax = -1e9f;
        for (int i = 0; i < 60 * 8; ++i) {
            lot.t.Step();
            const engine::Vector3 at = lot.car->transform().TransformPoint({0, 0, front});
            xMin = std::min(xMin, at.x), xMax = std::max(xMax, at.x);
            zMin = std::min(zMin, at.z), zMax = std::max(zMax, at.z);
        }
        const float diameter = 0.5f * ((xMax - xMin) + (zMax - zMin));
        EXPECT_NEAR(diameter, figures->turningCircleMetres, 0.12f * figures->turningCircleMetres)
            << "speed " << lot.controller->speed();
    }
}

}  // namespace
