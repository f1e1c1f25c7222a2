// SwitchSprite: the two looks of an on/off switch in the garage's settings, drawn by the game (a
// rounded track with a round knob) so the garage scenes need no image files.
#pragma once

#include "engine/Texture.h"

namespace parking {

/// Width of a switch sprite, pixels; it is half as high.
inline constexpr int kSwitchSpriteWidth = 96;

/// A switch that is on (a green track, the knob on the right) or off (a grey track, the knob on
/// the left), 96 by 48 pixels on a clear ground.
[[nodiscard]] engine::SpritePtr MakeSwitchSprite(bool on);

}  // namespace parking
