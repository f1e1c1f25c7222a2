#include "game/ArrowSprites.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>

namespace parking {

namespace {

constexpr int kSize = 64;
constexpr float kTurn = 2.0f * std::numbers::pi_v<float>;

// How far inside the arrow a point is (along u from the tail to the tip, v across), in pixels:
// positive inside, the rim where it is small.
float Inside(float u, float v) {
    const float head = std::min(28.0f - u - std::abs(v) * 1.2f, u - 2.0f);
    const float shaft = std::min({7.0f - std::abs(v), u + 26.0f, 6.0f - u});
    return std::max(head, shaft);
}

engine::SpritePtr MakeArrow(float radians) {
    auto texture = std::make_shared<engine::Texture2D>();
    texture->width = kSize;
    texture->height = kSize;
    texture->pixels.assign(static_cast<size_t>(kSize * kSize * 4), 0);
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    for (int row = 0; row < kSize; ++row) {
        for (int x = 0; x < kSize; ++x) {
            // Rows run from the top: up on the screen is a smaller row.
            const float px = static_cast<float>(x) + 0.5f - kSize / 2.0f;
            const float py = kSize / 2.0f - (static_cast<float>(row) + 0.5f);
            const float inside = Inside(px * c + py * s, -px * s + py * c);
            if (inside <= 0.0f) continue;
            std::uint8_t* p = &texture->pixels[static_cast<size_t>((row * kSize + x) * 4)];
            const bool rim = inside < 2.5f;
            p[0] = rim ? 40 : 255;
            p[1] = rim ? 30 : 205;
            p[2] = rim ? 20 : 40;
            p[3] = 255;
        }
    }
    return engine::Sprite::Create(std::move(texture), engine::Rect(0, 0, kSize, kSize),
                                  engine::Vector2(0.5f, 0.5f));
}

}  // namespace

int ArrowDirection(float radians) {
    const float turns = radians / kTurn;
    const auto step = static_cast<int>(std::lround((turns - std::floor(turns)) * kArrowDirections));
    return step % kArrowDirections;
}

engine::SpritePtr ArrowSprite(float radians) {
    static std::array<engine::SpritePtr, kArrowDirections> made;
    const int direction = ArrowDirection(radians);
    engine::SpritePtr& sprite = made[static_cast<size_t>(direction)];
    if (!sprite) sprite = MakeArrow(kTurn * static_cast<float>(direction) / kArrowDirections);
    return sprite;
}

}  // namespace parking
