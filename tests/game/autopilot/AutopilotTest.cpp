// The automated driver in whole levels: the level scene built as the game builds it, the car
// driven only through the driving actions, real physics, and the level controller deciding.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "GameFixture.h"
#include "autopilot/Autopilot.h"
#include "engine/Log.h"
#include "game/Menu.h"
#include "game/StaticVariables.h"

namespace {

using parking::Menu;
using parking::StaticVariables;
using parking::autopilot::Autopilot;
using parking::autopilot::AutopilotReport;
using parking::autopilot::AutopilotStateName;

struct Outcome {
    bool won = false;
    bool lost = false;
    double seconds = 0.0;
    AutopilotReport report;
};

// Plays `level` of `scene` with the driver until the level ends or two minutes of game time,
// with the car the garage would hand over (none: the folder's "default").
Outcome Play(const std::string& scene, int level, testing_support::TestEngineOptions options = {},
             const char* car = nullptr) {
    game_testing::LevelScene s(
        scene,
        [&] {
            StaticVariables::SetCurrentLevel(level);
            Menu::SetCoin(0);
            if (car) parking::GameManager::carName = car;
        },
        std::move(options));
    Autopilot driver(s.t.engine);
    Outcome out;
    const bool ended = s.t.StepUntil(
        [&] { return s.Shown("PanelCompleted") || s.Shown("PanelCrashed"); }, 60 * 120);
    out.won = ended && s.Shown("PanelCompleted");
    out.lost = ended && s.Shown("PanelCrashed");
    out.seconds = engine::Time::time();
    out.report = driver.report();
    return out;
}

std::string Describe(const Outcome& o) {
    const AutopilotReport& r = o.report;
    return std::string(o.won ? "won" : (o.lost ? "lost" : "unfinished")) + " after " +
           std::to_string(o.seconds) + " s, " + AutopilotStateName(r.state) + " " + r.failure +
           ", " + std::to_string(r.plans) + " plans in " + std::to_string(r.planningMilliseconds) +
           " ms, path " + std::to_string(r.pathLength) + " m with " + std::to_string(r.cusps) +
           " cusps at margin " + std::to_string(r.margin) + ", least clearance " +
           std::to_string(r.leastClearance) + " m to " + r.nearestObstacle + ", off the path by " +
           std::to_string(r.largestOffset) + " m";
}

// A box of the level: its centre on the ground (world x and z), its turn about the vertical
// (degrees) and its size across (x), up and along (z), metres.
struct Box {
    std::string name;
    double x, z, yaw, width, height, length;
};

// A level as the game's templates write one: the ground, the start, the bay with its borders
// and the boxes.
struct Layout {
    double startX, startZ, startYaw;
    double bayX, bayZ, bayYaw, bayWidth, bayLength;
    std::vector<Box> boxes;
};

nlohmann::json Pose(double x, double y, double z, double yaw) {
    return {{"position", {x, y, z}}, {"rotation", {0, yaw, 0}}};
}

nlohmann::json Solid(const Box& b) {
    const nlohmann::json size = {b.width, b.height, b.length};
    return {{"name", b.name},
            {"transform", Pose(b.x, b.height / 2, b.z, b.yaw)},
            {"components",
             {{{"type", "BoxCollider"}, {"size", size}},
              {{"type", "MeshRenderer"},
               {"size", size},
               {"materials", {{{"name", "Crate"}, {"color", {0.9, 0.5, 0.1}}}}}}}}};
}

std::string LevelTemplate(const std::string& name, const Layout& l) {
    auto border = [&](int i, double x, double z, double sx, double sz) {
        return nlohmann::json{
            {"name", "Area_Finish_Model_" + std::to_string(i)},
            {"transform", {{"position", {x, 0.02, z}}}},
            {"components",
             {{{"type", "MeshRenderer"},
               {"size", {sx, 0.04, sz}},
               {"materials", {{{"name", "Border"}, {"color", {0.98, 0.82, 0.1}}}}}}}}};
    };
    const double w = l.bayWidth / 2;
    const double h = l.bayLength / 2;
    nlohmann::json bay = {
        {"name", "Area_Finish"},
        {"transform", Pose(l.bayX, 0, l.bayZ, l.bayYaw)},
        {"components",
         {{{"type", "BoxCollider"},
           {"isTrigger", true},
           {"center", {0, 1, 0}},
           {"size", {l.bayWidth, 2, l.bayLength}}}}},
        {"children",
         {border(1, -w, 0, 0.18, l.bayLength), border(2, w, 0, 0.18, l.bayLength),
          border(3, 0, h, l.bayWidth, 0.18), border(4, 0, -h, l.bayWidth, 0.18)}}};
    nlohmann::json children = {
        {{"name", "Terrain"},
         {"components",
          {{{"type", "BoxCollider"}, {"center", {0, -0.5, 0}}, {"size", {120, 1, 120}}}}}},
        {{"name", "Player_Position"}, {"transform", Pose(l.startX, 0, l.startZ, l.startYaw)}},
        bay};
    for (const Box& b : l.boxes)
        children.push_back(Solid(b));
    return nlohmann::json{{"name", name}, {"children", children}}.dump(1);
}

TEST(Autopilot, ParksInTightPlacesBuiltForTheTest) {
    // The shipped car is 1.85 m wide and 4.3 m long and turns on about 3.9 m at full lock.
    struct Case {
        const char* what;
        Layout layout;
        bool endsBackwards;
    };
    const Case cases[] = {
        {"backwards into a kerbside gap 2 m longer than the car",
         {0,
          0,
          0,
          3.2,
          20,
          0,
          2.45,
          5.6,
          {{"Parked_Front", 3.2, 25.35, 0, 1.9, 1.4, 4.4},
           {"Parked_Back", 3.2, 14.65, 0, 1.9, 1.4, 4.4},
           {"Kerb", 5.0, 20, 0, 0.4, 0.3, 40},
           {"Wall_Far", -4.0, 20, 0, 0.4, 1.0, 40}}},
         true},
        {"round a corner between walls to a bay at the end",
         {0,
          0,
          0,
          24,
          17,
          90,
          2.45,
          5.6,
          {{"Wall_West", -3.2, 8.7, 0, 0.4, 1.0, 23.4},
           {"Wall_North", 13.3, 20.4, 0, 33.4, 1.0, 0.4},
           {"Wall_East", 3.2, 5.4, 0, 0.4, 1.0, 16.8},
           {"Wall_South", 16.6, 13.8, 0, 26.8, 1.0, 0.4},
           {"Wall_End", 30.2, 17.1, 0, 0.4, 1.0, 6.6},
           {"Wall_Back", 0, -3.2, 0, 6.8, 1.0, 0.4},
           {"Cone", 12, 16.2, 0, 0.5, 0.8, 0.5}}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game_testing::ContentCopy content;
        content.Write("levelsv1/Level_7.json", LevelTemplate("Level_7", c.layout));
        const Outcome o = Play("V1", 7, content.Options());
        engine::Log::Info(std::string(c.what) + ": " + Describe(o));
        EXPECT_TRUE(o.won) << Describe(o);
        EXPECT_GT(o.report.leastClearance, 0.0);
        if (c.endsBackwards) {
            // Forwards the car cannot get into a gap this short: it came in backwards.
            ASSERT_TRUE(o.report.cusps > 0);
        }
    }
}

// A van of the test's own, 5.2 m by 2 m with a 3.2 m wheelbase and a 30 degree lock: the driver
// plans and steers by the measures it reads from the car, whatever the car.
constexpr const char* kVan = R"({"name": "van", "components": [
    {"type": "Rigidbody", "mass": 1800, "centerOfMass": [0, 0.4, 0]},
    {"type": "CarController", "playerInput": true, "maxSteerAngle": 30, "steerSpeed": 90,
     "maxReverseSpeed": 18},
    {"type": "PlayerCar"}],
  "children": [
    {"name": "Body", "components": [
        {"type": "BoxCollider", "center": [0, 1.0, 0.2], "size": [2.0, 1.5, 5.2]},
        {"type": "CarChassis"}]},
    {"name": "Wheel_FL", "transform": {"position": [-0.85, 0.6, 1.9]},
     "components": [{"type": "WheelCollider", "radius": 0.38, "steer": true, "motor": true}]},
    {"name": "Wheel_FR", "transform": {"position": [0.85, 0.6, 1.9]},
     "components": [{"type": "WheelCollider", "radius": 0.38, "steer": true, "motor": true}]},
    {"name": "Wheel_RL", "transform": {"position": [-0.85, 0.6, -1.3]},
     "components": [{"type": "WheelCollider", "radius": 0.38}]},
    {"name": "Wheel_RR", "transform": {"position": [0.85, 0.6, -1.3]},
     "components": [{"type": "WheelCollider", "radius": 0.38}]}]})";

TEST(Autopilot, ParksACarOfAnotherShapeByItsOwnMeasures) {
    game_testing::ContentCopy content;
    content.Write("cars/levelsv1/van.json", kVan);
    for (int level : {2, 3}) {
        SCOPED_TRACE(level);
        const Outcome o = Play("V1", level, content.Options(), "van");
        engine::Log::Info("van in level " + std::to_string(level) + ": " + Describe(o));
        EXPECT_TRUE(o.won) << Describe(o);
    }
}

// Levels 0 to 4 are made by hand, 219 is the last (the one before level 0 again).
TEST(Autopilot, ParksTheDefaultCarInTheHandMadeLevelsAndTheLast) {
    for (const char* scene : {"V1", "V2"}) {
        for (int level : {0, 1, 2, 3, 4, 219}) {
            SCOPED_TRACE(std::string(scene) + " level " + std::to_string(level));
            const Outcome o = Play(scene, level);
            engine::Log::Info(std::string(scene) + " " + std::to_string(level) + ": " +
                              Describe(o));
            EXPECT_TRUE(o.won) << Describe(o);
        }
    }
}

}  // namespace
