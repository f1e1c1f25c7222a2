/*
 * Loads a UI style from template fields, passing each current value as the fallback, then lets the
 * theme read its own parts from the same fields.
 */
#include "engine/ui/UiStyle.h"

#include "engine/Fields.h"

namespace engine::ui {

Status UiStyle::Load(const Fields& f, const LoadContext& /*context*/) {
    cornerRadius = f.GetFloat("cornerRadius", cornerRadius);
    pressedOffset = f.GetFloat("pressedOffset", pressedOffset);
    shadow = f.GetFloat("shadow", shadow);
    fadeSeconds = f.GetFloat("fadeSeconds", fadeSeconds);
    // Written as a negated "all in range" so that NaN, which fails every comparison, is refused
    // too.
    if (!(cornerRadius >= 0.0f && pressedOffset >= 0.0f && fadeSeconds >= 0.0f)) {
        return Status::Error(f.where() +
                             ": cornerRadius, pressedOffset and fadeSeconds must not "
                             "be negative");
    }
    if (!(shadow >= 0.0f && shadow <= 1.0f)) {
        return Status::Error(f.where() + ": shadow must be between 0 and 1");
    }
    return theme.Load(f);
}

}  // namespace engine::ui
