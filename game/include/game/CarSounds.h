// CarSounds: what the player's car sounds like, added to the car of each level by GameAudio:
//
//   engine note   a loop whose pitch rises with the speed and the throttle and whose loudness
//                 follows the throttle; it idles when the car stands
//   tyres         squeal on hard steering at speed
//   reverse       a beep every kReverseBeepPeriod while the car backs
//   sensors       rays from the front or the back bumper (the way the car moves or is driven)
//                 into the physics world: silent beyond kSensorRange, beeps that come faster as
//                 the nearest obstacle or wall comes closer, a steady tone within
//                 kSensorSteadyRange; only below kSensorTopSpeed, and not once the level ended
//   crash         a thud as loud as the impact was hard, and a vibration pulse
//   parked        a chime and a vibration pulse, the first time the car stands parked
//
// The car is read through CarReading, the controller's speed, throttle and steering as the
// physics step left them.
#pragma once

#include <array>
#include <cstdint>

#include "engine/Audio.h"
#include "engine/CarController.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace parking {

inline constexpr float kSensorRange = 2.5f;         ///< metres from the bumper
inline constexpr float kSensorSteadyRange = 0.35f;  ///< metres: a steady tone within
inline constexpr float kSensorTopSpeed = 20.0f;     ///< km/h
inline constexpr double kReverseBeepPeriod = 0.8;   ///< seconds

/// What the car's sounds read of it.
struct CarReading {
    float speed = 0.0f;     ///< km/h along the car, negative backwards
    float throttle = 0.0f;  ///< -1 (reverse) to 1
    float steer = 0.0f;     ///< degrees of the front wheels
};
[[nodiscard]] CarReading ReadCar(const engine::CarController& car);

/// Seconds between two sensor beeps for an obstacle `metres` from the bumper: 0 for the steady
/// tone, a negative number for silence.
[[nodiscard]] double SensorBeepInterval(float metres);

class CarSounds final : public engine::Component {
  public:
    /// Metres from the bumper to the nearest obstacle the sensors see (infinity: none).
    [[nodiscard]] float sensorDistance() const { return sensorDistance_; }

    void Start() override;
    void Update() override;
    void OnDisable() override;

  private:
    void UpdateSensors(const CarReading& car, bool levelOn);
    void Cast(int side);

    engine::ComponentRef<engine::CarController> controller_;
    engine::AudioSource* engineNote_ = nullptr;
    engine::AudioSource* tyres_ = nullptr;
    engine::AudioSource* tone_ = nullptr;
    engine::Vector3 halfSize_{0.9f, 0.5f, 2.1f};  // the chassis box, metres
    engine::Vector3 centre_;                      // its centre, local
    std::array<float, 3> rays_{};                 // the last distances of the three rays
    int nextRay_ = 0;
    int side_ = 1;  // 1 front, -1 back
    float sensorDistance_ = 0.0f;
    double lastBeep_ = -1e9;
    double lastReverseBeep_ = -1e9;
    float lastSpeed_ = 0.0f;
    bool crashHeard_ = false;
    bool parkedHeard_ = false;
};

}  // namespace parking
