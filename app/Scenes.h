// Scenes: the scene the game starts in, the component types its content may name, the program's
// own object that reports the quit, and the whole set-up of a new engine before its first scene.
// The scenes themselves are the scene files (assets/scenes: the garages "Menu1" and "Menu2", the
// levels "V1" and "V2", the ads test screen "AdsTest", the "Sandbox").
#pragma once

#include "engine/Engine.h"
#include "engine/ui/UiEvent.h"

namespace parking {

struct BuildSettings;

/// The scene the game starts in when no --scene is given.
inline constexpr const char* kFirstScene = "Menu1";

/// The game's component types and the operations its buttons name, and the program's own.
void RegisterComponents(engine::ComponentRegistry& registry, engine::ui::MethodRegistry& methods);
/// A surviving object "Program" that logs "Quit after N frames" when the game quits, for scripts
/// and measurements that read how long a run was.
void AddQuitReport(engine::World& world);
/// At the start of every frame of `game`, waits until the AdMob SDK's delivery thread has run
/// every event raised so far, so the kit hears of each one in the frame after the one that
/// raised it, however fast frames go. For engines on a manual clock (headless runs, tests):
/// unpaced frames would otherwise outrun that thread and hear of its events at whatever frame
/// it happens to be scheduled. The engine must not outlive the process's static objects.
void SettleSdkEventsEachFrame(engine::Engine& game);
/// What the program does to a new engine before its first scene: the build's settings go to the
/// ad kit, the analytics endpoints, the garage and the ads test screen; the game's types are
/// registered; the quit report is added; a headless engine settles the SDK events each frame. Tests
/// that play the whole game call it as the program does.
void SetUpGame(engine::Engine& game, const BuildSettings& settings);

}  // namespace parking
