// Rectangles on the ground: the distance and overlap tests every clearance of a level rests on,
// and the heading convention, which must be the engine's own.
#include "levelgen/Geometry.h"

#include <gtest/gtest.h>

#include "engine/Math.h"

namespace {

using levelgen::Box2;
using levelgen::Distance;
using levelgen::Overlap;
using levelgen::Radians;

TEST(Geometry, DistanceAndOverlapOfRectanglesAtAnyAngle) {
    const Box2 unit = Box2::At({0, 0}, 0.5, 0.5, 0.0);
    // The turned square's corner reaches 0.707 from its centre, leaving 2 - 0.5 - 0.707 = 0.793.
    // The long wall spans 2 to 10 along y, 1.5 beyond the square. Turned by 90 degrees, the wall
    // at x = 3 reaches back to x = -1 and so crosses it.
    const struct {
        const char* what;
        Box2 other;
        double distance;
        bool overlap;
    } cases[] = {
        {"apart along x", Box2::At({3, 0}, 0.5, 0.5, 0.0), 2.0, false},
        {"apart corner to corner", Box2::At({3, 3}, 0.5, 0.5, 0.0), 2.0 * std::sqrt(2.0), false},
        {"a corner of a turned square towards an edge", Box2::At({2, 0}, 0.5, 0.5, Radians(45)),
         2.0 - 0.5 - std::sqrt(0.5), false},
        {"beyond the end of a long wall", Box2::At({0, 6}, 0.2, 4.0, 0.0), 1.5, false},
        {"along the side of a turned wall", Box2::At({3, 0}, 0.2, 4.0, Radians(90)), 0.0, true},
        {"edges touching", Box2::At({1, 0}, 0.5, 0.5, 0.0), 0.0, true},
        {"crossing", Box2::At({0.6, 0.3}, 0.5, 0.5, Radians(30)), 0.0, true},
        {"one inside the other", Box2::At({0, 0}, 0.1, 0.1, Radians(10)), 0.0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(Distance(unit, c.other), c.distance, 1e-9);
        // The distance must not depend on the order of the boxes.
        EXPECT_NEAR(Distance(c.other, unit), c.distance, 1e-9);
        // Touching edges count as overlap, although the distance is 0 there as well.
        EXPECT_EQ(Overlap(unit, c.other), c.overlap);
    }
}

TEST(Geometry, AHeadingPointsWhereTheEngineTurnsForwardToByTheSameYaw) {
    // The angles off the axes, such as 30 and 333, have sines and cosines of different size, so
    // swapped axes show up; the rest cover quarter turns and signs.
    for (const float yaw : {0.0f, 30.0f, 90.0f, 135.0f, 180.0f, 270.0f, 333.0f}) {
        SCOPED_TRACE(yaw);
        const engine::Quaternion turn = engine::Quaternion::Euler(0, yaw, 0);
        const engine::Vector3 forward = turn * engine::Vector3::forward();
        const engine::Vector3 right = turn * engine::Vector3::right();
        EXPECT_NEAR(levelgen::Heading(Radians(yaw)).x, forward.x, 1e-6);
        // The ground plane's y is the engine's z.
        EXPECT_NEAR(levelgen::Heading(Radians(yaw)).y, forward.z, 1e-6);
        EXPECT_NEAR(levelgen::RightOf(Radians(yaw)).x, right.x, 1e-6);
        EXPECT_NEAR(levelgen::RightOf(Radians(yaw)).y, right.z, 1e-6);
    }
}

}  // namespace
