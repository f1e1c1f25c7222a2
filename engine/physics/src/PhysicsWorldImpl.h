// PhysicsWorldImpl: the Bullet side of the physics service, shared by the engine's own sources
// (Physics.cpp, CarController.cpp) and never installed. It implements:
//   - the body table: which colliders form which Bullet body, rebuilt lazily at the next step
//     after a component is enabled, disabled or changed
//   - pose exchange with Transforms before (kinematic, static, teleported) and after (dynamic)
//     each step
//   - trigger and contact bookkeeping from the dispatcher's manifolds, and the messages
//   - step listeners (the vehicle), told before a body they hold is removed or changed
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Physics.h"

namespace engine {

/// One Bullet body and the components it stands for.
struct PhysicsBody {
    std::uint64_t id = 0;
    Object* owner = nullptr;          // hears the messages
    Rigidbody* rigidbody = nullptr;   // the moving body's component (a trigger's, when it moves)
    std::vector<BoxCollider*> boxes;  // the colliders in it (one unless a compound)
    bool trigger = false;
    bool solidRigidbody = false;  // the Rigidbody's own body (not a trigger that follows it)
    bool kinematic = true;        // moved by its Transform (static bodies too), not by forces
    bool stale = false;           // a component changed: rebuild at the next step
    Vector3 centerOfMass;         // in the owner's frame; Bullet's body origin sits there
    std::unique_ptr<btCollisionShape> shape;
    std::vector<std::unique_ptr<btBoxShape>> childShapes;
    std::unique_ptr<btRigidBody> body;
    Vector3 lastPosition;  // the owner pose last exchanged with Bullet
    Quaternion lastRotation;

    [[nodiscard]] bool dynamic() const { return solidRigidbody && !kinematic; }
};

/// Told about the steps and the bodies (the vehicle uses it).
class PhysicsStepListener {
  public:
    virtual ~PhysicsStepListener() = default;
    /// After the bodies are in place, before Bullet steps.
    virtual void BeforeStep(float seconds) = 0;
    /// After Bullet stepped and the poses were written back, before the messages.
    virtual void AfterStep(float seconds) = 0;
    /// `body` is about to leave the world or change its kind (dynamic/kinematic).
    virtual void BodyChanging(PhysicsBody& body) = 0;
};

struct PhysicsWorldImpl {
    explicit PhysicsWorldImpl(Engine& engine);
    ~PhysicsWorldImpl();

    // Collision filter groups: static bodies never meet static ones, kinematic never kinematic;
    // a trigger that moves with a Rigidbody is in the dynamic group and meets every body.
    static constexpr int kDynamicGroup = 1;
    static constexpr int kStaticGroup = 2;
    static constexpr int kKinematicGroup = 4;

    void CreateWorld();
    void DestroyWorld();

    void Register(Rigidbody& rigidbody);
    void Unregister(Rigidbody& rigidbody);
    void Register(BoxCollider& collider);
    void Unregister(BoxCollider& collider);
    /// A field that shapes the body changed.
    void MarkStale(PhysicsBody* body);
    /// The dynamic/kinematic switch on a body in the world.
    void ApplyKinematic(PhysicsBody& body);
    void ApplyGravity(PhysicsBody& body) const;
    void ApplyDamping(PhysicsBody& body) const;

    void Step(float seconds);
    void Sync();
    void PushPoses();
    void PullPoses();
    void Report();

    /// The Rigidbody's own body, or null when it is not in the world.
    [[nodiscard]] PhysicsBody* SolidBodyOf(const Rigidbody& rigidbody) const;

    void AddListener(PhysicsStepListener& listener) { listeners.push_back(&listener); }
    void RemoveListener(PhysicsStepListener& listener);

    Engine& engine;
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    std::int64_t steps = 0;

    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;

    // Enabled components, in the order they were enabled (the order bodies join the world).
    std::vector<Rigidbody*> rigidbodies;
    std::vector<BoxCollider*> colliders;
    std::vector<std::unique_ptr<PhysicsBody>> bodies;
    std::uint64_t nextBodyId = 1;
    bool dirty = false;
    std::vector<PhysicsStepListener*> listeners;
    /// The listeners a step calls, copied each step into storage kept between steps, so that a
    /// listener may add or remove listeners and a step allocates nothing.
    std::vector<PhysicsStepListener*> stepListeners;

    // Pairs of owners touching or overlapping at the last step.
    struct Pair {
        Object* a = nullptr;
        Object* b = nullptr;
        bool trigger = false;
        std::vector<ContactPoint> points;  // seen from `a`: normals point from b towards a
    };
    std::vector<Pair> previous;
    std::vector<Pair> current;

  private:
    [[nodiscard]] std::unique_ptr<PhysicsBody> Build(Object* owner, Rigidbody* rigidbody,
                                                     std::vector<BoxCollider*> boxes, bool trigger,
                                                     bool solid);
    void Remove(PhysicsBody& body);
    void AddToWorld(PhysicsBody& body) const;
    [[nodiscard]] Rigidbody* AttachedRigidbody(const BoxCollider& collider) const;
};

/// Conversions between the engine's math and Bullet's.
inline btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

}  // namespace engine
