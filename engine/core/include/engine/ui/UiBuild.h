// UiBuild: the two steps that code drawing its own UI (an SDK stand-in's overlay, say) repeats:
// a child over part of its parent's rectangle, and a centred label on it.
//
//     Object& card = engine::ui::AnchoredChild(canvas, "Card", {0.1f, 0.3f}, {0.9f, 0.7f});
//     engine::ui::CentredLabel(card, "Test ad", 45, engine::Color::white());
#pragma once

#include <string>

#include "engine/Color.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

/// A new child `name` of `parent` with a RectTransform over the part of the parent's rectangle
/// from `anchorMin` to `anchorMax` (no offset, no extra size).
Object& AnchoredChild(Object& parent, std::string name, Vector2 anchorMin, Vector2 anchorMax);

/// A Text on `o`: centred, in `color`, and no raycast target, so presses go through it.
Text& CentredLabel(Object& o, std::string text, int fontSize, Color color);

}  // namespace engine::ui
