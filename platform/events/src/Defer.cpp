/*
 * Collects work in a component of the engine's world, made on first use, whose Update runs it.
 */
#include "platform/events/Defer.h"

#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/World.h"

namespace platform::events {

namespace {

constexpr const char* kObjectName = "SdkEventDispatch";

class DeferredWork : public engine::Component {
  public:
    void Update() override {
        // Taking the queue out first lets work call Defer without growing the vector that this
        // loop walks.
        std::vector<std::function<void()>> due = std::exchange(queue, {});
        for (auto& work : due)
            work();
    }

    std::vector<std::function<void()>> queue;
};

}  // namespace

void Defer(std::function<void()> work) {
    engine::World& world = engine::Engine::Current().world();
    world.FindOrCreateSurviving<DeferredWork>(kObjectName).queue.push_back(std::move(work));
}

}  // namespace platform::events
