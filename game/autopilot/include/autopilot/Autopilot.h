// Autopilot: the automated driver. It is an input source of the engine, so it drives the way a
// player does: at the start of every frame it holds or lets go of the driving actions
// (throttle, reverse, left, right, handbrake) and the car's controller reads them at the
// physics step like keys or the on-screen controls. It never moves the car itself. In a level
// it steers by the level's steering wheel (DrivingControls), turned to the angle it wants, and
// its pedals are dosed as a player's are; elsewhere it steers with the left and right actions.
//
//   find the car   the first car controller in the world; it lets the car settle on its wheels
//   plan           reads the level (LevelMap) and the car (CarShape) and plans into the bay
//                  (Planner), once the car stands
//   follow         each run between two changes of direction in turn. Steering: the path's own
//                  bend a little ahead (the wheels need time to turn), corrected by the rear
//                  axle's offset across the path and its heading error (rear-axle feedback, seen
//                  along the way of travel, so backwards runs steer the same way). Throttle and
//                  brake: a speed target that slows near obstacles and before the wheels swing
//                  far, and comes to a stop at the run's end. At a change of direction it stops
//                  and turns the wheels for the next run first
//   recover        off the path by more than it can correct, or stuck, it stops and plans again
//                  from where the car stands
//   park           at the end of the path it holds the handbrake: the level's own rules decide
//                  whether the car stands parked
//
// It watches the clearance too: the least distance from the car's footprint to any obstacle
// over the drive, and which obstacle that was.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "autopilot/LevelMap.h"
#include "autopilot/Planner.h"
#include "controls/DrivingControls.h"
#include "engine/CarController.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Object.h"

namespace parking::autopilot {

enum class AutopilotState {
    /// No car in the world yet.
    WaitingForCar,
    /// The car is settling on its wheels before the plan.
    Settling,
    /// Following the path.
    Driving,
    /// At the end of the path, holding the handbrake.
    Parked,
    /// No path: holding the handbrake; `failure` says why.
    Failed,
};

/// "WaitingForCar", "Settling", "Driving", "Parked" or "Failed".
[[nodiscard]] const char* AutopilotStateName(AutopilotState state) noexcept;

struct AutopilotOptions {
    /// The planner's settings, tried in turn.
    std::vector<PlannerSettings> ladder = DefaultSettingsLadder();
    /// Cruising speeds forwards and backwards, metres per second.
    double cruiseSpeed = 2.5;
    double reverseSpeed = 1.6;
    /// Braking the speed target plans with towards a stop, metres per second squared.
    double stopDeceleration = 0.9;
    /// Distance off the path, metres, and heading off it, radians, beyond which it plans again.
    double replanDistance = 0.6;
    double replanHeading = 0.45;
    /// Plans at most, the first included.
    int maxPlans = 4;
};

/// What the driver did.
struct AutopilotReport {
    AutopilotState state = AutopilotState::WaitingForCar;
    /// Why it gave up (state Failed).
    std::string failure;
    /// Wall-clock milliseconds spent planning, over every plan.
    double planningMilliseconds = 0.0;
    /// Plans made; more than one when it had to plan again.
    int plans = 0;
    /// The last plan's length (metres), changes of direction and margin (metres).
    double pathLength = 0.0;
    int cusps = 0;
    double margin = 0.0;
    /// Least distance from the car's footprint to any obstacle while it drove, metres (infinite
    /// with no obstacle), and the obstacle.
    double leastClearance = 0.0;
    std::string nearestObstacle;
    /// The farthest the rear axle strayed from the path while it moved, metres.
    double largestOffset = 0.0;
};

class Autopilot final : public engine::InputSource {
  public:
    /// Joins `engine`'s input sources; the engine must outlive it.
    explicit Autopilot(engine::Engine& engine, AutopilotOptions options = {});
    Autopilot(const Autopilot&) = delete;
    Autopilot& operator=(const Autopilot&) = delete;
    /// Lets go of every action it holds and leaves the input sources.
    ~Autopilot() override;

    [[nodiscard]] const AutopilotReport& report() const { return report_; }
    /// The path it follows, once planned.
    [[nodiscard]] const std::optional<PlannedPath>& path() const { return path_; }

    void Poll(double time, engine::InputSystem& input) override;

  private:
    struct Run {
        std::vector<PathPoint> points;
        std::vector<double> along;  // metres from the run's start to each point
        std::vector<double> limit;  // the highest speed at each point, metres per second
        int direction = 1;
    };
    struct Controls {
        bool throttle = false;
        bool reverse = false;
        bool left = false;
        bool right = false;
        bool handbrake = false;
        /// The steering wheel's turn (-1 to 1) where the level has one.
        std::optional<float> wheel;
    };

    void FindCar();
    void Settle();
    void Plan();
    /// Speed limits along a run: slow where the car passes close to an obstacle or where its
    /// wheels must swing far in a short way, and braking in time for both.
    void LimitSpeeds(Run& run) const;
    void Follow(Controls& controls);
    void Watch();
    void Fail(std::string why);
    /// Steers towards `angle` (radians, right positive) as closely as one step of the wheels
    /// allows.
    void SteerTowards(double angle, Controls& controls) const;
    /// Throttle or brake for `target` metres per second along `direction`.
    void HoldSpeed(double target, int direction, Controls& controls) const;
    /// The steering angle the follower asks for on `run` with the rear axle at `rear` moving at
    /// `speed` metres per second, radians (right positive).
    [[nodiscard]] double SteeringAngle(const Run& run, const Pose2& rear, double speed) const;
    void Apply(const Controls& controls, engine::InputSystem& input);

    engine::Engine& engine_;
    AutopilotOptions options_;
    AutopilotReport report_;
    engine::ObjectRef car_;
    engine::ComponentRef<engine::CarController> controller_;
    engine::ComponentRef<controls::DrivingControls> wheel_;
    CarShape shape_;
    LevelMap map_;
    std::optional<PlannedPath> path_;
    std::vector<Run> runs_;
    size_t run_ = 0;     // the run being driven
    size_t cursor_ = 0;  // the run's point nearest the rear axle
    enum class Phase { Starting, Moving, Stopping } phase_ = Phase::Starting;
    int frames_ = 0;       // frames in the current state or phase
    int stuckFrames_ = 0;  // frames with the throttle held and no progress
    bool replanDue_ = false;
    Controls held_;
};

}  // namespace parking::autopilot
