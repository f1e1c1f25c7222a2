/*
 * Finds theme colours and text sizes by name and loads them from a template. Two lookup helpers
 * turn a name into a pointer to the member; the getters read through it and Load writes through
 * it, so both accept the same names.
 */
#include "engine/ui/UiTheme.h"

#include <string>

#include "engine/Fields.h"

namespace engine::ui {

namespace {

// The member of that name, const or not as the palette is.
template <class Palette>
auto* PaletteColour(Palette& p, std::string_view name) {
    using Result = decltype(&p.primary);
    if (name == "primary") return &p.primary;
    if (name == "surface") return &p.surface;
    if (name == "text") return &p.text;
    if (name == "accent") return &p.accent;
    if (name == "danger") return &p.danger;
    if (name == "success") return &p.success;
    // The cast gives this return the same pointer type as the others, which auto* deduction
    // requires.
    return static_cast<Result>(nullptr);
}

template <class Scale>
auto* ScaleSize(Scale& t, std::string_view name) {
    using Result = decltype(&t.body);
    if (name == "title") return &t.title;
    if (name == "heading") return &t.heading;
    if (name == "body") return &t.body;
    if (name == "caption") return &t.caption;
    return static_cast<Result>(nullptr);
}

}  // namespace

const Color* UiTheme::Colour(std::string_view name) const {
    return PaletteColour(palette, name);
}

int UiTheme::Size(std::string_view name) const {
    const int* size = ScaleSize(type, name);
    // An unknown name gives 0, a size that Load reports as an error.
    return size ? *size : 0;
}

Status UiTheme::Load(const Fields& f) {
    const Fields colours = f.Get("palette");
    // Goes through the keys present, so colours left out keep their values and a misspelt name is
    // an error instead of being ignored.
    for (const std::string& name : colours.Keys()) {
        Color* c = PaletteColour(palette, name);
        if (!c) return Status::Error(f.where() + ": no palette colour \"" + name + "\"");
        *c = colours.GetColor(name, *c);
    }
    const Fields sizes = f.Get("typeScale");
    for (const std::string& name : sizes.Keys()) {
        int* size = ScaleSize(type, name);
        if (!size) return Status::Error(f.where() + ": no text size \"" + name + "\"");
        *size = sizes.GetInt(name, *size);
        if (*size < 1) {
            return Status::Error(f.where() + ": the text size \"" + name + "\" must be at least 1");
        }
    }
    return Status::Ok();
}

}  // namespace engine::ui
