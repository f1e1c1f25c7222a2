// Physics: rigid bodies, box colliders and the world that steps them (Bullet underneath).
//
//   Rigidbody    on an object, makes it and the colliders below it (up to the next Rigidbody)
//                one moving body: dynamic (forces and gravity move it, its pose is written back
//                to the Transform after every step; code that moves the Transform teleports
//                it) or kinematic (it follows its Transform and
//                pushes dynamic bodies, forces do not move it). Switchable at run time.
//   BoxCollider  a box (centre and size in the object's local units, scaled by its world
//                scale). Without a Rigidbody on itself or a parent it is static and follows its
//                Transform. Several under one Rigidbody form a compound. A trigger collider
//                takes part in no collision: it reports overlaps.
//   PhysicsWorld the engine's physics service: a fixed 1/60 s step (FixedStep from the frame
//                loop), a fresh Bullet world after every scene unload (so a replay of the same
//                inputs is bit-identical), and the contact and trigger messages. An engine has
//                one once AddPhysics gave it one: whatever composes an engine for a game that
//                moves bodies calls it right after making the engine.
//
// Messages, after every step, to the object that holds the Rigidbody (the collider's own object
// when static) on both sides; `other` is the other side's such object:
//   OnTriggerEnter  the first step a body overlaps a trigger (points of negative distance)
//   OnTriggerStay   every step it overlaps, the first included
//   OnTriggerExit   the first step it no longer overlaps
//   OnCollisionEnter the first step two solid colliders touch (a point of distance <= 0), with
//                   the world-space points (normals point from the other body towards this
//                   one); a pair whose manifold holds no such point is not touching, so a
//                   reported collision always carries points. A `Collision` with an empty
//                   `contacts` list is a report without points (hooks must allow it).
// A body that leaves the world (component disabled or destroyed, object deactivated) ends its
// overlaps and contacts silently: neither side hears an exit. A body switched to kinematic keeps
// its overlaps (stay goes on, exit when it is moved out) but reports no new collision with a
// static or kinematic body, which could not push it.
// Hooks hear them once awake and enabled, Start not yet run included (the physics step comes
// before Start in the frame). A `Collision` lives for its call only; `other` is a live object
// then, destroyed at the end of a frame at the earliest: keep an ObjectRef to use it later.
//
// Bodies join the world at the next step after their component is enabled, so every collider
// of an object built from a template is in place; they leave when disabled or destroyed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Subsystem.h"

namespace engine {

class ComponentRegistry;
class Engine;
class PhysicsWorld;
struct PhysicsBody;       // the Bullet side of a body, private to the engine
struct PhysicsWorldImpl;  // the Bullet world, private to the engine

/// Makes its object (and its colliders) a moving body.
class Rigidbody : public Component {
  public:
    /// Mass in kilograms (> 0).
    [[nodiscard]] float mass() const { return mass_; }
    void SetMass(float kilograms);
    /// Follows its Transform instead of forces; switching on stops the body where it is.
    [[nodiscard]] bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    [[nodiscard]] bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    /// Fraction of linear velocity lost per second, 0 to 1.
    [[nodiscard]] float drag() const { return drag_; }
    void SetDrag(float drag);
    /// Fraction of angular velocity lost per second, 0 to 1.
    [[nodiscard]] float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    /// Centre of mass in the object's local frame, metres.
    [[nodiscard]] Vector3 centerOfMass() const { return centerOfMass_; }
    void SetCenterOfMass(Vector3 local);

    /// World-space linear velocity, metres per second (a kinematic body's comes from its moves).
    [[nodiscard]] Vector3 velocity() const;
    void SetVelocity(Vector3 metresPerSecond);
    /// World-space angular velocity, radians per second.
    [[nodiscard]] Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 radiansPerSecond);
    /// Applies a world-space force (newtons) at the centre of mass for the next step.
    void AddForce(Vector3 newtons);

    /// Fields: "mass", "isKinematic", "useGravity", "drag", "angularDrag", "centerOfMass".
    Status Load(const Fields& fields, const LoadContext& context) override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend struct PhysicsWorldImpl;
    PhysicsWorld* physics_ = nullptr;  // set while enabled
    PhysicsBody* body_ = nullptr;      // set while in the Bullet world
    float mass_ = 1.0f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    Vector3 centerOfMass_;
    Vector3 velocity_;  // given before the body is in the world, or kept while it is rebuilt
    Vector3 angularVelocity_;
};

/// A box collider.
class BoxCollider : public Component {
  public:
    /// Centre of the box in the object's local frame.
    [[nodiscard]] Vector3 center() const { return center_; }
    void SetCenter(Vector3 local);
    /// Edge lengths in the object's local units (scaled by its world scale).
    [[nodiscard]] Vector3 size() const { return size_; }
    void SetSize(Vector3 local);
    /// Reports overlaps and takes part in no collision.
    [[nodiscard]] bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    /// Friction coefficient of the surface (Coulomb).
    [[nodiscard]] float friction() const { return friction_; }
    void SetFriction(float friction);

    /// The Rigidbody this collider moves with (on itself or the nearest parent), if any.
    [[nodiscard]] Rigidbody* attachedRigidbody() const;

    /// Fields: "center", "size", "isTrigger", "friction".
    Status Load(const Fields& fields, const LoadContext& context) override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend struct PhysicsWorldImpl;
    PhysicsWorld* physics_ = nullptr;  // set while enabled
    PhysicsBody* body_ = nullptr;      // set while in the Bullet world
    Vector3 center_;
    Vector3 size_ = Vector3::one();
    bool isTrigger_ = false;
    float friction_ = 0.6f;
};

/// The engine's physics service; one per Engine, stepped by the frame loop.
class PhysicsWorld final : public Subsystem {
  public:
    explicit PhysicsWorld(Engine& engine);
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    ~PhysicsWorld() override;

    /// Gravity, metres per second squared (default 9.81 down).
    [[nodiscard]] Vector3 gravity() const;
    void SetGravity(Vector3 metresPerSecondSquared);

    /// Steps run since the engine started (every FixedStep counts, scene loads do not reset it).
    [[nodiscard]] std::int64_t stepCount() const;
    /// Bodies in the Bullet world as of the last step (static, moving and trigger ones).
    [[nodiscard]] int bodyCount() const;
    /// The object of the first solid body (the Rigidbody's object, or the static collider's) hit
    /// by a ray from `origin` along `direction` within `maxDistance` metres, or null; triggers
    /// are not hit. Sees the bodies as of the last step. The object lives at least to the end of
    /// this frame (hold an ObjectRef beyond it).
    [[nodiscard]] Object* Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                  Vector3* hitPoint = nullptr) const;

    /// A paused world takes no steps: bodies, the vehicle and the triggers stand still until it
    /// is resumed. A scene load resumes it.
    void SetPaused(bool paused);
    [[nodiscard]] bool paused() const;

    void FixedStep(double seconds) override;
    void SceneUnloaded() override;

    /// For engine code built on Bullet (the vehicle): the private state behind this service.
    [[nodiscard]] PhysicsWorldImpl& impl() { return *impl_; }

  private:
    std::unique_ptr<PhysicsWorldImpl> impl_;
    bool paused_ = false;
};

/// Registers "Rigidbody", "BoxCollider" and the vehicle's components ("CarController",
/// "WheelCollider", "CarChassis", "CarLight", "HoodCamera", "WheelVisual").
void RegisterPhysicsComponents(ComponentRegistry& registry);

/// Gives `engine` its physics world, as a subsystem the engine owns (`engine.physics()`), and
/// registers the physics components. Called once, right after the engine is made, so the world
/// steps after input, the UI and the web requests and before any subsystem added later (a
/// window); the engine destroys it after the world's objects and the web requests, before the
/// UI and input.
PhysicsWorld& AddPhysics(Engine& engine);

}  // namespace engine
