// PrefKeysTable: the tables of the ad kit's preference keys in the guides, printed from the
// kit's own key list (StorePref::Keys and StorePref::AdvertiserKeys), so a key added, renamed or
// given another default shows in the guides or fails their check.
//
// A guide holds the tables between two marker lines:
//
//     <!-- BEGIN pref-keys -->
//     ...what PrefKeysMarkdown() prints...
//     <!-- END pref-keys -->
//
// and `pref_keys_table --write docs/integrating.md docs/operating.md` puts them there.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "MarkedSection.h"

namespace parking::tools {

inline constexpr std::string_view kPrefKeysBegin = "<!-- BEGIN pref-keys -->\n";
inline constexpr std::string_view kPrefKeysEnd = "<!-- END pref-keys -->\n";
inline constexpr Markers kPrefKeysMarkers{kPrefKeysBegin, kPrefKeysEnd};

/// The two Markdown tables: the kit's keys, then the per-network key suffixes.
[[nodiscard]] std::string PrefKeysMarkdown();

/// The key tables' section of `document` (MarkedSection.h).
[[nodiscard]] inline std::optional<std::string> MarkedSection(std::string_view document) {
    return MarkedSection(document, kPrefKeysMarkers);
}
/// `document` with its key tables' section replaced by `section`.
[[nodiscard]] inline std::optional<std::string> ReplaceMarkedSection(std::string_view document,
                                                                     std::string_view section) {
    return ReplaceMarkedSection(document, section, kPrefKeysMarkers);
}

}  // namespace parking::tools
