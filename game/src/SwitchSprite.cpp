/*
 * Draws the on and off pictures of a toggle switch into a new texture, pixel by pixel. The track
 * is a pill shape and the knob a white circle at its right end for on, its left for off. Both are
 * tested by distance functions through Coverage, whose fractions smooth the edges.
 */
#include "game/SwitchSprite.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

namespace parking {

namespace {

constexpr int kWidth = kSwitchSpriteWidth;
constexpr int kHeight = kSwitchSpriteWidth / 2;
constexpr float kRadius = kHeight / 2.0f;
constexpr float kKnobRadius = kRadius - 5.0f;

// Distance from (x, y) to the track's centre line, so the track is where it is below kRadius.
float TrackDistance(float x, float y) {
    // Clamping x to the line between the two end centres gives straight sides in the middle and
    // half circles at the ends.
    const float cx = std::clamp(x, kRadius, kWidth - kRadius);
    return std::hypot(x - cx, y - kRadius);
}

// How much of a pixel lies inside a shape given by its distance function, from 4 samples.
template <class Distance>
float Coverage(int x, int y, float limit, Distance distance) {
    // Each sample sits in the middle of a quarter of the pixel, so the result is 0, 0.25, 0.5,
    // 0.75 or 1.
    int inside = 0;
    for (const float dy : {0.25f, 0.75f})
        for (const float dx : {0.25f, 0.75f})
            inside += distance(static_cast<float>(x) + dx, static_cast<float>(y) + dy) < limit;
    return static_cast<float>(inside) / 4.0f;
}

}  // namespace

engine::SpritePtr MakeSwitchSprite(bool on) {
    auto texture = std::make_shared<engine::Texture2D>();
    texture->width = kWidth;
    texture->height = kHeight;
    texture->pixels.assign(static_cast<size_t>(kWidth * kHeight * 4), 0);
    const float track[3] = {on ? 0.24f : 0.58f, on ? 0.75f : 0.58f, on ? 0.35f : 0.6f};
    const float knobX = on ? kWidth - kRadius : kRadius;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const float trackCover = Coverage(x, y, kRadius, TrackDistance);
            // Pixels off the track stay transparent. The knob is 5 pixels smaller in radius than
            // the track's ends, so none of it is lost here.
            if (trackCover <= 0.0f) continue;
            const float knobCover = Coverage(x, y, kKnobRadius, [&](float px, float py) {
                return std::hypot(px - knobX, py - kRadius);
            });
            std::uint8_t* p = &texture->pixels[static_cast<size_t>((y * kWidth + x) * 4)];
            for (int c = 0; c < 3; ++c) {
                // Blends from the track colour to white: full knob cover gives 1, stored as 255.
                const float value = track[c] * (1.0f - knobCover) + knobCover;
                p[c] = static_cast<std::uint8_t>(std::lround(value * 255.0f));
            }
            // Only the track sets the alpha; two samples of four give 0.5, stored as 128.
            p[3] = static_cast<std::uint8_t>(std::lround(trackCover * 255.0f));
        }
    }
    return engine::Sprite::Create(
        std::move(texture),
        engine::Rect(0, 0, static_cast<float>(kWidth), static_cast<float>(kHeight)),
        engine::Vector2(0.5f, 0.5f));
}

}  // namespace parking
