// The shortest ways of a car that drives both ways: known answers, and what must hold between
// any two poses (some word always connects them, the way back is as long, no way is shorter
// than the straight line, and the sampled points lead to the goal).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "autopilot/ReedsShepp.h"

namespace {

using parking::autopilot::Pose2;
using parking::autopilot::ReedsSheppDistance;
using parking::autopilot::ReedsSheppPath;
using parking::autopilot::ReedsSheppPaths;
using parking::autopilot::ReedsSheppWords;
using parking::autopilot::SamplePath;
using parking::autopilot::WrapAngle;
constexpr double kPi = parking::autopilot::kPi;

const ReedsSheppPath& Shortest(const std::vector<ReedsSheppPath>& paths) {
    const ReedsSheppPath* best = &paths.front();
    for (const ReedsSheppPath& p : paths)
        if (p.length() < best->length()) best = &p;
    return *best;
}

TEST(ReedsShepp, KnownShortestWays) {
    const double r = 4.0;
    struct Case {
        const char* what;
        Pose2 to;
        double length;
        int cusps;
    };
    const Case cases[] = {
        {"straight ahead", {6, 0, 0}, 6.0, 0},
        {"straight back", {-6, 0, 0}, 6.0, 0},
        {"a quarter turn forwards", {r, r, kPi / 2}, r * kPi / 2, 0},
        {"a quarter turn backwards", {-r, r, -kPi / 2}, r * kPi / 2, 0},
        {"a half turn and on", {0, 2 * r, kPi}, r * kPi, 0},
        {"the same pose", {0, 0, 0}, 0.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto paths = ReedsSheppPaths({0, 0, 0}, c.to, r);
        ASSERT_FALSE(paths.empty());
        const ReedsSheppPath& best = Shortest(paths);
        EXPECT_NEAR(best.length(), c.length, 1e-6);
        EXPECT_EQ(best.cusps(), c.cusps);
    }
}

TEST(ReedsShepp, BetweenAnyTwoPosesAWayExistsAsLongAsTheWayBack) {
    // A spread of goals around the start: near and far, every side, every heading, the ones
    // that need a cusp (just beside the start) included.
    const double r = 3.9;
    int checked = 0;
    for (double x = -12; x <= 12; x += 3.0) {
        for (double y = -12; y <= 12; y += 3.0) {
            for (int h = 0; h < 12; ++h) {
                const Pose2 from{1.5, -2.0, 0.3};
                const Pose2 to{from.x + x + 0.37, from.y + y - 0.21, h * kPi / 6 - 0.1};
                SCOPED_TRACE(std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(h));
                const double there = ReedsSheppDistance(from, to, r);
                const double back = ReedsSheppDistance(to, from, r);
                ASSERT_TRUE(std::isfinite(there));
                EXPECT_NEAR(there, back, 1e-6);
                EXPECT_GE(there + 1e-9, std::hypot(to.x - from.x, to.y - from.y));
                ++checked;
            }
        }
    }
    EXPECT_EQ(checked, 9 * 9 * 12);
}

TEST(ReedsShepp, SampledPointsAreCloseTogetherAndEndOnTheGoal) {
    const double r = 4.0;
    const double step = 0.25;
    const Pose2 from{2, 3, 1.0};
    const Pose2 goals[] = {{2.5, 4, 1.0}, {-6, 8, -2.5}, {10, -3, 3.0}, {2, 3, 1.0 + kPi}};
    for (const Pose2& to : goals) {
        for (const ReedsSheppPath& path : ReedsSheppPaths(from, to, r)) {
            const auto points = SamplePath(from, path, r, step);
            ASSERT_GE(points.size(), 2u);
            const Pose2& end = points.back().pose;
            EXPECT_NEAR(end.x, to.x, 1e-6);
            EXPECT_NEAR(end.y, to.y, 1e-6);
            EXPECT_NEAR(WrapAngle(end.heading - to.heading), 0.0, 1e-6);
            int flips = 0;
            for (size_t i = 1; i < points.size(); ++i) {
                const auto& a = points[i - 1];
                const auto& b = points[i];
                EXPECT_LE(std::hypot(b.pose.x - a.pose.x, b.pose.y - a.pose.y), step + 1e-9);
                flips += a.direction != b.direction ? 1 : 0;
            }
            EXPECT_EQ(flips, path.cusps());
        }
    }
}

// The words before they are driven through (what the planner's shots start from): those that
// end on the goal are the paths handed out, word for word, and the shortest is the distance.
TEST(ReedsShepp, TheWordsThatEndOnTheGoalAreThePaths) {
    const double r = 3.9;
    const Pose2 from{-1.0, 2.0, -0.7};
    std::vector<ReedsSheppPath> words;
    int checked = 0;
    for (double x = -10; x <= 10; x += 2.5) {
        for (double y = -10; y <= 10; y += 2.5) {
            for (int h = 0; h < 8; ++h) {
                const Pose2 to{from.x + x + 0.13, from.y + y - 0.31, h * kPi / 4 + 0.05};
                SCOPED_TRACE(std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(h));
                ReedsSheppWords(from, to, r, words);
                const auto paths = ReedsSheppPaths(from, to, r);
                ASSERT_FALSE(paths.empty());
                std::vector<ReedsSheppPath> ending;
                double shortest = 1e300;
                for (const ReedsSheppPath& w : words) {
                    shortest = std::min(shortest, w.length());
                    const Pose2 end = SamplePath(from, w, r, 0.5).back().pose;
                    // As the paths are checked: 1e-5 of the radius and 1e-5 radians.
                    if (std::hypot(end.x - to.x, end.y - to.y) < 1e-5 * r &&
                        std::abs(WrapAngle(end.heading - to.heading)) < 1e-5)
                        ending.push_back(w);
                }
                ASSERT_EQ(ending.size(), paths.size());
                for (size_t i = 0; i < paths.size(); ++i) {
                    ASSERT_EQ(ending[i].count, paths[i].count);
                    for (int k = 0; k < paths[i].count; ++k) {
                        const auto at = static_cast<size_t>(k);
                        EXPECT_EQ(ending[i].pieces[at].curve, paths[i].pieces[at].curve);
                        EXPECT_DOUBLE_EQ(ending[i].pieces[at].length, paths[i].pieces[at].length);
                    }
                }
                EXPECT_NEAR(shortest, ReedsSheppDistance(from, to, r), 1e-9);
                ++checked;
            }
        }
    }
    EXPECT_EQ(checked, 9 * 9 * 8);
}

}  // namespace
