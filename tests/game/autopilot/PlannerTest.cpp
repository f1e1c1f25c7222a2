// The planner on levels drawn from above: what way it finds (forwards, backwards, with changes
// of direction) and why it finds none, for the shipped car's shape.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "autopilot/Planner.h"
#include "engine/Log.h"

namespace {

using parking::autopilot::Bay;
using parking::autopilot::CarShape;
using parking::autopilot::CollisionMap;
using parking::autopilot::ConvexHull;
using parking::autopilot::GroundBox;
using parking::autopilot::LevelMap;
using parking::autopilot::Obstacle;
using parking::autopilot::PlannedPath;
using parking::autopilot::PlanToBay;
using parking::autopilot::Polygon;
using parking::autopilot::Pose2;
using parking::autopilot::Rectangle;
using parking::autopilot::Vec2;
using parking::autopilot::WrapAngle;
constexpr double kPi = parking::autopilot::kPi;

// A box of `length` along x and `width` along y, centred on (x, y).
Obstacle Box(std::string name, double x, double y, double length, double width,
             double heading = 0.0) {
    return {std::move(name),
            Rectangle({x, y, heading}, -length / 2, length / 2, -width / 2, width / 2)};
}

// A bay 2.6 m wide and 5.4 m long (the shipped car is 1.85 m by 4.3 m).
Bay BayAt(double x, double y, double heading) {
    return {{x, y, heading}, 2.6, 5.4};
}

struct Level {
    const char* what;
    std::vector<Obstacle> obstacles;
    Bay bay;
    Pose2 start;
};

LevelMap MapOf(const Level& level) {
    LevelMap map;
    map.obstacles = level.obstacles;
    map.bay = level.bay;
    map.ground = GroundBox{{-60, -60}, {60, 60}};
    return map;
}

// The way runs from the start to the bay's centre (either way along it) and keeps clear.
void ExpectDrivable(const Level& level, const PlannedPath& path, const CarShape& car) {
    ASSERT_GE(path.points.size(), 2u);
    const Pose2 start = car.RearAxleOf(level.start);
    EXPECT_NEAR(path.points.front().pose.x, start.x, 1e-9);
    EXPECT_NEAR(path.points.front().pose.y, start.y, 1e-9);
    const Pose2 end = car.OriginOf(path.points.back().pose);
    EXPECT_NEAR(end.x, level.bay.pose.x, 1e-6);
    EXPECT_NEAR(end.y, level.bay.pose.y, 1e-6);
    const double turn = std::abs(WrapAngle(end.heading - level.bay.pose.heading));
    EXPECT_TRUE(turn < 1e-6 || std::abs(turn - kPi) < 1e-6) << turn;
    const CollisionMap collisions(MapOf(level), car, GroundBox{{-60, -60}, {60, 60}});
    double least = 1e9;
    for (const auto& p : path.points)
        least = std::min(least, collisions.Clearance(p.pose));
    EXPECT_GT(least, 0.05);
}

TEST(Planner, FindsTheWayItsLevelCallsFor) {
    const CarShape car;  // the shipped sedan
    struct Case {
        Level level;
        int cusps;         // -1: any
        int direction;     // every point's direction; 0: any
        double maxLength;  // metres
    };
    // A lane 3.4 m wide between two long walls: no room to turn round in it.
    auto lane = [](double from, double to) {
        return std::vector<Obstacle>{Box("Wall_L", (from + to) / 2, -2.3, to - from, 1.2),
                                     Box("Wall_R", (from + to) / 2, 2.3, to - from, 1.2)};
    };
    const Case cases[] = {
        {{"straight ahead", {}, BayAt(15, 0, 0), {0, 0, 0}}, 0, 1, 15.5},
        {{"straight behind down a lane", lane(-20, 6), BayAt(-12, 0, 0), {0, 0, 0}}, 0, -1, 12.5},
        {{"a bay across the lot", {Box("Crate", 8, 2, 1.2, 1.2)}, BayAt(12, 9, kPi / 2), {0, 0, 0}},
         -1,
         0,
         40},
        {{"backwards between parked cars beside the start",
          {Box("Parked_L", -2.9, 10.9, 4.4, 1.9, kPi / 2),
           Box("Parked_R", 2.9, 10.9, 4.4, 1.9, kPi / 2), Box("Kerb", 0, 14.4, 12.0, 0.4)},
          BayAt(0, 10.9, kPi / 2),
          {0, 4, 0}},
         -1,
         0,
         40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level.what);
        auto path = PlanToBay(MapOf(c.level), car, c.level.start);
        ASSERT_TRUE(path.ok()) << path.error();
        ExpectDrivable(c.level, *path, car);
        if (c.cusps >= 0) {
            EXPECT_EQ(path->cusps, c.cusps);
        }
        if (c.direction != 0) {
            for (const auto& p : path->points)
                ASSERT_EQ(p.direction, c.direction);
        }
        EXPECT_LE(path->length, c.maxLength);
        engine::Log::Info(std::string(c.level.what) + ": " + std::to_string(path->length) + " m, " +
                          std::to_string(path->cusps) + " cusps, " +
                          std::to_string(path->expansions) + " expansions");
    }
}

TEST(Planner, SaysWhyThereIsNoWay) {
    const CarShape car;
    struct Case {
        Level level;
        const char* error;
    };
    const Case cases[] = {
        {{"a crate in the bay", {Box("Crate_7", 15, 0.5, 1.2, 1.2)}, BayAt(15, 0, 0), {0, 0, 0}},
         "the bay is blocked: \"Crate_7\" stands in it"},
        {{"a bay walled in",
          {Box("N", 15, 4, 10, 1), Box("S", 15, -4, 10, 1), Box("E", 20.5, 0, 1, 9),
           Box("W", 9.5, 0, 1, 9)},
          BayAt(15, 0, 0),
          {0, 0, 0}},
         "the bay cannot be reached from the start"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level.what);
        auto path = PlanToBay(MapOf(c.level), car, c.level.start);
        ASSERT_FALSE(path.ok());
        EXPECT_EQ(path.error(), c.error);
    }
}

// The footprint test answers most poses from its distance field and the rest shape by shape:
// either way it must say what the plain overlap of the grown footprint with every obstacle
// says. Poses are drawn around the obstacles (rotated boxes, a hull of six corners, a thin
// segment, a single point), at margins the field serves and one beyond it, so every way of
// answering is taken.
TEST(Planner, FootprintTestAgreesWithThePolygonsOverlap) {
    const CarShape car;
    LevelMap map;
    map.obstacles = {
        Box("Crate", 4, 3, 1.2, 1.2),
        Box("Parked", -6, 2, 4.4, 1.9, 0.4),
        Box("Wall", 0, -7, 14, 0.4, -0.1),
        {"Hull", ConvexHull({{8, -3}, {9.5, -2.5}, {10, -1}, {9, 0.5}, {7.5, 0}, {7, -1.5}})},
        {"Rail", ConvexHull({{-3, 7}, {1, 8.5}})},
        {"Post", Polygon{std::vector<Vec2>{Vec2{-9, -4}}}},
    };
    map.bay = BayAt(20, 20, 0);
    map.ground = GroundBox{{-14, -11}, {14, 11}};
    const GroundBox region{{-13, -10}, {30, 10}};  // clipped to the ground: x up to 14
    const CollisionMap collisions(map, car, region);
    const GroundBox& r = collisions.region();
    ASSERT_DOUBLE_EQ(r.max.x, 14.0);

    uint64_t seed = 12345;
    auto next = [&seed](double low, double high) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return low + (high - low) * static_cast<double>(seed >> 11) / 9007199254740992.0;
    };
    const double margins[] = {0.0, 0.08, 0.25, 0.35, 0.7};
    int free = 0, blocked = 0, offRegion = 0, closeButFree = 0;
    for (int i = 0; i < 40000; ++i) {
        const Obstacle& near = map.obstacles[static_cast<size_t>(i) % map.obstacles.size()];
        const Vec2 c = near.footprint.centre();
        const Pose2 pose{c.x + next(-6, 6), c.y + next(-6, 6), next(-kPi, kPi)};
        const double margin = margins[static_cast<size_t>(i / 7) % 5];

        const Polygon footprint = car.FootprintAt(pose, margin);
        bool inside = true;
        for (const Vec2& p : footprint.corners) {
            inside = inside && p.x >= r.min.x && p.y >= r.min.y && p.x <= r.max.x && p.y <= r.max.y;
        }
        bool touches = false;
        for (const Obstacle& o : map.obstacles)
            touches = touches || parking::autopilot::Overlap(footprint, o.footprint);
        const bool expected = inside && !touches;

        const bool answer = collisions.Free(pose, margin);
        ASSERT_EQ(answer, expected)
            << "pose " << pose.x << " " << pose.y << " " << pose.heading << " margin " << margin;
        ASSERT_EQ(
            collisions.Free(pose.x, pose.y, std::cos(pose.heading), std::sin(pose.heading), margin),
            expected);
        if (!inside) ++offRegion;
        if (expected) {
            ++free;
            if (collisions.Clearance(pose) < margin + 0.3) ++closeButFree;
        } else {
            ++blocked;
        }
    }
    EXPECT_GT(free, 5000);
    EXPECT_GT(blocked, 5000);
    EXPECT_GT(offRegion, 100);
    EXPECT_GT(closeButFree, 1000);
}

}  // namespace
