// Engine: one running game, the composition root. It owns the world of objects, the scenes, the
// application state, the content folder, the component types and the clock, and runs the frame
// loop:
//
//   1. time          read the clock; frame time, game time, frame count
//   2. input         subsystems' BeginFrame (engine/Subsystem.h)
//   3. physics       fixed 1/60 s steps from an accumulator (subsystems' FixedStep), which
//                    also report triggers and contacts
//   4. Start, then Update on every active, enabled component
//   5. routines
//   6. LateUpdate
//   7. end of frame  destruction, quit, scene load
//   8. render        subsystems' Render
//
// It also owns the services: the preference store (`prefs()`), input, the UI's pointer handling
// and the web requests (`web()`), added as subsystems in that order. The engine is the core
// layer (target parking::engine) and knows no physics library, window or GPU: the physics layer
// (parking::engine_physics) adds the physics world with AddPhysics (engine/Physics.h), which the
// engine then owns and steps after the web requests; the window layer (parking::engine_window)
// opens a window (engine/Window.h) that draws and feeds input as a subsystem added after it.
//
// Exactly one Engine exists at a time; the static facades (Time, ...) read `Engine::Current()`.
#pragma once

#include <cassert>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/ComponentRegistry.h"
#include "engine/DeviceProfile.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Subsystem.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace engine {

class InputSystem;
namespace ui {
class UiSystem;
}
class PhysicsWorld;
class WebService;

struct EngineOptions {
    std::filesystem::path assetsDir = DefaultAssetsDir();
    /// Where saved data lives; empty keeps nothing on disk.
    std::filesystem::path dataDir;
    DeviceProfile device;
    /// The time source; null gives the machine's clock.
    std::shared_ptr<Clock> clock;
    bool headless = true;
};

class Engine {
  public:
    explicit Engine(EngineOptions options);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    /// The running engine; it is a programmer error to ask when there is none.
    [[nodiscard]] static Engine& Current();
    [[nodiscard]] static Engine* TryCurrent() { return current_; }

    [[nodiscard]] World& world() { return world_; }
    [[nodiscard]] SceneManager& scenes() { return scenes_; }
    [[nodiscard]] Application& application() { return application_; }
    [[nodiscard]] Resources& resources() { return resources_; }
    [[nodiscard]] ComponentRegistry& components() { return components_; }
    [[nodiscard]] const Clock& clock() const { return *clock_; }
    [[nodiscard]] const FrameTime& frameTime() const { return frameTime_; }
    [[nodiscard]] bool headless() const { return headless_; }
    /// Keys, mouse, touches and driving actions (engine/Input.h).
    [[nodiscard]] InputSystem& input() { return *input_; }
    /// The UI tree's pointer handling, hit testing and clicks (engine/ui/UiSystem.h).
    [[nodiscard]] ui::UiSystem& ui() { return *ui_; }
    /// Rigid bodies, colliders, triggers and the vehicle (engine/Physics.h); it is a programmer
    /// error to ask before AddPhysics gave the engine its physics world.
    /// AddPhysics has given the engine its physics world.
    [[nodiscard]] bool hasPhysics() const { return physics_ != nullptr; }
    [[nodiscard]] PhysicsWorld& physics() {
        assert(physics_ != nullptr && "no physics world: AddPhysics(engine) was not called");
        return *physics_;
    }

    // Services.
    /// The preference store: `<dataDir>/prefs.sqlite`, or in memory without a data folder.
    [[nodiscard]] PrefsStore& prefs() { return *prefs_; }
    /// Web requests in flight, polled at the start of every frame.
    [[nodiscard]] WebService& web() { return *web_; }

    /// Subsystems run in the order added; the engine does not own them.
    void AddSubsystem(Subsystem& subsystem) { subsystems_.push_back(&subsystem); }
    /// Adds a subsystem that the engine owns from now on. Owned subsystems are destroyed after
    /// the world's objects and the web requests, before the engine's own services (UI, input,
    /// preferences), the last added first.
    Subsystem& AddOwnedSubsystem(std::unique_ptr<Subsystem> subsystem);
    void RemoveSubsystem(Subsystem& subsystem);

    /// Loads the first scene at once, before the first frame.
    Status LoadFirstScene(std::string_view name) { return scenes_.LoadNow(name); }

    /// Runs one frame. Does nothing once the application has quit.
    void RunFrame();
    /// The application has quit: OnApplicationQuit and the quit handlers have run.
    [[nodiscard]] bool finished() const { return finished_; }

    /// Physics steps the accumulator may run in one frame; time beyond that is dropped.
    static constexpr int kMaxFixedStepsPerFrame = 8;

  private:
    friend class SceneManager;
    friend PhysicsWorld& AddPhysics(Engine& engine);
    void NotifySceneUnloaded();

    static inline Engine* current_ = nullptr;

    std::shared_ptr<Clock> clock_;
    bool headless_;
    Application application_;
    Resources resources_;
    ComponentRegistry components_;
    World world_;
    SceneManager scenes_;
    FrameTime frameTime_;
    double fixedAccumulator_ = 0.0;
    std::vector<Subsystem*> subsystems_;
    bool finished_ = false;
    // Services; the constructor adds them as subsystems in the order input, UI, web.
    std::unique_ptr<PrefsStore> prefs_;
    std::unique_ptr<InputSystem> input_;
    std::unique_ptr<ui::UiSystem> ui_;
    std::unique_ptr<WebService> web_;
    // Added by other layers after construction (the physics world first); destroyed before the
    // services above.
    std::vector<std::unique_ptr<Subsystem>> owned_;
    PhysicsWorld* physics_ = nullptr;  // one of owned_, once AddPhysics ran
};

}  // namespace engine
