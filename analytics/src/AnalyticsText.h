// Texts of the analytics kit: lengths and cuts in characters (code points of UTF-8, never
// splitting a sequence), and the quoted strings of a web build's page-script calls.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace AnalyticsSDK::text {

/// Characters of `text`: every byte that does not continue a UTF-8 sequence starts one.
[[nodiscard]] std::size_t CharacterCount(std::string_view text) noexcept;
/// The first `count` characters of `text`, whole.
[[nodiscard]] std::string FirstCharacters(std::string_view text, std::size_t count);
/// `text` as a single-quoted script string: line breaks removed, trimmed, then every quote,
/// backslash, "<" and control character escaped, so it cannot end the string or the script
/// block around it.
[[nodiscard]] std::string ScriptString(std::string_view text);

}  // namespace AnalyticsSDK::text
