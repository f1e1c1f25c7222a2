// A car driven the way automated play drives it: an input script presses the driving actions,
// the shipped car reads them as the player's, and real physics moves it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/CarController.h"
#include "engine/InputScript.h"
#include "engine/Physics.h"
#include "support/Boxes.h"
#include "support/EngineFixture.h"

namespace {

using engine::CarController;
using engine::Object;
using engine::Vector3;
using testing_support::StaticBox;

// Hears whether the car stands in the bay at the end.
class BayProbe : public engine::Component {
  public:
    int stays = 0;
    int exits = 0;
    void OnTriggerStay(Object& other) override { stays += other.name() == "Bay" ? 1 : 0; }
    void OnTriggerExit(Object& other) override { exits += other.name() == "Bay" ? 1 : 0; }
};

TEST(ScriptedDrive, AScriptDrivesTheCarFromItsStartIntoTheBay) {
    testing_support::TestEngine t;
    engine::World& world = t.engine.world();
    StaticBox(world, "Terrain", {0, -0.5f, 0}, {200, 1, 200}, false);
    // The bay: 4 m wide, 8 m long, 2 m tall, 20 m ahead and a lane to the right of the start.
    const Vector3 bay{5.5f, 1, 23};
    StaticBox(world, "Bay", bay, {4, 2, 8}, true);
    auto car = world.Instantiate("cars/sedan/Car_1", {0, 0.05f, 0});
    ASSERT_TRUE(car.ok()) << car.error();
    auto& probe = (*car)->AddComponent<BayProbe>();

    auto script = engine::ParseInputScript(R"(# away from the start, over one lane, then stop
        wait 1
        press throttle
        wait 2
        hold right 0.5
        hold left 0.8
        release throttle
        hold handbrake 2
        wait 1
    )",
                                           "drive.script");
    ASSERT_TRUE(script.ok()) << script.error();
    engine::InputScriptRunner runner(t.engine, std::move(script).value());
    ASSERT_TRUE(t.StepUntil([&] { return runner.finished(); }, 60 * 20));
    ASSERT_FALSE(runner.failed()) << runner.error();

    const Vector3 at = (*car)->transform().position();
    const auto* controller = (*car)->GetComponent<CarController>();
    // Stopped inside the bay, nearly straight, and the bay's trigger still hears it.
    EXPECT_LT(std::abs(at.x - bay.x), 1.5f) << at.x;
    EXPECT_LT(std::abs(at.z - bay.z), 3.0f) << at.z;
    const float yaw = (*car)->transform().eulerAngles().y;
    EXPECT_LT(std::min(yaw, 360 - yaw), 10.0f) << yaw;
    EXPECT_NEAR(controller->speed(), 0.0f, 0.1f);
    const int staysBefore = probe.stays;
    t.Steps(5);
    EXPECT_EQ(probe.stays, staysBefore + 5);
    EXPECT_EQ(probe.exits, 0);
}

}  // namespace
