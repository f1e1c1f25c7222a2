// RectTransform: where a UI element sits on the screen. Its rectangle is computed from its
// parent's rectangle (a root canvas's rectangle is the whole screen) by the anchors, the offsets
// and the pivot, so the same tree lays out on any screen size:
//
//     anchor corners = parent rectangle's corners mixed by anchorMin and anchorMax (0 to 1)
//     rectangle      = from (anchor min corner + offsetMin) to (anchor max corner + offsetMax)
//
// Offsets can also be given as an anchored position (where the pivot sits relative to the
// anchors' pivot point) and a size delta (how much larger the rectangle is than the anchors):
//     offsetMin = anchoredPosition - sizeDelta * pivot
//     offsetMax = anchoredPosition + sizeDelta * (1 - pivot)
//
// Units are the canvas's: screen pixels divided by the canvas scaler's scale factor. The
// transform's own position and scale play no part. An object without a RectTransform inside a
// canvas takes its parent's rectangle.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine::ui {

class Canvas;

class RectTransform : public Component {
  public:
    /// Fractions (0 to 1) of the parent rectangle: the lower-left anchor corner.
    [[nodiscard]] Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 v) { anchorMin_ = v; }
    /// The upper-right anchor corner.
    [[nodiscard]] Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 v) { anchorMax_ = v; }
    /// The point the rectangle is placed and sized around, as a fraction of its size.
    [[nodiscard]] Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 v) { pivot_ = v; }
    /// Canvas units from the anchors' pivot point to this rectangle's pivot.
    [[nodiscard]] Vector2 anchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(Vector2 v) { anchoredPosition_ = v; }
    /// Canvas units by which the rectangle is larger than the anchor rectangle.
    [[nodiscard]] Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 v) { sizeDelta_ = v; }

    /// Lower-left corner relative to the lower-left anchor corner, canvas units.
    [[nodiscard]] Vector2 offsetMin() const;
    void SetOffsetMin(Vector2 v);
    /// Upper-right corner relative to the upper-right anchor corner, canvas units.
    [[nodiscard]] Vector2 offsetMax() const;
    void SetOffsetMax(Vector2 v);

    /// This rectangle inside a parent rectangle, both in canvas units.
    [[nodiscard]] Rect RectIn(Rect parent) const;
    /// This rectangle in canvas units, origin at the bottom left of the screen.
    [[nodiscard]] Rect canvasRect() const;
    /// This rectangle in screen pixels, origin at the bottom left.
    [[nodiscard]] Rect screenRect() const;

    /// Fields: "anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta" (each [x, y]);
    /// "offsetMin" and "offsetMax" when given replace what the last two say.
    Status Load(const Fields& fields, const LoadContext& context) override;

  private:
    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100.0f, 100.0f};
};

/// The root canvas `object` is drawn on (the outermost canvas above or on it), or null.
[[nodiscard]] Canvas* RootCanvasOf(const Object& object);
/// The rectangle of `object` in canvas units: its RectTransform's, else its parent's; a root
/// canvas covers the screen. Outside any canvas the screen is the parent rectangle.
[[nodiscard]] Rect CanvasRectOf(const Object& object);
/// The same in screen pixels.
[[nodiscard]] Rect ScreenRectOf(const Object& object);

}  // namespace engine::ui
