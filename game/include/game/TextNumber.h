// TextNumber: reading a typed or stored decimal number the one way the game does.
#pragma once

#include <optional>
#include <string_view>

namespace parking {

/// A 32-bit decimal integer: surrounding blanks allowed, an optional sign, digits only. Empty
/// when the text is anything else or out of range.
[[nodiscard]] std::optional<int> ParseInt32(std::string_view text);

}  // namespace parking
