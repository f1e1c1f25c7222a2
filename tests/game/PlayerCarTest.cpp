// The car's contact sensing through real physics: the shipped car in a hand-built bay, the
// parking check on its 0.25 s tick, leaving, crashes and the blink of what was hit.
#include "game/PlayerCar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "game/StaticVariables.h"
#include "support/Boxes.h"

namespace {

using engine::Color;
using engine::MaterialPtr;
using engine::Object;
using engine::Quaternion;
using engine::Vector3;
using parking::PlayerCar;
using parking::StaticVariables;
using testing_support::StaticBox;

constexpr Color kPainted{0.98f, 0.82f, 0.1f, 1.0f};  // the borders as the level places them
constexpr Color kYellow{1.0f, 0.92f, 0.016f, 1.0f};

// A bay on flat ground ("Terrain"), its four borders, and the folder's default car.
struct Lot : game_testing::GameEngine {
    explicit Lot(Vector3 bay = {0, 0, 20}, float bayYaw = 0) {
        engine::World& world = t.engine.world();
        StaticBox(world, "Terrain", {0, -0.5f, 0}, {200, 1, 200});
        area = &StaticBox(world, "Area_Finish", bay + Vector3(0, 1, 0), {3.2f, 2, 5.6f}, true);
        area->transform().SetEulerAngles({0, bayYaw, 0});
        for (int i = 1; i <= 4; ++i) {
            Object& border = world.CreateObject("Area_Finish_Model_" + std::to_string(i));
            border.AddComponent<engine::MeshRenderer>().SetMaterials(
                {engine::Material::Create(kPainted, "Border"),
                 engine::Material::Create(kPainted, "Edge")});
            borders.push_back(&border);
        }
    }

    // The car at a pose; a still car is kinematic, so it stays exactly where it is put.
    PlayerCar& Car(Vector3 at, float yaw, bool still = true) {
        auto made = t.engine.world().Instantiate("cars/levelsv1/default", at,
                                                 Quaternion::Euler({0, yaw, 0}));
        EXPECT_TRUE(made.ok()) << made.error();
        car = *made;
        if (still) car->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
        return *car->GetComponent<PlayerCar>();
    }

    // Drives the car from code instead of the player's controls.
    void Drive(float throttle) {
        auto* controller = car->GetComponent<engine::CarController>();
        controller->SetPlayerInput(false);
        controller->SetInput(engine::DriveInput{throttle, 0.0f, 0.0f});
    }

    // The first material's colour of every border is `c` (and the second one is untouched).
    [[nodiscard]] bool Borders(Color c) const {
        for (Object* b : borders) {
            const auto& materials = b->GetComponent<engine::MeshRenderer>()->materials();
            if (materials[0]->color != c || materials[1]->color != kPainted) return false;
        }
        return true;
    }

    Object* area = nullptr;
    std::vector<Object*> borders;
    Object* car = nullptr;
};

TEST(PlayerCar, ParkingTakesTheFoldedYawsTheOffsetsAndTheSpeedStrictly) {
    struct Case {
        float carYaw, areaYaw;
        Vector3 offset;
        float speed;
        bool parked;
    };
    const Case cases[] = {
        {3, 183, {}, 0, true},        // facing the other way along the bay
        {80, 100, {}, 0, true},       // mirrored about the bay's axis
        {10, 25, {}, 0, false},       // 15 degrees apart
        {10, 24.9f, {}, 0, true},     //
        {350, 5, {}, 0, true},        // either side of north
        {-170, 0, {}, 0, true},       // a negative yaw folds by its size
        {0, 0, {1, 0, 0}, 0, false},  // exactly 1 on x
        {0, 0, {0, 0, 1}, 0, false},  // exactly 1 on z
        {0, 0, {-0.99f, 0, 0.99f}, 0, true},
        {0, 0, {0, 7, 0}, 0, true},  // height is not compared
        {0, 0, {}, 1, false},        // a speed of exactly 1
        {0, 0, {}, 0.99f, true},     //
        {0, 0, {}, -3, false},       // reversing: the speed counts either way
        {0, 0, {}, -1, false},
        {0, 0, {}, -0.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.carYaw) + " / " + std::to_string(c.areaYaw));
        const Vector3 area{4, 0, 20};
        EXPECT_EQ(parking::IsParkedPose(c.carYaw, c.areaYaw, area + c.offset, area, c.speed),
                  c.parked);
    }
    EXPECT_FLOAT_EQ(parking::FoldYaw(183), 3);
    EXPECT_FLOAT_EQ(parking::FoldYaw(100), 80);
    EXPECT_FLOAT_EQ(parking::FoldYaw(270), 90);
}

TEST(PlayerCar, ACarStandingInTheBayIsJudgedAtEachTickAndPaintsTheBorders) {
    struct Case {
        float carYaw, bayYaw;
        Vector3 offset;
        bool parked;
        bool controller = true;
    };
    const Case cases[] = {
        {3, 183, {}, true},       {80, 100, {}, true},      {10, 25, {}, false},
        {0, 0, {1, 0, 0}, false}, {0, 0, {0, 0, 1}, false}, {0, 0, {0.5f, 0, -0.5f}, true},
        {0, 0, {}, false, false},  // a car without its controller cannot be said to stand still
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.carYaw) + " / " + std::to_string(c.bayYaw) + " off " +
                     std::to_string(c.offset.x) + "," + std::to_string(c.offset.z) +
                     (c.controller ? "" : " without its controller"));
        Lot lot({6, 0, 20}, c.bayYaw);
        PlayerCar& car = lot.Car(Vector3(6, 0.05f, 20) + c.offset, c.carYaw);
        if (!c.controller)
            lot.t.engine.world().Destroy(*lot.car->GetComponent<engine::CarController>());
        lot.t.StepSeconds(0.2);
        // Before the first tick nothing is judged.
        EXPECT_FALSE(StaticVariables::parked);
        EXPECT_TRUE(lot.Borders(kPainted));
        lot.t.StepSeconds(0.1);
        EXPECT_EQ(StaticVariables::parked, c.parked);
        EXPECT_TRUE(lot.Borders(c.parked ? car.colorGreen : Color::red()));
        EXPECT_FALSE(car.controlState);
    }
}

TEST(PlayerCar, LeavingTheBayClearsParkedAndTurnsTheBordersYellow) {
    Lot lot;
    lot.Car({0, 0.05f, 20}, 0);
    lot.t.StepSeconds(0.5);
    ASSERT_TRUE(StaticVariables::parked);
    lot.car->transform().SetPosition({0, 0.05f, 4});
    lot.t.Step();
    lot.t.Step();
    EXPECT_FALSE(StaticVariables::parked);
    EXPECT_TRUE(lot.Borders(kYellow));
    // Outside, the ticks judge nothing.
    lot.t.StepSeconds(1);
    EXPECT_TRUE(lot.Borders(kYellow));
    EXPECT_FALSE(StaticVariables::parked);
}

TEST(PlayerCar, ACarDrivingThroughTheBayIsNotParked) {
    Lot lot;
    lot.Car({0, 0.05f, 8}, 0, /*still=*/false);
    lot.Drive(1.0f);
    bool sawRed = false;
    for (int i = 0; i < 60 * 6 && !sawRed; ++i) {
        lot.t.Step();
        sawRed = lot.Borders(Color::red());
        EXPECT_FALSE(StaticVariables::parked);
    }
    EXPECT_TRUE(sawRed);
}

TEST(PlayerCar, TouchingAnythingButTheGroundAndTheBayCrashes) {
    struct Case {
        const char* name;
        bool crashes;
    };
    for (const Case c :
         {Case{"Terrain", false}, Case{"TerrainX", true}, Case{"Area_Finish_Model_2", false},
          Case{"Area_Finish_Kerb", false}, Case{"Crate", true}, Case{"area_finish", true}}) {
        SCOPED_TRACE(c.name);
        game_testing::GameEngine g;
        engine::World& world = g.t.engine.world();
        // A block of that name in the car's nose from the start, where only the chassis is.
        StaticBox(world, "Terrain", {0, -0.5f, 0}, {200, 1, 200});
        StaticBox(world, c.name, {0, 0.8f, 2.0f}, {1, 0.6f, 1});
        auto car = world.Instantiate("cars/levelsv1/default", {0, 0.05f, 0});
        ASSERT_TRUE(car.ok()) << car.error();
        g.t.StepSeconds(1.5);
        EXPECT_EQ(StaticVariables::crashed, c.crashes);
        EXPECT_EQ((*car)->GetComponent<engine::Rigidbody>()->isKinematic(), c.crashes);
        EXPECT_EQ((*car)->GetComponent<PlayerCar>()->hitObjectCount(), c.crashes ? 1u : 0u);
    }
}

TEST(PlayerCar, AContactReportWithoutPointsIsNoCrash) {
    Lot lot;
    PlayerCar& car = lot.Car({0, 0.05f, 0}, 0);
    Object& crate = StaticBox(lot.t.engine.world(), "Crate", {30, 0.5f, 0}, {1, 1, 1});
    lot.t.Step();
    car.OnCollisionEnter(engine::Collision{&crate, {}});
    EXPECT_FALSE(StaticVariables::crashed);
    car.OnCollisionEnter(engine::Collision{&crate, {engine::ContactPoint{}}});
    EXPECT_TRUE(StaticVariables::crashed);
}

// What the crate shows: "own" (its materials), "warn" (the warning material on every part).
std::string Look(const Object& crate, const std::vector<MaterialPtr>& own, const PlayerCar& car) {
    const auto& shown = crate.GetComponent<engine::MeshRenderer>()->materials();
    if (shown == own) return "own";
    if (shown.size() == own.size() &&
        std::all_of(shown.begin(), shown.end(),
                    [&](const MaterialPtr& m) { return m == car.crashedObjectMaterial; })) {
        return "warn";
    }
    return "other";
}

Object& Crate(engine::World& world, const std::string& name, Vector3 at) {
    Object& crate = StaticBox(world, name, at, {1.2f, 1.2f, 1.2f});
    crate.AddComponent<engine::MeshRenderer>().SetMaterials(
        {engine::Material::Create(Color(0.2f, 0.4f, 0.9f), name + " side"),
         engine::Material::Create(Color(0.9f, 0.9f, 0.9f), name + " cap")});
    return crate;
}

TEST(PlayerCar, AHitObjectBlinksBetweenTheWarningAndItsOwnMaterials) {
    Lot lot;
    lot.Car({0, 0.05f, 0}, 0, /*still=*/false);
    Object& crate = Crate(lot.t.engine.world(), "Crate", {0, 0.6f, 5});
    const std::vector<MaterialPtr> own = crate.GetComponent<engine::MeshRenderer>()->materials();
    PlayerCar& car = *lot.car->GetComponent<PlayerCar>();
    lot.Drive(1.0f);
    ASSERT_TRUE(lot.t.StepUntil([] { return StaticVariables::crashed; }, 60 * 5));
    EXPECT_TRUE(lot.car->GetComponent<engine::Rigidbody>()->isKinematic());
    ASSERT_NE(car.OriginalMaterialsOf(crate), nullptr);
    EXPECT_EQ(*car.OriginalMaterialsOf(crate), own);

    // Sampled in the middle of each 0.3 s turn.
    std::vector<std::string> looks;
    lot.t.StepSeconds(0.15);
    for (int i = 0; i < 6; ++i) {
        looks.push_back(Look(crate, own, car));
        lot.t.StepSeconds(0.3);
    }
    EXPECT_EQ(looks, (std::vector<std::string>{"own", "warn", "own", "warn", "own", "warn"}));
    EXPECT_TRUE(StaticVariables::crashed);
}

TEST(PlayerCar, TheMaterialsAreKeptOncePerObjectSoEachBlinksWithItsOwn) {
    Lot lot;
    PlayerCar& car = lot.Car({0, 0.05f, 0}, 0);
    engine::World& world = lot.t.engine.world();
    Object& first = Crate(world, "Crate_1", {30, 0.6f, 0});
    Object& second = Crate(world, "Crate_2", {-30, 0.6f, 0});
    const auto firstOwn = first.GetComponent<engine::MeshRenderer>()->materials();
    const auto secondOwn = second.GetComponent<engine::MeshRenderer>()->materials();
    const engine::Collision hitFirst{&first, {engine::ContactPoint{}}};
    lot.t.Step();

    car.OnCollisionEnter(hitFirst);
    lot.t.StepSeconds(0.45);  // in its warning turn
    ASSERT_EQ(Look(first, firstOwn, car), "warn");
    // Hit again while it shows the warning, and a second object hit.
    car.OnCollisionEnter(hitFirst);
    car.OnCollisionEnter(engine::Collision{&second, {engine::ContactPoint{}}});
    EXPECT_EQ(car.hitObjectCount(), 2u);
    EXPECT_EQ(*car.OriginalMaterialsOf(first), firstOwn);
    EXPECT_EQ(*car.OriginalMaterialsOf(second), secondOwn);
    lot.t.StepSeconds(0.3);
    EXPECT_EQ(Look(first, firstOwn, car), "own");
    EXPECT_EQ(Look(second, secondOwn, car), "warn");
    lot.t.StepSeconds(0.3);
    EXPECT_EQ(Look(first, firstOwn, car), "warn");
    EXPECT_EQ(Look(second, secondOwn, car), "own");
}

TEST(PlayerCar, AHitObjectThatGoesAwayEndsNothing) {
    Lot lot;
    PlayerCar& car = lot.Car({0, 0.05f, 0}, 0);
    Object& crate = Crate(lot.t.engine.world(), "Crate", {30, 0.6f, 0});
    lot.t.Step();
    car.OnCollisionEnter(engine::Collision{&crate, {engine::ContactPoint{}}});
    lot.t.engine.world().Destroy(crate);
    lot.t.StepSeconds(2);
    EXPECT_TRUE(StaticVariables::crashed);
}

}  // namespace
