/*
 * Switches scenes by name, building each from a registered function or from a JSON file under
 * scenes/. LoadScene only notes the request; RunPendingLoad carries it out later, so the current
 * scene is not torn down beneath the caller. LoadNow does the switch itself, and RunPendingLoad
 * uses it a second time to bring back the previous scene when a build fails.
 */
#include "engine/SceneManager.h"

#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Log.h"
#include "engine/Template.h"

namespace engine {

namespace {
std::string SceneFile(std::string_view name) {
    return "scenes/" + std::string(name) + ".json";
}
}  // namespace

void SceneManager::Register(std::string name, Builder builder) {
    // Registering a name again replaces its earlier builder.
    builders_[std::move(name)] = std::move(builder);
}

bool SceneManager::Has(std::string_view name) const {
    // Builders come before files, the same order Build uses, so a builder hides a file of the same
    // name.
    if (builders_.find(name) != builders_.end()) return true;
    return !name.empty() && engine_.resources().Exists(SceneFile(name));
}

std::vector<std::string> SceneManager::RegisteredNames() const {
    std::vector<std::string> out;
    for (const auto& [name, builder] : builders_)
        out.push_back(name);
    return out;
}

Status SceneManager::LoadScene(std::string_view name) {
    if (!Has(name)) {
        Status error =
            Status::Error("Scene '" + std::string(name) + "' couldn't be loaded: no such scene");
        Log::Error(error.error());
        return error;
    }
    // The latest request wins: a second call before the load runs overwrites the first.
    pending_ = std::string(name);
    return Status::Ok();
}

bool SceneManager::RunPendingLoad() {
    if (!pending_) return false;
    const std::string name = std::move(*pending_);
    // Cleared before loading, so a LoadScene call made by a builder or handler during the load is
    // kept as a new request.
    pending_.reset();
    // Copied now because LoadNow overwrites activeScene_, even when the build then fails.
    const std::string previous = activeScene_;
    Status status = LoadNow(name);
    if (!status) {
        Log::Error(status.error());
        // What was built of a scene that failed is gone, and a scene without its objects
        // (a level without its controller) cannot be played: the scene before comes back.
        if (!previous.empty() && previous != name) {
            Log::Error("Scene '" + name + "' failed to load; back to '" + previous + "'");
            // The way back is tried once; if it fails too, the error is logged and no other scene
            // is tried.
            if (Status back = LoadNow(previous); !back) Log::Error(back.error());
        }
    }
    return true;
}

Status SceneManager::LoadNow(std::string_view name) {
    // Checked before anything is unloaded, so an unknown name leaves the current scene in place.
    if (!Has(name))
        return Status::Error("Scene '" + std::string(name) + "' couldn't be loaded: no such scene");
    World& world = engine_.world();
    world.UnloadScene();
    engine_.NotifySceneUnloaded();
    activeScene_ = std::string(name);
    ++loadCount_;
    world.BeginBatch();
    Status status = Build(activeScene_);
    // Build turns a builder's std::exception into a Status, so the batch is closed after such a
    // failure too.
    world.EndBatch();
    // Handlers run once the batch has ended, and also after a failed build, since status is only
    // returned afterwards.
    for (size_t i = 0; i < loadedHandlers_.size(); ++i)
        loadedHandlers_[i](activeScene_);
    return status;
}

Status SceneManager::Build(const std::string& name) {
    World& world = engine_.world();
    if (auto it = builders_.find(name); it != builders_.end()) {
        try {
            return it->second(world);
        } catch (const std::exception& e) {
            return Status::Error("scene \"" + name + "\": " + e.what());
        }
    }
    return BuildFile(name);
}

Status SceneManager::BuildFile(std::string_view name) {
    const std::string label = "scene \"" + std::string(name) + "\"";
    auto text = engine_.resources().ReadText(SceneFile(name));
    if (!text) return text.status();
    auto fields = Fields::Parse(*text, label);
    if (!fields) return fields.status();
    if (Status shape =
            RefuseUnlessObject(*fields, label, engine_.resources().Resolve(SceneFile(name)));
        !shape) {
        return shape;
    }
    // A scene without "objects" is accepted as empty; only a value of another kind is an error.
    if (fields->Has("objects") && !fields->Get("objects").IsArray())
        return Status::Error(label + ": \"objects\" must be a list");
    std::vector<TemplateNode> nodes;
    for (const Fields& entry : fields->GetList("objects")) {
        auto node = ParseTemplate(entry);
        // Every entry is parsed before any object is made, so one bad entry leaves nothing half
        // built.
        if (!node) return node.status();
        nodes.push_back(std::move(node).value());
    }
    // One batch, so a field of one object can name any other object of the scene.
    return engine_.world().InstantiateAll(nodes, label).status();
}

}  // namespace engine
