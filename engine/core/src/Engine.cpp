#include "engine/Engine.h"

#include <algorithm>
#include <cassert>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Render.h"
#include "engine/WebRequest.h"
#include "engine/ui/UiSystem.h"

namespace engine {

Engine::Engine(EngineOptions options)
    : clock_(options.clock ? std::move(options.clock) : std::make_shared<SystemClock>()),
      headless_(options.headless),
      application_(std::move(options.device), std::move(options.dataDir)),
      resources_(std::move(options.assetsDir)),
      world_(*this),
      scenes_(*this) {
    assert(current_ == nullptr && "only one Engine may run at a time");
    current_ = this;
    frameTime_.startTicks = clock_->MonotonicTicks();
    frameTime_.frameStartTicks = frameTime_.startTicks;

    // Services. Input first, so the UI's pointer handling sees this frame's presses.
    const std::filesystem::path& dataDir = application_.persistentDataPath();
    prefs_ = dataDir.empty() ? PrefsStore::InMemory() : PrefsStore::Open(dataDir / "prefs.sqlite");
    input_ = std::make_unique<InputSystem>();
    ui_ = std::make_unique<ui::UiSystem>(*this);
    web_ = std::make_unique<WebService>();
    // A mouse drag that stands for a finger must not start on what the UI takes presses on.
    input_->SetUiHitTest([ui = ui_.get()](Vector2 point) { return ui->Raycast(point) != nullptr; });
    AddSubsystem(*input_);
    AddSubsystem(*ui_);
    AddSubsystem(*web_);
    ui::RegisterUiComponents(components_);
    RegisterRenderComponents(components_);
    application_.handOffUrls_ = !headless_;
}

Engine::~Engine() {
    world_.DestroyAll();
    RemoveSubsystem(*web_);
    web_.reset();  // in-flight requests end as aborted
    current_ = nullptr;
    // The owned subsystems (the physics world) go next, the last added first; the services after.
    while (!owned_.empty()) {
        RemoveSubsystem(*owned_.back());
        owned_.pop_back();
    }
}

Engine& Engine::Current() {
    assert(current_ != nullptr && "no Engine is running");
    return *current_;
}

Subsystem& Engine::AddOwnedSubsystem(std::unique_ptr<Subsystem> subsystem) {
    assert(subsystem != nullptr);
    Subsystem& added = *subsystem;
    owned_.push_back(std::move(subsystem));
    AddSubsystem(added);
    return added;
}

void Engine::RemoveSubsystem(Subsystem& subsystem) {
    std::erase(subsystems_, &subsystem);
}

void Engine::NotifySceneUnloaded() {
    for (Subsystem* s : subsystems_)
        s->SceneUnloaded();
}

void Engine::RunFrame() {
    if (finished_) return;

    // 1. Time.
    const std::int64_t now = std::max(clock_->MonotonicTicks(), frameTime_.frameStartTicks);
    frameTime_.deltaTime =
        static_cast<float>(static_cast<double>(now - frameTime_.frameStartTicks) / kTicksPerSecond);
    frameTime_.frameStartTicks = now;
    frameTime_.time = static_cast<double>(now - frameTime_.startTicks) / kTicksPerSecond;
    ++frameTime_.frameCount;

    // 2. Input and other per-frame services.
    for (Subsystem* s : subsystems_)
        s->BeginFrame();

    // 3. Fixed-step physics.
    fixedAccumulator_ += frameTime_.deltaTime;
    constexpr double step = Time::fixedDeltaTime();
    int steps = 0;
    // A tolerance of some clock ticks keeps a frame of one step from being split by rounding:
    // 1/60 s is not a whole number of 100 ns ticks, so frames differ by a tick.
    while (fixedAccumulator_ + 1e-6 >= step) {
        if (steps == kMaxFixedStepsPerFrame) {
            fixedAccumulator_ = 0.0;
            break;
        }
        for (Subsystem* s : subsystems_)
            s->FixedStep(step);
        fixedAccumulator_ -= step;
        ++steps;
    }
    if (fixedAccumulator_ < 0.0) fixedAccumulator_ = 0.0;

    // 4-6. Components and routines.
    world_.RunStart();
    world_.RunUpdate();
    world_.RunRoutines();
    world_.RunLateUpdate();

    // 7. End of frame.
    world_.FlushDestroyed();
    if (application_.quitRequested()) {
        world_.SendApplicationQuit();
        application_.RunQuitHandlers();
        world_.FlushDestroyed();
        finished_ = true;
    } else {
        scenes_.RunPendingLoad();
    }
    if (application_.runningOpeners() > 0) application_.ReapOpeners();

    // 8. Render.
    for (Subsystem* s : subsystems_)
        s->Render();
}

// Time facade.

float Time::deltaTime() {
    Engine* e = Engine::TryCurrent();
    return e ? e->frameTime().deltaTime : 0.0f;
}

double Time::time() {
    Engine* e = Engine::TryCurrent();
    return e ? e->frameTime().time : 0.0;
}

double Time::realtimeSinceStartup() {
    Engine* e = Engine::TryCurrent();
    if (!e) return 0.0;
    return static_cast<double>(e->clock().MonotonicTicks() - e->frameTime().startTicks) /
           kTicksPerSecond;
}

std::int64_t Time::frameCount() {
    Engine* e = Engine::TryCurrent();
    return e ? e->frameTime().frameCount : 0;
}

std::int64_t Time::LocalNowTicks() {
    Engine* e = Engine::TryCurrent();
    return e ? e->clock().LocalTicks() : LocalTicksNow();
}

}  // namespace engine
