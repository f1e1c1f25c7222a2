// SceneReferences: the game's controllers read the fields that name objects of their scene with
// the engine's loader, and show or hide such an object once it may be gone.
#pragma once

#include "engine/Object.h"
#include "engine/SceneReferences.h"

namespace parking {

using engine::LoadSceneReferences;
using engine::SceneReference;

/// Shows or hides the object when it is still there.
inline void SetActive(const engine::ObjectRef& ref, bool active) {
    if (engine::Object* o = ref.get()) o->SetActive(active);
}

}  // namespace parking
