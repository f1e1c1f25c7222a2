// Scenes: the scene the game starts in, the component types its content may name, the program's
// own object that reports the quit, and the whole set-up of a new engine before its first scene.
// The scenes themselves are the scene files (assets/scenes: the garages "Menu1" and "Menu2", the
// levels "V1" and "V2", the "Sandbox").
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
/// What the program does to a new engine before its first scene: the build's settings go to the
/// ad kit, the analytics endpoints and the garage; the game's types are registered; the quit
/// report is added. Tests that play the whole game call it as the program does.
void SetUpGame(engine::Engine& game, const BuildSettings& settings);

}  // namespace parking
