// Encoding: the text encodings that requests are built from.
//
//   UrlEncode     percent-encoding of a URL component or form field (UTF-8 bytes; everything
//                 but A-Z a-z 0-9 - . _ ~ becomes %XX with upper-case hex, a blank is %20)
//   Base64Encode  standard Base64 (alphabet with + and /), padded with =; the unpadded variant
//                 drops the =
//   Base64Decode  the reverse, padded or not; anything else is an error
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/Result.h"

namespace engine {

[[nodiscard]] std::string UrlEncode(std::string_view text);

[[nodiscard]] std::string Base64Encode(std::span<const std::uint8_t> bytes);
[[nodiscard]] std::string Base64Encode(std::string_view text);
/// Base64 without the trailing "=" padding.
[[nodiscard]] std::string Base64EncodeUnpadded(std::string_view text);
/// The bytes of a standard Base64 text; the "=" padding may be left out. White space, other
/// alphabets and a misplaced "=" are errors.
[[nodiscard]] Result<std::string> Base64Decode(std::string_view text);

}  // namespace engine
