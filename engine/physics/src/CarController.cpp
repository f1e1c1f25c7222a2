/*
 * Drives a car by putting a Bullet raycast vehicle on the dynamic body of its Rigidbody. While the
 * controller is enabled, a step listener turns driver input into engine force, brake and steering
 * before a physics step, and copies speed, ground contact and wheel state back into the components
 * after it. Changes to tuning or wheels only raise a flag, and the vehicle is rebuilt at the start
 * of the next step. The wheel models and lamps read the stored results in LateUpdate and never
 * touch Bullet. The vehicle holds raw pointers to the body and the wheels, so it has to be dropped
 * before the body changes or goes.
 */
#include "engine/CarController.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "PhysicsWorldImpl.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/World.h"

namespace engine {

namespace {

constexpr float kMsToKmh = 3.6f;
// Below this speed (km/h) a throttle against the motion drives instead of braking.
constexpr float kStandstillKmh = 1.0f;
// The engine force fades out over this last fraction of the top speed.
constexpr float kTopSpeedFade = 0.1f;

// Wheel rays that see only solid bodies: a trigger on the ground (a parking bay) would
// otherwise stop the ray and the wheel would lose its contact. The car's own body is skipped.
class SolidGroundRaycaster final : public btVehicleRaycaster {
  public:
    // Both references are kept, not owned: the world and the chassis body must outlive this
    // object, which is why Drop runs before the body changes.
    SolidGroundRaycaster(btDynamicsWorld& world, const btCollisionObject& chassis)
        : world_(world), chassis_(chassis) {}

    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override {
        struct Callback : btCollisionWorld::ClosestRayResultCallback {
            Callback(const btVector3& f, const btVector3& t, const btCollisionObject& self)
                : ClosestRayResultCallback(f, t), self_(self) {}
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                // The base class applies the collision group and mask; the extra conditions can
                // only narrow its answer.
                if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
                const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                // Triggers carry CF_NO_CONTACT_RESPONSE, set when their body is built, so
                // hasContactResponse is false for them.
                return o != &self_ && o->hasContactResponse();
            }
            const btCollisionObject& self_;
        };
        Callback callback(from, to, chassis_);
        // The default sub-simplex cast misses the top of a large box by centimetres, which left
        // the car resting high and unevenly on a lot-sized ground box.
        callback.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
        world_.rayTest(from, to, callback);
        if (!callback.hasHit()) return nullptr;
        // The interface returns a non-const void pointer, hence the const_cast. upcast gives null
        // for a collision object that is no rigid body, and the wheel then counts as being in the
        // air.
        auto* body = const_cast<btRigidBody*>(btRigidBody::upcast(callback.m_collisionObject));
        if (!body) return nullptr;
        result.m_hitPointInWorld = callback.m_hitPointWorld;
        result.m_hitNormalInWorld = callback.m_hitNormalWorld.normalized();
        // The vehicle derives the suspension length from this fraction. With a rest length of 0.3
        // m and a radius of 0.35 m the ray is 0.65 m long; a hit at 0.9 is 0.585 m away, which
        // leaves 0.235 m of suspension.
        result.m_distFraction = callback.m_closestHitFraction;
        return body;
    }

  private:
    btDynamicsWorld& world_;
    const btCollisionObject& chassis_;
};

// The current tuning comes in by value and serves as the fallback for each field, so data that
// names only some fields keeps the rest. The result is unchecked: pass it to CheckTuning before
// storing it.
CarTuning ReadTuning(const Fields& f, CarTuning t) {
    t.engineForce = f.GetFloat("engineForce", t.engineForce);
    t.brakeForce = f.GetFloat("brakeForce", t.brakeForce);
    t.idleBrakeForce = f.GetFloat("idleBrakeForce", t.idleBrakeForce);
    t.maxSpeed = f.GetFloat("maxSpeed", t.maxSpeed);
    t.maxReverseSpeed = f.GetFloat("maxReverseSpeed", t.maxReverseSpeed);
    t.maxSteerAngle = f.GetFloat("maxSteerAngle", t.maxSteerAngle);
    t.steerSpeed = f.GetFloat("steerSpeed", t.steerSpeed);
    t.suspensionRestLength = f.GetFloat("suspensionRestLength", t.suspensionRestLength);
    t.maxSuspensionTravel = f.GetFloat("maxSuspensionTravel", t.maxSuspensionTravel);
    t.suspensionStiffness = f.GetFloat("suspensionStiffness", t.suspensionStiffness);
    t.suspensionCompression = f.GetFloat("suspensionCompression", t.suspensionCompression);
    t.suspensionRelaxation = f.GetFloat("suspensionRelaxation", t.suspensionRelaxation);
    t.frictionSlip = f.GetFloat("frictionSlip", t.frictionSlip);
    t.rollInfluence = f.GetFloat("rollInfluence", t.rollInfluence);
    t.creepSpeed = f.GetFloat("creepSpeed", t.creepSpeed);
    t.creepReverseSpeed = f.GetFloat("creepReverseSpeed", t.creepReverseSpeed);
    return t;
}

Status CheckTuning(const CarTuning& t) {
    const float nonNegative[] = {t.engineForce,          t.brakeForce,
                                 t.idleBrakeForce,       t.maxSpeed,
                                 t.maxReverseSpeed,      t.maxSteerAngle,
                                 t.steerSpeed,           t.maxSuspensionTravel,
                                 t.suspensionStiffness,  t.suspensionCompression,
                                 t.suspensionRelaxation, t.frictionSlip,
                                 t.rollInfluence,        t.creepSpeed,
                                 t.creepReverseSpeed};
    for (float v : nonNegative) {
        // Written as a negated comparison so that NaN, for which every comparison is false, is
        // rejected as well.
        if (!(v >= 0.0f)) return Status::Error("tuning values must not be negative");
    }
    if (!(t.suspensionRestLength > 0.0f))
        return Status::Error("suspensionRestLength must be above 0 m");
    return Status::Ok();
}

}  // namespace

// The Bullet vehicle behind a controller; it lives while the car's body is dynamic.
struct CarController::Vehicle final : PhysicsStepListener {
    // Only registers for steps. The Bullet vehicle is made in BeforeStep, since the car's body may
    // not exist yet when the controller is enabled.
    explicit Vehicle(CarController& c, PhysicsWorldImpl& p) : car(c), physics(p) {
        physics.AddListener(*this);
    }
    ~Vehicle() override {
        Drop();
        physics.RemoveListener(*this);
    }

    // The order matters: the action leaves the Bullet world before the vehicle is freed, and the
    // vehicle goes before the raycaster it points to. With nothing built, the call changes
    // nothing.
    void Drop() {
        if (raycast) physics.world->removeAction(raycast.get());
        raycast.reset();
        raycaster.reset();
        wheels.clear();
        chassis = nullptr;
    }

    void Build(PhysicsBody& body) {
        chassis = &body;
        btRigidBody& rigid = *body.body;
        rigid.setActivationState(DISABLE_DEACTIVATION);  // a parked car must still answer
        raycaster = std::make_unique<SolidGroundRaycaster>(*physics.world, rigid);
        const CarTuning& t = car.tuning_;
        btRaycastVehicle::btVehicleTuning tuning;
        tuning.m_suspensionStiffness = t.suspensionStiffness;
        tuning.m_suspensionCompression = t.suspensionCompression;
        tuning.m_suspensionDamping = t.suspensionRelaxation;
        // Bullet takes the travel in centimetres: 0.2 m becomes 20.
        tuning.m_maxSuspensionTravelCm = t.maxSuspensionTravel * 100.0f;
        tuning.m_frictionSlip = t.frictionSlip;
        // Each wheel may carry twice the car's weight: bumps are not clipped.
        const float mass = rigid.getInvMass() > 0 ? 1.0f / rigid.getInvMass() : 1.0f;
        // A force in newtons: for a car of 1200 kg, 2 * 1200 * 9.81 gives 23544 N per wheel.
        tuning.m_maxSuspensionForce = 2.0f * mass * 9.81f;
        raycast = std::make_unique<btRaycastVehicle>(tuning, &rigid, raycaster.get());
        raycast->setCoordinateSystem(0, 1, 2);  // right X, up Y, forward Z

        // The position of a wheel in this list is also its index in the Bullet vehicle; Drive and
        // AfterStep rely on that, so filter the list before the wheels are added and do not
        // reorder it later.
        wheels = car.gameObject().GetComponentsInChildren<WheelCollider>();
        std::erase_if(wheels, [](const WheelCollider* w) { return !w->enabled(); });
        const btTransform& pose = rigid.getWorldTransform();
        const btVector3 down(0, -1, 0);
        const btVector3 axle(-1, 0, 0);  // with Y up this makes +Z the rolling direction
        for (WheelCollider* w : wheels) {
            // The body's origin is the centre of mass, not the object's origin. On an unscaled car
            // with its centre of mass at (0, -0.3, 0), a wheel at (0.8, 0, 1.2) is attached at
            // (0.8, 0.3, 1.2).
            const btVector3 at = pose.invXform(ToBt(w->transform().position()));
            btWheelInfo& info = raycast->addWheel(at, down, axle, t.suspensionRestLength,
                                                  w->radius(), tuning, w->steer());
            // btVehicleTuning has no field for roll influence, so it is set on the wheel itself.
            info.m_rollInfluence = t.rollInfluence;
            info.m_wheelsDampingRelaxation = t.suspensionRelaxation;
            info.m_wheelsDampingCompression = t.suspensionCompression;
        }
        // From here on stepSimulation updates the vehicle, until Drop removes the action.
        physics.world->addAction(raycast.get());
    }

    void BeforeStep(float seconds) override {
        Rigidbody* rigidbody = car.gameObject().GetComponent<Rigidbody>();
        // Looked up anew each step, because the sync that runs just before may have replaced the
        // body or removed it.
        PhysicsBody* body = rigidbody ? physics.SolidBodyOf(*rigidbody) : nullptr;
        if (!body || body->kinematic) {
            Drop();
            return;
        }
        // The first test covers the first step and a body that was rebuilt; the flag covers new
        // tuning or a changed set of wheels on the same body.
        if (body != chassis || rebuild) {
            Drop();
            rebuild = false;
            Build(*body);
        }
        Drive(seconds);
    }

    // Picks one of three cases in order: the brake pedal wins over the throttle, the throttle over
    // the idle brake. Needs a built vehicle.
    void Drive(float seconds) {
        const CarTuning& t = car.tuning_;
        // A player's car reads fresh input every step, from its provider if it has one. Any other
        // car keeps driving on the last SetInput.
        if (car.playerInput_)
            car.input_ = car.provider_ ? car.provider_(seconds) : Input::GetDriveInput();
        const DriveInput in = car.input_;
        // Steering follows the input at a limited rate.
        const float target = std::clamp(in.steering, -1.0f, 1.0f) * t.maxSteerAngle;
        // Degrees allowed in this step: at 120 degrees per second and 1/60 s that is 2, so going
        // from straight to 30 degrees takes 15 steps.
        const float most = t.steerSpeed * seconds;
        car.steerAngle_ += std::clamp(target - car.steerAngle_, -most, most);

        const float throttle = std::clamp(in.throttle, -1.0f, 1.0f);
        const float brake = std::clamp(in.brake, 0.0f, 1.0f);
        // Signed km/h along the car's forward axis, as measured after the previous step.
        const float speed = car.speed_;
        float engine = 0.0f;
        float braking = 0.0f;
        if (brake > 0.0f) {
            braking = brake * t.brakeForce;
        } else if (throttle != 0.0f) {
            // A negative product means throttle and motion are opposed. At 20 km/h forward,
            // throttle -1 brakes; at 0.5 km/h it already drives backwards.
            if (speed * throttle < 0.0f && std::abs(speed) > kStandstillKmh) {
                braking = std::abs(throttle) * t.brakeForce;  // against the motion: brake first
            } else {
                // With a limit of 100 km/h the force is full up to about 90, about half at 95 and
                // zero from 100 on. The small term in the divisor keeps a limit of 0 from dividing
                // by zero.
                const float limit = throttle > 0.0f ? car.topSpeed() : car.topReverseSpeed();
                const float fade = std::clamp(
                    (limit - std::abs(speed)) / (kTopSpeedFade * limit + 1e-3f), 0.0f, 1.0f);
                engine = throttle * t.engineForce * fade;
            }
        } else {
            braking = t.idleBrakeForce;
        }
        // The engine force is shared equally among the motor wheels.
        int driven = 0;
        for (WheelCollider* w : wheels)
            driven += w->motor() ? 1 : 0;
        // The brake is shared by all wheels, motor or not, and turned from a force into an
        // impulse: 6000 N on four wheels over 1/60 s is 25 Ns each.
        const int count = static_cast<int>(wheels.size());
        // Bullet's brake is the most impulse a wheel may take in one step; it ignores the brake
        // of a wheel with engine force, so the two never meet.
        const float brakeImpulse = count > 0 ? braking / static_cast<float>(count) * seconds : 0;
        const float steer = car.steerAngle_ * kDeg2Rad;
        for (int i = 0; i < count; ++i) {
            const WheelCollider& w = *wheels[static_cast<size_t>(i)];
            const float force = (w.motor() && driven > 0 && braking == 0.0f)
                                    ? engine / static_cast<float>(driven)
                                    : 0.0f;
            raycast->applyEngineForce(force, i);
            raycast->setBrake(force == 0.0f ? brakeImpulse : 0.0f, i);
            raycast->setSteeringValue(w.steer() ? steer : 0.0f, i);
        }
        // Feeds the brake lamps. Coasting applies the idle brake with both pedals at zero, and
        // that does not count as braking.
        car.braking_ = braking > 0.0f && brake + std::abs(throttle) > 0.0f;
    }

    // Runs after the new poses are written to the Transforms, so the stored values belong to the
    // step just taken.
    void AfterStep(float /*seconds*/) override {
        Rigidbody* rigidbody = car.gameObject().GetComponent<Rigidbody>();
        PhysicsBody* body = rigidbody ? physics.SolidBodyOf(*rigidbody) : nullptr;
        if (!body) {
            car.speed_ = 0.0f;
            car.wheelsOnGround_ = 0;
            return;
        }
        // Along the car's forward axis, read from the body, so it holds after the vehicle is
        // gone (a kinematic car reads 0). Not Bullet's |v|: between steps the body's velocity
        // still holds the suspension's last push against gravity (g * dt upwards), which would
        // make a car at rest read about 0.6 km/h.
        const btRigidBody& rigid = *body->body;
        // Column 2 of the rotation matrix is the body's Z axis in world space, the forward
        // direction chosen in Build.
        const btVector3 forward = rigid.getWorldTransform().getBasis().getColumn(2);
        // Negative when rolling backwards: 5 m/s in reverse reads -18 km/h.
        car.speed_ = forward.dot(rigid.getLinearVelocity()) * kMsToKmh;
        int grounded = 0;
        for (size_t i = 0; i < wheels.size(); ++i) {
            const bool contact =
                raycast && raycast->getWheelInfo(static_cast<int>(i)).m_raycastInfo.m_isInContact;
            wheels[i]->grounded_ = contact;
            if (raycast) {
                const btWheelInfo& info = raycast->getWheelInfo(static_cast<int>(i));
                wheels[i]->suspensionLength_ = info.m_raycastInfo.m_suspensionLength;
                // Bullet keeps the roll in radians; the component holds degrees, as WheelVisual
                // needs them.
                wheels[i]->rotation_ = info.m_rotation * kRad2Deg;
            }
            wheels[i]->steerAngle_ = wheels[i]->steer() ? car.steerAngle_ : 0.0f;
            grounded += contact ? 1 : 0;
        }
        car.wheelsOnGround_ = grounded;
    }

    // Called before a body leaves the Bullet world or changes its kind. Dropping also clears the
    // chassis pointer, so a later body that happens to get the same address is not taken for the
    // old one.
    void BodyChanging(PhysicsBody& body) override {
        if (&body == chassis) Drop();
    }

    CarController& car;
    PhysicsWorldImpl& physics;
    std::unique_ptr<SolidGroundRaycaster> raycaster;
    // Declared after the raycaster it points to, so it is also destroyed before it.
    std::unique_ptr<btRaycastVehicle> raycast;
    std::vector<WheelCollider*> wheels;
    // The body the vehicle was built on; null while there is no vehicle. Not owned.
    PhysicsBody* chassis = nullptr;
    // Set by WheelsChanged, taken back by BeforeStep when it rebuilds.
    bool rebuild = false;
};

// WheelCollider.

Status WheelCollider::Load(const Fields& f, const LoadContext& /*context*/) {
    radius_ = f.GetFloat("radius", radius_);
    steer_ = f.GetBool("steer", steer_);
    motor_ = f.GetBool("motor", motor_);
    if (!(radius_ > 0.0f)) return Status::Error("radius must be above 0 m");
    return Status::Ok();
}

void WheelCollider::OnEnable() {
    TellController();
}

// AfterStep writes only to wheels in the vehicle, so a wheel that leaves has to clear its own
// contact.
void WheelCollider::OnDisable() {
    grounded_ = false;
    TellController();
}

// Walks up from the wheel's own object to the nearest controller and stops there. A wheel with no
// controller above it tells nobody.
void WheelCollider::TellController() const {
    for (const Transform* t = &gameObject().transform(); t; t = t->parent()) {
        if (CarController* car = t->gameObject().GetComponent<CarController>()) {
            car->WheelsChanged();
            return;
        }
    }
}

// CarLight.

const char* CarLightKindName(CarLight::Kind kind) noexcept {
    switch (kind) {
        case CarLight::Kind::Head:
            return "Head";
        case CarLight::Kind::Brake:
            return "Brake";
        case CarLight::Kind::Reverse:
            return "Reverse";
    }
    // Reached only by a value outside the enum.
    return "Head";
}

Status CarLight::Load(const Fields& f, const LoadContext& /*context*/) {
    // The current kind's name is the fallback, so data without the field leaves the kind as it is.
    const std::string kind = f.GetString("kind", CarLightKindName(kind_));
    // A new kind has to be added to this list as well as to CarLightKindName, or its name is
    // refused here.
    for (Kind k : {Kind::Head, Kind::Brake, Kind::Reverse}) {
        if (kind == CarLightKindName(k)) {
            kind_ = k;
            return Status::Ok();
        }
    }
    return Status::Error("unknown light kind \"" + kind + "\" (Head, Brake or Reverse)");
}

// WheelVisual.

void WheelVisual::Awake() {
    // LateUpdate builds each pose from this saved one rather than from the last frame's, so errors
    // do not add up.
    restPosition_ = transform().localPosition();
    restRotation_ = transform().localRotation();
}

void WheelVisual::LateUpdate() {
    Transform* parent = transform().parent();
    const WheelCollider* wheel =
        parent ? parent->gameObject().GetComponent<WheelCollider>() : nullptr;
    // Without an enabled wheel on the parent, or with a negative suspension length, the model
    // returns to its saved pose.
    if (!wheel || !wheel->enabled() || wheel->suspensionLength() < 0.0f) {
        transform().SetLocalPosition(restPosition_);
        transform().SetLocalRotation(restRotation_);
        return;
    }
    // The suspension pushes the wheel straight down from where it is attached; the wheel steers
    // about the car's up, then rolls about its axle.
    transform().SetLocalPosition(
        Vector3(restPosition_.x, -wheel->suspensionLength(), restPosition_.z));
    // The product acts from right to left: rest rotation, roll, then steering, so the axle turns
    // with the steering.
    transform().SetLocalRotation(Quaternion::AngleAxis(wheel->steerAngle(), Vector3::up()) *
                                 Quaternion::AngleAxis(wheel->rotation(), Vector3::right()) *
                                 restRotation_);
}

// CarController.

CarController::CarController() = default;
// Defined here because the owning pointer can only delete Vehicle where that type is complete.
CarController::~CarController() = default;

// The input stays in force until the next call. On a car with player input it is overwritten at
// the next driven step.
void CarController::SetInput(DriveInput input) {
    input_ = input;
}

// The creep limit can only lower the top speed: a maximum of 120 with a creep speed of 10 gives
// 10, a maximum of 8 stays 8.
float CarController::topSpeed() const {
    return creepLimit_ ? std::min(tuning_.maxSpeed, tuning_.creepSpeed) : tuning_.maxSpeed;
}

float CarController::topReverseSpeed() const {
    return creepLimit_ ? std::min(tuning_.maxReverseSpeed, tuning_.creepReverseSpeed)
                       : tuning_.maxReverseSpeed;
}

// Counts the wheels of the built vehicle, so it is 0 until the first step with a dynamic body.
int CarController::wheelCount() const {
    return vehicle_ && vehicle_->raycast ? vehicle_->raycast->getNumWheels() : 0;
}

void CarController::SetTuning(const CarTuning& tuning) {
    if (Status s = CheckTuning(tuning); !s) {
        Log::Error("CarController on \"" + gameObject().name() + "\": " + s.error());
        return;
    }
    tuning_ = tuning;
    // Drive reads forces and speeds afresh each step, but the suspension and friction values were
    // copied into Bullet by Build, so they need a rebuild.
    WheelsChanged();
}

void CarController::WheelsChanged() {
    // Without a vehicle there is nothing to flag: enabling the controller makes a new one from the
    // current wheels and tuning.
    if (vehicle_) vehicle_->rebuild = true;
}

Status CarController::Load(const Fields& f, const LoadContext& /*context*/) {
    const CarTuning t = ReadTuning(f, tuning_);
    // Checked before it is stored, so a failed load leaves the old tuning in place.
    if (Status s = CheckTuning(t); !s) return s;
    tuning_ = t;
    playerInput_ = f.GetBool("playerInput", playerInput_);
    return Status::Ok();
}

void CarController::OnEnable() {
    vehicle_ = std::make_unique<Vehicle>(*this, world().engine().physics().impl());
}

void CarController::OnDisable() {
    // Destroying the listener also ends the updates from AfterStep, so the readings are zeroed by
    // hand below.
    vehicle_.reset();
    speed_ = 0.0f;
    wheelsOnGround_ = 0;
}

void CarController::Start() {
    for (CarLight* light : gameObject().GetComponentsInChildren<CarLight>(true))
        lights_.emplace_back(light);
}

// With reverse throttle at 20 km/h forward the brake lamps are lit and the reverse lamps dark;
// below 1 km/h they change over.
void CarController::LateUpdate() {
    // Brake lamps while braking, reverse lamps while driving backwards.
    const bool reversing = input_.throttle < 0.0f && speed_ < kStandstillKmh;
    for (const ComponentRef<CarLight>& ref : lights_) {
        CarLight* light = ref.get();
        if (!light) continue;
        if (light->kind() == CarLight::Kind::Brake) light->SetLit(braking_);
        if (light->kind() == CarLight::Kind::Reverse) light->SetLit(reversing);
    }
}

// Called by RegisterPhysicsComponents, so adding physics to an engine brings the vehicle
// components with it.
void RegisterVehicleComponents(ComponentRegistry& registry) {
    registry.Register<CarController>("CarController");
    registry.Register<WheelCollider>("WheelCollider");
    registry.Register<CarChassis>("CarChassis");
    registry.Register<CarLight>("CarLight");
    registry.Register<HoodCamera>("HoodCamera");
    registry.Register<WheelVisual>("WheelVisual");
}

}  // namespace engine
