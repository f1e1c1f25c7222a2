// NumberRange: numbers read from the store or a configuration, kept to what their use allows.
// A stored number is outside input (the remote configuration writes any text under any key),
// so a negative gap, a weight that would overflow a sum or a level beyond reason falls back to
// its default, and the fallback is logged once for each key and value:
//
//     const int gap = InRangeOr("TIME_ADS", StorePref::TimeShowAds(), kGapSeconds, 15);
#pragma once

#include <string_view>

namespace MobileAdsSDK {

/// The closed range a number may take.
struct IntRange {
    int min = 0;
    int max = 0;

    [[nodiscard]] constexpr bool Contains(int value) const { return value >= min && value <= max; }
};

/// Seconds between two interstitials: none at all up to a week.
inline constexpr IntRange kGapSeconds{0, 7 * 24 * 3600};
/// A level number (the game's own levels and the kit's minimum level for ads).
inline constexpr IntRange kLevelNumber{0, 1'000'000};
/// A network's order or weight: small enough that every network's together still fits an int.
inline constexpr IntRange kNetworkWeight{0, 1'000'000};

/// `value` when `range` holds it; otherwise `fallback`, with one warning naming `key`, the value
/// and the range (repeated reads of the same value under a key log nothing more).
[[nodiscard]] int InRangeOr(std::string_view key, int value, IntRange range, int fallback);

/// `value + 1`, staying at the largest int instead of wrapping.
[[nodiscard]] int SaturatingIncrement(int value);

}  // namespace MobileAdsSDK
