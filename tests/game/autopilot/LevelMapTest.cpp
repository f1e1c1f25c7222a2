// What the driver reads from a scene: the car's shape from its own template, and the level's
// obstacles, bay and ground seen from above.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "autopilot/LevelMap.h"
#include "engine/CarController.h"
#include "support/Boxes.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace {

using parking::autopilot::CarShape;
using parking::autopilot::LevelMap;
using parking::autopilot::ReadCarShape;
using parking::autopilot::ReadLevelMap;
using parking::autopilot::Vec2;
using testing_support::StaticBox;
constexpr double kPi = parking::autopilot::kPi;

// A van of our own: longer, wider and with a smaller lock than the shipped sedan, its body
// raised on its wheels.
constexpr const char* kVan = R"({"name": "Van", "components": [
    {"type": "Rigidbody", "mass": 1800},
    {"type": "CarController", "maxSteerAngle": 30, "steerSpeed": 90, "maxReverseSpeed": 18}],
  "children": [
    {"name": "Body", "components": [
        {"type": "BoxCollider", "center": [0.1, 1.0, 0.2], "size": [2.0, 1.6, 5.2]},
        {"type": "CarChassis"}]},
    {"name": "Wheel_FL", "transform": {"position": [-0.9, 0.6, 1.9]},
     "components": [{"type": "WheelCollider", "radius": 0.4, "steer": true, "motor": true}]},
    {"name": "Wheel_FR", "transform": {"position": [0.9, 0.6, 1.9]},
     "components": [{"type": "WheelCollider", "radius": 0.4, "steer": true, "motor": true}]},
    {"name": "Wheel_RL", "transform": {"position": [-0.9, 0.6, -1.3]},
     "components": [{"type": "WheelCollider", "radius": 0.4}]},
    {"name": "Wheel_RR", "transform": {"position": [0.9, 0.6, -1.3]},
     "components": [{"type": "WheelCollider", "radius": 0.4}]}]})";

TEST(LevelMap, TheCarsShapeComesFromItsOwnTemplate) {
    testing_support::TempDir content;
    std::filesystem::copy(testing_support::AssetsDir() / "devices", content.path() / "devices");
    std::filesystem::copy(testing_support::AssetsDir() / "cars", content.path() / "cars",
                          std::filesystem::copy_options::recursive);
    content.Write("cars/van/Van.json", kVan);
    testing_support::TestEngine t(testing_support::WithAssets(content.path()));
    struct Case {
        const char* car;
        double back, front, left, right, rearAxle, wheelbase, lockDegrees, turnRadius;
    };
    const Case cases[] = {
        {"cars/sedan/Car_1", -2.15, 2.15, -0.925, 0.925, -1.35, 2.7, 35,
         2.7 / std::tan(35 * kPi / 180)},
        {"cars/van/Van", -2.4, 2.8, -0.9, 1.1, -1.3, 3.2, 30, 3.2 / std::tan(30 * kPi / 180)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.car);
        // Turned and away from the origin: the shape is the car's own, in its own frame.
        auto car =
            t.engine.world().Instantiate(c.car, {4, 0.2f, -3}, engine::Quaternion::Euler(0, 70, 0));
        ASSERT_TRUE(car.ok()) << car.error();
        auto shape = ReadCarShape(**car);
        ASSERT_TRUE(shape.ok()) << shape.error();
        EXPECT_NEAR(shape->back, c.back, 1e-4);
        EXPECT_NEAR(shape->front, c.front, 1e-4);
        EXPECT_NEAR(shape->left, c.left, 1e-4);
        EXPECT_NEAR(shape->right, c.right, 1e-4);
        EXPECT_NEAR(shape->rearAxle, c.rearAxle, 1e-4);
        EXPECT_NEAR(shape->wheelbase, c.wheelbase, 1e-4);
        EXPECT_NEAR(shape->maxSteer, c.lockDegrees * kPi / 180, 1e-6);
        EXPECT_NEAR(shape->minTurnRadius(), c.turnRadius, 1e-4);
    }
    // A car the driver cannot steer is refused with the reason.
    engine::Object& cart = t.engine.world().CreateObject("Cart");
    cart.AddComponent<engine::CarController>();
    EXPECT_EQ(ReadCarShape(cart).error(), "\"Cart\" has no solid collider");
}

TEST(LevelMap, ObstaclesAreTheSolidBoxesTheCarsBodyCouldTouch) {
    testing_support::TempDir content;
    std::filesystem::copy(testing_support::AssetsDir() / "devices", content.path() / "devices");
    std::filesystem::copy(testing_support::AssetsDir() / "cars", content.path() / "cars",
                          std::filesystem::copy_options::recursive);
    testing_support::TestEngine t(testing_support::WithAssets(content.path()));
    engine::World& world = t.engine.world();
    StaticBox(world, "Terrain", {0, -0.5f, 0}, {80, 1, 60});
    StaticBox(world, "Area_Finish", {6, 1, 20}, {3, 2, 5.5f}, true)
        .transform()
        .SetEulerAngles({0, 90, 0});
    StaticBox(world, "Area_Finish_Kerb", {6, 0.1f, 23}, {3, 0.2f, 0.3f});  // the car may touch it
    StaticBox(world, "Crate", {-4, 0.6f, 8}, {1.2f, 1.2f, 1.2f});
    StaticBox(world, "Diamond", {4, 0.5f, 8}, {1, 1, 1}).transform().SetEulerAngles({0, 45, 0});
    StaticBox(world, "Kerb", {0, 0.1f, 14}, {10, 0.2f, 0.3f});       // low, but the wheels hit it
    StaticBox(world, "Marking", {0, 0.005f, 10}, {0.2f, 0.01f, 4});  // painted on the ground
    StaticBox(world, "Gantry", {0, 3.5f, 16}, {8, 0.4f, 0.4f});      // above the roof
    StaticBox(world, "Sensor", {0, 0.5f, 4}, {1, 1, 1}, true);       // a trigger
    StaticBox(world, "Switched_Off", {2, 0.5f, 4}, {1, 1, 1}).SetActive(false);
    auto car = world.Instantiate("cars/sedan/Car_1", {0, 0.05f, 0});
    ASSERT_TRUE(car.ok()) << car.error();

    const CarShape shape = ReadCarShape(**car).value();
    auto map = ReadLevelMap(world, **car, shape);
    ASSERT_TRUE(map.ok()) << map.error();
    std::vector<std::string> names;
    for (const auto& o : map->obstacles)
        names.push_back(o.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Crate", "Diamond", "Kerb"}));

    // Seen from above: the world's z first, then x; the bay's heading is its yaw.
    EXPECT_NEAR(map->bay.pose.x, 20, 1e-5);
    EXPECT_NEAR(map->bay.pose.y, 6, 1e-5);
    EXPECT_NEAR(map->bay.pose.heading, kPi / 2, 1e-5);
    EXPECT_NEAR(map->bay.width, 3, 1e-5);
    EXPECT_NEAR(map->bay.length, 5.5, 1e-5);
    ASSERT_TRUE(map->ground.has_value());
    EXPECT_NEAR(map->ground->min.x, -30, 1e-4);
    EXPECT_NEAR(map->ground->max.y, 40, 1e-4);
    // The turned box is a diamond: its corners lie on the axes through its centre.
    const auto& diamond = map->obstacles[1].footprint.corners;
    ASSERT_EQ(diamond.size(), 4u);
    const double reach = std::sqrt(0.5);
    for (const Vec2 corner : diamond) {
        const Vec2 d = corner - Vec2{8, 4};
        EXPECT_NEAR(std::min(std::abs(d.x), std::abs(d.y)), 0.0, 1e-5);
        EXPECT_NEAR(d.length(), reach, 1e-5);
    }
    world.Destroy(*world.Find("Area_Finish"));
    t.Step();
    EXPECT_EQ(ReadLevelMap(world, **car, shape).error(), "the level has no \"Area_Finish\"");
}

}  // namespace
