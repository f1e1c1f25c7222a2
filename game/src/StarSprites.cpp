#include "game/StarSprites.h"

#include <array>
#include <cmath>
#include <memory>
#include <numbers>

namespace parking {

namespace {

constexpr int kCell = 32;

// The corners of the five-pointed star of a cell, outer and inner by turns, as x, y pairs.
std::array<float, 20> StarOutline() {
    std::array<float, 20> outline{};
    for (int i = 0; i < 10; ++i) {
        const float radius = i % 2 == 0 ? 15.0f : 6.0f;
        const float angle = std::numbers::pi_v<float> * (0.5f + static_cast<float>(i) / 5.0f);
        outline[2 * i] = 16.0f + radius * std::cos(angle);
        outline[2 * i + 1] = 16.0f - radius * std::sin(angle);
    }
    return outline;
}

// Whether a point lies inside the star `outline` (even-odd rule).
bool InsideStar(const std::array<float, 20>& outline, float x, float y) {
    bool inside = false;
    for (int i = 0, j = 9; i < 10; j = i++) {
        const float xi = outline[2 * i], yi = outline[2 * i + 1];
        const float xj = outline[2 * j], yj = outline[2 * j + 1];
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside;
}

}  // namespace

engine::SpritePtr MakeStarSprite(int stars) {
    auto texture = std::make_shared<engine::Texture2D>();
    texture->width = 3 * kCell;
    texture->height = kCell;
    texture->pixels.assign(static_cast<size_t>(texture->width * texture->height * 4), 0);
    // The same for every cell and every row of stars: worked out once per process.
    static const std::array<float, 20> outline = StarOutline();
    for (int y = 0; y < kCell; ++y) {
        for (int x = 0; x < texture->width; ++x) {
            const int cell = x / kCell;
            if (!InsideStar(outline, static_cast<float>(x % kCell) + 0.5f,
                            static_cast<float>(y) + 0.5f)) {
                continue;
            }
            const bool gold = cell < stars;
            std::uint8_t* p = &texture->pixels[static_cast<size_t>((y * texture->width + x) * 4)];
            p[0] = gold ? 255 : 120;
            p[1] = gold ? 200 : 120;
            p[2] = gold ? 40 : 120;
            p[3] = 255;
        }
    }
    const float width = static_cast<float>(texture->width);
    return engine::Sprite::Create(std::move(texture), engine::Rect(0, 0, width, kCell),
                                  engine::Vector2(0.5f, 0.5f));
}

}  // namespace parking
