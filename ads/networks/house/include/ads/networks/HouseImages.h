// HouseImages: the bounds on the house ads' images. The list and its image addresses come from
// the remote configuration, so whatever it points at is bounded before it can cost memory or
// a frame:
//
//   list      at most `entries` entries are taken; the rest are skipped, in one log line
//   download  at most `downloadBytes` bytes; a larger answer is not used
//   header    the size the image announces is read before anything is decoded: an image of
//             more than `decodePixels` pixels is not decoded at all
//   decode    an image of more than `inFramePixels` pixels is decoded on a worker thread, one
//             at a time, and its texture taken in a later frame; a small one in the frame
//   size      each side brought down to at most the screen's, which is all the overlay shows
//   budget    the images kept hold at most `budgetBytes` in all; one that would go over is
//             not kept
//
// Every image skipped for a bound is logged with the bound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Routine.h"
#include "engine/Texture.h"

namespace MobileAdsSDK {

struct HouseImageLimits {
    std::size_t entries = 16;
    std::size_t downloadBytes = std::size_t{4} << 20;
    std::int64_t decodePixels = std::int64_t{1} << 23;
    std::int64_t inFramePixels = std::int64_t{1} << 16;
    std::size_t budgetBytes = std::size_t{16} << 20;
};

/// What one adapter's images share: their limits, the bytes the kept ones hold, and whether
/// the worker is decoding. Used on the main thread only.
struct HouseImageBudget {
    HouseImageLimits limits;
    /// The largest texture kept: the screen's size.
    int maxWidth = 0;
    int maxHeight = 0;
    std::size_t used = 0;
    bool decoding = false;
};

/// A routine that fetches `url`, checks it against `budget`'s limits, decodes it and passes
/// the texture to `done`; an image that fails or is over a bound is logged and never calls it.
[[nodiscard]] engine::Routine FetchHouseImage(std::string url,
                                              std::shared_ptr<HouseImageBudget> budget,
                                              std::function<void(engine::TexturePtr)> done);

}  // namespace MobileAdsSDK
