// StarSprites: the star rows of the win panel, drawn by the game (gold stars on a clear
// ground) so the level scenes need no image files.
#pragma once

#include "engine/Texture.h"

namespace parking {

/// A row of three star places with the first `stars` (1 to 3) filled in gold and the others
/// grey, 96 by 32 pixels.
[[nodiscard]] engine::SpritePtr MakeStarSprite(int stars);

}  // namespace parking
