// Icons: the glyphs of the icon font (Font Awesome 4.7, as Debian's fonts-font-awesome ships
// it) that the UI painter bakes beside the labels' font. A label shows an icon by holding its
// code point, in UTF-8 ("\uf04c" in a scene file is the pause icon).
#pragma once

#include <filesystem>

namespace engine::render {

// The code points baked, by what they show.
inline constexpr unsigned kIconCoin = 0xf155;  // a dollar sign: the coin
inline constexpr unsigned kIconPause = 0xf04c;
inline constexpr unsigned kIconSettings = 0xf013;  // a cog
inline constexpr unsigned kIconSound = 0xf028;     // a loudspeaker
inline constexpr unsigned kIconMusic = 0xf001;
inline constexpr unsigned kIconVibration = 0xf10b;  // a phone
inline constexpr unsigned kIconVideo = 0xf03d;
inline constexpr unsigned kIconCamera = 0xf030;
inline constexpr unsigned kIconHint = 0xf0eb;  // a light bulb
inline constexpr unsigned kIconStar = 0xf005;
inline constexpr unsigned kIconPlay = 0xf04b;
inline constexpr unsigned kIconRestart = 0xf01e;
inline constexpr unsigned kIconHome = 0xf015;
inline constexpr unsigned kIconLock = 0xf023;

/// ImGui's glyph ranges of every icon above: pairs of first and last, ending in 0.
[[nodiscard]] const unsigned short* IconGlyphRanges();

/// `content`/fonts/fontawesome-webfont.ttf when there is one, else the Debian package's file.
[[nodiscard]] std::filesystem::path DefaultIconFont(const std::filesystem::path& content);

}  // namespace engine::render
