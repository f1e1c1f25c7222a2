#include "AnalyticsText.h"

#include <cstdio>

#include "engine/Text.h"

namespace AnalyticsSDK::text {

namespace {

bool Continues(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Line breaks of every kind a script reads as one: CR, LF, NEL, LINE and PARAGRAPH SEPARATOR.
// The multi-byte ones are looked for in what is kept, not in the input: dropping a CR or LF
// between their bytes would otherwise put one together.
std::string WithoutLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        if (ch == '\r' || ch == '\n') continue;
        out += ch;
        if (out.ends_with("\xC2\x85")) {
            out.resize(out.size() - 2);
        } else if (out.ends_with("\xE2\x80\xA8") || out.ends_with("\xE2\x80\xA9")) {
            out.resize(out.size() - 3);
        }
    }
    return out;
}

}  // namespace

std::size_t CharacterCount(std::string_view text) noexcept {
    std::size_t count = 0;
    for (const char c : text)
        if (!Continues(static_cast<unsigned char>(c))) ++count;
    return count;
}

std::string FirstCharacters(std::string_view text, std::size_t count) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (Continues(static_cast<unsigned char>(text[i]))) continue;
        if (seen == count) return std::string(text.substr(0, i));
        ++seen;
    }
    return std::string(text);
}

std::string ScriptString(std::string_view text) {
    const std::string flat = WithoutLineBreaks(text);
    const std::string_view trimmed = engine::Trim(flat);
    std::string out = "'";
    for (const char ch : trimmed) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\'':
                out += "\\'";
                break;
            case '"':
                out += "\\\"";
                break;
            default:
                if (c < 0x20 || c == 0x7F || c == '<' || c == '>') {
                    char hex[8];
                    std::snprintf(hex, sizeof hex, "\\x%02X", c);
                    out += hex;
                } else {
                    out += ch;
                }
        }
    }
    return out + "'";
}

}  // namespace AnalyticsSDK::text
