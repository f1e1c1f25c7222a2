// ScrollView: a rectangle of the UI tree that shows a stretch of a taller content, scrolled up
// and down. The content is a child laid from the view's top (the object "content" names, else
// the first child with a RectTransform); its anchored position's y is how far it is scrolled:
// 0 shows its top, `maxScroll()` its bottom (its height less the view's, canvas units).
//
//   drag    a pointer pressed in the view that moves more than `dragThreshold` pixels drags the
//           content with it; the control it pressed is let go without a click (UiSystem.h)
//   wheel   the mouse wheel over the view scrolls `wheelStep` canvas units a notch
//   clip    what the view holds is drawn and takes presses only inside the view's rectangle;
//           the painter leaves out what lies wholly outside it
//
//     {"type": "ScrollView", "content": "Grid", "wheelStep": 120, "dragThreshold": 12}
#pragma once

#include <atomic>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine::ui {

class RectTransform;

class ScrollView : public Component {
  public:
    ScrollView() { ++alive_; }
    ~ScrollView() override { --alive_; }
    ScrollView(const ScrollView&) = delete;
    ScrollView& operator=(const ScrollView&) = delete;

    /// Scroll views in the process: while there are none, the hit test and the painter spend
    /// nothing on looking for them.
    [[nodiscard]] static int alive() { return alive_.load(std::memory_order_relaxed); }

    /// Canvas units a notch of the mouse wheel scrolls.
    float wheelStep = 120.0f;
    /// Screen pixels a pointer moves before its press becomes a drag.
    float dragThreshold = 12.0f;

    /// The content scrolled, or null when the view holds none.
    [[nodiscard]] RectTransform* content() const;
    /// Scrolls `object` (a child of the view) from now on.
    void SetContent(Object& object) { content_ = &object; }

    /// Canvas units the content is scrolled up from its top.
    [[nodiscard]] float scrollPosition() const;
    /// The farthest it scrolls: the content's height less the view's, 0 when it fits.
    [[nodiscard]] float maxScroll() const;
    /// Scrolls to `units` from the top, kept from 0 to maxScroll().
    void SetScrollPosition(float units);
    void ScrollBy(float units) { SetScrollPosition(scrollPosition() + units); }
    /// Scrolls the least that shows the whole rectangle of `object` (inside the content).
    void ScrollIntoView(const Object& object);

    /// A drag moved `pixels` up the screen (down is negative): the content follows it.
    void Drag(float pixels);

    /// The mouse wheel over the view.
    void Update() override;
    /// Fields: "content" (the name of a child), "wheelStep", "dragThreshold".
    Status Load(const Fields& fields, const LoadContext& context) override;

  private:
    static inline std::atomic<int> alive_{0};
    ObjectRef content_;
    std::string contentName_;  // a child's name, looked up when the content is asked for
};

/// What two rectangles share (empty, with width or height 0, when they do not meet).
[[nodiscard]] Rect Intersection(Rect a, Rect b);

/// The first enabled scroll view on `object` or above it, or null (at once while none is alive).
[[nodiscard]] ScrollView* ScrollViewAbove(const Object& object);

}  // namespace engine::ui
