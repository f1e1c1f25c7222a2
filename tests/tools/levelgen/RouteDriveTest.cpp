// The generator's promise kept on the real car: following the route a level was built around,
// with a plain path tracker pressing the car's driving input, on real Bullet physics, the game's
// own rule wins the level and nothing is touched. One level of each family and the last level,
// in both folders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "GameFixture.h"
#include "LevelgenFixture.h"
#include "engine/CarController.h"
#include "game/StaticVariables.h"
#include "levelgen/SelfCheck.h"

namespace {

using levelgen::Pose2;
using levelgen::Vec2;
using namespace levelgen_testing;

// Pure pursuit of the rear axle along one forward or reverse stretch of the route at a time:
// steer onto the arc through a point a little way along, creep at walking pace, stop at each
// change of direction and at the end.
class RouteTracker {
  public:
    RouteTracker(const levelgen::Route& route, const levelgen::CarShape& car) : car_(car) {
        Pose2 at = route.start;
        for (size_t i = 0; i < route.segments.size(); ++i) {
            const levelgen::Segment& s = route.segments[i];
            if (i == 0 || s.reverse() != route.segments[i - 1].reverse())
                stretches_.push_back({{at}, s.reverse()});
            const int n = std::max(1, static_cast<int>(std::ceil(std::abs(s.length) / kStep)));
            for (int k = 1; k <= n; ++k)
                stretches_.back().path.push_back(levelgen::Drive(at, s, double(k) / n));
            at = stretches_.back().path.back();
        }
    }

    [[nodiscard]] bool done() const { return done_; }
    /// Metres between the rear axle and the route, at the most so far.
    [[nodiscard]] double worstOffset() const { return worst_; }

    engine::DriveInput Next(const engine::Object& object, float speedKmh) {
        engine::DriveInput in;
        const Stretch& s = stretches_[stretch_];
        const engine::Vector3 p = object.transform().position();
        const engine::Vector3 f = object.transform().forward();
        const double yaw = std::atan2(f.x, f.z);
        const Vec2 axle = Vec2{p.x, p.z} + levelgen::Heading(yaw) * car_.rearAxle;
        double nearest = 1e9;
        for (size_t i = index_; i < std::min(s.path.size(), index_ + 100); ++i) {
            const double d = (s.path[i].position - axle).length();
            if (d < nearest) {
                nearest = d;
                index_ = i;
            }
        }
        worst_ = std::max(worst_, nearest);
        const double left = static_cast<double>(s.path.size() - 1 - index_) * kStep;
        if (stopping_ || left < 0.08) {
            stopping_ = true;
            in.brake = 1;
            if (std::abs(speedKmh) < 0.05f) {
                if (stretch_ + 1 < stretches_.size()) {
                    ++stretch_;
                    index_ = 0;
                    stopping_ = false;
                } else {
                    done_ = true;
                }
            }
            return in;
        }
        // The point to steer for, past the stretch's end along its last heading if need be.
        const double ahead = s.reverse ? 2.0 : 2.5;
        const size_t i = std::min(s.path.size() - 1, index_ + static_cast<size_t>(ahead / kStep));
        const Vec2 beyond = levelgen::Heading(s.path.back().yaw) * (s.reverse ? -1.0 : 1.0);
        const Vec2 target = s.path[i].position + beyond * std::max(0.0, ahead - left);
        const Vec2 d = target - axle;
        const double side = levelgen::Dot(d, levelgen::RightOf(yaw));
        const double curvature = 2.0 * side / std::max(1e-6, levelgen::Dot(d, d));
        const double steer = levelgen::Degrees(std::atan(curvature * car_.wheelbase()));
        in.steering = static_cast<float>(std::clamp(steer / car_.maxSteerDeg, -1.0, 1.0));
        const double pace = std::min(5.0, 1.0 + 3.0 * left);  // km/h, slower near the end
        const double push = std::clamp(0.3 * (pace - std::abs(speedKmh)), 0.0, 1.0);
        in.throttle = static_cast<float>(s.reverse ? -push : push);
        return in;
    }

  private:
    static constexpr double kStep = 0.05;
    struct Stretch {
        std::vector<Pose2> path;
        bool reverse;
    };
    const levelgen::CarShape& car_;
    std::vector<Stretch> stretches_;
    size_t stretch_ = 0;
    size_t index_ = 0;
    bool stopping_ = false;
    bool done_ = false;
    double worst_ = 0.0;
};

TEST(RouteDrive, FollowingTheRouteALevelWasBuiltAroundWinsItUntouched) {
    for (const int n : OneLevelOfEachFamily()) {
        const levelgen::Level level = ShippedLevel(n);
        for (const char* scene : {"V1", "V2"}) {
            SCOPED_TRACE("level " + std::to_string(n) + " of " + scene + " (" +
                         levelgen::FamilyName(level.family) + ")");
            game_testing::LevelScene s(scene,
                                       [n] { parking::StaticVariables::SetCurrentLevel(n); });
            engine::Object* car = s.gm().playerCar.get();
            auto* controller = car->GetComponent<engine::CarController>();
            controller->SetPlayerInput(false);
            RouteTracker tracker(level.route, ShippedCar());
            const bool ended = s.t.StepUntil(
                [&] {
                    controller->SetInput(tracker.Next(*car, controller->speed()));
                    return s.Shown("PanelCompleted") || s.Shown("PanelCrashed");
                },
                60 * 90);
            EXPECT_TRUE(ended);
            EXPECT_TRUE(s.Shown("PanelCompleted"));
            EXPECT_FALSE(parking::StaticVariables::crashed);
            // Well inside the margin every level keeps.
            EXPECT_LT(tracker.worstOffset(), levelgen::CheckLimits{}.corridorMargin);
        }
    }
}

}  // namespace
