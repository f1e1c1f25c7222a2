/*
 * Draws integers from one process-wide 64-bit Mersenne Twister, which starts from the system's
 * random device and can be reseeded for a repeatable sequence.
 */
#include "ads/core/KitRandom.h"

#include <random>

namespace MobileAdsSDK {

namespace {

std::mt19937_64& Generator() {
    static std::mt19937_64 generator{std::random_device{}()};
    return generator;
}

}  // namespace

void KitRandom::Seed(std::uint64_t seed) {
    Generator().seed(seed);
}

int KitRandom::Range(int minInclusive, int maxExclusive) {
    // An empty or reversed range gives the minimum without a draw: Range(5, 5) is 5. Past this
    // guard, maxExclusive - 1 cannot overflow.
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> draw(minInclusive, maxExclusive - 1);
    return draw(Generator());
}

std::int64_t KitRandom::Range64(std::int64_t minInclusive, std::int64_t maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<std::int64_t> draw(minInclusive, maxExclusive - 1);
    return draw(Generator());
}

}  // namespace MobileAdsSDK
