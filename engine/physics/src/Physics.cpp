/*
 * Keeps a Bullet world in line with the enabled Rigidbody and BoxCollider components and tells
 * their objects what they touch. Components register when enabled; a later edit either changes the
 * body in place or marks it stale. Each step then rebuilds what no longer matches, pushes
 * Transforms into Bullet, simulates, writes dynamic poses back and sends the messages. Components
 * and bodies point at each other with raw pointers, so whichever side goes first has to clear the
 * other's. Messages come last in the step because hooks may change bodies and objects.
 */
#include "engine/Physics.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "PhysicsWorldImpl.h"
#include "engine/CarController.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/World.h"

namespace engine {

namespace {

constexpr float kMinHalfExtent = 0.001f;  // metres; a flat box still has some thickness
constexpr float kDefaultMargin = 0.04f;   // Bullet's collision margin for boxes

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

btTransform Pose(Vector3 position, Quaternion rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}

// The outer half extents of a collider's box in world units.
btVector3 HalfExtents(const BoxCollider& box) {
    // The absolute value lets a mirrored object work: size 2 at scale -1.5 gives a half extent of
    // 1.5. A size or scale of 0 ends at the minimum of 0.001.
    const Vector3 s = Vector3::Scale(box.size(), box.gameObject().transform().lossyScale());
    return {std::max(std::abs(s.x) * 0.5f, kMinHalfExtent),
            std::max(std::abs(s.y) * 0.5f, kMinHalfExtent),
            std::max(std::abs(s.z) * 0.5f, kMinHalfExtent)};
}

// A box with its smallest half extent at 0.5 m keeps the default margin of 0.04; at 0.02 m the
// margin drops to 0.01, so a core remains inside it.
std::unique_ptr<btBoxShape> MakeBox(const BoxCollider& box) {
    const btVector3 half = HalfExtents(box);
    auto shape = std::make_unique<btBoxShape>(half);
    // Bullet keeps the outer size by shrinking the core by the margin: a thin box needs less.
    shape->setMargin(std::min(kDefaultMargin, half.minAxis() * 0.5f));
    return shape;
}

// A ray that passes through triggers, and through bodies whose components went since the last
// step (their objects may be gone).
struct SolidRayCallback : btCollisionWorld::ClosestRayResultCallback {
    SolidRayCallback(const btVector3& from, const btVector3& to)
        : ClosestRayResultCallback(from, to) {
        // The default sub-simplex cast misses the top of a large box by centimetres.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto* body = static_cast<const PhysicsBody*>(object->getUserPointer());
        // MarkStale sets the same flag, so a body whose collider was just resized is also passed
        // through until the next step rebuilds it.
        return object->hasContactResponse() && body && !body->stale;
    }
};

}  // namespace

// PhysicsWorldImpl.

PhysicsWorldImpl::PhysicsWorldImpl(Engine& e) : engine(e) {
    CreateWorld();
}

PhysicsWorldImpl::~PhysicsWorldImpl() {
    DestroyWorld();
}

// The Bullet world holds plain pointers to the four helpers made before it; this struct owns them
// all, and DestroyWorld frees them in the reverse order.
void PhysicsWorldImpl::CreateWorld() {
    configuration = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(),
                                                      solver.get(), configuration.get());
    // The value is kept outside the Bullet world, so gravity set by a game survives the fresh
    // world after a scene unload.
    world->setGravity(ToBt(gravity));
    // Static bodies only change their bounds when we move them (PushPoses updates them).
    world->setForceUpdateAllAabbs(false);
}

void PhysicsWorldImpl::DestroyWorld() {
    // Done while the Bullet world still exists: Remove takes each body out of it, saves its
    // velocity and clears the pointers that components hold to it.
    for (auto& body : bodies)
        Remove(*body);
    bodies.clear();
    // With the old pairs forgotten, the next report sends no exits for the world that went.
    previous.clear();
    current.clear();
    world.reset();
    solver.reset();
    broadphase.reset();
    dispatcher.reset();
    configuration.reset();
}

void PhysicsWorldImpl::RemoveListener(PhysicsStepListener& listener) {
    std::erase(listeners, &listener);
}

// Registration order sets the order in which Sync builds bodies, so the same sequence of enables
// gives the same layout. The body itself appears at the next step.
void PhysicsWorldImpl::Register(Rigidbody& rigidbody) {
    rigidbodies.push_back(&rigidbody);
    dirty = true;
}

void PhysicsWorldImpl::Unregister(Rigidbody& rigidbody) {
    std::erase(rigidbodies, &rigidbody);
    // The component may be freed before the next step: forget it now.
    for (auto& body : bodies) {
        // Several bodies can name the same Rigidbody: its own compound and one for each trigger
        // that moves with it.
        if (body->rigidbody != &rigidbody) continue;
        body->rigidbody = nullptr;
        body->stale = true;
    }
    rigidbody.body_ = nullptr;
    dirty = true;
}

void PhysicsWorldImpl::Register(BoxCollider& collider) {
    colliders.push_back(&collider);
    dirty = true;
}

void PhysicsWorldImpl::Unregister(BoxCollider& collider) {
    std::erase(colliders, &collider);
    for (auto& body : bodies) {
        // The pointer leaves the body's list at once, since Remove later writes through the
        // pointers left there. A stale body is dropped by Sync before anything else in the step
        // reads its boxes.
        if (std::erase(body->boxes, &collider) > 0) body->stale = true;
    }
    collider.body_ = nullptr;
    dirty = true;
}

// The body is null when the component has not joined the world yet. Setting dirty is still right
// then, and the next Sync builds from the current values.
void PhysicsWorldImpl::MarkStale(PhysicsBody* body) {
    if (body) body->stale = true;
    dirty = true;
}

Rigidbody* PhysicsWorldImpl::AttachedRigidbody(const BoxCollider& collider) const {
    for (const Transform* t = &collider.gameObject().transform(); t; t = t->parent()) {
        Rigidbody* rigidbody = t->gameObject().GetComponent<Rigidbody>();
        // physics_ is set only while the component is enabled. A disabled Rigidbody is passed
        // over, and the search goes on to the parents.
        if (rigidbody && rigidbody->physics_) return rigidbody;
    }
    return nullptr;
}

// Null until Sync has built the body, and again once the body is removed.
PhysicsBody* PhysicsWorldImpl::SolidBodyOf(const Rigidbody& rigidbody) const {
    return rigidbody.body_;
}

// Makes a body without adding it to the world. With `solid` the Rigidbody is required and its
// boxes, possibly none, form one compound; otherwise there must be one box, static or trigger, and
// the Rigidbody may be null.
std::unique_ptr<PhysicsBody> PhysicsWorldImpl::Build(Object* owner, Rigidbody* rigidbody,
                                                     std::vector<BoxCollider*> boxes, bool trigger,
                                                     bool solid) {
    auto made = std::make_unique<PhysicsBody>();
    PhysicsBody& b = *made;
    b.id = nextBodyId++;
    b.owner = owner;
    b.rigidbody = rigidbody;
    b.boxes = std::move(boxes);
    b.trigger = trigger;
    b.solidRigidbody = solid;
    // Static bodies and triggers count as kinematic here: forces move none of them. The
    // short-circuit also avoids reading a null Rigidbody.
    b.kinematic = !solid || rigidbody->isKinematic();

    // Stays 0 for anything that is not dynamic, which Bullet takes as immovable.
    float mass = 0.0f;
    btVector3 inertia(0, 0, 0);
    btTransform start;
    float friction = 0.6f;
    if (solid) {
        // One compound under the Rigidbody, its origin at the centre of mass.
        const Transform& t = owner->transform();
        const Quaternion rotation = t.rotation();
        const Quaternion inverse = rotation.inverse();
        b.centerOfMass = rigidbody->centerOfMass();
        // An unrotated object at (10, 0, 0) with its centre of mass at (0, -0.5, 0) gets a body
        // origin of (10, -0.5, 0). PullPoses undoes this shift.
        const Vector3 origin = t.position() + rotation * b.centerOfMass;
        auto compound = std::make_unique<btCompoundShape>();
        for (BoxCollider* box : b.boxes) {
            const Transform& ct = box->gameObject().transform();
            const Vector3 centre = ct.TransformPoint(box->center());
            const Quaternion local = (inverse * ct.rotation()).normalized();
            auto child = MakeBox(*box);
            // The child's place is relative to the centre of mass: a box centred at (10, 1, 0) on
            // a body with its origin at (10, -0.5, 0) sits at (0, 1.5, 0).
            compound->addChildShape(Pose(inverse * (centre - origin), local), child.get());
            // A Bullet compound does not own its children, so the body keeps them alive.
            b.childShapes.push_back(std::move(child));
        }
        // A body has one friction value, and the box enabled first supplies it for the whole
        // compound.
        if (!b.boxes.empty()) friction = b.boxes.front()->friction();
        if (!b.kinematic) {
            mass = std::max(rigidbody->mass(), 1e-3f);
            if (compound->getNumChildShapes() > 0) {
                compound->calculateLocalInertia(mass, inertia);
            } else {
                // A solid ball has an inertia of 0.4 * m * r * r; with a radius of 0.5 m that is
                // 0.1 * m. It lets a Rigidbody without colliders still turn.
                inertia = btVector3(1, 1, 1) * (0.1f * mass);  // a half-metre ball
            }
        }
        b.shape = std::move(compound);
        start = Pose(origin, rotation);
        // The Transform's own pose, not the body origin: PushPoses compares it with the Transform
        // to find out whether code moved the object.
        b.lastPosition = t.position();
        b.lastRotation = rotation;
    } else {
        BoxCollider& box = *b.boxes.front();
        const Transform& ct = box.gameObject().transform();
        auto shape = MakeBox(box);
        b.shape = std::move(shape);
        friction = box.friction();
        start = Pose(ct.TransformPoint(box.center()), ct.rotation());
        b.lastPosition = ct.position();
        b.lastRotation = ct.rotation();
    }

    // No motion state is passed: PushPoses and PullPoses copy the poses instead, so the start pose
    // has to be given here.
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, b.shape.get(), inertia);
    info.m_startWorldTransform = start;
    info.m_friction = friction;
    if (rigidbody) {
        info.m_linearDamping = Clamp01(rigidbody->drag());
        info.m_angularDamping = Clamp01(rigidbody->angularDrag());
    }
    b.body = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *b.body;
    // Reports and rays get back to the PhysicsBody through this pointer. It needs a fixed address,
    // which is why bodies are held by unique_ptr and only the pointers move.
    body.setUserPointer(&b);
    int flags = body.getCollisionFlags();
    // Bullet still finds the contact points of such a body, which Report needs, but applies no
    // push.
    if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (b.kinematic && rigidbody) {
        // Moves with its Transform: kinematic, so Bullet derives its velocity from the moves.
        flags =
            (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
        body.setActivationState(DISABLE_DEACTIVATION);
    }
    body.setCollisionFlags(flags);
    // Picks up the velocity that Remove saved from the body before, or one set before there was a
    // body.
    if (solid && !b.kinematic) {
        body.setLinearVelocity(ToBt(rigidbody->velocity_));
        body.setAngularVelocity(ToBt(rigidbody->angularVelocity_));
    }
    return made;
}

void PhysicsWorldImpl::AddToWorld(PhysicsBody& body) const {
    // A trigger that moves with its Rigidbody is kinematic to Bullet but must still see
    // kinematic bodies (and keep a body that turns kinematic): it filters like a dynamic one.
    int group = kDynamicGroup;
    int mask = btBroadphaseProxy::AllFilter;
    // Two solid kinematic bodies are never paired. One against a static body still is, and Report
    // leaves out the pair unless one side is a trigger.
    if (body.solidRigidbody && body.kinematic) {
        group = kKinematicGroup;
        mask = btBroadphaseProxy::AllFilter ^ kKinematicGroup;
    } else if (!body.rigidbody) {
        // Static colliders and static triggers do not pair with each other, but do with everything
        // that moves.
        group = kStaticGroup;
        mask = btBroadphaseProxy::AllFilter ^ kStaticGroup;
    }
    world->addRigidBody(body.body.get(), group, mask);
    // Must follow addRigidBody, which gives a dynamic body the world's gravity even if its
    // Rigidbody has gravity turned off.
    ApplyGravity(body);
}

void PhysicsWorldImpl::ApplyGravity(PhysicsBody& body) const {
    if (!body.dynamic() || !body.rigidbody) return;
    btRigidBody& b = *body.body;
    if (body.rigidbody->useGravity()) {
        b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(ToBt(gravity));
    } else {
        // The flag keeps later gravity changes of the Bullet world away from this body; the zero
        // below removes what it already has.
        b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(btVector3(0, 0, 0));
    }
}

void PhysicsWorldImpl::ApplyDamping(PhysicsBody& body) const {
    if (!body.rigidbody) return;
    body.body->setDamping(Clamp01(body.rigidbody->drag()), Clamp01(body.rigidbody->angularDrag()));
}

// Switches the existing body instead of rebuilding it, so its overlaps go on without a new enter.
// The body must be a Rigidbody's own compound, as the cast to btCompoundShape below relies on it.
void PhysicsWorldImpl::ApplyKinematic(PhysicsBody& body) {
    // Loops over a copy, so a listener may register or unregister during the call.
    for (PhysicsStepListener* l : std::vector(listeners))
        l->BodyChanging(body);
    btRigidBody& b = *body.body;
    // Bullet fixes the group and mask when a body is added, so it has to leave and join again to
    // change them.
    world->removeRigidBody(&b);
    body.kinematic = body.rigidbody->isKinematic();
    if (body.kinematic) {
        b.setMassProps(0, btVector3(0, 0, 0));
        // setMassProps(0) marks the body static; it is kinematic: it follows its Transform.
        b.setCollisionFlags((b.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                            btCollisionObject::CF_KINEMATIC_OBJECT);
        b.setLinearVelocity(btVector3(0, 0, 0));
        b.setAngularVelocity(btVector3(0, 0, 0));
        // Bullet derives a kinematic body's velocity from the distance between this pose and the
        // current one; making them equal gives it no speed from the switch itself.
        b.setInterpolationWorldTransform(b.getWorldTransform());
        b.setInterpolationLinearVelocity(btVector3(0, 0, 0));
        b.setInterpolationAngularVelocity(btVector3(0, 0, 0));
        // Forces added since the last step would otherwise stay with the body.
        b.clearForces();
        b.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        const float mass = std::max(body.rigidbody->mass(), 1e-3f);
        btVector3 inertia(1, 1, 1);
        auto* compound = static_cast<btCompoundShape*>(body.shape.get());
        if (compound->getNumChildShapes() > 0) {
            compound->calculateLocalInertia(mass, inertia);
        } else {
            inertia *= 0.1f * mass;
        }
        b.setCollisionFlags(b.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                                      btCollisionObject::CF_STATIC_OBJECT));
        b.setMassProps(mass, inertia);
        // Must be the force variant: plain setActivationState does not leave DISABLE_DEACTIVATION,
        // and the body could never fall asleep again.
        b.forceActivationState(ACTIVE_TAG);
        b.activate(true);
    }
    // Recomputes the world-space inertia, which still belongs to the old mass.
    b.updateInertiaTensor();
    AddToWorld(body);
}

// Takes the body out of Bullet and cuts the links from its components; the caller frees it.
// Listeners hear first, because a vehicle must let go of the body while it is still whole.
void PhysicsWorldImpl::Remove(PhysicsBody& body) {
    for (PhysicsStepListener* l : std::vector(listeners))
        l->BodyChanging(body);
    if (body.dynamic() && body.rigidbody) {
        // Its Rigidbody stays (the body is rebuilt, or joins a fresh world): it keeps moving.
        body.rigidbody->velocity_ = FromBt(body.body->getLinearVelocity());
        body.rigidbody->angularVelocity_ = FromBt(body.body->getAngularVelocity());
    }
    if (world) world->removeRigidBody(body.body.get());
    // A trigger's body names the Rigidbody too, but the Rigidbody points to its compound, so the
    // link is cleared only if it leads here.
    if (body.rigidbody && body.rigidbody->body_ == &body) body.rigidbody->body_ = nullptr;
    for (BoxCollider* box : body.boxes) {
        if (box->body_ == &body) box->body_ = nullptr;
    }
}

// Compares the bodies that the enabled components ask for with those that exist, keeps exact
// matches and replaces the rest. A kept body retains its contacts and sleep state in Bullet.
void PhysicsWorldImpl::Sync() {
    if (!dirty) return;
    dirty = false;

    // The layout the enabled components ask for, in the order they were enabled.
    struct Want {
        Object* owner;
        Rigidbody* rigidbody;
        std::vector<BoxCollider*> boxes;
        bool trigger;
        // True only for the compound of a Rigidbody, false for a static collider or any trigger.
        bool solid;
        // Empty until an existing body matches or a new one is built.
        std::unique_ptr<PhysicsBody> body;
    };
    std::vector<Want> wants;
    wants.reserve(rigidbodies.size() + colliders.size());
    for (Rigidbody* rigidbody : rigidbodies)
        wants.push_back({&rigidbody->gameObject(), rigidbody, {}, false, true, nullptr});
    // Rigidbodies were entered first, so a solid collider finds its entry here. A car with three
    // solid boxes and one trigger ends up with two entries: a compound of three boxes and a
    // trigger body.
    for (BoxCollider* collider : colliders) {
        Rigidbody* rigidbody = AttachedRigidbody(*collider);
        if (collider->isTrigger()) {
            // A trigger below a Rigidbody reports under the Rigidbody's object, although it has a
            // body of its own.
            Object* owner = rigidbody ? &rigidbody->gameObject() : &collider->gameObject();
            wants.push_back({owner, rigidbody, {collider}, true, false, nullptr});
        } else if (rigidbody) {
            for (Want& w : wants) {
                if (w.solid && w.rigidbody == rigidbody) {
                    w.boxes.push_back(collider);
                    break;
                }
            }
        } else {
            wants.push_back({&collider->gameObject(), nullptr, {collider}, false, false, nullptr});
        }
    }

    // Keep the bodies that still match; remove the others.
    for (auto& existing : bodies) {
        bool kept = false;
        if (!existing->stale) {
            for (Want& w : wants) {
                // The box lists must agree in content and order, so a collider enabled under an
                // existing Rigidbody causes a rebuild even though nothing was marked stale.
                if (!w.body && w.owner == existing->owner && w.rigidbody == existing->rigidbody &&
                    w.trigger == existing->trigger && w.solid == existing->solidRigidbody &&
                    w.boxes == existing->boxes) {
                    w.body = std::move(existing);
                    kept = true;
                    break;
                }
            }
        }
        if (!kept) {
            // Old bodies go before new ones are built: Remove stores the velocity in the
            // Rigidbody, and Build reads it from there.
            Remove(*existing);
            existing.reset();
        }
    }
    // Only emptied pointers are left by now; the list is refilled in the order of the wanted
    // layout.
    bodies.clear();
    for (Want& w : wants) {
        if (!w.body) {
            w.body = Build(w.owner, w.rigidbody, std::move(w.boxes), w.trigger, w.solid);
            AddToWorld(*w.body);
        }
        PhysicsBody& b = *w.body;
        if (b.solidRigidbody) b.rigidbody->body_ = &b;
        for (BoxCollider* box : b.boxes)
            box->body_ = &b;
        bodies.push_back(std::move(w.body));
    }

    // Bodies resting on one that went may fall now; and pairs of owners with no body end
    // without an exit.
    for (auto& b : bodies) {
        if (b->dynamic()) b->body->activate(true);
    }
    // Pairs hold raw object pointers, so one whose owner has no body left must go before Report
    // reads the list again.
    std::erase_if(previous, [&](const Pair& p) {
        auto hasBody = [&](const Object* o) {
            return std::any_of(bodies.begin(), bodies.end(),
                               [&](const auto& b) { return b->owner == o; });
        };
        return !hasBody(p.a) || !hasBody(p.b);
    });
}

void PhysicsWorldImpl::PushPoses() {
    for (auto& owned : bodies) {
        PhysicsBody& b = *owned;
        btRigidBody& body = *b.body;
        // A Rigidbody's compound: a kinematic one follows its Transform, a dynamic one is left
        // alone unless code moved the object.
        if (b.solidRigidbody) {
            const Transform& t = b.owner->transform();
            const Vector3 position = t.position();
            const Quaternion rotation = t.rotation();
            if (b.kinematic) {
                // Every step, so Bullet sees a still body as still.
                body.setWorldTransform(Pose(position + rotation * b.centerOfMass, rotation));
            } else if (position != b.lastPosition || rotation != b.lastRotation) {
                // Code moved a dynamic body: teleport it, keeping its velocity.
                const btTransform pose = Pose(position + rotation * b.centerOfMass, rotation);
                body.setWorldTransform(pose);
                body.setInterpolationWorldTransform(pose);
                body.activate(true);
                // Noted so that the next step does not take the same move for a new one.
                b.lastPosition = position;
                b.lastRotation = rotation;
            }
            continue;
        }
        // What remains is a static collider or a trigger, each with a single box.
        const BoxCollider& box = *b.boxes.front();
        const Transform& t = box.gameObject().transform();
        const Vector3 position = t.position();
        const Quaternion rotation = t.rotation();
        const bool follows = b.rigidbody != nullptr;  // a trigger moving with its Rigidbody
        if (!follows && position == b.lastPosition && rotation == b.lastRotation) continue;
        body.setWorldTransform(Pose(t.TransformPoint(box.center()), rotation));
        b.lastPosition = position;
        b.lastRotation = rotation;
        if (!follows) {
            // Bounds of resting bodies are not refreshed by the step, so without this the broad
            // phase would go on looking at the old place.
            world->updateSingleAabb(&body);
            // A sleeping body would not notice that the floor under it has moved away.
            for (auto& other : bodies) {
                if (other->dynamic()) other->body->activate(true);
            }
        }
    }
}

void PhysicsWorldImpl::PullPoses() {
    for (auto& owned : bodies) {
        PhysicsBody& b = *owned;
        // A sleeping body has not moved, so its Transform is left untouched.
        if (!b.dynamic() || !b.body->isActive()) continue;
        const btTransform& pose = b.body->getWorldTransform();
        const Quaternion rotation = FromBt(pose.getRotation()).normalized();
        Transform& t = b.owner->transform();
        // Takes off the centre of mass offset: a body at (10, -0.5, 0) with the offset (0, -0.5,
        // 0) puts the object back at (10, 0, 0).
        t.SetPosition(FromBt(pose.getOrigin()) - rotation * b.centerOfMass);
        t.SetRotation(rotation);
        // What the Transform reads back, so a later difference means code moved it.
        b.lastPosition = t.position();
        b.lastRotation = t.rotation();
    }
}

// Reduces Bullet's contact manifolds to pairs of owner objects, then compares them with the pairs
// of the last step: a new pair is an enter, a missing trigger pair an exit.
void PhysicsWorldImpl::Report() {
    current.clear();
    const int manifolds = dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        auto* a = static_cast<PhysicsBody*>(m->getBody0()->getUserPointer());
        auto* b = static_cast<PhysicsBody*>(m->getBody1()->getUserPointer());
        // Bodies of the same owner, such as a compound and a trigger below the same Rigidbody, do
        // not report each other.
        if (!a || !b || a->owner == b->owner) continue;
        if (a->trigger && b->trigger) continue;
        const bool trigger = a->trigger || b->trigger;
        // Two bodies that do not move by forces cannot push each other: no collision.
        if (!trigger && !a->dynamic() && !b->dynamic()) continue;
        // Points into `current`. It stays valid because the list grows only while this is still
        // null, at most once per manifold.
        Pair* pair = nullptr;
        // True when the pair was first stored with its sides the other way round; the normals of
        // this manifold are then turned to match.
        bool flipped = false;
        const int n = m->getNumContacts();
        for (int j = 0; j < n; ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            const float d = p.getDistance();
            // Touching at a distance of exactly 0 counts as a collision but not as an overlap; a
            // point at +0.01 counts as neither.
            if (trigger ? !(d < 0.0f) : !(d <= 0.0f)) continue;
            if (!pair) {
                // Several manifolds can join the same two owners. A body inside two triggers of
                // one Rigidbody gives one pair, and so one enter.
                for (Pair& c : current) {
                    if (c.trigger != trigger) continue;
                    if (c.a == a->owner && c.b == b->owner) pair = &c;
                    if (c.a == b->owner && c.b == a->owner) {
                        pair = &c;
                        flipped = true;
                    }
                    if (pair) break;
                }
                if (!pair) {
                    current.push_back({a->owner, b->owner, trigger, {}});
                    pair = &current.back();
                }
                if (trigger) break;  // an overlap needs no points
            }
            // Bullet's normal points from body 1 towards body 0.
            const btVector3 normal = flipped ? -p.m_normalWorldOnB : p.m_normalWorldOnB;
            // Halfway between the two surfaces, which lie slightly apart or inside each other.
            const btVector3 point = (p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f;
            pair->points.push_back({FromBt(point), FromBt(normal), d});
        }
    }

    // Ignores which side comes first, since Bullet may swap the bodies from one step to the next.
    auto find = [](const std::vector<Pair>& pairs, const Pair& p) {
        for (const Pair& q : pairs) {
            if (q.trigger == p.trigger &&
                ((q.a == p.a && q.b == p.b) || (q.a == p.b && q.b == p.a))) {
                return true;
            }
        }
        return false;
    };
    World& objects = engine.world();
    auto send = [&](Object* to, const char* hook, auto&& fn) {
        // Tested at every send, because an earlier hook in this same report may have destroyed or
        // deactivated the object.
        if (to->destroyed() || !to->activeInHierarchy()) return;
        objects.SendToComponents(*to, hook, fn);
    };

    // Hooks may change bodies and objects, never these lists: they are ours.
    std::vector<Pair> now = std::move(current);
    std::vector<Pair> before = std::move(previous);
    // A moved-from vector has no promised content, so both are emptied explicitly.
    current.clear();
    previous.clear();
    for (const Pair& p : now) {
        const bool known = find(before, p);
        if (p.trigger) {
            if (!known) {
                send(p.a, "OnTriggerEnter", [&](Component& c) { c.OnTriggerEnter(*p.b); });
                send(p.b, "OnTriggerEnter", [&](Component& c) { c.OnTriggerEnter(*p.a); });
            }
            send(p.a, "OnTriggerStay", [&](Component& c) { c.OnTriggerStay(*p.b); });
            send(p.b, "OnTriggerStay", [&](Component& c) { c.OnTriggerStay(*p.a); });
        } else if (!known) {
            // Each side gets its own copy with normals towards itself: where a sees (0, 1, 0), b
            // sees (0, -1, 0).
            Collision onA{p.b, p.points};
            Collision onB{p.a, p.points};
            for (ContactPoint& point : onB.contacts)
                point.normal = -point.normal;
            send(p.a, "OnCollisionEnter", [&](Component& c) { c.OnCollisionEnter(onA); });
            send(p.b, "OnCollisionEnter", [&](Component& c) { c.OnCollisionEnter(onB); });
        }
    }
    for (const Pair& p : before) {
        // Solid pairs end without a message; only overlaps have an exit.
        if (!p.trigger || find(now, p)) continue;
        send(p.a, "OnTriggerExit", [&](Component& c) { c.OnTriggerExit(*p.b); });
        send(p.b, "OnTriggerExit", [&](Component& c) { c.OnTriggerExit(*p.a); });
    }
    // Solid pairs are remembered too, which is what keeps OnCollisionEnter from repeating while
    // they touch.
    previous = std::move(now);
}

void PhysicsWorldImpl::Step(float seconds) {
    ++steps;
    // Comes first so that the poses and listeners below work on bodies that match the enabled
    // components, with stale ones already gone.
    Sync();
    PushPoses();
    stepListeners.assign(listeners.begin(), listeners.end());
    for (PhysicsStepListener* l : stepListeners)
        l->BeforeStep(seconds);
    // One Bullet step of exactly the engine's fixed step: no interpolation, no sub-steps.
    world->stepSimulation(seconds, 0, seconds);
    PullPoses();
    // Copied again, since the list may have changed since BeforeStep.
    stepListeners.assign(listeners.begin(), listeners.end());
    for (PhysicsStepListener* l : stepListeners)
        l->AfterStep(seconds);
    Report();
}

// PhysicsWorld.

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<PhysicsWorldImpl>(engine)) {}

PhysicsWorld::~PhysicsWorld() = default;

Vector3 PhysicsWorld::gravity() const {
    return impl_->gravity;
}

void PhysicsWorld::SetGravity(Vector3 g) {
    impl_->gravity = g;
    impl_->world->setGravity(ToBt(g));
    // Bullet passes new world gravity only to bodies that are awake, so each body is also set
    // here, according to its own useGravity.
    for (auto& b : impl_->bodies)
        impl_->ApplyGravity(*b);
}

std::int64_t PhysicsWorld::stepCount() const {
    return impl_->steps;
}

int PhysicsWorld::bodyCount() const {
    return impl_->world->getNumCollisionObjects();
}

Object* PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                              Vector3* hitPoint) const {
    // The direction need not have unit length: (0, 0, 5) with a maxDistance of 10 ends 10 m away,
    // not 50. A zero direction, or a distance that is NaN or not positive, hits nothing.
    const Vector3 dir = direction.normalized();
    if (dir == Vector3::zero() || !(maxDistance > 0.0f)) return nullptr;
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * maxDistance);
    SolidRayCallback callback(from, to);
    impl_->world->rayTest(from, to, callback);
    if (!callback.hasHit()) return nullptr;
    const auto* body =
        static_cast<const PhysicsBody*>(callback.m_collisionObject->getUserPointer());
    if (!body) return nullptr;
    // On a miss the caller's hitPoint keeps its old value.
    if (hitPoint) *hitPoint = FromBt(callback.m_hitPointWorld);
    return body->owner;
}

void PhysicsWorld::SetPaused(bool paused) {
    paused_ = paused;
}

bool PhysicsWorld::paused() const {
    return paused_;
}

void PhysicsWorld::FixedStep(double seconds) {
    // Leaves before the step is counted, so stepCount stands still during a pause.
    if (paused_) return;
    impl_->Step(static_cast<float>(seconds));
}

void PhysicsWorld::SceneUnloaded() {
    paused_ = false;
    // A fresh Bullet world: caches and solver state of the old scene would make a replay of
    // the new one differ. Bodies of objects kept across the load rejoin at the next step.
    impl_->DestroyWorld();
    impl_->CreateWorld();
    // Components that are still enabled stay registered, but their bodies are gone; without this
    // flag Sync would return early and never rebuild them.
    impl_->dirty = true;
}

// Rigidbody.

Status Rigidbody::Load(const Fields& f, const LoadContext& /*context*/) {
    mass_ = f.GetFloat("mass", mass_);
    if (!(mass_ > 0.0f)) return Status::Error("mass must be above 0 kg");
    isKinematic_ = f.GetBool("isKinematic", isKinematic_);
    useGravity_ = f.GetBool("useGravity", useGravity_);
    drag_ = Clamp01(f.GetFloat("drag", drag_));
    angularDrag_ = Clamp01(f.GetFloat("angularDrag", angularDrag_));
    centerOfMass_ = f.GetVector3("centerOfMass", centerOfMass_);
    return Status::Ok();
}

void Rigidbody::OnEnable() {
    // The engine must already have its physics world. A non-null physics_ also marks the component
    // as enabled for AttachedRigidbody.
    physics_ = &world().engine().physics();
    physics_->impl().Register(*this);
}

void Rigidbody::OnDisable() {
    // Covers a disable with no enable before it.
    if (!physics_) return;
    physics_->impl().Unregister(*this);
    physics_ = nullptr;
}

void Rigidbody::SetMass(float kilograms) {
    // The negated comparison refuses NaN along with zero and negative values.
    if (!(kilograms > 0.0f)) {
        Log::Error("Rigidbody on \"" + gameObject().name() + "\": mass must be above 0 kg");
        return;
    }
    mass_ = kilograms;
    // Inertia depends on mass, so the body is rebuilt at the next step; its velocity is carried
    // over.
    if (physics_) physics_->impl().MarkStale(body_);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    // Returning early on the same value spares the body from leaving and rejoining the Bullet
    // world.
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    // Acts at once, without waiting for a step. With no body yet, Build reads the flag later.
    if (physics_ && body_) physics_->impl().ApplyKinematic(*body_);
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    if (physics_ && body_) physics_->impl().ApplyGravity(*body_);
}

void Rigidbody::SetDrag(float drag) {
    drag_ = Clamp01(drag);
    if (physics_ && body_) physics_->impl().ApplyDamping(*body_);
}

void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = Clamp01(drag);
    if (physics_ && body_) physics_->impl().ApplyDamping(*body_);
}

void Rigidbody::SetCenterOfMass(Vector3 local) {
    centerOfMass_ = local;
    // The centre of mass is the body's origin, so every box offset in the compound changes and a
    // rebuild is needed.
    if (physics_) physics_->impl().MarkStale(body_);
}

Vector3 Rigidbody::velocity() const {
    // The live value while there is a body, otherwise the one the next body will start with.
    return body_ ? FromBt(body_->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(Vector3 v) {
    // Stored even without a body, so that a velocity set right after creation takes effect when
    // the body is built. The live velocity of a kinematic body is left alone.
    velocity_ = v;
    if (body_ && body_->dynamic()) {
        body_->body->setLinearVelocity(ToBt(v));
        body_->body->activate(true);
    }
}

Vector3 Rigidbody::angularVelocity() const {
    return body_ ? FromBt(body_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vector3 v) {
    angularVelocity_ = v;
    if (body_ && body_->dynamic()) {
        body_->body->setAngularVelocity(ToBt(v));
        body_->body->activate(true);
    }
}

void Rigidbody::AddForce(Vector3 newtons) {
    // Without a dynamic body the force is lost, not saved for later. Waking the body matters
    // because Bullet does not move a sleeping one.
    if (body_ && body_->dynamic()) {
        body_->body->applyCentralForce(ToBt(newtons));
        body_->body->activate(true);
    }
}

// BoxCollider.

Status BoxCollider::Load(const Fields& f, const LoadContext& /*context*/) {
    center_ = f.GetVector3("center", center_);
    size_ = f.GetVector3("size", size_);
    isTrigger_ = f.GetBool("isTrigger", isTrigger_);
    friction_ = f.GetFloat("friction", friction_);
    // Zero is allowed: HalfExtents gives a flat box its minimum thickness.
    if (size_.x < 0 || size_.y < 0 || size_.z < 0)
        return Status::Error("size must not be negative");
    if (friction_ < 0) return Status::Error("friction must not be negative");
    return Status::Ok();
}

void BoxCollider::OnEnable() {
    physics_ = &world().engine().physics();
    physics_->impl().Register(*this);
}

void BoxCollider::OnDisable() {
    if (!physics_) return;
    physics_->impl().Unregister(*this);
    physics_ = nullptr;
}

void BoxCollider::SetCenter(Vector3 local) {
    center_ = local;
    if (physics_) physics_->impl().MarkStale(body_);
}

void BoxCollider::SetSize(Vector3 local) {
    size_ = local;
    if (physics_) physics_->impl().MarkStale(body_);
}

void BoxCollider::SetIsTrigger(bool trigger) {
    isTrigger_ = trigger;
    // The change moves the box between a body of its own and the Rigidbody's compound, and Sync
    // rebuilds both sides.
    if (physics_) physics_->impl().MarkStale(body_);
}

void BoxCollider::SetFriction(float friction) {
    // A negative value becomes 0 here, while Load refuses it with an error.
    friction_ = std::max(friction, 0.0f);
    if (physics_) physics_->impl().MarkStale(body_);
}

Rigidbody* BoxCollider::attachedRigidbody() const {
    for (const Transform* t = &gameObject().transform(); t; t = t->parent()) {
        if (Rigidbody* rigidbody = t->gameObject().GetComponent<Rigidbody>()) return rigidbody;
    }
    return nullptr;
}

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    registry.Register<Rigidbody>("Rigidbody");
    registry.Register<BoxCollider>("BoxCollider");
    RegisterVehicleComponents(registry);
}

PhysicsWorld& AddPhysics(Engine& engine) {
    assert(engine.physics_ == nullptr && "the engine has its physics world already");
    auto world = std::make_unique<PhysicsWorld>(engine);
    // The reference is taken before ownership moves to the engine, as the local pointer is empty
    // afterwards.
    PhysicsWorld& added = *world;
    engine.AddOwnedSubsystem(std::move(world));
    engine.physics_ = &added;
    RegisterPhysicsComponents(engine.components());
    return added;
}

}  // namespace engine
