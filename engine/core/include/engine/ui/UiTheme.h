// UiTheme: the interface's one palette and one type scale, held by a root canvas's UiStyle
// (engine/ui/UiStyle.h) and applied by the UI painter to what has no colour or size of its own:
//
//   primary   a control's own plain image (no sprite) left in the image's default white
//   surface   any other plain image left in its default white
//   text      a label left in the label's default dark grey
//   accent, danger, success   named for code that colours a graphic from the theme
//
//   title, heading, body, caption   text sizes, canvas units; a label left at the default size
//             (14) takes "body"
//
// The defaults are the colours and size a graphic has of its own, so a style that names no
// palette draws as before. A scene's style names some: {"palette": {"primary": [0.2, 0.5,
// 0.9]}, "typeScale": {"body": 16}}.
#pragma once

#include <string_view>

#include "engine/Color.h"
#include "engine/Result.h"

namespace engine {
class Fields;
}

namespace engine::ui {

struct UiPalette {
    Color primary = Color::white();
    Color surface = Color::white();
    Color text = Color(50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f);
    Color accent = Color(1.0f, 0.62f, 0.11f);
    Color danger = Color(0.86f, 0.2f, 0.18f);
    Color success = Color(0.22f, 0.68f, 0.3f);
};

struct UiTypeScale {
    int title = 36;
    int heading = 24;
    int body = 14;
    int caption = 11;
};

struct UiTheme {
    UiPalette palette;
    UiTypeScale type;

    /// The palette's colour of that name ("primary", "surface", "text", "accent", "danger",
    /// "success"); null for another name.
    [[nodiscard]] const Color* Colour(std::string_view name) const;
    /// The type scale's size of that name ("title", "heading", "body", "caption"); 0 for
    /// another name.
    [[nodiscard]] int Size(std::string_view name) const;

    /// Reads "palette" (name to colour) and "typeScale" (name to size) from a style's fields:
    /// an unknown name or a size under 1 is an error.
    Status Load(const Fields& fields);
};

}  // namespace engine::ui
