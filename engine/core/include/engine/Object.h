// Object and Transform: the things a scene is made of. An object has a name, an active flag, a
// transform (local position, rotation and scale under an optional parent) and components.
// Objects belong to a World, which creates and destroys them; hold an `ObjectRef` (or a
// `ComponentRef`) in code that may outlive one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Object;
class World;

class Transform {
  public:
    [[nodiscard]] Object& gameObject() const { return *object_; }

    [[nodiscard]] Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 v) { localPosition_ = v; }
    [[nodiscard]] Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q) { localRotation_ = q.normalized(); }
    [[nodiscard]] Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 v) { localScale_ = v; }
    [[nodiscard]] Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 deg) { localRotation_ = Quaternion::Euler(deg); }

    /// World-space position, rotation and Euler angles (degrees, each in [0, 360)).
    [[nodiscard]] Vector3 position() const;
    void SetPosition(Vector3 world);
    [[nodiscard]] Quaternion rotation() const;
    void SetRotation(Quaternion world);
    [[nodiscard]] Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 deg) { SetRotation(Quaternion::Euler(deg)); }
    /// Scale in world space, ignoring rotation between the levels.
    [[nodiscard]] Vector3 lossyScale() const;

    [[nodiscard]] Vector3 forward() const { return rotation() * Vector3::forward(); }
    [[nodiscard]] Vector3 right() const { return rotation() * Vector3::right(); }
    [[nodiscard]] Vector3 up() const { return rotation() * Vector3::up(); }

    [[nodiscard]] Vector3 TransformPoint(Vector3 local) const;
    [[nodiscard]] Vector3 InverseTransformPoint(Vector3 world) const;
    [[nodiscard]] Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    [[nodiscard]] Vector3 InverseTransformDirection(Vector3 world) const {
        return rotation().inverse() * world;
    }
    /// Turns so that forward points at `target`.
    void LookAt(Vector3 target, Vector3 worldUp = Vector3::up());

    [[nodiscard]] Transform* parent() const { return parent_; }
    /// Moves under `parent` (null: to the root). With `worldPositionStays` the object keeps its
    /// place in the world; otherwise it keeps its local values.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    [[nodiscard]] Transform& root();
    [[nodiscard]] size_t childCount() const { return children_.size(); }
    [[nodiscard]] Transform& GetChild(size_t index) const { return *children_.at(index); }
    /// A direct child by name; a path "a/b" descends through children. Inactive ones too.
    [[nodiscard]] Transform* Find(std::string_view path) const;
    [[nodiscard]] bool IsChildOf(const Transform& other) const;

  private:
    friend class Object;
    friend class World;
    explicit Transform(Object* object) : object_(object) {}

    Object* object_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

class Object : public std::enable_shared_from_this<Object> {
  public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object();

    [[nodiscard]] const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    [[nodiscard]] bool activeSelf() const { return activeSelf_; }
    [[nodiscard]] bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Shows or hides the object and everything under it; components hear OnEnable/OnDisable.
    void SetActive(bool active);

    [[nodiscard]] Transform& transform() { return transform_; }
    [[nodiscard]] const Transform& transform() const { return transform_; }
    [[nodiscard]] World& world() const { return *world_; }

    /// Destroyed at the end of a frame; every reference reads as gone from then on.
    [[nodiscard]] bool destroyed() const { return destroyed_; }
    /// Destroy was called on it or on an object above it: it is still there until the end of
    /// this frame, but should take no part in what happens next (the UI gives it no presses).
    [[nodiscard]] bool beingDestroyed() const { return pendingDestroy_ || destroyed_; }
    [[nodiscard]] bool surviveSceneLoads() const { return surviveLoads_; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_shared<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }

    /// The first component of type T (or derived from it) that is not being destroyed.
    template <class T>
    [[nodiscard]] T* GetComponent() const {
        for (const auto& c : components_) {
            if (c->pendingDestroy_) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (c->pendingDestroy_) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        return out;
    }
    /// This object first, then its children depth first; inactive ones only when asked.
    template <class T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const Transform* child : transform_.children_) {
            if (T* t = child->object_->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    [[nodiscard]] const std::vector<std::shared_ptr<Component>>& components() const {
        return components_;
    }

  private:
    friend class World;
    friend class Component;
    friend class Transform;
    Object(World* world, std::string name);

    void Attach(std::shared_ptr<Component> component);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (T* t : GetComponents<T>())
            out.push_back(t);
        for (const Transform* child : transform_.children_) {
            child->object_->CollectInChildren<T>(out, includeInactive);
        }
    }

    World* world_;
    std::string name_;
    Transform transform_;
    std::vector<std::shared_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool pendingActivation_ = false;  // built in a batch whose Awake calls have not run yet
    bool surviveLoads_ = false;
    bool pendingDestroy_ = false;
    bool destroyed_ = false;
};

/// A weak reference to an object: reads as null once the object is destroyed.
class ObjectRef {
  public:
    ObjectRef() = default;
    ObjectRef(const Object* object)  // NOLINT: implicit, like a pointer
        : ptr_(object ? const_cast<Object*>(object)->weak_from_this() : std::weak_ptr<Object>()) {}

    [[nodiscard]] Object* get() const {
        auto p = ptr_.lock();
        return p && !p->destroyed() ? p.get() : nullptr;
    }
    Object* operator->() const { return get(); }
    Object& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const ObjectRef& other) const { return get() == other.get(); }

  private:
    std::weak_ptr<Object> ptr_;
};

/// A weak reference to a component: reads as null once it or its object is destroyed.
template <class T>
class ComponentRef {
  public:
    ComponentRef() = default;
    ComponentRef(const T* component)  // NOLINT: implicit, like a pointer
        : ptr_(component ? const_cast<T*>(component)->weak_from_this()
                         : std::weak_ptr<Component>()),
          raw_(const_cast<T*>(component)) {}

    [[nodiscard]] T* get() const {
        auto p = ptr_.lock();
        if (!p || p->gameObject().destroyed()) return nullptr;
        return raw_;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

  private:
    std::weak_ptr<Component> ptr_;
    T* raw_ = nullptr;
};

}  // namespace engine
