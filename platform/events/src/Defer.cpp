#include "platform/events/Defer.h"

#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Object.h"

namespace platform::events {

namespace {

constexpr const char* kObjectName = "SdkEventDispatch";

class DeferredWork : public engine::Component {
  public:
    void Update() override {
        std::vector<std::function<void()>> due = std::exchange(queue, {});
        for (auto& work : due)
            work();
    }

    std::vector<std::function<void()>> queue;
};

}  // namespace

void Defer(std::function<void()> work) {
    engine::World& world = engine::Engine::Current().world();
    DeferredWork* found = nullptr;
    if (engine::Object* object = world.FindIncludingInactive(kObjectName))
        found = object->GetComponent<DeferredWork>();
    if (!found) {
        engine::Object& object = world.CreateObject(kObjectName);
        world.DontDestroyOnLoad(object);
        found = &object.AddComponent<DeferredWork>();
    }
    found->queue.push_back(std::move(work));
}

}  // namespace platform::events
