/*
 * Holds the objects of a scene and drives their components from Awake to OnDestroy. Objects are
 * made alone or copied from templates inside a batch, which holds back all hooks until the
 * outermost EndBatch. Awake and OnEnable run on activation, Start in RunStart, and the per-frame
 * hooks only after that. Destroy merely marks and queues; FlushDestroyed runs the closing hooks
 * and frees the memory. Hooks can call back into the world at any point, so flags are set before a
 * hook runs and loops go by index with a fixed count.
 */
#include "engine/World.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Log.h"
#include "engine/Template.h"

namespace engine {

namespace {
// Limits how many templates may refer to one another in a chain. A template that refers to itself
// would otherwise recurse without end.
constexpr int kMaxTemplateDepth = 32;
}  // namespace

// LoadContext.

Object* LoadContext::Find(std::string_view name) const {
    // The copy being loaded is searched before the rest of the world, so two copies of one
    // template each find their own "Door" and not the first one ever made.
    for (Object* root : roots_) {
        if (root->name() == name) return root;
        std::vector<Transform*> stack{&root->transform()};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            for (size_t i = t->childCount(); i-- > 0;) {
                Transform& child = t->GetChild(i);
                if (child.gameObject().name() == name) return &child.gameObject();
                stack.push_back(&child);
            }
        }
    }
    // Inactive objects count as well, since the load runs before the new objects' active flags are
    // settled.
    return world_.FindIncludingInactive(name);
}

// World.

World::World(Engine& engine) : engine_(engine) {}

World::~World() {
    // The closing hooks of the components run here, while the world they may call into still
    // exists.
    DestroyAll();
}

Object& World::CreateObject(std::string name, Transform* parent) {
    auto object = std::shared_ptr<Object>(new Object(this, std::move(name)));
    Object& ref = *object;
    objects_.push_back(std::move(object));
    // Inside a batch the object is only listed. OnAttached and OnActiveChanged pass over it while
    // the flag is set, and EndBatch wakes it.
    if (batchDepth_ > 0) {
        ref.pendingActivation_ = true;
        pendingActivation_.push_back(&ref);
    }
    if (parent) {
        ref.transform_.parent_ = parent;
        parent->children_.push_back(&ref.transform_);
        // Takes over the parent's state at this moment. Build changes activeSelf_ afterwards,
        // which is why BuildAndLoad refreshes the flags once the tree is complete.
        ref.activeInHierarchy_ = parent->gameObject().activeInHierarchy_;
    }
    return ref;
}

void World::ReportHookException(Component& component, const char* hook, const char* what) {
    // An Awake that throws "no key" on the object "Door" is logged as: no key (in Awake of a
    // component on "Door").
    Log::Exception(std::string(what) + " (in " + hook + " of a component on \"" +
                   component.gameObject().name() + "\")");
}

// Callers make sure that the object is active in the hierarchy. Awake runs once in a component's
// life, OnEnable each time it becomes active, and Awake runs even when the component itself is
// disabled.
void World::Activate(Component& c) {
    if (c.pendingDestroy_) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        // Counts components that are awake but not started, so RunStart can skip its scan when
        // there are none. Start and MarkDestroyed take it down again.
        ++unstarted_;
        Guard(c, "Awake", [&] { c.Awake(); });
    }
    // Tested after Awake because that hook may have disabled the component, switched its object
    // off or destroyed it, or already caused OnEnable through a nested call.
    if (c.enabled_ && !c.enableCalled_ && c.object_->activeInHierarchy_ && !c.pendingDestroy_) {
        c.enableCalled_ = true;
        Guard(c, "OnEnable", [&] { c.OnEnable(); });
    }
}

// OnDisable runs only after a matching OnEnable. The flag is cleared before the hook, so a nested
// call from inside it cannot run the hook twice.
void World::Deactivate(Component& c) {
    if (!c.enableCalled_) return;
    c.enableCalled_ = false;
    Guard(c, "OnDisable", [&] { c.OnDisable(); });
}

void World::OnAttached(Object& object, Component& component) {
    // Nothing is lost by returning: a pending object is woken by EndBatch, and an inactive one by
    // OnActiveChanged when it is switched on.
    if (object.pendingActivation_ || !object.activeInHierarchy_ || object.destroyed_) return;
    Activate(component);
}

// Recomputes the flags from the top down and lists the objects that changed, parents before
// children. It runs no hooks, so BuildAndLoad can use it before anything has woken.
void World::RefreshHierarchy(Object& object, bool parentActive, std::vector<Object*>& changed) {
    const bool now = parentActive && object.activeSelf_;
    if (now != object.activeInHierarchy_) {
        object.activeInHierarchy_ = now;
        changed.push_back(&object);
    }
    // Goes on even where this object did not change, because in a freshly built copy the flags
    // further down can still be out of date.
    for (Transform* child : object.transform_.children_) {
        RefreshHierarchy(*child->object_, now, changed);
    }
}

void World::OnActiveChanged(Object& object) {
    const Transform* parent = object.transform_.parent_;
    const bool parentActive = parent ? parent->object_->activeInHierarchy_ : true;
    std::vector<Object*> changed;
    // The flags of the whole subtree are settled before the first hook runs, so a hook that looks
    // at a parent or child sees the new state.
    RefreshHierarchy(object, parentActive, changed);
    for (Object* o : changed) {
        if (o->pendingActivation_ || o->destroyed_) continue;
        const size_t n = o->components_.size();
        // Components attached by a hook lie beyond n and are woken by OnAttached; the second test
        // covers a list that became shorter.
        for (size_t i = 0; i < n && i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            // Read again for each component, as an earlier hook may have switched the object back.
            if (o->activeInHierarchy_) {
                Activate(c);
            } else {
                Deactivate(c);
                StopRoutines(c);
            }
        }
    }
}

void World::EndBatch() {
    // Batches nest, and only the outermost end wakes anything. An EndBatch without a BeginBatch is
    // ignored.
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    while (!pendingActivation_.empty()) {
        std::vector<Object*> batch;
        // The list is taken over whole, so a hook that instantiates a template fills and drains a
        // fresh list and does not disturb this loop.
        batch.swap(pendingActivation_);
        // All flags are cleared before the first Awake. Otherwise a hook that activates or extends
        // a later object of the batch would be ignored.
        for (Object* o : batch)
            o->pendingActivation_ = false;
        for (Object* o : batch) {
            if (o->destroyed_ || !o->activeInHierarchy_) continue;
            const size_t n = o->components_.size();
            for (size_t i = 0; i < n && i < o->components_.size(); ++i) {
                Activate(*o->components_[i]);
            }
        }
    }
}

// Templates.

Status World::CheckTypes(const TemplateNode& node, const std::string& source, int depth) const {
    // Walks the node and the templates it refers to without creating anything. Besides unknown
    // types it catches cycles, and Build relies on that because it has no depth test of its own.
    if (depth > kMaxTemplateDepth) {
        return Status::Error(source + ": templates refer to each other too deeply (a cycle?)");
    }
    if (!node.templateRef.empty()) {
        auto referenced = engine_.resources().LoadTemplate(node.templateRef);
        if (!referenced) return Status::Error(source + ": " + referenced.error());
        // Errors from inside a referenced template name that template as their source, not the one
        // that refers to it.
        Status s = CheckTypes(**referenced, "template \"" + node.templateRef + "\"", depth + 1);
        if (!s) return s;
    }
    for (const TemplateComponent& c : node.components) {
        if (!engine_.components().Has(c.type)) {
            return Status::Error(source + ": unknown component type \"" + c.type +
                                 "\" on object \"" + node.name + "\"");
        }
    }
    for (const TemplateNode& child : node.children) {
        // The depth stays the same for children: it counts references, not nesting, which
        // ParseNode limits separately.
        Status s = CheckTypes(child, source, depth);
        if (!s) return s;
    }
    return Status::Ok();
}

Result<Object*> World::Build(const TemplateNode& node, Transform* parent,
                             std::vector<Object*>& built, std::vector<PendingLoad>& loads,
                             int depth) {
    // Creates the objects and components of a node but leaves their fields unread; loads lists
    // what is still to be loaded. Runs inside a batch, so the components made here do not wake.
    Object* object = nullptr;
    if (!node.templateRef.empty()) {
        auto referenced = engine_.resources().LoadTemplate(node.templateRef);
        if (!referenced) return referenced.status();
        // The referenced template is built first, under the same parent, and this node is then
        // laid over it: its components and children are added to those already there. The inner
        // call has put the object into built, so it is not added a second time.
        auto base = Build(**referenced, parent, built, loads, depth + 1);
        if (!base) return base;
        object = *base;
        if (!node.name.empty()) object->SetName(node.name);
        // A reference can switch the object off but cannot switch on one that the template made
        // inactive.
        if (!node.active) object->activeSelf_ = false;
    } else {
        object = &CreateObject(node.name, parent);
        built.push_back(object);
        object->activeSelf_ = node.active;
    }
    // A reference without a transform of its own keeps the pose from the referenced template.
    if (node.hasTransform || node.templateRef.empty()) {
        Transform& t = object->transform_;
        t.localPosition_ = node.position;
        t.localRotation_ = Quaternion::Euler(node.rotation);
        t.localScale_ = node.scale;
    }
    for (const TemplateComponent& c : node.components) {
        Component* component = engine_.components().Create(c.type, *object);
        loads.push_back({component, &c});
    }
    for (const TemplateNode& child : node.children) {
        auto made = Build(child, &object->transform_, built, loads, depth);
        if (!made) return made;
    }
    return object;
}

void World::Discard(const std::vector<Object*>& built) {
    // Objects that never woke: drop them without hooks.
    for (Object* o : built) {
        o->destroyed_ = true;
        // The root of a copy may hang under a living object, whose child list must not keep a
        // pointer to it.
        if (o->transform_.parent_) std::erase(o->transform_.parent_->children_, &o->transform_);
        o->transform_.parent_ = nullptr;
        o->transform_.children_.clear();
    }
    // Must come before the next line, which frees the objects these pointers lead to.
    std::erase_if(pendingActivation_, [](Object* o) { return o->destroyed_; });
    std::erase_if(objects_, [](const std::shared_ptr<Object>& o) { return o->destroyed_; });
}

Result<Object*> World::InstantiateAsAuthored(const TemplateNode& node, Transform* parent,
                                             std::string source) {
    if (source.empty()) source = "template \"" + node.name + "\"";
    auto roots = BuildAndLoad({&node}, parent, source);
    if (!roots) return roots.status();
    // One node went in, so a success holds exactly one root.
    return roots->front();
}

Result<std::vector<Object*>> World::InstantiateAll(const std::vector<TemplateNode>& nodes,
                                                   std::string source) {
    std::vector<const TemplateNode*> pointers;
    pointers.reserve(nodes.size());
    for (const TemplateNode& node : nodes)
        pointers.push_back(&node);
    return BuildAndLoad(pointers, nullptr, source);
}

Result<std::vector<Object*>> World::BuildAndLoad(const std::vector<const TemplateNode*>& nodes,
                                                 Transform* parent, const std::string& source) {
    // Types are checked for all nodes first, so an unknown component name fails before there is
    // anything to undo.
    for (const TemplateNode* node : nodes) {
        if (Status s = CheckTypes(*node, source, 0); !s) return s;
    }

    BeginBatch();
    // built lists all new objects for Discard, while roots holds one per node, in the order given.
    std::vector<Object*> built;
    std::vector<PendingLoad> loads;
    std::vector<Object*> roots;
    Status status = Status::Ok();
    for (const TemplateNode* node : nodes) {
        auto root = Build(*node, parent, built, loads, 0);
        if (!root) {
            status = root.status();
            break;
        }
        roots.push_back(*root);
    }
    if (status) {
        // Components read their fields once every object exists, so a field can name another
        // object of the copy.
        const LoadContext context(*this, roots, source);
        for (const PendingLoad& load : loads) {
            Status s = Status::Ok();
            // A Load that throws is treated like one that returns an error, so the cleanup and
            // EndBatch below still run.
            try {
                s = load.component->Load(load.entry->fields, context);
            } catch (const std::exception& e) {
                s = Status::Error(e.what());
            }
            if (!s) {
                status =
                    Status::Error(source + ": component \"" + load.entry->type + "\" on object \"" +
                                  load.component->gameObject().name() + "\": " + s.error());
                // The first failure stops the load, and the whole set of nodes is dropped, not
                // just the one at fault.
                break;
            }
        }
    }
    if (status) {
        // Flags only: nothing of the copy has woken yet.
        std::vector<Object*> changed;
        for (Object* root : roots) {
            const Transform* p = root->transform_.parent_;
            RefreshHierarchy(*root, p ? p->object_->activeInHierarchy_ : true, changed);
        }
    } else {
        // Done before EndBatch, so no component of a failed copy ever runs a hook.
        Discard(built);
    }
    EndBatch();
    if (!status) return status;
    return roots;
}

Result<Object*> World::Instantiate(const TemplateNode& node, Vector3 position, Quaternion rotation,
                                   Transform* parent, std::string source) {
    // Place the root before anything wakes, so Awake sees the final pose.
    BeginBatch();
    // Opens a second batch inside this one. Starting from depth 0, the inner EndBatch only goes
    // from 2 to 1, so nothing wakes until the EndBatch below.
    auto root = InstantiateAsAuthored(node, parent, std::move(source));
    if (root) {
        (*root)->transform_.SetPosition(position);
        (*root)->transform_.SetRotation(rotation);
    }
    EndBatch();
    return root;
}

Result<Object*> World::Instantiate(std::string_view path, Vector3 position, Quaternion rotation,
                                   Transform* parent) {
    auto node = engine_.resources().LoadTemplate(path);
    if (!node) return node.status();
    return Instantiate(**node, position, rotation, parent,
                       "template \"" + std::string(path) + "\"");
}

// Finding.

Object* World::Find(std::string_view name) const {
    // Objects are kept in order of creation, so the oldest match wins when names repeat. This is a
    // linear search.
    for (const auto& o : objects_) {
        if (!o->destroyed_ && o->activeInHierarchy_ && o->name_ == name) return o.get();
    }
    return nullptr;
}

Object* World::FindIncludingInactive(std::string_view name) const {
    for (const auto& o : objects_) {
        if (!o->destroyed_ && o->name_ == name) return o.get();
    }
    return nullptr;
}

// Returns a separate list, which lets callers destroy objects while they walk it.
std::vector<Object*> World::RootObjects() const {
    std::vector<Object*> out;
    for (const auto& o : objects_) {
        if (!o->destroyed_ && !o->transform_.parent_) out.push_back(o.get());
    }
    return out;
}

// Destruction.

void World::Destroy(Object& object) {
    // Only marks and queues; the hooks and the freeing wait for FlushDestroyed, so references held
    // by running code stay good until then. A second call on the same object, or on one below it,
    // does nothing.
    if (object.pendingDestroy_ || object.destroyed_) return;
    // What is under it goes too: none of it gets another per-frame hook.
    std::vector<Object*> subtree;
    CollectSubtree(object, subtree);
    for (Object* o : subtree)
        o->pendingDestroy_ = true;
    destroyQueue_.push_back(&object);
}

void World::Destroy(Component& component) {
    if (component.pendingDestroy_ || component.destroyed_) return;
    component.pendingDestroy_ = true;
    componentDestroyQueue_.push_back(&component);
}

void World::DontDestroyOnLoad(Object& object) {
    Object* root = &object.transform_.root().gameObject();
    if (root != &object) {
        Log::Warning("DontDestroyOnLoad only works for root objects; keeping \"" + root->name() +
                     "\", the root of \"" + object.name() + "\"");
    }
    // UnloadScene looks at this flag on roots alone, so setting it on a child would have no
    // effect.
    root->surviveLoads_ = true;
}

void World::CollectSubtree(Object& object, std::vector<Object*>& out) const {
    // Parents come before their children, which also sets the order of the closing hooks in
    // DestroyNow.
    out.push_back(&object);
    for (Transform* child : object.transform_.children_)
        CollectSubtree(*child->object_, out);
}

void World::DestroyNow(Object& object) {
    if (object.destroyed_) return;
    std::vector<Object*> subtree;
    CollectSubtree(object, subtree);
    for (Object* o : subtree) {
        // Marks everything before the first hook, so that Activate refuses these components if a
        // hook tries to switch something back on.
        o->pendingDestroy_ = true;
        for (const auto& c : o->components_)
            c->pendingDestroy_ = true;
    }
    for (Object* o : subtree) {
        const auto components = o->components_;  // hooks may not change the list under us
        for (const auto& c : components) {
            // All components of the object get OnDisable before the first of them gets OnDestroy.
            Deactivate(*c);
            StopRoutines(*c);
        }
        for (const auto& c : components) {
            // A component that never had Awake gets no OnDestroy either.
            if (c->awoken_) Guard(*c, "OnDestroy", [&] { c->OnDestroy(); });
            MarkDestroyed(*c);
        }
    }
    // Only the top of the subtree is unlinked; the links inside it stay, and FlushDestroyed clears
    // them before freeing.
    if (Transform* parent = object.transform_.parent_) {
        std::erase(parent->children_, &object.transform_);
        object.transform_.parent_ = nullptr;
    }
    for (Object* o : subtree)
        o->destroyed_ = true;
}

void World::DestroyComponentNow(Component& component) {
    if (component.destroyed_) return;
    Deactivate(component);
    StopRoutines(component);
    if (component.awoken_) Guard(component, "OnDestroy", [&] { component.OnDestroy(); });
    MarkDestroyed(component);
}

void World::MarkDestroyed(Component& component) {
    if (component.destroyed_) return;
    // Keeps the count right for a component that goes before its Start; otherwise RunStart would
    // scan in vain in later frames.
    if (component.awoken_ && !component.started_) --unstarted_;
    component.destroyed_ = true;
}

bool World::FlushDestroyed() {
    bool any = false;
    // Closing hooks may destroy more, so this repeats until both queues stay empty.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        any = true;
        std::vector<Component*> components;
        // Single components go first. Those whose object is already destroyed had their hooks in
        // DestroyNow and are skipped.
        components.swap(componentDestroyQueue_);
        for (Component* c : components) {
            if (!c->object_->destroyed_) DestroyComponentNow(*c);
        }
        std::vector<Object*> objects;
        objects.swap(destroyQueue_);
        for (Object* o : objects)
            DestroyNow(*o);
    }
    if (!any) return false;
    // Comes before the components are freed, so stopped routines go while their owners still
    // exist.
    SweepRoutines();
    for (const auto& o : objects_) {
        if (o->destroyed_) {
            o->transform_.children_.clear();
            continue;
        }
        o->pendingDestroy_ = false;  // moved out from under a destroyed parent in time
        std::erase_if(o->components_,
                      [](const std::shared_ptr<Component>& c) { return c->destroyed_; });
    }
    // The memory is released only here, after the queues are empty, because they hold raw pointers
    // into this list.
    std::erase_if(objects_, [](const std::shared_ptr<Object>& o) { return o->destroyed_; });
    return true;
}

void World::UnloadScene() {
    // Testing the roots is enough, as everything below a kept root stays with it.
    for (Object* root : RootObjects()) {
        if (!root->surviveLoads_) Destroy(*root);
    }
    FlushDestroyed();
}

void World::DestroyAll() {
    // Ignores surviveLoads_, unlike UnloadScene.
    for (Object* root : RootObjects())
        Destroy(*root);
    FlushDestroyed();
    routines_.clear();
}

// Frame phases.

void World::RunStart() {
    if (unstarted_ == 0) return;  // the usual frame: nothing new to start
    // Objects made by a Start hook are appended beyond n and wait for the next call. Indexing
    // stays valid when the vector grows, and the objects themselves do not move.
    const size_t n = objects_.size();
    for (size_t i = 0; i < n; ++i) {
        Object& o = *objects_[i];
        if (o.pendingDestroy_ || !o.activeInHierarchy_ || o.pendingActivation_) continue;
        const size_t m = o.components_.size();
        for (size_t j = 0; j < m && j < o.components_.size(); ++j) {
            Component& c = *o.components_[j];
            // A disabled component stays in the unstarted_ count and gets its Start once it is
            // enabled.
            if (c.started_ || !c.awoken_ || !c.enabled_ || c.pendingDestroy_) continue;
            // Set before the hook, so a Start that throws is not run again in the next frame.
            c.started_ = true;
            --unstarted_;
            Guard(c, "Start", [&] { c.Start(); });
        }
    }
}

// The hook is a template argument, so Update and LateUpdate share one loop. Objects created during
// the pass get their first call in a later one.
template <void (Component::*Hook)()>
void World::RunPerFrame(const char* hookName) {
    const size_t n = objects_.size();
    for (size_t i = 0; i < n; ++i) {
        Object& o = *objects_[i];
        if (o.pendingDestroy_ || !o.activeInHierarchy_) continue;
        const size_t m = o.components_.size();
        for (size_t j = 0; j < m && j < o.components_.size(); ++j) {
            Component& c = *o.components_[j];
            // started_ keeps the order: a component woken after this frame's RunStart gets no
            // Update until Start has run.
            if (!c.started_ || !c.enabled_ || c.pendingDestroy_) continue;
            Guard(c, hookName, [&] { (c.*Hook)(); });
        }
    }
}

void World::RunUpdate() {
    RunPerFrame<&Component::Update>("Update");
}

void World::RunLateUpdate() {
    RunPerFrame<&Component::LateUpdate>("LateUpdate");
}

void World::SendApplicationQuit() {
    const size_t n = objects_.size();
    for (size_t i = 0; i < n; ++i) {
        Object& o = *objects_[i];
        // Tests destroyed_ and not pendingDestroy_, so an object that is queued but not yet
        // flushed is still passed on.
        if (o.destroyed_ || !o.activeInHierarchy_) continue;
        SendToComponents(o, "OnApplicationQuit", [](Component& c) { c.OnApplicationQuit(); });
    }
}

// Routines.

RoutineHandle World::StartRoutine(Component& owner, Routine routine) {
    if (!routine.valid()) return {};
    // The object must be active, but the component's own enabled flag is not asked. A refused
    // start gives an empty handle.
    if (owner.destroyed_ || owner.object_->destroyed_ || !owner.object_->activeInHierarchy_) {
        Log::Error("a routine cannot start on \"" + owner.gameObject().name() +
                   "\": the object is inactive or destroyed");
        return {};
    }
    auto slot = std::make_unique<RoutineSlot>();
    slot->id = nextRoutineId_++;
    slot->owner = &owner;
    // The weak pointer shows when the component is gone, so the raw owner pointer is not followed
    // after that.
    slot->ownerAlive = owner.weak_from_this();
    slot->routine = std::move(routine);
    // Starting another routine from inside this one can make routines_ grow; the slot lives on the
    // heap, so this pointer stays valid.
    RoutineSlot* raw = slot.get();
    routines_.push_back(std::move(slot));
    // Run up to the first wait now.
    ++routineDepth_;
    // Runs the routine at once, within this call. The raised depth stops SweepRoutines from
    // freeing the slot in the meantime.
    raw->routine.Resume();
    --routineDepth_;
    return RoutineHandle{raw->id};
}

void World::StopRoutine(Component& owner, RoutineHandle handle) {
    for (auto& slot : routines_) {
        // Only marks the slot, so a routine may stop itself while it runs. The owner must match,
        // so a component cannot stop another's routine by its handle.
        if (slot->id == handle.id && slot->owner == &owner) slot->stopped = true;
    }
}

void World::StopRoutines(Component& owner) {
    for (auto& slot : routines_) {
        if (slot->owner == &owner) slot->stopped = true;
    }
}

void World::SweepRoutines() {
    if (routineDepth_ > 0) return;  // a routine is running: its frame must stay
    // Drops routines that were stopped, have finished or have lost their owner.
    std::erase_if(routines_, [](const std::unique_ptr<RoutineSlot>& slot) {
        return slot->stopped || slot->routine.done() || slot->ownerAlive.expired();
    });
}

void World::RunRoutines() {
    const std::int64_t frame = engine_.frameTime().frameCount;
    const double time = engine_.frameTime().time;
    // Routines started during this pass lie beyond n and have already run to their first wait, so
    // they continue in the next pass.
    const size_t n = routines_.size();
    ++routineDepth_;
    for (size_t i = 0; i < n; ++i) {
        RoutineSlot& slot = *routines_[i];
        // The expired test has to come before the owner pointer is used below.
        if (slot.stopped || slot.ownerAlive.expired()) continue;
        Component& owner = *slot.owner;
        // Such a routine is skipped but not marked as stopped, so it can go on if its object turns
        // out to stay.
        if (owner.pendingDestroy_ || owner.object_->pendingDestroy_ ||
            !owner.object_->activeInHierarchy_) {
            continue;
        }
        slot.routine.Step(frame, time);
    }
    // Lowered before the sweep, which returns without doing anything while the depth is above
    // zero.
    --routineDepth_;
    SweepRoutines();
}

}  // namespace engine
