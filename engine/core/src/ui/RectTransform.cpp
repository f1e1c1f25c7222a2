/*
 * Computes rectangles for UI objects from anchors, pivot, position and size. Only
 * anchoredPosition_ and sizeDelta_ are stored for the edges; offsetMin and offsetMax are derived
 * from them, and their setters convert back. CanvasRect walks up to the root canvas, then applies
 * RectIn at each level on the way down. The result is in canvas units, which ScreenRectOf
 * multiplies by the root's scale to get pixels.
 */
#include "engine/ui/RectTransform.h"

#include "UiFields.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

// The lower left corner relative to its anchor. With x position 10, width 100 and pivot 0.5, the
// offsets are -40 and 60.
Vector2 RectTransform::offsetMin() const {
    return {anchoredPosition_.x - sizeDelta_.x * pivot_.x,
            anchoredPosition_.y - sizeDelta_.y * pivot_.y};
}

Vector2 RectTransform::offsetMax() const {
    return {anchoredPosition_.x + sizeDelta_.x * (1.0f - pivot_.x),
            anchoredPosition_.y + sizeDelta_.y * (1.0f - pivot_.y)};
}

void RectTransform::SetOffsetMin(Vector2 v) {
    // Keep offsetMax where it is.
    const Vector2 max = offsetMax();
    // offsetMax has to be read before this line, since it depends on sizeDelta_. Moving the left
    // offset from -40 to -20 gives width 80 and position 20, and the right offset is still 60.
    sizeDelta_ = max - v;
    anchoredPosition_ = {v.x + sizeDelta_.x * pivot_.x, v.y + sizeDelta_.y * pivot_.y};
}

void RectTransform::SetOffsetMax(Vector2 v) {
    const Vector2 min = offsetMin();
    sizeDelta_ = v - min;
    anchoredPosition_ = {min.x + sizeDelta_.x * pivot_.x, min.y + sizeDelta_.y * pivot_.y};
}

// Each edge is an anchor point on the parent plus an offset. In a parent 800 wide, anchors 0 and 1
// with offsets 10 and -10 give x 10 and width 780. With equal anchors the parent's size cancels
// out and the width is sizeDelta_.x.
Rect RectTransform::RectIn(Rect p) const {
    const Vector2 oMin = offsetMin();
    const Vector2 oMax = offsetMax();
    const float x0 = p.x + p.width * anchorMin_.x + oMin.x;
    const float y0 = p.y + p.height * anchorMin_.y + oMin.y;
    const float x1 = p.x + p.width * anchorMax_.x + oMax.x;
    const float y1 = p.y + p.height * anchorMax_.y + oMax.y;
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect RectTransform::canvasRect() const {
    return CanvasRectOf(gameObject());
}

Rect RectTransform::screenRect() const {
    return ScreenRectOf(gameObject());
}

Status RectTransform::Load(const Fields& f, const LoadContext& /*context*/) {
    anchorMin_ = detail::GetVector2(f, "anchorMin", anchorMin_);
    anchorMax_ = detail::GetVector2(f, "anchorMax", anchorMax_);
    pivot_ = detail::GetVector2(f, "pivot", pivot_);
    anchoredPosition_ = detail::GetVector2(f, "anchoredPosition", anchoredPosition_);
    sizeDelta_ = detail::GetVector2(f, "sizeDelta", sizeDelta_);
    // Offsets are applied after the pivot, position and size, because they are converted through
    // those values and override them.
    if (f.Has("offsetMin")) SetOffsetMin(detail::GetVector2(f, "offsetMin", offsetMin()));
    if (f.Has("offsetMax")) SetOffsetMax(detail::GetVector2(f, "offsetMax", offsetMax()));
    return Status::Ok();
}

Canvas* RootCanvasOf(const Object& object) {
    Canvas* root = nullptr;
    // Each enabled canvas found replaces the one before, so the topmost wins. The object itself
    // counts too.
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        Canvas* c = t->gameObject().GetComponent<Canvas>();
        if (c && c->enabled()) root = c;
    }
    return root;
}

namespace {

Rect ScreenInCanvasUnits(const Object& object, float scale) {
    const Application& app = object.world().engine().application();
    return {0.0f, 0.0f, static_cast<float>(app.screenWidth()) / scale,
            static_cast<float>(app.screenHeight()) / scale};
}

Rect CanvasRect(const Object& object, const Canvas* root, float scale) {
    // The root canvas fills the screen whatever its own RectTransform says. Without a root, the
    // recursion ends at the object that has no parent.
    if (root && &root->gameObject() == &object) return ScreenInCanvasUnits(object, scale);
    const Transform* parent = object.transform().parent();
    const Rect p =
        parent ? CanvasRect(parent->gameObject(), root, scale) : ScreenInCanvasUnits(object, scale);
    const RectTransform* rt = object.GetComponent<RectTransform>();
    // An object without a RectTransform passes its parent's rectangle on unchanged.
    return rt ? rt->RectIn(p) : p;
}

}  // namespace

Rect CanvasRectOf(const Object& object) {
    const Canvas* root = RootCanvasOf(object);
    return CanvasRect(object, root, root ? root->scaleFactor() : 1.0f);
}

Rect ScreenRectOf(const Object& object) {
    const Canvas* root = RootCanvasOf(object);
    const float s = root ? root->scaleFactor() : 1.0f;
    const Rect r = CanvasRect(object, root, s);
    return {r.x * s, r.y * s, r.width * s, r.height * s};
}

}  // namespace engine::ui
