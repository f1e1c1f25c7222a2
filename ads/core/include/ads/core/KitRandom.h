// KitRandom: the kit's one source of random numbers (the configuration request's "r" field,
// the weighted draw between networks). Seeded from the machine at first use; a test fixes it
// with Seed so that every draw after is known.
#pragma once

#include <cstdint>

namespace MobileAdsSDK {

class KitRandom {
  public:
    static void Seed(std::uint64_t seed);
    /// A uniformly drawn integer in [minInclusive, maxExclusive); minInclusive when the range
    /// is empty.
    [[nodiscard]] static int Range(int minInclusive, int maxExclusive);
    /// The same over 64-bit integers, for the weighted draw's running total of weights.
    [[nodiscard]] static std::int64_t Range64(std::int64_t minInclusive, std::int64_t maxExclusive);
};

}  // namespace MobileAdsSDK
