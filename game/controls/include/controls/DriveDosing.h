// DriveDosing: turns what the driver holds (pedals, steering buttons or a wheel, the gear) into
// the car's controls, step by step.
//
//   pedals     a held pedal pushes harder the longer it is held, up to full after
//              `pedalSeconds`, and lets go at once. How far up the pedal the finger is sets
//              the speed it pushes up to: at its foot (a key, an input script, a finger that
//              stays where it landed) `footReach` of the car's top speed, at its top the whole
//              top speed. Shift with a key is the top of the pedal.
//   steering   the buttons move the wheels' target towards full lock in `steerSeconds` and back
//              to the centre in `steerReturnSeconds`; a steering wheel's angle is taken as it is
//   gear       D or R: in R the GAS pedal pushes backwards. The BACK pedal always means back: it
//              brakes a car rolling forwards, then reverses. The handbrake is never dosed.
#pragma once

#include <optional>

#include "engine/DriveInput.h"

namespace parking::controls {

enum class Gear { Drive, Reverse };

/// "D" or "R".
[[nodiscard]] const char* GearName(Gear gear) noexcept;

/// What the driver holds in one step.
struct DriveHold {
    bool gas = false;
    bool back = false;
    bool left = false;
    bool right = false;
    bool handbrake = false;
    /// How far up a finger holds each pedal, 0 (its foot) to 1 (its top).
    float gasPress = 0.0f;
    float backPress = 0.0f;
    /// A steering wheel's angle over its lock, -1 (full left) to 1 (full right), while it is
    /// turned by hand or by code; empty when the buttons steer.
    std::optional<float> wheel;
    Gear gear = Gear::Drive;
};

/// The car as the step finds it, km/h.
struct CarPace {
    /// Along the car's forward axis, negative backwards.
    float speed = 0.0f;
    float topSpeed = 20.0f;
    float topReverseSpeed = 10.0f;
};

struct DosingSettings {
    float pedalSeconds = 0.5f;
    float steerSeconds = 0.4f;
    float steerReturnSeconds = 0.15f;
    /// The share of the top speed a pedal held at its foot drives up to.
    float footReach = 0.3f;
};

class DriveDosing {
  public:
    explicit DriveDosing(DosingSettings settings = {}) : settings_(settings) {}

    /// The controls after `seconds` more of `hold`.
    engine::DriveInput Step(const DriveHold& hold, const CarPace& car, float seconds);
    /// Everything let go and centred.
    void Reset();

    [[nodiscard]] const DosingSettings& settings() const { return settings_; }
    /// How hard each pedal pushes, 0 to 1, and the steering, -1 to 1, after the last step.
    [[nodiscard]] float gas() const { return gas_; }
    [[nodiscard]] float back() const { return back_; }
    [[nodiscard]] float steering() const { return steering_; }

  private:
    DosingSettings settings_;
    float gas_ = 0.0f;
    float back_ = 0.0f;
    float steering_ = 0.0f;
};

}  // namespace parking::controls
