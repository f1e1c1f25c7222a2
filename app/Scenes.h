// Scenes: every scene the game can load, registered by name, and the component types its
// content may name.
#pragma once

#include "engine/Engine.h"

namespace parking {

/// The scene the game starts in when no --scene is given.
inline constexpr const char* kFirstScene = "Placeholder";

void RegisterComponents(engine::ComponentRegistry& registry);
void RegisterScenes(engine::SceneManager& scenes);

}  // namespace parking
