// GameRegistry: the game's component types and the operations its buttons may name, under the
// names the scenes and templates use ("GameManager", "PlayerCar", "Menu", "InappbuttonUI",
// "FollowCamera", "SpeedLabel"; "GameManager.ShowPause", "Menu.Play" ...).
#pragma once

#include "engine/ComponentRegistry.h"
#include "engine/ui/UiEvent.h"

namespace parking {

void RegisterGameComponents(engine::ComponentRegistry& registry,
                            engine::ui::MethodRegistry& methods);

}  // namespace parking
