// Component: behaviour attached to an object. The frame loop calls its hooks:
//
//   Awake         once, when its object is first active (right away for an object created
//                 during a frame; after the whole scene or template is built otherwise)
//   OnEnable      each time it becomes active and enabled (right after Awake the first time)
//   Start         once, before its first Update; a component created during a frame starts
//                 at the next frame
//   Update        every frame, once started
//   LateUpdate    every frame, after the routines, once started
//   OnTriggerEnter / OnTriggerStay / OnTriggerExit, OnCollisionEnter   from the physics step
//                 (engine/Physics.h says when)
//   OnApplicationQuit   when the application quits
//   OnDisable     when it stops being active and enabled (also before OnDestroy)
//   OnDestroy     when it is destroyed, at the end of the frame
//
// Once Destroy is called on a component or its object, it gets no more Update, LateUpdate or
// routine steps; GetComponent no longer finds a component being destroyed.
// An exception that escapes a hook is logged with its text and the loop goes on.
#pragma once

#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/Result.h"

namespace engine {

class Fields;
class LoadContext;
class Object;
class Transform;
class Routine;
class World;

/// One point of a contact, in world space.
struct ContactPoint {
    Vector3 point;
    Vector3 normal;
    float separation = 0.0f;
};

/// What a collision-enter hook is told: the other object and the contact points (possibly none).
struct Collision {
    Object* other = nullptr;
    std::vector<ContactPoint> contacts;
};

/// Identifies a routine started by a component, to stop it early.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

class Component : public std::enable_shared_from_this<Component> {
  public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    [[nodiscard]] Object& gameObject() const { return *object_; }
    [[nodiscard]] Transform& transform() const;
    [[nodiscard]] World& world() const;

    [[nodiscard]] bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Enabled and on an object that is active in the hierarchy.
    [[nodiscard]] bool isActiveAndEnabled() const;

    /// Runs `routine` now up to its first wait; the frame loop resumes it from then on. It ends
    /// when it returns, when stopped, or when this component or its object goes away or the
    /// object is deactivated.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    /// Reads this component's fields from a template. Called after the whole template is built
    /// and before Awake; references to other objects are looked up through `context`.
    virtual Status Load(const Fields& fields, const LoadContext& context);

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnTriggerEnter(Object& /*other*/) {}
    virtual void OnTriggerStay(Object& /*other*/) {}
    virtual void OnTriggerExit(Object& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

  private:
    friend class Object;
    friend class World;

    Object* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not since
    bool started_ = false;
    bool pendingDestroy_ = false;
    bool destroyed_ = false;
};

}  // namespace engine
