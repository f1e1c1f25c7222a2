/*
 * Builds UI objects from code: one function adds a child with an anchored rectangle, the other
 * puts a centred text on an existing object.
 */
#include "engine/ui/UiBuild.h"

#include <utility>

#include "engine/World.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

Object& AnchoredChild(Object& parent, std::string name, Vector2 anchorMin, Vector2 anchorMax) {
    Object& o = parent.world().CreateObject(std::move(name), &parent.transform());
    auto& rect = o.AddComponent<RectTransform>();
    rect.SetAnchorMin(anchorMin);
    rect.SetAnchorMax(anchorMax);
    // No extra size and no offset, so the anchors alone decide the rectangle.
    rect.SetSizeDelta({0, 0});
    rect.SetAnchoredPosition({0, 0});
    return o;
}

Text& CentredLabel(Object& o, std::string text, int fontSize, Color color) {
    auto& label = o.AddComponent<Text>();
    label.SetText(std::move(text));
    label.SetFontSize(fontSize);
    label.SetAlignment(TextAnchor::MiddleCenter);
    label.SetColor(color);
    // UiSystem's raycast skips the label, so a press reaches the graphic beneath it.
    label.SetRaycastTarget(false);
    return label;
}

}  // namespace engine::ui
