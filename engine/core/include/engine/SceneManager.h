// SceneManager: scenes by name. A scene is built by a registered function, or from the scene
// file assets/scenes/NAME.json ({"objects": [templates...]}). Loading happens at the end of the
// frame that asks for it: the objects of the old scene are destroyed (except those kept across
// loads), then the new one is built and its objects wake.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Result.h"

namespace engine {

class Engine;
class World;

class SceneManager {
  public:
    using Builder = std::function<Status(World&)>;

    explicit SceneManager(Engine& engine) : engine_(engine) {}

    void Register(std::string name, Builder builder);
    /// Registered, or a scene file of that name exists.
    [[nodiscard]] bool Has(std::string_view name) const;
    [[nodiscard]] std::vector<std::string> RegisteredNames() const;

    /// Builds the objects of the scene file `scenes/<name>.json` into the world as one batch,
    /// so a field of one object can name any other. A registered builder may call it to start
    /// from a file and add to it.
    Status BuildFile(std::string_view name);

    /// Loads `name` at the end of this frame. An unknown scene is an error and changes nothing.
    Status LoadScene(std::string_view name);
    /// Loads the active scene again at the end of this frame.
    Status ReloadActiveScene() { return LoadScene(activeScene_); }
    [[nodiscard]] const std::string& activeSceneName() const { return activeScene_; }
    /// Scene loads completed so far.
    [[nodiscard]] int loadCount() const { return loadCount_; }

    /// Called after each scene load, once its objects are awake.
    void AddLoadedHandler(std::function<void(const std::string&)> handler) {
        loadedHandlers_.push_back(std::move(handler));
    }

    /// For the Engine: performs a pending load now. Returns whether one ran.
    bool RunPendingLoad();
    /// For the Engine: loads `name` at once (the first scene).
    Status LoadNow(std::string_view name);

  private:
    Status Build(const std::string& name);

    Engine& engine_;
    std::map<std::string, Builder, std::less<>> builders_;
    std::optional<std::string> pending_;
    std::string activeScene_;
    int loadCount_ = 0;
    std::vector<std::function<void(const std::string&)>> loadedHandlers_;
};

}  // namespace engine
