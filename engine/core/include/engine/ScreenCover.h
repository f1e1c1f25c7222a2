// ScreenCover: marks its object as full-screen content over the game (the canvas of an ad on
// screen). While it is active and enabled the application is covered (Application::covered),
// and the game's sound pauses; it ends when the object is hidden or destroyed.
#pragma once

#include "engine/Component.h"

namespace engine {

class ScreenCover final : public Component {
  public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
