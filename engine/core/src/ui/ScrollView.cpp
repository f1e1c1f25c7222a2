/*
 * Scrolls a content rectangle inside a view by moving its anchored y position. That position is
 * the only scroll state, so the wheel, drags and ScrollIntoView all end up changing it. Distances
 * are in canvas units, and SetScrollPosition clamps to the range from 0 to maxScroll.
 * ScrollViewAbove links a graphic under the pointer to the view that should react.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Input.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

// An object set directly comes first, then the named child, then the first child with a
// RectTransform. A name that finds nothing gives null and does not fall back to the first child.
RectTransform* ScrollView::content() const {
    if (Object* o = content_.get()) return o->GetComponent<RectTransform>();
    const Transform& t = transform();
    if (!contentName_.empty()) {
        Transform* named = t.Find(contentName_);
        return named ? named->gameObject().GetComponent<RectTransform>() : nullptr;
    }
    for (size_t i = 0; i < t.childCount(); ++i) {
        if (auto* rt = t.GetChild(i).gameObject().GetComponent<RectTransform>()) return rt;
    }
    return nullptr;
}

float ScrollView::scrollPosition() const {
    const RectTransform* c = content();
    return c ? c->anchoredPosition().y : 0.0f;
}

float ScrollView::maxScroll() const {
    const RectTransform* c = content();
    if (!c) return 0.0f;
    const Rect view = CanvasRectOf(gameObject());
    // Content 500 high in a view 300 high can scroll by 200; shorter content gives 0.
    return std::max(0.0f, c->RectIn(view).height - view.height);
}

void ScrollView::SetScrollPosition(float units) {
    RectTransform* c = content();
    if (!c) return;
    Vector2 at = c->anchoredPosition();
    at.y = std::clamp(units, 0.0f, maxScroll());
    c->SetAnchoredPosition(at);
}

void ScrollView::ScrollIntoView(const Object& object) {
    const Rect view = CanvasRectOf(gameObject());
    const Rect r = CanvasRectOf(object);
    // Canvas units grow upwards, the scroll position downwards.
    if (r.yMax() > view.yMax()) {
        ScrollBy(view.yMax() - r.yMax());
    } else if (r.y < view.y) {
        // For a view from 0 to 300 and an object whose bottom is at -40, this scrolls by 40 and
        // lifts the content. An object that sticks out at both ends is aligned by its top, as that
        // case is tested first.
        ScrollBy(view.y - r.y);
    }
}

void ScrollView::Drag(float pixels) {
    const Canvas* root = RootCanvasOf(gameObject());
    const float scale = root ? root->scaleFactor() : 1.0f;
    // Pointer movement is in pixels: 30 pixels at scale 2 are 15 units.
    if (scale > 0.0f) ScrollBy(pixels / scale);
}

void ScrollView::Update() {
    Engine& engine = world().engine();
    const float notches = engine.input().mouseWheel();
    if (notches == 0.0f) return;
    // Only the view the mouse points at, and not one under a panel that covers it.
    const Graphic* hit = engine.ui().Raycast(engine.input().mousePosition());
    if (!hit || ScrollViewAbove(hit->gameObject()) != this) return;
    ScrollBy(-notches * wheelStep);
}

Status ScrollView::Load(const Fields& f, const LoadContext& /*context*/) {
    contentName_ = f.GetString("content", contentName_);
    wheelStep = f.GetFloat("wheelStep", wheelStep);
    dragThreshold = f.GetFloat("dragThreshold", dragThreshold);
    return Status::Ok();
}

Rect Intersection(Rect a, Rect b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // Rectangles that do not meet give a zero width or height rather than a negative one.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

ScrollView* ScrollViewAbove(const Object& object) {
    // Spares the walk up the parents when no scroll view exists.
    if (ScrollView::alive() == 0) return nullptr;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        // The nearest enabled view wins, so in nested views the inner one takes the wheel.
        if (auto* v = t->gameObject().GetComponent<ScrollView>(); v && v->enabled()) return v;
    }
    return nullptr;
}

}  // namespace engine::ui
