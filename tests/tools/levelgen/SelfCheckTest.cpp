// The self-check is the proof a level carries: it passes the levels the generator makes, and
// each way of breaking one is caught and said.
#include "levelgen/SelfCheck.h"

#include <gtest/gtest.h>

#include <functional>

#include "LevelgenFixture.h"

namespace {

using levelgen::Box2;
using levelgen::Level;
using levelgen::Obstacle;
using levelgen::ObstacleKind;
using namespace levelgen_testing;

// The first shipped level of `family` entered as `entry`.
Level First(levelgen::Family family, levelgen::Entry entry) {
    // The plans come without their levels, so the search is over plans and just the matching
    // number is generated.
    for (const auto& p : levelgen::PlanLevels(levelgen::kShippedSeed, ShippedCar())) {
        if (p.family == family && p.entry == entry) return ShippedLevel(p.number);
    }
    // Recorded without stopping, since gtest's fatal assertions need a function that returns void;
    // the caller goes on with an empty level.
    ADD_FAILURE() << "no such level";
    return {};
}

// A crate standing where the car is at `fraction` of its route.
Obstacle CrateOnTheRoute(const Level& level, double fraction) {
    // The fraction counts samples, not metres: with 101 samples, 0.4 picks index 40. It has to
    // stay within 0 to 1 to index the samples.
    const auto samples = level.route.Samples(0.1);
    const auto& at =
        samples[static_cast<size_t>(fraction * static_cast<double>(samples.size() - 1))];
    // The sizes are half extents, so the crate is 1.2 m square, centred on the rear axle's path.
    // The car is bound to overlap it there, which gives the 0.000 m in the messages.
    return {ObstacleKind::Crate, Box2::At(at.position, 0.6, 0.6, 0.0), 1.2, 0};
}

// Each row takes a level that passes, breaks one thing in a copy and names a piece of the message
// that must come back. The rows hold references to the two base levels, so both have to outlive
// the table.
TEST(SelfCheck, EveryWayOfBreakingALevelIsCaught) {
    const auto& car = ShippedCar();
    const Level forward = First(levelgen::Family::Row, levelgen::Entry::Forward);
    const Level reverse = First(levelgen::Family::Garage, levelgen::Entry::Reverse);
    const struct {
        const char* what;
        const Level& base;
        std::function<void(Level&)> breakIt;
        const char* error;
    } cases[] = {
        {"a crate on the way", forward,
         [](Level& l) { l.obstacles.push_back(CrateOnTheRoute(l, 0.4)); },
         "the car on its route comes 0.000 m from Obstacle_"},
        {"a crate where the car reverses", reverse,
         [](Level& l) { l.obstacles.push_back(CrateOnTheRoute(l, 0.8)); }, "comes 0.000 m"},
        {"a wall moved just inside the margin", forward,
         [&](Level& l) {
             // Beside the start, 0.2 m from the car's side.
             const auto origin = levelgen::OriginOf(car, l.route.start);
             // The first 0.2 is the gap and the second the wall's half width: with a car half
             // width of 0.925 m the centre is at 1.325 m and the near face at 1.125 m. Sharing the
             // car's yaw keeps the two sides parallel, so the gap is the same all along the wall.
             l.obstacles.push_back(
                 {ObstacleKind::Wall,
                  Box2::At(origin.Point(car.halfWidth + 0.2 + 0.2, 0.0), 0.2, 1.0, origin.yaw), 1.2,
                  0});
         },
         "comes 0.200 m"},
        {"an arc tighter than the car can turn", forward,
         [&](Level& l) {
             // The new radius is 0.2 m above the car's own minimum, so this row tests the margin
             // demanded on top of it. The sign is kept so that each arc still turns the same way.
             // The route's end moves as well, yet the message has to name the radius.
             for (auto& s : l.route.segments)
                 if (!s.straight())
                     s.curvature = (s.curvature > 0 ? 1 : -1) / (car.minTurnRadius() + 0.2);
         },
         "is tighter than"},
        {"the start marker away from the route", forward,
         [](Level& l) { l.start.position.x += 0.5; }, "does not start on the start marker"},
        {"the bay away from where the route ends", reverse,
         [](Level& l) { l.bay.pose.position.y += 0.3; }, "from the centre of the bay"},
        {"the bay turned across the route's end", forward,
         [](Level& l) { l.bay.pose.yaw += levelgen::Radians(20); }, "across the bay's axis"},
        {"nose first where the level says tail first", reverse,
         [](Level& l) { l.entry = levelgen::Entry::Forward; }, "does not enter the bay nose first"},
        {"a turn too close to the bay", forward,
         [&](Level& l) {
             // Rebuilding backwards from the old end keeps the route finishing in the bay, so that
             // part of the level stays right.
             levelgen::RouteBuilder b(l.route.End());
             // One metre less than a car's length: 3.3 m for a car of 4.3 m.
             b.Before(levelgen::Segment::Straight(car.length() - 1.0));
             // 6 m along a radius of 6 m turns the car by one radian.
             b.Before(levelgen::Segment::Arc(6.0, 1 / 6.0));
             b.Before(levelgen::Segment::Straight(5.0));
             l.route = b.route();
             // The new route begins elsewhere, so the marker has to follow or the start would be
             // wrong too. The route holds axle poses and the marker the car's origin, hence the
             // conversion.
             l.start = levelgen::OriginOf(car, l.route.start);
         },
         "the straight into the bay is shorter than 4.300 m"},
        {"an obstacle too close to the bay", reverse,
         [](Level& l) {
             const auto& bay = l.bay;
             const levelgen::Pose2 side{bay.pose.position, bay.pose.yaw};
             // The post's half width is 0.2 m, which leaves 0.1 m to the bay's side. The post has
             // yaw 0, so the figure is exact only while the bay lies square to the world's axes.
             l.obstacles.push_back(
                 {ObstacleKind::Post,
                  Box2::At(side.Point(bay.width / 2 + 0.1 + 0.2, bay.length / 2 - 0.2), 0.2, 0.2,
                           0.0),
                  1.5, 0});
         },
         "0.100 m from the bay"},
        {"a post in front of the bay's opening", forward,
         [&](Level& l) {
             // Out of the car's way, but in the strip before the opening.
             const Box2 apron = levelgen::BayApron(l.bay, car);
             const levelgen::Pose2 frame{apron.center, apron.yaw};
             // Centred 0.04 m inside the strip's edge with a half width of 0.05 m, the post
             // straddles that edge: if square to it, 0.09 m is in and 0.01 m out.
             l.obstacles.push_back(
                 {ObstacleKind::Post,
                  Box2::At(frame.Point(apron.halfWidth - 0.04, 0.4 - apron.halfLength), 0.05, 0.05,
                           0.0),
                  1.5, 0});
         },
         "stands in front of the bay's opening"},
        {"an obstacle off the ground", forward,
         [](Level& l) {
             l.obstacles.push_back(
                 {ObstacleKind::Cone, Box2::At({58, 0}, 0.25, 0.25, 0.0), 0.8, 0});
         },
         "Cone_"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The unbroken level must pass first, or the error could not be put down to the break.
        ASSERT_TRUE(levelgen::CheckLevel(c.base, car).ok());
        // A copy, because other rows use the same base level.
        Level broken = c.base;
        c.breakIt(broken);
        auto checked = levelgen::CheckLevel(broken, car);
        // Fatal, because the lines below read the error, which a passing result does not have.
        ASSERT_FALSE(checked.ok());
        EXPECT_NE(checked.error().find(c.error), std::string::npos) << checked.error();
        // `rfind` with position 0 can match just at the very start, so this checks that the
        // message opens with the level's number.
        EXPECT_EQ(checked.error().rfind("level " + std::to_string(c.base.number) + ": ", 0), 0u);
    }
}

TEST(SelfCheck, TheFiguresAreMeasuredOnTheLevel) {
    const auto& car = ShippedCar();
    const Level level = ShippedLevel(150);
    auto figures = levelgen::CheckLevel(level, car);
    ASSERT_TRUE(figures.ok()) << figures.error();
    // The clearance is measured a second time here, obstacle by obstacle, to compare with the
    // figure the check reports.
    const levelgen::Sweep sweep(car, level.route);
    double nearest = 1e9;
    for (const Obstacle& o : level.obstacles)
        nearest = std::min(nearest, sweep.Clearance(o.footprint));
    EXPECT_NEAR(figures->clearance, nearest, 1e-9);
    EXPECT_GE(figures->clearance, levelgen::CheckLimits{}.corridorMargin);
    EXPECT_GE(figures->turnRadius, car.minTurnRadius() + levelgen::CheckLimits{}.radiusMargin);
    EXPECT_EQ(figures->cusps, level.route.Cusps());
}

}  // namespace
