#include "Scenes.h"

#include <string>

#include "engine/Log.h"
#include "engine/Time.h"

namespace parking {

namespace {

// Stands in for the game's scenes until they exist: says it runs and when the game quits.
class PlaceholderScene final : public engine::Component {
  public:
    void Start() override { engine::Log::Info("Placeholder scene running"); }
    void OnApplicationQuit() override {
        engine::Log::Info("Quit after " + std::to_string(engine::Time::frameCount()) + " frames");
    }
};

}  // namespace

void RegisterComponents(engine::ComponentRegistry& registry) {
    registry.Register<PlaceholderScene>("PlaceholderScene");
}

void RegisterScenes(engine::SceneManager& scenes) {
    scenes.Register("Placeholder", [](engine::World& world) {
        world.CreateObject("Placeholder").AddComponent<PlaceholderScene>();
        return engine::Status::Ok();
    });
}

}  // namespace parking
