/*
 * Transforms form a tree in which each stores only its position, rotation and scale relative to
 * its parent. World values are worked out by walking up the parents at each call, so nothing has
 * to be refreshed when an ancestor moves. Setting a world value converts it through the parent
 * into a local one. Objects report changes of activity, parent and components to their World.
 */
#include "engine/Object.h"

#include <algorithm>

#include "engine/World.h"

namespace engine {

// Transform.

Vector3 Transform::TransformPoint(Vector3 local) const {
    // Scale, then rotation, then offset: with scale 2, no rotation and position x 10, local x 1
    // becomes 12.
    Vector3 p = localPosition_ + localRotation_ * Vector3::Scale(localScale_, local);
    return parent_ ? parent_->TransformPoint(p) : p;
}

// Undoes TransformPoint in reverse order, with the outermost parent first. An axis with scale 0
// cannot be undone and yields 0 instead of infinity.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Vector3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    const Vector3 unrotated = localRotation_.inverse() * (inParent - localPosition_);
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
            safeDiv(unrotated.z, localScale_.z)};
}

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}

Quaternion Transform::rotation() const {
    return parent_ ? (parent_->rotation() * localRotation_).normalized() : localRotation_;
}

void Transform::SetRotation(Quaternion world) {
    const Quaternion w = world.normalized();
    localRotation_ = parent_ ? (parent_->rotation().inverse() * w).normalized() : w;
}

// Multiplies axis by axis and ignores rotation, so it is only approximate for a rotated child
// under an uneven scale.
Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
    const Vector3 dir = target - position();
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

// A null parent makes this a root. The world pose is read before the links change, as both getters
// go through parent_. Scale is not carried over, so the world size may change even when the pose
// stays.
void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent == this || (parent && parent->IsChildOf(*this))) return;  // would make a cycle
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
    }
    object_->world().OnActiveChanged(*object_);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return *t;
}

// Takes one name per level, as in "arm/hand". If the first child named "arm" has no "hand", the
// next sibling of that name is tried.
Transform* Transform::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* child : children_) {
        if (child->object_->name() != head) continue;
        if (slash == std::string_view::npos) return child;
        if (Transform* found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

// True for the transform itself and for ancestors at any distance, which is what lets SetParent
// refuse cycles.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &other) return true;
    }
    return false;
}

// Object.

Object::Object(World* world, std::string name)
    : world_(world), name_(std::move(name)), transform_(this) {}

Object::~Object() = default;

void Object::SetActive(bool active) {
    if (active == activeSelf_) return;
    activeSelf_ = active;
    // Called after the flag is set, so the World sees the new state.
    world_->OnActiveChanged(*this);
}

void Object::Attach(std::shared_ptr<Component> component) {
    component->object_ = this;
    // Taken before the move, which leaves `component` null. The owner is set first, so the World
    // is handed a component that already knows its object.
    Component& ref = *component;
    components_.push_back(std::move(component));
    world_->OnAttached(*this, ref);
}

}  // namespace engine
