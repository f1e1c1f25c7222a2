// SteeringWheel: the on-screen steering wheel of a level. Dragged round its centre it turns
// (clockwise to the right), up to `lockDegrees` either way for the car's full lock; let go, it
// springs back to the centre at `returnSpeed` degrees a second. Its marker child (`marker`)
// stands on its rim where the wheel's top has turned to, so the lock shows. The level's
// DrivingControls steer by it while it is off the centre.
//
// The wheel and the steering buttons are the player's choice in the garage's settings, saved
// under "STEERING_WHEEL" (1 the wheel, 0 the buttons, the default): with the buttons the wheel
// hides itself, with the wheel it hides the objects named in `buttons`. SteeringChoice is the
// settings switch.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "controls/DrivingControls.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/Selectable.h"

namespace parking::controls {

/// The saved choice of steering control (an integer, 1 for the wheel).
inline constexpr const char* kSteeringWheelKey = "STEERING_WHEEL";
/// The saved choice: the wheel (true) or the left and right buttons.
[[nodiscard]] bool SteeringByWheel();
void SetSteeringByWheel(bool wheel);

class SteeringWheel : public engine::ui::Selectable {
  public:
    float lockDegrees = 90.0f;
    float returnSpeed = 540.0f;

    /// Degrees the wheel stands turned, right positive.
    [[nodiscard]] float angle() const { return angle_; }
    [[nodiscard]] bool held() const { return held_; }

    void OnPointerDown() override;
    void OnPointerUp() override;

    /// Fields of a selectable, and "lockDegrees", "returnSpeed", "marker" (a child's name),
    /// "buttons" (names of the steering buttons it stands in for).
    engine::Status Load(const engine::Fields& fields, const engine::LoadContext& context) override;
    void Awake() override;
    void Update() override;
    void OnDisable() override;

  private:
    [[nodiscard]] std::optional<engine::Vector2> Pointer() const;
    [[nodiscard]] engine::Vector2 Centre() const;
    void Show();
    [[nodiscard]] DrivingControls* Drive();

    engine::ComponentRef<DrivingControls> drive_;
    std::string marker_;
    std::vector<std::string> buttons_;
    bool held_ = false;
    std::optional<int> finger_;  // the finger turning it; the mouse when empty
    float angle_ = 0.0f;
    float lastPointer_ = 0.0f;  // the pointer's bearing from the centre at the last frame
};

/// The settings switch between the wheel and the buttons; its label (`label`, a child's name)
/// says which is chosen ("WHEEL" or "BUTTONS").
class SteeringChoice : public engine::Component {
  public:
    void Toggle();

    /// Fields: "label".
    engine::Status Load(const engine::Fields& fields, const engine::LoadContext& context) override;
    void Awake() override;

  private:
    void Show();
    std::string label_;
};

}  // namespace parking::controls
