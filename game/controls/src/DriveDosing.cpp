#include "controls/DriveDosing.h"

#include <algorithm>
#include <cmath>

namespace parking::controls {

namespace {

// The engine's push fades out over this last share of the speed a pedal drives up to.
constexpr float kReachFade = 0.1f;

// How far a ramp of `seconds` (0: a snap) moves in `step` seconds.
float Rate(float seconds, float step) {
    return seconds > 0.0f ? step / seconds : 1.0f;
}

float Towards(float from, float to, float most) {
    return from + std::clamp(to - from, -most, most);
}

// The push towards `direction` (1 forwards, -1 backwards) of a pedal pushing `push` that drives
// up to `reach` km/h, with the car at `speed` km/h.
float Push(float push, float reach, float speed, float direction) {
    if (push <= 0.0f) return 0.0f;
    const float along = speed * direction;
    const float fade = std::clamp((reach - along) / (kReachFade * reach + 1e-3f), 0.0f, 1.0f);
    return push * fade * direction;
}

}  // namespace

const char* GearName(Gear gear) noexcept {
    return gear == Gear::Reverse ? "R" : "D";
}

engine::DriveInput DriveDosing::Step(const DriveHold& hold, const CarPace& car, float seconds) {
    const float rise = Rate(settings_.pedalSeconds, seconds);
    gas_ = hold.gas ? std::min(1.0f, gas_ + rise) : 0.0f;
    back_ = hold.back ? std::min(1.0f, back_ + rise) : 0.0f;
    auto reach = [&](float press) {
        return std::clamp(std::max(settings_.footReach, press), 0.0f, 1.0f);
    };

    if (hold.wheel) {
        steering_ = std::clamp(*hold.wheel, -1.0f, 1.0f);
    } else {
        const float target = (hold.right ? 1.0f : 0.0f) - (hold.left ? 1.0f : 0.0f);
        // Away from the centre at the steering pace; towards it (let go, or the other way) at
        // the faster return pace, never past it in the same step.
        if (target != 0.0f && steering_ * target >= 0.0f) {
            steering_ = Towards(steering_, target, Rate(settings_.steerSeconds, seconds));
        } else {
            steering_ = Towards(steering_, 0.0f, Rate(settings_.steerReturnSeconds, seconds));
        }
    }

    // The BACK pedal first: against a car rolling forwards it brakes at once, whatever the gear.
    float throttle = 0.0f;
    if (back_ > 0.0f) {
        throttle = car.speed > 0.0f
                       ? -back_
                       : Push(back_, reach(hold.backPress) * car.topReverseSpeed, car.speed, -1);
    } else if (gas_ > 0.0f) {
        const bool forwards = hold.gear == Gear::Drive;
        const float top = forwards ? car.topSpeed : car.topReverseSpeed;
        const float direction = forwards ? 1.0f : -1.0f;
        throttle = car.speed * direction < 0.0f
                       ? gas_ * direction
                       : Push(gas_, reach(hold.gasPress) * top, car.speed, direction);
    }

    engine::DriveInput in;
    in.throttle = std::clamp(throttle, -1.0f, 1.0f);
    in.steering = steering_;
    in.brake = hold.handbrake ? 1.0f : 0.0f;
    return in;
}

void DriveDosing::Reset() {
    gas_ = back_ = steering_ = 0.0f;
}

}  // namespace parking::controls
