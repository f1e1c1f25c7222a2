/*
 * Supplies the data for baking the icon glyphs: a zero-terminated table of code point ranges,
 * fixed at compile time, and the path of the font file that holds them.
 */
#include "render/Icons.h"

#include <system_error>

namespace engine::render {

namespace {

constexpr unsigned short Glyph(unsigned codePoint) {
    return static_cast<unsigned short>(codePoint);
}

// Every icon is a pair whose first and last are equal, except play and pause: 0xf04b and 0xf04c
// are neighbours and share one pair. A new icon needs its pair before the closing 0.
constexpr unsigned short kRanges[] = {
    Glyph(kIconMusic),   Glyph(kIconMusic),     Glyph(kIconStar),
    Glyph(kIconStar),    Glyph(kIconSettings),  Glyph(kIconSettings),
    Glyph(kIconHome),    Glyph(kIconHome),      Glyph(kIconRestart),
    Glyph(kIconRestart), Glyph(kIconLock),      Glyph(kIconLock),
    Glyph(kIconSound),   Glyph(kIconSound),     Glyph(kIconCamera),
    Glyph(kIconCamera),  Glyph(kIconVideo),     Glyph(kIconVideo),
    Glyph(kIconPlay),    Glyph(kIconPause),     Glyph(kIconHint),
    Glyph(kIconHint),    Glyph(kIconVibration), Glyph(kIconVibration),
    Glyph(kIconCoin),    Glyph(kIconCoin),      0};

}  // namespace

const unsigned short* IconGlyphRanges() {
    return kRanges;
}

std::filesystem::path DefaultIconFont(const std::filesystem::path& content) {
    const std::filesystem::path shipped = content / "fonts" / "fontawesome-webfont.ttf";
    std::error_code ec;
    // With the error_code overload a failed lookup counts as "not there" instead of throwing. The
    // fallback path is returned unchecked.
    if (std::filesystem::is_regular_file(shipped, ec)) return shipped;
    return "/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf";
}

}  // namespace engine::render
