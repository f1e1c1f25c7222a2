// Text: small string helpers shared by the engine, the kits and the game.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// "True" or "False": how every log line writes a boolean.
[[nodiscard]] constexpr const char* BoolText(bool value) noexcept {
    return value ? "True" : "False";
}

/// A number as log lines write one: at most six significant digits, no trailing zeros ("5",
/// "4.6", "0.0001").
[[nodiscard]] std::string FloatText(float value);

/// `text` without leading and trailing white space (space, tab, CR, LF, vertical tab, form feed).
[[nodiscard]] std::string_view Trim(std::string_view text) noexcept;

/// A whole decimal integer with an optional sign, nothing before or after it, in 32-bit range.
[[nodiscard]] std::optional<int> ParseInt(std::string_view text) noexcept;

/// `text` with A-Z lowered; other bytes (UTF-8 sequences included) are kept as they are.
[[nodiscard]] std::string ToLowerAscii(std::string_view text);
/// `text` with a-z raised; other bytes are kept as they are.
[[nodiscard]] std::string ToUpperAscii(std::string_view text);

/// Whether `text` contains `part`.
[[nodiscard]] inline bool Contains(std::string_view text, std::string_view part) noexcept {
    return text.find(part) != std::string_view::npos;
}

}  // namespace engine
