// ConfigBounds: how much of a configuration body the kit takes. The body comes from a server
// the game does not control, so its size, the number of lines applied and the length of each
// key and value are bounded. A line over a bound is skipped whole, never cut, and the skipped
// lines are counted, so one log line can tell what was left out:
//
//     ConfigTally tally;
//     RemoteConfigReader reader(WithoutByteOrderMark(body));
//     for (ConfigLine line; reader.Next(line);)
//         if (line.pieces >= 2 && Admit(line, kConfigLimits, tally)) store(line.key, line.value);
//     if (tally.skipped()) log(tally.Summary(kConfigLimits));
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "ads/core/RemoteConfig.h"

namespace MobileAdsSDK {

struct ConfigLimits {
    /// A larger body is not applied at all (the fetch fails).
    std::size_t bodyBytes = std::size_t{1} << 20;
    /// Lines with a key and a value applied from one body; later ones are skipped.
    std::size_t lines = 4096;
    std::size_t keyBytes = 256;
    std::size_t valueBytes = std::size_t{64} << 10;
};

inline constexpr ConfigLimits kConfigLimits{};

/// What one body's lines came to.
struct ConfigTally {
    std::size_t applied = 0;
    std::size_t overLineCount = 0;
    std::size_t longKeys = 0;
    std::size_t longValues = 0;

    [[nodiscard]] std::size_t skipped() const { return overLineCount + longKeys + longValues; }
    /// "skipped 3 lines: 1 past the first 4096, 1 with a key over 256 bytes, 1 with a value
    /// over 65536 bytes".
    [[nodiscard]] std::string Summary(const ConfigLimits& limits) const;
};

/// `body` without the UTF-8 byte-order mark that some editors put at its start.
[[nodiscard]] std::string_view WithoutByteOrderMark(std::string_view body);

/// Whether `line` (one with a key and a value) is applied under `limits`; counted in `tally`
/// either way.
[[nodiscard]] bool Admit(const ConfigLine& line, const ConfigLimits& limits, ConfigTally& tally);

}  // namespace MobileAdsSDK
