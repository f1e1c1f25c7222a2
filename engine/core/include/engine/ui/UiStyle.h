// UiStyle: the finish a root canvas's controls are drawn with, as data the UI painter reads.
// On the root canvas's object; a canvas without one is drawn square, flat and at once, as
// before.
//
//   cornerRadius   the corners of a control's own image are rounded by this many canvas units
//                  (kept to half its shorter side)
//   pressedOffset  a held control, with everything on it, sinks by this many canvas units
//   shadow         controls cast a soft shadow of this opacity (0 to 1) below them, which
//                  goes while they are held
//   fadeSeconds    what the canvas shows after its first frame (a panel, a notice) fades in
//                  over this long, and out again when it is hidden
//   palette, typeScale   the canvas's colours and text sizes for what has none of its own
//                  (engine/ui/UiTheme.h)
#pragma once

#include "engine/Component.h"
#include "engine/ui/UiTheme.h"

namespace engine::ui {

class UiStyle : public Component {
  public:
    float cornerRadius = 0.0f;
    float pressedOffset = 0.0f;
    float shadow = 0.0f;
    float fadeSeconds = 0.0f;
    UiTheme theme;

    /// Fields: "cornerRadius", "pressedOffset", "shadow", "fadeSeconds", "palette",
    /// "typeScale".
    Status Load(const Fields& fields, const LoadContext& context) override;
};

}  // namespace engine::ui
