/*
 * Small text helpers for printing floats, trimming, strict integer parsing and changing ASCII
 * case, none of which touch shared state.
 */
#include "engine/Text.h"

#include <charconv>
#include <sstream>

namespace engine {

namespace {
constexpr bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}
}  // namespace

std::string FloatText(float value) {
    // A stream prints six significant digits by default: 0.1f gives "0.1", and 1234567.0f gives
    // "1.23457e+06".
    std::ostringstream out;
    out << value;
    return out.str();
}

std::string_view Trim(std::string_view text) noexcept {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsSpace(text[begin]))
        ++begin;
    while (end > begin && IsSpace(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

std::optional<int> ParseInt(std::string_view text) noexcept {
    if (text.empty()) return std::nullopt;
    size_t start = 0;
    // from_chars takes a minus sign but not a plus sign.
    if (text[0] == '+') {
        start = 1;
        // Without this test "+-5" would pass, since from_chars would see "-5" after the skipped
        // plus sign.
        if (text.size() == 1 || text[1] == '-') return std::nullopt;
    }
    int value = 0;
    const char* first = text.data() + start;
    const char* last = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(first, last, value);
    // The whole text must be used, so "12a" and " 12" give nothing, and so does a number outside
    // the range of int.
    if (ec != std::errc() || ptr != last) return std::nullopt;
    return value;
}

std::string ToLowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // Bytes outside A to Z stay as they are, so UTF-8 sequences survive and the locale plays
        // no part.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

std::string ToUpperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

}  // namespace engine
