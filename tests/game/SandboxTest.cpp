// The sandbox scene: a car to drive among a few obstacles, the camera following it and its speed
// shown (FollowCamera, SpeedLabel).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "GameFixture.h"
#include "engine/CarController.h"
#include "engine/Input.h"
#include "game/FollowCamera.h"

namespace {

// Runs one scene through three states in order: at rest after one frame, under throttle, and
// braked to a stop. Each state builds on the one before, so the steps can't be reordered.
TEST(Sandbox, TheCameraFollowsTheCarFromBehindAndTheLabelShowsItsSpeed) {
    game_testing::GameEngine g;
    engine::Status s = g.t.engine.LoadFirstScene("Sandbox");
    ASSERT_TRUE(s.ok()) << s.error();
    engine::Object* car = g.Find("Car");
    engine::Object* camera = g.Find("Main Camera");
    ASSERT_NE(car, nullptr);
    ASSERT_NE(camera, nullptr);
    auto* controller = car->GetComponent<engine::CarController>();
    auto* follow = camera->GetComponent<parking::FollowCamera>();
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(follow, nullptr);

    // Where the camera stands behind and above the car, and how far it is from there.
    auto offPlace = [&] {
        engine::Vector3 forward = car->transform().forward();
        // Flattened and rescaled to length 1, so a car pitching under throttle or braking doesn't
        // tilt or shorten the expected offset.
        forward.y = 0.0f;
        forward = forward.normalized();
        const engine::Vector3 focus =
            car->transform().position() + engine::Vector3(0, follow->lookHeight, 0);
        // With the car at the origin facing +z, a distance of 7.5 and a height of 3.6, this is (0,
        // lookHeight + 3.6, -7.5).
        const engine::Vector3 wanted =
            focus - forward * follow->distance + engine::Vector3(0, follow->height, 0);
        return (camera->transform().position() - wanted).magnitude();
    };
    // Reads the speed at the moment of the call, so call it after stepping. The sign is dropped
    // and the value rounded: -12.6 gives "13 km/h", and anything under 0.5 gives "0 km/h".
    auto shownSpeed = [&] {
        return std::to_string(std::lround(std::abs(controller->speed()))) + " km/h";
    };

    g.t.Step();
    EXPECT_NEAR(follow->distance, 7.5f, 1e-6f) << "the scene's distance";
    EXPECT_NEAR(follow->height, 3.6f, 1e-6f) << "the scene's height";
    EXPECT_LT(offPlace(), 1e-3f) << "the first frame puts the camera in its place at once";
    EXPECT_EQ(g.TextOf("Speed"), "0 km/h");

    g.t.engine.input().HoldAction(engine::DriveAction::Throttle, true);
    g.t.StepSeconds(1.5);
    EXPECT_GT(std::abs(controller->speed()), 5.0f);
    EXPECT_EQ(g.TextOf("Speed"), shownSpeed());
    // Measured once, so both bounds judge the same frame.
    const float lag = offPlace();
    EXPECT_GT(lag, 0.01f) << "a moving car is followed with some delay";
    EXPECT_LT(lag, 2.0f) << "but closely";

    // The throttle stays held until released here; otherwise it would work against the handbrake.
    g.t.engine.input().HoldAction(engine::DriveAction::Throttle, false);
    g.t.engine.input().HoldAction(engine::DriveAction::Handbrake, true);
    g.t.StepSeconds(4.0);
    EXPECT_EQ(g.TextOf("Speed"), "0 km/h");
    EXPECT_LT(offPlace(), 0.05f) << "a stopped car is caught up with";
}

}  // namespace
