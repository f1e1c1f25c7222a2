// Routes of the rear axle: arcs and straights driven exactly, forward and in reverse, built
// backwards from the bay, and the car's footprint swept along them.
#include "levelgen/Route.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using levelgen::kPi;
using levelgen::Pose2;
using levelgen::Route;
using levelgen::RouteBuilder;
using levelgen::Segment;

TEST(Route, ArcsTurnTheWayTheSteeringDoesForwardAndInReverse) {
    const double r = 5.0;
    const struct {
        const char* what;
        Segment segment;
        double x, z, yawDeg;
    } cases[] = {
        {"forward, steering right", Segment::Arc(r * kPi / 2, 1 / r), 5, 5, 90},
        {"forward, steering left", Segment::Arc(r * kPi / 2, -1 / r), -5, 5, -90},
        // Reversing with the wheels turned right, the back of the car goes right.
        {"reverse, steering right", Segment::Arc(-r * kPi / 2, 1 / r), 5, -5, -90},
        {"reverse, steering left", Segment::Arc(-r * kPi / 2, -1 / r), -5, -5, 90},
        {"straight back", Segment::Straight(-3), 0, -3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Pose2 end = levelgen::Drive(Pose2{{0, 0}, 0.0}, c.segment);
        EXPECT_NEAR(end.position.x, c.x, 1e-9);
        EXPECT_NEAR(end.position.y, c.z, 1e-9);
        EXPECT_NEAR(levelgen::Degrees(end.yaw), c.yawDeg, 1e-9);
    }
}

TEST(Route, BuiltBackwardsFromTheGoalItEndsThere) {
    const Pose2 goal{{2, 7}, levelgen::Radians(30)};
    RouteBuilder b(goal);
    b.Before(Segment::Straight(-6));        // reversing into the bay last
    b.Before(Segment::Arc(-4.0, 1 / 4.5));  // after a reverse turn
    b.Before(Segment::Straight(5));         // after driving past it
    const Route route = b.route();
    EXPECT_EQ(route.segments.front().length, 5);
    EXPECT_EQ(route.segments.back().length, -6);
    const Pose2 end = route.End();
    EXPECT_NEAR(end.position.x, goal.position.x, 1e-9);
    EXPECT_NEAR(end.position.y, goal.position.y, 1e-9);
    EXPECT_NEAR(end.yaw, goal.yaw, 1e-9);
    EXPECT_EQ(route.Cusps(), 1);
    EXPECT_DOUBLE_EQ(route.Length(), 15.0);
    const auto samples = route.Samples(0.1);
    for (size_t i = 1; i < samples.size(); ++i)
        EXPECT_LE((samples[i].position - samples[i - 1].position).length(), 0.1 + 1e-9);
    EXPECT_NEAR((samples.back().position - goal.position).length(), 0, 1e-9);
}

TEST(Route, TheSweepMeasuresTheCarsDistanceAlongTheWholeWay) {
    const levelgen::CarShape car;  // the shipped car's figures
    // The car's origin from (0, 0) to (0, 10), heading +z: its sides at x = +-0.925.
    Route route;
    route.start = levelgen::AxleOf(car, Pose2{{0, 0}, 0.0});
    route.segments = {Segment::Straight(10)};
    const levelgen::Sweep sweep(car, route, 0.05);
    const struct {
        const char* what;
        levelgen::Box2 box;
        double clearance;
    } cases[] = {
        {"beside the way", levelgen::Box2::At({2.425, 5}, 0.5, 0.5, 0.0), 1.0},
        {"ahead of the end", levelgen::Box2::At({0, 10 + 2.15 + 1.5}, 0.5, 0.5, 0.0), 1.0},
        {"behind the start", levelgen::Box2::At({0, -2.15 - 0.75}, 0.5, 0.25, 0.0), 0.5},
        {"on the way", levelgen::Box2::At({0.5, 4}, 0.5, 0.5, 0.3), 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(sweep.Clearance(c.box), c.clearance, 1e-6);
    }
}

}  // namespace
