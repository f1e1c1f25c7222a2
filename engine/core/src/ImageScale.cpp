/*
 * Shrinks a four-channel texture by averaging, for each output pixel, the block of source pixels
 * it covers. Each side is clamped on its own, so the aspect ratio can change, and a texture that
 * already fits comes back as the same shared pointer, not a copy.
 */
#include "engine/ImageScale.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace engine {

TexturePtr ScaleDownTo(const TexturePtr& texture, int maxWidth, int maxHeight) {
    if (!texture || maxWidth <= 0 || maxHeight <= 0) return texture;
    const int w = texture->width, h = texture->height;
    if (w <= maxWidth && h <= maxHeight) return texture;
    const int nw = std::min(w, maxWidth), nh = std::min(h, maxHeight);
    auto out = std::make_shared<Texture2D>();
    out->width = nw;
    out->height = nh;
    out->pixels.resize(static_cast<std::size_t>(nw) * nh * 4);
    const std::uint8_t* src = texture->pixels.data();
    for (int y = 0; y < nh; ++y) {
        // The source rows and columns this pixel covers: [y0, y1) and [x0, x1), never empty.
        const int y0 = static_cast<int>(static_cast<std::int64_t>(y) * h / nh);
        // With h = 5 and nh = 2, row 0 covers source rows 0 to 1 and row 1 covers rows 2 to 4. The
        // products are 64-bit so that large sides do not overflow.
        const int y1 =
            std::max(y0 + 1, static_cast<int>(static_cast<std::int64_t>(y + 1) * h / nh));
        for (int x = 0; x < nw; ++x) {
            const int x0 = static_cast<int>(static_cast<std::int64_t>(x) * w / nw);
            const int x1 =
                std::max(x0 + 1, static_cast<int>(static_cast<std::int64_t>(x + 1) * w / nw));
            std::uint64_t sum[4] = {};
            for (int sy = y0; sy < y1; ++sy) {
                const std::uint8_t* row = src + (static_cast<std::size_t>(sy) * w + x0) * 4;
                for (int sx = x0; sx < x1; ++sx, row += 4)
                    for (int c = 0; c < 4; ++c)
                        sum[c] += row[c];
            }
            const auto count = static_cast<std::uint64_t>(y1 - y0) * (x1 - x0);
            std::uint8_t* dst = out->pixels.data() + (static_cast<std::size_t>(y) * nw + x) * 4;
            // Adding count / 2 rounds to nearest: a sum of 7 over 4 pixels gives (7 + 2) / 4 = 2,
            // where plain division gives 1.
            for (int c = 0; c < 4; ++c)
                dst[c] = static_cast<std::uint8_t>((sum[c] + count / 2) / count);
        }
    }
    return out;
}

}  // namespace engine
