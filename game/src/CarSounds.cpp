/*
 * Produces the car's sounds: engine, tyres, reverse beep, crash, parking chime and distance
 * sensors. Start measures the chassis box and adds three looping sources to the car. Update then
 * steers their pitch and volume from one reading of speed, throttle and steering, and plays the
 * short sounds as one-shots. The sensors cast a ray per frame and turn the nearest distance into
 * beeps, until a crash or a finished parking silences them.
 */
#include "game/CarSounds.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Physics.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/SoundBank.h"
#include "game/StaticVariables.h"
#include "game/Vibration.h"

namespace parking {

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
// The engine note: its fundamental idles here and rises with the speed and the throttle.
constexpr float kIdleHz = 55.0f;
constexpr float kHzPerKmh = 3.0f;
constexpr float kThrottleHz = 20.0f;
constexpr float kEngineVolume = 0.22f;
constexpr float kEngineThrottleVolume = 0.12f;
// The tyres squeal beyond this steering angle and speed.
constexpr float kTyreSteer = 18.0f;
constexpr float kTyreSpeed = 22.0f;
constexpr float kSensorVolume = 0.35f;
// The crash's thud is full at this speed, km/h, and never quieter than kThudFloor.
constexpr float kThudFullSpeed = 25.0f;
constexpr float kThudFloor = 0.3f;

engine::AudioSource& AddSource(engine::Object& car, const engine::AudioClipPtr& clip,
                               float volume) {
    auto& source = car.AddComponent<engine::AudioSource>();
    source.clip = clip;
    source.loop = true;
    source.spatial = true;
    source.volume = volume;
    return source;
}

}  // namespace

CarReading ReadCar(const engine::CarController& car) {
    return {car.speed(), car.input().throttle, car.steerAngle()};
}

// Returns seconds between beeps, 0 for a steady tone and -1 for silence. Within the beeping range
// it grows from 0.08 to 0.70, so halfway gives 0.39. The negated test sends NaN and infinity to
// silence.
double SensorBeepInterval(float metres) {
    if (!(metres < kSensorRange)) return -1.0;
    if (metres < kSensorSteadyRange) return 0.0;
    const double t = (metres - kSensorSteadyRange) / (kSensorRange - kSensorSteadyRange);
    return 0.08 + 0.62 * t;
}

void CarSounds::Start() {
    engine::Object& car = gameObject();
    controller_ = car.GetComponent<engine::CarController>();
    for (engine::CarChassis* chassis : car.GetComponentsInChildren<engine::CarChassis>()) {
        if (auto* box = chassis->gameObject().GetComponent<engine::BoxCollider>()) {
            const engine::Transform& t = box->transform();
            // The box's centre is converted into the car's space once, so Cast can place its rays
            // from the car's transform alone.
            centre_ = car.transform().InverseTransformPoint(t.TransformPoint(box->center()));
            halfSize_ = box->size() * 0.5f;
            break;
        }
    }
    rays_.fill(kInfinity);
    sensorDistance_ = kInfinity;
    const SoundBank& bank = Sounds();
    engineNote_ = &AddSource(car, bank.engineLoop, kEngineVolume);
    engineNote_->pitch = kIdleHz / kEngineNoteHz;
    engineNote_->Play(0.2f);
    tyres_ = &AddSource(car, bank.tyreLoop, 0.0f);
    tone_ = &AddSource(car, bank.sensorTone, 0.0f);
}

void CarSounds::OnDisable() {
    for (engine::AudioSource* s : {engineNote_, tyres_, tone_})
        if (s) s->Stop();
}

void CarSounds::Update() {
    const engine::CarController* controller = controller_.get();
    // The three sources are created together in Start, so testing one of them covers the others.
    if (!controller || !engineNote_) return;
    const CarReading car = ReadCar(*controller);
    const float speed = std::abs(car.speed);
    const float push = std::abs(car.throttle);

    // At speed 40 with full throttle the note is 55 + 120 + 20 = 195 Hz; dividing by the loop's
    // own frequency gives the playback rate.
    engineNote_->pitch = (kIdleHz + kHzPerKmh * speed + kThrottleHz * push) / kEngineNoteHz;
    engineNote_->volume = kEngineVolume + kEngineThrottleVolume * push;

    const bool squeal = std::abs(car.steer) > kTyreSteer && speed > kTyreSpeed;
    // The squeal sets in at 0.12 just above the threshold speed of 22, reaches 0.32 at 32 and is
    // capped at 0.4 from 36 on.
    tyres_->volume = squeal ? std::min(1.0f, (speed - kTyreSpeed) / 20.0f + 0.3f) * 0.4f : 0.0f;
    if (tyres_->volume > 0.0f && !tyres_->isPlaying()) tyres_->Play(0.05f);
    if (tyres_->volume == 0.0f && tyres_->isPlaying()) tyres_->Stop(0.1f);

    const double now = engine::Time::time();
    // Pushing backwards counts as reversing from standstill, or when the car still creeps forward
    // below 0.5.
    const bool backing = car.speed < -0.5f || (car.throttle < 0.0f && car.speed < 0.5f);
    if (backing && now - lastReverseBeep_ >= kReverseBeepPeriod) {
        lastReverseBeep_ = now;
        if (auto* audio = engine::AudioSystem::Current())
            audio->PlayOneShot(Sounds().reverseBeep, {.volume = 0.25f});
    }

    if (StaticVariables::crashed && !crashHeard_) {
        crashHeard_ = true;
        // The collision may already have slowed the car by this frame, so the previous speed
        // counts too: 20 before and 2 now gives a volume of 20 / 25 = 0.8. Below 7.5 the floor of
        // 0.3 applies.
        const float impact = std::max(lastSpeed_, speed);
        const float volume = std::clamp(impact / kThudFullSpeed, kThudFloor, 1.0f);
        if (auto* audio = engine::AudioSystem::Current())
            audio->PlayOneShot(Sounds().thud, {.volume = volume});
        Vibrate(kCrashPulse);
    }
    // A crash rules out the chime, and parkedHeard_ keeps it to a single time.
    if (StaticVariables::parked && !parkedHeard_ && !StaticVariables::crashed) {
        parkedHeard_ = true;
        if (auto* audio = engine::AudioSystem::Current())
            audio->PlayOneShot(Sounds().chime, {.volume = 0.5f});
        Vibrate(kParkedPulse);
    }
    // Stored after the crash check, which needs the speed from the frame before.
    lastSpeed_ = speed;

    UpdateSensors(car, !crashHeard_ && !parkedHeard_);
}

void CarSounds::Cast(int ray) {
    engine::PhysicsWorld& physics = world().engine().physics();
    const engine::Transform& t = transform();
    // Rays 0, 1 and 2 start at -0.8, 0 and 0.8 of the half width.
    const float x = (static_cast<float>(ray) - 1.0f) * halfSize_.x * 0.8f;
    const engine::Vector3 local =
        centre_ +
        engine::Vector3(x, -halfSize_.y * 0.5f, static_cast<float>(side_) * (halfSize_.z + 0.02f));
    const engine::Vector3 origin = t.TransformPoint(local);
    const engine::Vector3 direction = t.forward() * static_cast<float>(side_);
    engine::Vector3 hit;
    const engine::Object* other = physics.Raycast(origin, direction, kSensorRange, &hit);
    rays_[static_cast<std::size_t>(ray)] =
        other ? engine::Vector3::Distance(origin, hit) : kInfinity;
}

void CarSounds::UpdateSensors(const CarReading& car, bool levelOn) {
    const bool active = levelOn && std::abs(car.speed) < kSensorTopSpeed;
    if (active) {
        // The sensors of the end the car moves towards, or is driven towards when standing.
        const int side = car.speed > 0.5f      ? 1
                         : car.speed < -0.5f   ? -1
                         : car.throttle < 0.0f ? -1
                         : car.throttle > 0.0f ? 1
                                               : side_;
        if (side != side_) {
            side_ = side;
            // The old distances were measured at the other end of the car and would otherwise
            // count until each ray's next turn.
            rays_.fill(kInfinity);
        }
        Cast(nextRay_);  // one ray a frame, the three in turn
        nextRay_ = (nextRay_ + 1) % 3;
        // Takes the nearest of three readings, of which two come from earlier frames.
        sensorDistance_ = *std::min_element(rays_.begin(), rays_.end());
    } else {
        sensorDistance_ = kInfinity;
    }

    const double interval = active ? SensorBeepInterval(sensorDistance_) : -1.0;
    tone_->volume = interval == 0.0 ? kSensorVolume : 0.0f;
    if (tone_->volume > 0.0f && !tone_->isPlaying()) tone_->Play(0.01f);
    if (tone_->volume == 0.0f && tone_->isPlaying()) tone_->Stop();
    const double now = engine::Time::time();
    // The interval is compared afresh each frame, so coming closer shortens a wait already under
    // way. Silence and the steady tone do not pass the first test.
    if (interval > 0.0 && now - lastBeep_ >= interval) {
        lastBeep_ = now;
        if (auto* audio = engine::AudioSystem::Current())
            audio->PlayOneShot(Sounds().sensorBeep, {.volume = kSensorVolume});
    }
}

}  // namespace parking
