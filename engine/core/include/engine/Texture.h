// Texture: decoded pixels in memory, and sprites that show a part of one.
//
// A texture is 8-bit RGBA, rows from the top. The renderer uploads it on first use and keys the
// upload by the texture's address, so a texture is shared (`std::shared_ptr`) and never changed
// once made.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Math.h"

namespace engine {

struct Texture2D {
    int width = 0;
    int height = 0;
    /// width * height * 4 bytes, RGBA, top row first.
    std::vector<std::uint8_t> pixels;
};

using TexturePtr = std::shared_ptr<const Texture2D>;

/// The part `rect` (in pixels) of a texture, with its pivot as a fraction of the rectangle.
struct Sprite {
    TexturePtr texture;
    Rect rect;
    Vector2 pivot{0.5f, 0.5f};

    /// A sprite over the part `rect` of `texture`.
    [[nodiscard]] static std::shared_ptr<Sprite> Create(TexturePtr texture, Rect rect,
                                                        Vector2 pivot) {
        auto sprite = std::make_shared<Sprite>();
        sprite->texture = std::move(texture);
        sprite->rect = rect;
        sprite->pivot = pivot;
        return sprite;
    }
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace engine
