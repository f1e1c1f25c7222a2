/*
 * Converts bytes to and from text forms: percent-encoding for URLs, and Base64 with or without its
 * padding. The encoders accept any input, and empty input gives empty text. Decoding can fail, so
 * it returns a Result; it takes both the padded and the unpadded form. Both Base64 directions work
 * from the one alphabet string, the decoding table being built from it at compile time.
 */
#include "engine/Encoding.h"

#include <array>

namespace engine {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";
constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The unreserved characters of RFC 3986. Plain range tests keep the answer independent of the
// locale, which isalnum would not.
constexpr bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// The value of each Base64 character; -1 for the others.
constexpr std::array<int, 256> Base64Values() {
    std::array<int, 256> values{};
    values.fill(-1);
    for (int i = 0; i < 64; ++i)
        values[static_cast<unsigned char>(kBase64[i])] = i;
    return values;
}
constexpr std::array<int, 256> kBase64Values = Base64Values();

}  // namespace

std::string UrlEncode(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 3);
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) {
            out.push_back(ch);
        } else {
            // Works byte by byte: a space (0x20) becomes "%20", and a UTF-8 letter of two bytes,
            // C3 A9, becomes "%C3%A9".
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0xF]);
        }
    }
    return out;
}

std::string Base64Encode(std::span<const std::uint8_t> bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 = 2 groups, so 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // Three bytes make 24 bits, read off as four 6-bit indexes: "Man" becomes "TWFu".
        const std::uint32_t n = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out.push_back(kBase64[(n >> 18) & 63]);
        out.push_back(kBase64[(n >> 12) & 63]);
        out.push_back(kBase64[(n >> 6) & 63]);
        out.push_back(kBase64[n & 63]);
    }
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        // One or two bytes are left, with zeros standing in for the missing ones: "M" becomes
        // "TQ==" and "Ma" becomes "TWE=".
        std::uint32_t n = static_cast<std::uint32_t>(bytes[i]) << 16;
        if (rest == 2) n |= static_cast<std::uint32_t>(bytes[i + 1]) << 8;
        out.push_back(kBase64[(n >> 18) & 63]);
        out.push_back(kBase64[(n >> 12) & 63]);
        out.push_back(rest == 2 ? kBase64[(n >> 6) & 63] : '=');
        out.push_back('=');
    }
    return out;
}

std::string Base64Encode(std::string_view text) {
    return Base64Encode(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::string Base64EncodeUnpadded(std::string_view text) {
    std::string out = Base64Encode(text);
    while (!out.empty() && out.back() == '=')
        out.pop_back();
    return out;
}

Result<std::string> Base64Decode(std::string_view text) {
    size_t end = text.size();
    size_t padding = 0;
    // Takes off at most two '='; a third stays in the text and fails the alphabet check below.
    while (end > 0 && text[end - 1] == '=' && padding < 2) {
        --end;
        ++padding;
    }
    // Padding is optional but must be complete: "TQ" and "TQ==" pass, "TQ=" does not.
    if (padding > 0 && text.size() % 4 != 0) {
        return Result<std::string>::Error("Base64: padding does not end a group of four");
    }
    // One character over a group carries 6 bits, too few for a byte.
    if (end % 4 == 1) return Result<std::string>::Error("Base64: the text is cut short");
    std::string out;
    out.reserve(end / 4 * 3 + 2);
    std::uint32_t bits = 0;
    int count = 0;
    for (size_t i = 0; i < end; ++i) {
        const int v = kBase64Values[static_cast<unsigned char>(text[i])];
        if (v < 0) {
            return Result<std::string>::Error("Base64: not an alphabet character at " +
                                              std::to_string(i));
        }
        bits = (bits << 6) | static_cast<std::uint32_t>(v);
        if (++count == 4) {
            out.push_back(static_cast<char>((bits >> 16) & 0xFF));
            out.push_back(static_cast<char>((bits >> 8) & 0xFF));
            out.push_back(static_cast<char>(bits & 0xFF));
            bits = 0;
            count = 0;
        }
    }
    // Two characters hold 12 bits, of which the low 4 are filler; three hold 18, with 2 of filler.
    // The shifts drop them.
    if (count == 2) {
        out.push_back(static_cast<char>((bits >> 4) & 0xFF));
    } else if (count == 3) {
        out.push_back(static_cast<char>((bits >> 10) & 0xFF));
        out.push_back(static_cast<char>((bits >> 2) & 0xFF));
    }
    return out;
}

}  // namespace engine
