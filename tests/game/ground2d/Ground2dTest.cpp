// The ground geometry the driver and the level generator share: distances and overlaps of
// convex polygons of any number of corners, either way round, and angles brought into a turn.
#include "ground2d/Ground2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using parking::ground2d::Distance;
using parking::ground2d::kPi;
using parking::ground2d::Overlap;
using parking::ground2d::Vec2;
using parking::ground2d::WrapAngle;

using Corners = std::vector<Vec2>;

// Measures one unit square against shapes whose distance can be worked out by hand. The diamond's
// corner (1.5, 0.5) lies 0.5 from the edge x = 1; the reversed square's nearest corner (3, 3) lies
// 2 along each axis from (1, 1), so 2 * sqrt(2).
TEST(Ground2d, DistanceAndOverlapOfConvexPolygons) {
    const Corners square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const struct {
        const char* what;
        Corners other;
        double distance;
    } cases[] = {
        {"a triangle beside it", {{3, 0}, {4, 0}, {3.5, 1}}, 2.0},
        {"a square corner to corner, turned the other way round",
         {{3, 3}, {3, 4}, {4, 4}, {4, 3}},
         2.0 * std::sqrt(2.0)},
        {"a diamond's corner towards an edge", {{1.5, 0.5}, {2, 0}, {2.5, 0.5}, {2, 1}}, 0.5},
        {"a point", {{0.5, -2}}, 2.0},
        {"edges touching", {{1, 0}, {2, 0}, {2, 1}, {1, 1}}, 0.0},
        {"a corner just inside", {{0.9, 0.9}, {2, 1}, {1, 2}}, 0.0},
        {"inside it", {{0.4, 0.4}, {0.6, 0.4}, {0.5, 0.6}}, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(Distance(square, c.other), c.distance, 1e-12);
        EXPECT_NEAR(Distance(c.other, square), c.distance, 1e-12);
        // Touching counts as overlap: the square sharing the edge x = 1 has distance 0 and must
        // overlap. The exact comparison is sound because it reads the table's literal, not a
        // computed distance.
        EXPECT_EQ(Overlap(square, c.other), c.distance == 0.0);
    }
    // A point inside gives exactly zero, not the 0.5 to the nearest edge.
    EXPECT_EQ(Distance(Vec2{0.5, 0.5}, square), 0.0);
    EXPECT_NEAR(Distance(Vec2{2, 2}, square), std::sqrt(2.0), 1e-12);
}

// The range is open at -pi and closed at pi, so -pi comes out as pi. Elsewhere whole turns are
// taken off or added: 1.5 pi - 2 pi = -0.5 pi.
TEST(Ground2d, AnglesComeIntoOneTurnAboutZero) {
    const struct {
        double in;
        double out;
    } cases[] = {{0.0, 0.0},
                 {kPi, kPi},
                 {-kPi, kPi},
                 {1.5 * kPi, -0.5 * kPi},
                 {-1.5 * kPi, 0.5 * kPi},
                 {3.0 * kPi - 0.5, kPi - 0.5},
                 {-0.25, -0.25},
                 {4.0 * kPi + 0.5, 0.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_NEAR(WrapAngle(c.in), c.out, 1e-12);
    }
}

}  // namespace
