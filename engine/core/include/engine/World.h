// World: the objects of the running scenes and the routines of their components. It creates
// objects (empty, or from templates), finds them, destroys them at the end of the frame, and runs
// the per-object phases of the frame loop for the Engine.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Result.h"
#include "engine/Routine.h"

namespace engine {

class Engine;
struct TemplateComponent;
struct TemplateNode;

/// What a component's `Load` may look up: objects by name, first in the template or scene being
/// built (inactive ones too), then anywhere in the world (inactive ones too).
class LoadContext {
  public:
    LoadContext(World& world, Object* root, std::string source)
        : world_(world), source_(std::move(source)) {
        if (root) roots_.push_back(root);
    }
    LoadContext(World& world, std::vector<Object*> roots, std::string source)
        : world_(world), roots_(std::move(roots)), source_(std::move(source)) {}
    [[nodiscard]] Object* Find(std::string_view name) const;
    [[nodiscard]] const std::string& source() const { return source_; }
    [[nodiscard]] World& world() const { return world_; }

  private:
    World& world_;
    std::vector<Object*> roots_;
    std::string source_;
};

class World {
  public:
    explicit World(Engine& engine);
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    [[nodiscard]] Engine& engine() const { return engine_; }

    /// A new active object with no components, at the root or under `parent`.
    Object& CreateObject(std::string name, Transform* parent = nullptr);

    /// A copy of the template at `path` (such as "levelsv2/Level_0"), its root placed at
    /// `position` and `rotation` (world space) under `parent`. A missing template, an unknown
    /// component type or a field a component rejects is an error and creates nothing.
    Result<Object*> Instantiate(std::string_view path, Vector3 position = {},
                                Quaternion rotation = {}, Transform* parent = nullptr);
    Result<Object*> Instantiate(const TemplateNode& node, Vector3 position, Quaternion rotation,
                                Transform* parent = nullptr, std::string source = {});
    /// The same keeping the template's own root transform.
    Result<Object*> InstantiateAsAuthored(const TemplateNode& node, Transform* parent = nullptr,
                                          std::string source = {});
    /// The root objects of a scene, as authored: every object of every root is made before any
    /// component reads its fields, so a field can name any object of the scene. An error
    /// creates nothing.
    Result<std::vector<Object*>> InstantiateAll(const std::vector<TemplateNode>& nodes,
                                                std::string source);

    /// Destroyed at the end of this frame, with everything under it.
    void Destroy(Object& object);
    /// Removed from its object at the end of this frame.
    void Destroy(Component& component);
    /// Keeps a root object (and what is under it) across scene loads.
    void DontDestroyOnLoad(Object& object);

    /// The first active object of that name, in creation order.
    [[nodiscard]] Object* Find(std::string_view name) const;
    /// The same, inactive objects included.
    [[nodiscard]] Object* FindIncludingInactive(std::string_view name) const;
    /// The T on the object `name` (inactive ones too). When it has none, a new object of that
    /// name, kept across scene loads, gets a T and then each of `Also`: how code with no
    /// reference reaches a service of the running engine (an SDK's dispatcher, say).
    template <class T, class... Also>
    T& FindOrCreateSurviving(std::string_view name) {
        if (Object* object = FindIncludingInactive(name))
            if (T* found = object->GetComponent<T>()) return *found;
        Object& object = CreateObject(std::string(name));
        DontDestroyOnLoad(object);
        T& made = object.AddComponent<T>();
        (object.AddComponent<Also>(), ...);
        return made;
    }

    /// The first component of type T on an active object.
    template <class T>
    [[nodiscard]] T* FindObjectOfType() const {
        for (const auto& o : objects_) {
            if (o->destroyed_ || !o->activeInHierarchy_) continue;
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    template <class T>
    [[nodiscard]] std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        for (const auto& o : objects_) {
            if (o->destroyed_ || !o->activeInHierarchy_) continue;
            for (T* t : o->GetComponents<T>())
                out.push_back(t);
        }
        return out;
    }

    /// Every live object in creation order (children included).
    [[nodiscard]] const std::vector<std::shared_ptr<Object>>& objects() const { return objects_; }
    [[nodiscard]] std::vector<Object*> RootObjects() const;

    /// Builds several objects whose Awake and OnEnable run only when the outermost batch ends,
    /// in creation order, so every object of a scene or template exists before any wakes.
    void BeginBatch() { ++batchDepth_; }
    void EndBatch();

    // Frame-loop phases, called by the Engine in this order.
    void RunStart();
    void RunUpdate();
    void RunRoutines();
    void RunLateUpdate();
    /// Destroys what was marked for destruction (hooks first). True when anything went.
    bool FlushDestroyed();
    /// Destroys every root object not kept across scene loads.
    void UnloadScene();
    /// OnApplicationQuit on every component of an active object.
    void SendApplicationQuit();
    /// Destroys every object, kept ones included.
    void DestroyAll();

    /// Calls `hook` on every enabled, awake component of `object` (the physics step uses it
    /// for trigger and collision hooks), logging what escapes under `hookName`.
    template <class Fn>
    void SendToComponents(Object& object, const char* hookName, Fn&& hook) {
        const size_t n = object.components_.size();
        for (size_t i = 0; i < n && i < object.components_.size(); ++i) {
            Component* c = object.components_[i].get();
            if (c->pendingDestroy_ || !c->awoken_ || !c->enabled_) continue;
            Guard(*c, hookName, [&] { hook(*c); });
        }
    }

    /// Runs a hook, logging an exception that escapes it.
    template <class Fn>
    static void Guard(Component& component, const char* hookName, Fn&& fn) {
        try {
            fn();
        } catch (const std::exception& e) {
            ReportHookException(component, hookName, e.what());
        } catch (...) {
            ReportHookException(component, hookName, "unknown exception");
        }
    }

  private:
    friend class Object;
    friend class Component;
    friend class Transform;

    struct RoutineSlot {
        std::uint64_t id;
        Component* owner;
        std::weak_ptr<Component> ownerAlive;
        Routine routine;
        bool stopped = false;
    };

    static void ReportHookException(Component& component, const char* hook, const char* what);

    // Update or LateUpdate on every started, enabled component of an active object.
    template <void (Component::*Hook)()>
    void RunPerFrame(const char* hookName);

    // Component life cycle.
    void Activate(Component& c);
    void Deactivate(Component& c);
    void OnAttached(Object& object, Component& component);
    void OnActiveChanged(Object& object);
    void RefreshHierarchy(Object& object, bool parentActive, std::vector<Object*>& changed);
    void DestroyNow(Object& object);
    void DestroyComponentNow(Component& component);
    void MarkDestroyed(Component& component);
    void CollectSubtree(Object& object, std::vector<Object*>& out) const;

    // Routines.
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(Component& owner, RoutineHandle handle);
    void StopRoutines(Component& owner);
    void SweepRoutines();

    struct PendingLoad {
        Component* component;
        const TemplateComponent* entry;
    };
    Result<Object*> Build(const TemplateNode& node, Transform* parent, std::vector<Object*>& built,
                          std::vector<PendingLoad>& loads, int depth);
    Result<std::vector<Object*>> BuildAndLoad(const std::vector<const TemplateNode*>& nodes,
                                              Transform* parent, const std::string& source);
    Status CheckTypes(const TemplateNode& node, const std::string& source, int depth) const;
    void Discard(const std::vector<Object*>& built);

    Engine& engine_;
    std::vector<std::shared_ptr<Object>> objects_;
    std::vector<Object*> pendingActivation_;
    std::vector<Object*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::vector<std::unique_ptr<RoutineSlot>> routines_;  // stable while routines start more
    std::uint64_t nextRoutineId_ = 1;
    int batchDepth_ = 0;
    int unstarted_ = 0;     // awake components not yet started (0: the Start pass has no work)
    int routineDepth_ = 0;  // > 0 while a routine runs: stopped slots are only swept after
};

}  // namespace engine
