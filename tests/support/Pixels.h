// Pixels: reading a captured frame (engine::Texture2D, RGBA rows from the top) the way the
// window tests look at it, with the origin at the bottom left as the engine's screen has it.
//
//     const double red = testing_support::Share(frame, Rect(0, 0, 40, 40),
//                                               [](Rgb c) { return c.r > 200; });
#pragma once

#include <cstddef>
#include <functional>

#include "engine/Math.h"
#include "engine/Texture.h"

namespace testing_support {

struct Rgb {
    int r, g, b;
};

/// The colour at column `x` and row `yFromBottom` (pixels).
[[nodiscard]] inline Rgb PixelAt(const engine::Texture2D& t, int x, int yFromBottom) {
    const std::size_t row = static_cast<std::size_t>(t.height - 1 - yFromBottom);
    const std::size_t i =
        (row * static_cast<std::size_t>(t.width) + static_cast<std::size_t>(x)) * 4;
    return {t.pixels[i], t.pixels[i + 1], t.pixels[i + 2]};
}

/// The share of the pixels inside `r` (pixels, origin bottom left) that `is` accepts; 0 for an
/// empty rectangle.
[[nodiscard]] inline double Share(const engine::Texture2D& t, engine::Rect r,
                                  const std::function<bool(Rgb)>& is) {
    int hits = 0, all = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y) {
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x, ++all)
            hits += is(PixelAt(t, x, y)) ? 1 : 0;
    }
    return all ? static_cast<double>(hits) / all : 0.0;
}

/// The part of the picture from (`x0`, `y0`) to (`x1`, `y1`), as fractions of its width and
/// height measured from its bottom left, in pixels.
[[nodiscard]] inline engine::Rect Fraction(const engine::Texture2D& t, float x0, float y0, float x1,
                                           float y1) {
    const auto w = static_cast<float>(t.width), h = static_cast<float>(t.height);
    return {x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h};
}

}  // namespace testing_support
