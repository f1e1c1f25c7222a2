#include "autopilot/Autopilot.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace parking::autopilot {

namespace {

using engine::DriveAction;

constexpr double kKmhPerMs = 3.6;
constexpr double kDegToRad = kPi / 180.0;
// The car settles on its wheels for at least this many frames, at most the second.
constexpr int kSettleFrames = 20;
constexpr int kSettleMost = 90;
// Metres per second the car counts as standing at.
constexpr double kStandstill = 0.05;
// Short of a run's end by this many metres the car has arrived.
constexpr double kArrived = 0.04;
// The least speed target while a run has some way to go, metres per second.
constexpr double kCrawl = 0.3;
// Above the target by this much it brakes hard, metres per second.
constexpr double kBrakeBand = 0.35;
// The path's bend is read this far ahead: metres, and seconds at the speed driven.
constexpr double kPreviewBase = 0.1;
constexpr double kPreviewTime = 0.15;
// How hard the steering corrects an offset across the path (1/m^2) and a heading error (1/m).
constexpr double kOffsetGain = 0.5;
constexpr double kHeadingGain = 1.4;
// Before a run starts the wheels turn to within this angle of what it asks for, or for at most
// this many frames.
constexpr double kWheelsReady = 3.0 * kDegToRad;
constexpr int kWheelsWaitMost = 40;
// Frames of held throttle without motion after which the car counts as stuck.
constexpr int kStuckFrames = 180;
// The nearest point of the run is looked for this many points ahead of the last one.
constexpr size_t kSearchAhead = 60;
// Speed limits: metres per second at no clearance and per metre of it; the clearance is worked
// out every few points.
constexpr double kSpeedAtContact = 0.4;
constexpr double kSpeedPerClearance = 2.5;
constexpr size_t kClearanceEvery = 4;
// Where the wheels swing within this many metres ahead, the speed lets the swing happen
// within the second figure's metres of travel.
constexpr double kSwingLookahead = 1.5;
// Metres per second at full lock.
constexpr double kBendSpeed = 1.2;
constexpr double kSwingDistance = 0.6;

double Sq(double v) {
    return v * v;
}

double Hypot(Vec2 v) {
    return std::hypot(v.x, v.y);
}

}  // namespace

const char* AutopilotStateName(AutopilotState state) noexcept {
    switch (state) {
        case AutopilotState::WaitingForCar:
            return "WaitingForCar";
        case AutopilotState::Settling:
            return "Settling";
        case AutopilotState::Driving:
            return "Driving";
        case AutopilotState::Parked:
            return "Parked";
        case AutopilotState::Failed:
            return "Failed";
    }
    return "WaitingForCar";
}

Autopilot::Autopilot(engine::Engine& engine, AutopilotOptions options)
    : engine_(engine), options_(std::move(options)) {
    engine_.input().AddSource(*this);
}

Autopilot::~Autopilot() {
    engine::InputSystem& input = engine_.input();
    const std::pair<bool, DriveAction> holds[] = {{held_.throttle, DriveAction::Throttle},
                                                  {held_.reverse, DriveAction::Reverse},
                                                  {held_.left, DriveAction::Left},
                                                  {held_.right, DriveAction::Right},
                                                  {held_.handbrake, DriveAction::Handbrake}};
    for (const auto& [held, action] : holds) {
        if (held) input.HoldAction(action, false);
    }
    if (controls::DrivingControls* wheel = wheel_.get()) wheel->SetWheel(std::nullopt);
    input.RemoveSource(*this);
}

void Autopilot::Poll(double /*time*/, engine::InputSystem& input) {
    Controls controls;
    if (!car_.get() || !controller_.get()) FindCar();
    ++frames_;
    switch (report_.state) {
        case AutopilotState::WaitingForCar:
            break;
        case AutopilotState::Settling:
            Settle();
            break;
        case AutopilotState::Driving:
            Follow(controls);
            break;
        case AutopilotState::Parked:
        case AutopilotState::Failed:
            break;
    }
    if (report_.state == AutopilotState::Parked || report_.state == AutopilotState::Failed) {
        controls = Controls{};
        controls.handbrake = true;
    }
    if (report_.state == AutopilotState::Driving || report_.state == AutopilotState::Parked) {
        Watch();
    }
    Apply(controls, input);
}

void Autopilot::FindCar() {
    engine::CarController* controller = engine_.world().FindObjectOfType<engine::CarController>();
    const bool had = report_.state != AutopilotState::WaitingForCar;
    if (!controller) {
        if (had) report_ = AutopilotReport{};
        return;
    }
    car_ = &controller->gameObject();
    controller_ = controller;
    wheel_ = nullptr;
    for (controls::DrivingControls* c :
         engine_.world().FindObjectsOfType<controls::DrivingControls>()) {
        if (c->car() == controller) wheel_ = c;
    }
    report_ = AutopilotReport{};
    report_.state = AutopilotState::Settling;
    path_.reset();
    runs_.clear();
    frames_ = 0;
}

void Autopilot::Settle() {
    const engine::CarController& c = *controller_.get();
    const bool standing =
        std::abs(c.speed()) < 0.3f && c.wheelCount() > 0 && c.wheelsOnGround() == c.wheelCount();
    if ((frames_ >= kSettleFrames && standing) || frames_ >= kSettleMost) Plan();
}

void Autopilot::Fail(std::string why) {
    engine::Log::Warning("Autopilot: " + why);
    report_.state = AutopilotState::Failed;
    report_.failure = std::move(why);
}

void Autopilot::Plan() {
    const engine::Object& car = *car_.get();
    if (report_.plans >= options_.maxPlans) {
        Fail("still off the path after " + std::to_string(report_.plans) + " plans");
        return;
    }
    auto shape = ReadCarShape(car);
    if (!shape) {
        Fail(shape.error());
        return;
    }
    shape_ = *shape;
    auto map = ReadLevelMap(engine_.world(), car, shape_);
    if (!map) {
        Fail(map.error());
        return;
    }
    map_ = std::move(map).value();
    const auto began = std::chrono::steady_clock::now();
    auto path = PlanToBay(map_, shape_, CarPose(car), options_.ladder);
    report_.planningMilliseconds +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    ++report_.plans;
    if (!path) {
        Fail("no path: " + path.error());
        return;
    }
    path_ = std::move(path).value();
    report_.pathLength = path_->length;
    report_.cusps = path_->cusps;
    report_.margin = path_->settings.margin;
    if (report_.plans == 1) report_.leastClearance = std::numeric_limits<double>::infinity();

    runs_.clear();
    for (const PathPoint& p : path_->points) {
        if (runs_.empty() || runs_.back().direction != p.direction) {
            runs_.push_back({});
            runs_.back().direction = p.direction;
        }
        Run& run = runs_.back();
        run.along.push_back(run.points.empty()
                                ? 0.0
                                : run.along.back() +
                                      Hypot(p.pose.position() - run.points.back().pose.position()));
        run.points.push_back(p);
    }
    std::erase_if(runs_, [](const Run& r) { return r.points.size() < 2; });
    for (Run& run : runs_)
        LimitSpeeds(run);
    run_ = 0;
    cursor_ = 0;
    phase_ = Phase::Starting;
    frames_ = 0;
    stuckFrames_ = 0;
    replanDue_ = false;
    report_.state = runs_.empty() ? AutopilotState::Parked : AutopilotState::Driving;
}

void Autopilot::LimitSpeeds(Run& run) const {
    const size_t n = run.points.size();
    const double cruise = run.direction > 0 ? options_.cruiseSpeed : options_.reverseSpeed;
    run.limit.assign(n, cruise);
    // Near obstacles: the clearance every few points (the points are a few centimetres apart).
    double clearance = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < n; ++i) {
        if (i % kClearanceEvery == 0) {
            const Polygon footprint = shape_.FootprintAt(run.points[i].pose);
            clearance = std::numeric_limits<double>::infinity();
            for (const Obstacle& o : map_.obstacles)
                clearance = std::min(clearance, Distance(footprint, o.footprint));
        }
        run.limit[i] = std::min(run.limit[i], kSpeedAtContact + kSpeedPerClearance * clearance);
        if (i >= kClearanceEvery && i % kClearanceEvery == 0) {
            // The clearance between two samples is no better than at either.
            for (size_t k = i - kClearanceEvery; k < i; ++k)
                run.limit[k] = std::min(run.limit[k], run.limit[i]);
        }
    }
    // Where the wheels must swing: the larger the swing within the next stretch, the slower,
    // so the swing happens within a short way. On a tight bend too: the tyres slip more there.
    auto angle = [&](size_t i) { return std::atan(shape_.wheelbase * run.points[i].curvature); };
    for (size_t i = 0; i < n; ++i) {
        const double lock = std::min(1.0, std::abs(angle(i)) / shape_.maxSteer);
        run.limit[i] = std::min(run.limit[i], kBendSpeed + (cruise - kBendSpeed) * (1.0 - lock));
        double swing = 0.0;
        for (size_t k = i + 1; k < n && run.along[k] - run.along[i] < kSwingLookahead; ++k)
            swing = std::max(swing, std::abs(angle(k) - angle(i)));
        if (swing > 1e-3) {
            run.limit[i] =
                std::min(run.limit[i], std::max(kCrawl, kSwingDistance * shape_.steerRate / swing));
        }
    }
    // Brake in time: no limit may ask for more deceleration than the stop plans with.
    for (size_t i = n - 1; i-- > 0;) {
        const double ds = run.along[i + 1] - run.along[i];
        run.limit[i] = std::min(
            run.limit[i], std::sqrt(Sq(run.limit[i + 1]) + 2.0 * options_.stopDeceleration * ds));
    }
}

double Autopilot::SteeringAngle(const Run& run, const Pose2& rear, double speed) const {
    // Rear-axle feedback seen along the way of travel: the path's own bend a little ahead
    // (the wheels take time to turn), corrected by the offset across the path and the heading
    // error.
    const int d = run.direction;
    const PathPoint& at = run.points[cursor_];
    const double preview = kPreviewBase + kPreviewTime * std::abs(speed);
    const double wanted = run.along[cursor_] + preview;
    const auto it = std::lower_bound(run.along.begin(), run.along.end(), wanted);
    const size_t ahead =
        std::min(run.points.size() - 1, static_cast<size_t>(it - run.along.begin()));
    // In the frame of travel a backwards run bends the other way and its side is mirrored.
    const double bend = d * run.points[ahead].curvature;
    const Vec2 offset = rear.position() - at.pose.position();
    const double across = d * Dot(offset, at.pose.side());
    const double turned = WrapAngle(rear.heading - at.pose.heading);
    const double sinc = std::abs(turned) > 1e-6 ? std::sin(turned) / turned : 1.0;
    const double wanted_bend = bend * std::cos(turned) / std::max(0.2, 1.0 - bend * across) -
                               kOffsetGain * across * sinc - kHeadingGain * turned;
    // Backwards the front wheels turn the other way for the same bend of the rear axle's path.
    const double angle = std::atan(shape_.wheelbase * wanted_bend) * d;
    return std::clamp(angle, -shape_.maxSteer, shape_.maxSteer);
}

void Autopilot::SteerTowards(double angle, Controls& controls) const {
    if (wheel_.get()) {
        controls.wheel = static_cast<float>(std::clamp(angle / shape_.maxSteer, -1.0, 1.0));
        return;
    }
    const double now = controller_.get()->steerAngle() * kDegToRad;
    const double step = shape_.steerRate * engine::Time::fixedDeltaTime();
    auto after = [&](double towards) { return now + std::clamp(towards - now, -step, step); };
    const double right = std::abs(after(shape_.maxSteer) - angle);
    const double none = std::abs(after(0.0) - angle);
    const double left = std::abs(after(-shape_.maxSteer) - angle);
    if (right < none && right <= left) controls.right = true;
    if (left < none && left < right) controls.left = true;
}

void Autopilot::HoldSpeed(double target, int direction, Controls& controls) const {
    const double along = controller_.get()->speed() / kKmhPerMs * direction;
    if (along < target - 0.03) {
        (direction > 0 ? controls.throttle : controls.reverse) = true;
    } else if (along > target + kBrakeBand) {
        controls.handbrake = true;
    }
}

void Autopilot::Follow(Controls& controls) {
    const Run& run = runs_[run_];
    const Pose2 rear = shape_.RearAxleOf(CarPose(*car_.get()));
    const double speed = controller_.get()->speed() / kKmhPerMs;

    // Progress: the nearest point a little ahead of the last, then the rest along its tangent.
    const size_t last = std::min(run.points.size() - 1, cursor_ + kSearchAhead);
    double nearest = std::numeric_limits<double>::infinity();
    for (size_t i = cursor_; i <= last; ++i) {
        const double d = Hypot(run.points[i].pose.position() - rear.position());
        if (d < nearest) {
            nearest = d;
            cursor_ = i;
        }
    }
    const Pose2& at = run.points[cursor_].pose;
    const Vec2 offset = rear.position() - at.position();
    const double ahead = Dot(offset, at.forward()) * run.direction;
    const double remaining = run.along.back() - run.along[cursor_] - ahead;
    const double across = std::abs(Cross(at.forward(), offset));
    const double turned = std::abs(WrapAngle(rear.heading - at.heading));

    const double steer = SteeringAngle(run, rear, speed);
    SteerTowards(steer, controls);
    switch (phase_) {
        case Phase::Starting: {
            const double wheels = controller_.get()->steerAngle() * kDegToRad;
            if (std::abs(wheels - steer) < kWheelsReady || frames_ >= kWheelsWaitMost) {
                phase_ = Phase::Moving;
                frames_ = 0;
            }
            break;
        }
        case Phase::Moving: {
            report_.largestOffset = std::max(report_.largestOffset, across);
            if (across > options_.replanDistance || turned > options_.replanHeading) {
                engine::Log::Info("Autopilot: off the path by " + std::to_string(across) +
                                  " m; planning again");
                replanDue_ = true;
                phase_ = Phase::Stopping;
                break;
            }
            if (remaining <= kArrived) {
                phase_ = Phase::Stopping;
                break;
            }
            const double stop =
                std::sqrt(2.0 * options_.stopDeceleration * std::max(0.0, remaining - kArrived));
            HoldSpeed(std::max(kCrawl, std::min(run.limit[cursor_], stop)), run.direction,
                      controls);
            const bool pushing = controls.throttle || controls.reverse;
            stuckFrames_ = pushing && std::abs(speed) < kStandstill ? stuckFrames_ + 1 : 0;
            if (stuckFrames_ > kStuckFrames) {
                engine::Log::Info("Autopilot: stuck; planning again");
                replanDue_ = true;
                phase_ = Phase::Stopping;
            }
            break;
        }
        case Phase::Stopping:
            break;
    }
    if (phase_ != Phase::Stopping) return;
    controls.throttle = controls.reverse = false;
    controls.handbrake = true;
    if (std::abs(speed) >= kStandstill) return;
    if (replanDue_) {
        Plan();
        return;
    }
    if (++run_ >= runs_.size()) {
        report_.state = AutopilotState::Parked;
        return;
    }
    cursor_ = 0;
    phase_ = Phase::Starting;
    frames_ = 0;
}

void Autopilot::Watch() {
    const Polygon footprint = shape_.FootprintAt(shape_.RearAxleOf(CarPose(*car_.get())));
    for (const Obstacle& o : map_.obstacles) {
        const double d = Distance(footprint, o.footprint);
        if (d < report_.leastClearance) {
            report_.leastClearance = d;
            report_.nearestObstacle = o.name;
        }
    }
}

void Autopilot::Apply(const Controls& c, engine::InputSystem& input) {
    auto set = [&](bool want, bool& held, DriveAction action) {
        if (want == held) return;
        input.Push(engine::InputEvent::Action(action, want));
        held = want;
    };
    set(c.throttle, held_.throttle, DriveAction::Throttle);
    set(c.reverse, held_.reverse, DriveAction::Reverse);
    set(c.left, held_.left, DriveAction::Left);
    set(c.right, held_.right, DriveAction::Right);
    set(c.handbrake, held_.handbrake, DriveAction::Handbrake);
    if (controls::DrivingControls* wheel = wheel_.get()) {
        wheel->SetWheel(c.wheel.value_or(0.0f));
        // Its speeds are its own: the pedals held at their top reach the car's creep speeds.
        wheel->SetPedalPress(true, 1.0f);
        wheel->SetPedalPress(false, 1.0f);
    }
}

}  // namespace parking::autopilot
