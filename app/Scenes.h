// Scenes: every scene the game can load, registered by name, and the component types its
// content may name.
#pragma once

#include "engine/Engine.h"
#include "engine/ui/UiEvent.h"

namespace parking {

/// The scene the game starts in when no --scene is given.
inline constexpr const char* kFirstScene = "Placeholder";

/// The game's component types and the operations its buttons name, and the program's own.
void RegisterComponents(engine::ComponentRegistry& registry, engine::ui::MethodRegistry& methods);
void RegisterScenes(engine::SceneManager& scenes);

}  // namespace parking
