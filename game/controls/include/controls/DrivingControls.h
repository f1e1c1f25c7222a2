// DrivingControls: the level's controls between the player and the car. It takes over the car
// it finds (the first car controller of the scene) at every physics step: the driving actions
// (keys, on-screen buttons, input scripts, the automated driver), a steering wheel's angle and
// the gear go through DriveDosing, and the car drives at its creep speeds. `G` switches the
// gear. The car's controller keeps the dosed controls readable (CarController::input()).
#pragma once

#include <optional>
#include <string>

#include "controls/DriveDosing.h"
#include "engine/CarController.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace parking::controls {

class DrivingControls : public engine::Component {
  public:
    /// The car driven; null before one is found.
    [[nodiscard]] engine::CarController* car() const { return car_.get(); }
    /// Takes over `car` (done by itself with the scene's first car).
    void Attach(engine::CarController& car);

    [[nodiscard]] Gear gear() const { return gear_; }
    /// Also writes the gear ("D" or "R") into the text of the object named by "gearLabel".
    void SetGear(Gear gear);
    /// D to R and back (the gear button).
    void ToggleGear();

    /// The steering wheel's angle over its lock (-1 to 1) while it is held; empty lets the
    /// buttons and keys steer again.
    void SetWheel(std::optional<float> turn) { wheel_ = turn; }
    [[nodiscard]] std::optional<float> wheel() const { return wheel_; }
    /// How far up a finger holds the GAS (or BACK) pedal, 0 to 1.
    void SetPedalPress(bool gas, float press) { (gas ? gasPress_ : backPress_) = press; }

    [[nodiscard]] const DriveDosing& dosing() const { return dosing_; }

    /// Fields: "pedalSeconds", "steerSeconds", "steerReturnSeconds", "footReach", "gearLabel".
    engine::Status Load(const engine::Fields& fields, const engine::LoadContext& context) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void FindCar();
    engine::DriveInput Dose(float seconds);

    DriveDosing dosing_;
    engine::ComponentRef<engine::CarController> car_;
    Gear gear_ = Gear::Drive;
    std::string gearLabel_;
    std::optional<float> wheel_;
    float gasPress_ = 0.0f;
    float backPress_ = 0.0f;
};

}  // namespace parking::controls
