/*
 * Adds one cover to the application on enable and takes it back on disable, so the calls stay
 * paired.
 */
#include "engine/ScreenCover.h"

#include "engine/Engine.h"

namespace engine {

void ScreenCover::OnEnable() {
    world().engine().application().AddCover();
}

void ScreenCover::OnDisable() {
    world().engine().application().RemoveCover();
}

}  // namespace engine
