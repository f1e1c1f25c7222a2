// ArrowSprites: arrows drawn by the game (a bright head and shaft with a dark rim on a clear
// ground), one per direction, for the HUD's guide to the bay.
#pragma once

#include "engine/Texture.h"

namespace parking {

/// Directions an arrow can point in: a full turn in equal steps.
inline constexpr int kArrowDirections = 32;

/// An arrow of 64 by 64 pixels pointing along `radians` (0 to the right, counter-clockwise
/// on the screen), rounded to the nearest of the directions; made once per direction.
[[nodiscard]] engine::SpritePtr ArrowSprite(float radians);
/// The direction index `ArrowSprite` rounds `radians` to (0 to kArrowDirections - 1).
[[nodiscard]] int ArrowDirection(float radians);

}  // namespace parking
