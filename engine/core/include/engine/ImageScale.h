// ImageScale: making a decoded image smaller, for pictures that are shown no larger than some
// size (a full-screen overlay, say) and would otherwise hold far more pixels than are seen.
#pragma once

#include "engine/Texture.h"

namespace engine {

/// `texture` with each side brought down to at most `maxWidth` by `maxHeight` pixels, every
/// new pixel the average of the pixels it covers; `texture` itself when it already fits (or a
/// bound is not positive).
[[nodiscard]] TexturePtr ScaleDownTo(const TexturePtr& texture, int maxWidth, int maxHeight);

}  // namespace engine
