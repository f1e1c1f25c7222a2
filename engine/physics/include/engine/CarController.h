// CarController: the drivable car. A raycast vehicle (Bullet's, Y-up, four or more wheels as
// suspension rays) on the car's Rigidbody, tuned from the car template, driven by a DriveInput
// from the player (keys, touch controls, input scripts) or from code (a test, an automated
// driver).
//
// A car template is one object with a Rigidbody (mass, low centre of mass), a CarController
// (tuning) and children: a BoxCollider that covers the wheels (wheels are rays, so only this box
// meets walls and obstacles) marked as the chassis, one WheelCollider per wheel placed where its
// suspension is attached, CarLight objects and a HoodCamera object. Each part is its own
// component, so a display copy can be stripped of what would let it drive or fall (controller,
// wheels, chassis marks, lights, hood cameras, rigid bodies) and stays a still object.
//
// Driving:
//   throttle > 0 drives forward, < 0 in reverse; against the current motion it brakes first
//   brake > 0 brakes (the engine gives no force while braking: Bullet ignores a brake then)
//   neither: a small idle brake, so a released car rolls to a stop instead of coasting forever
//   steering turns the front wheels towards it at a limited rate (right is positive)
//   the engine force fades out near the top speed (forward and reverse limits)
// Wheel rays pass through trigger volumes: a bay trigger on the ground keeps the wheels on it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/DriveInput.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Render.h"

namespace engine {

class ComponentRegistry;

/// The car's tuning; each field is a field of the car template's "CarController" entry.
struct CarTuning {
    float engineForce = 5000.0f;         ///< newtons at full throttle, shared by driven wheels
    float brakeForce = 9000.0f;          ///< newtons at full brake, shared by all wheels
    float idleBrakeForce = 1500.0f;      ///< newtons with neither throttle nor brake
    float maxSpeed = 80.0f;              ///< km/h forward
    float maxReverseSpeed = 25.0f;       ///< km/h in reverse
    float maxSteerAngle = 35.0f;         ///< degrees
    float steerSpeed = 120.0f;           ///< degrees per second the wheels turn at most
    float suspensionRestLength = 0.3f;   ///< metres
    float maxSuspensionTravel = 0.25f;   ///< metres
    float suspensionStiffness = 25.0f;   ///< spring per unit of the car's mass, 1/s^2
    float suspensionCompression = 2.4f;  ///< damping while compressing, per unit of mass, 1/s
    float suspensionRelaxation = 3.2f;   ///< damping while extending, per unit of mass, 1/s
    float frictionSlip = 1.8f;           ///< tyre grip (friction coefficient)
    float rollInfluence = 0.1f;          ///< 0 (no body roll) to 1 (full): anti-roll
    float creepSpeed = 20.0f;            ///< km/h forward at most while the creep limit is on
    float creepReverseSpeed = 10.0f;     ///< km/h in reverse at most while the creep limit is on
};

/// A wheel: where its suspension is attached (its object's position) and what it does.
class WheelCollider : public Component {
  public:
    /// Metres.
    [[nodiscard]] float radius() const { return radius_; }
    /// Turns with the steering.
    [[nodiscard]] bool steer() const { return steer_; }
    /// Driven by the engine.
    [[nodiscard]] bool motor() const { return motor_; }
    /// Touched the ground at the last physics step.
    [[nodiscard]] bool isGrounded() const { return grounded_; }
    /// Steering angle at the last physics step, degrees.
    [[nodiscard]] float steerAngle() const { return steerAngle_; }
    /// Metres from where the suspension is attached down to the wheel's centre at the last
    /// physics step; negative until the wheel has been part of a stepped vehicle.
    [[nodiscard]] float suspensionLength() const { return suspensionLength_; }
    /// How far the wheel has rolled about its axle, degrees (forward positive).
    [[nodiscard]] float rotation() const { return rotation_; }

    /// Fields: "radius", "steer", "motor".
    Status Load(const Fields& fields, const LoadContext& context) override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class CarController;
    void TellController() const;
    float radius_ = 0.35f;
    bool steer_ = false;
    bool motor_ = false;
    bool grounded_ = false;
    float steerAngle_ = 0.0f;
    float suspensionLength_ = -1.0f;
    float rotation_ = 0.0f;
};

/// Marks the car body's shell (the parts that lean on the suspension while driving).
class CarChassis : public Component {};

/// A lamp of the car; the controller lights brake and reverse lamps while driving. Its
/// object's renderers glow while it is lit (engine/Render.h).
class CarLight : public Lamp {
  public:
    enum class Kind { Head, Brake, Reverse };
    [[nodiscard]] Kind kind() const { return kind_; }

    /// Fields: "kind" ("Head", "Brake" or "Reverse").
    Status Load(const Fields& fields, const LoadContext& context) override;

  private:
    Kind kind_ = Kind::Head;
};
/// "Head", "Brake" or "Reverse".
[[nodiscard]] const char* CarLightKindName(CarLight::Kind kind) noexcept;

/// On a child of a WheelCollider's object: places the wheel's shape (its renderers) where the
/// suspension holds it, steers it and spins it, as the last physics step left the wheel.
class WheelVisual : public Component {
  public:
    void Awake() override;
    void LateUpdate() override;

  private:
    Vector3 restPosition_;  // as authored: where the wheel shows before any physics step
    Quaternion restRotation_;
};

/// Marks a camera object fixed to the car's hood (removed whole from a display copy).
class HoodCamera : public Component {};

class CarController : public Component {
  public:
    CarController();
    ~CarController() override;

    /// The controls from code, kept until set again. A car that reads the player's input
    /// replaces them with it at every step.
    void SetInput(DriveInput input);
    [[nodiscard]] DriveInput input() const { return input_; }
    /// The car is driven by the player's driving actions (keys, on-screen controls, input
    /// scripts), read at every physics step; the "playerInput" field of the template.
    [[nodiscard]] bool playerInput() const { return playerInput_; }
    void SetPlayerInput(bool value) { playerInput_ = value; }
    /// Asked for the player's controls at every physics step with the step's seconds, in place of
    /// the plain driving actions (a level's dosed controls); unset by an empty function. A car
    /// not driven by the player's input ignores it.
    using InputProvider = std::function<DriveInput(float seconds)>;
    void SetInputProvider(InputProvider provider) { provider_ = std::move(provider); }
    /// Caps the top speeds at the tuning's creep speeds (in a level, parking is about control).
    void SetCreepLimit(bool on) { creepLimit_ = on; }
    [[nodiscard]] bool creepLimit() const { return creepLimit_; }
    /// The top speeds in force, km/h: the tuning's, capped by the creep limit when it is on.
    [[nodiscard]] float topSpeed() const;
    [[nodiscard]] float topReverseSpeed() const;

    /// Speed along the car's forward axis, km/h (negative in reverse), at the last step.
    [[nodiscard]] float speed() const { return speed_; }
    /// The front wheels' current steering angle, degrees (right positive).
    [[nodiscard]] float steerAngle() const { return steerAngle_; }
    /// Wheels touching the ground at the last step.
    [[nodiscard]] int wheelsOnGround() const { return wheelsOnGround_; }
    /// Wheels in the vehicle: the enabled WheelColliders on active objects under the car (0 until
    /// it is built at the first step on a dynamic body).
    [[nodiscard]] int wheelCount() const;

    [[nodiscard]] const CarTuning& tuning() const { return tuning_; }
    /// Takes effect at the next physics step.
    void SetTuning(const CarTuning& tuning);

    /// Fields: those of CarTuning, and "playerInput".
    Status Load(const Fields& fields, const LoadContext& context) override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void LateUpdate() override;

  private:
    friend class WheelCollider;
    struct Vehicle;
    void WheelsChanged();

    CarTuning tuning_;
    DriveInput input_;
    bool playerInput_ = false;
    bool creepLimit_ = false;
    InputProvider provider_;
    float speed_ = 0.0f;
    float steerAngle_ = 0.0f;
    int wheelsOnGround_ = 0;
    bool braking_ = false;  // the driver brakes (brake lamps)
    std::vector<ComponentRef<CarLight>> lights_;
    std::unique_ptr<Vehicle> vehicle_;
};

/// Registers "CarController", "WheelCollider", "CarChassis", "CarLight", "HoodCamera" and
/// "WheelVisual".
void RegisterVehicleComponents(ComponentRegistry& registry);

}  // namespace engine
