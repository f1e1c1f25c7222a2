/*
 * Turns the stored banner position into a layout: FreeArea cuts the band off a rectangle, and
 * Apply expresses the same cut as anchors and offsets, so it holds for canvases of different
 * sizes.
 */
#include "controls/FreeArea.h"

#include <algorithm>

#include "ads/core/StorePref.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/ui/RectTransform.h"

namespace parking::controls {

BannerEdge StoredBannerEdge() {
    using MobileAdsSDK::BannerPosition;
    return MobileAdsSDK::StorePref::BanerPosition() == BannerPosition::TOP ? BannerEdge::Top
                                                                           : BannerEdge::Bottom;
}

engine::Rect FreeArea(const engine::Rect& canvas, BannerEdge edge, float band) {
    // The clamp stops a band taller than the canvas from giving a negative height; the canvas
    // height itself must not be negative.
    const float kept = std::clamp(band, 0.0f, canvas.height);
    engine::Rect free = canvas;
    free.height -= kept;
    // y counts from the bottom, so only a bottom banner moves the origin: 1920 high with a band of
    // 150 leaves y 150, height 1770.
    if (edge == BannerEdge::Bottom) free.y += kept;
    return free;
}

void KeepClearOfBanner(engine::World& world, BannerEdge edge) {
    for (BannerFreeArea* area : world.FindObjectsOfType<BannerFreeArea>())
        area->Apply(edge);
}

void BannerFreeArea::Apply(std::optional<BannerEdge> edge) {
    edge_ = edge;
    auto* rect = gameObject().GetComponent<engine::ui::RectTransform>();
    if (!rect) {
        engine::Log::Error("BannerFreeArea on \"" + gameObject().name() +
                           "\" needs a RectTransform; the layout is left as it is");
        return;
    }
    // Stretched over the parent, short of the band on the banner's side: the free area of a
    // canvas (any size taller than the band) as offsets from its corners.
    const engine::Rect whole(0.0f, 0.0f, 1.0f, kBannerBand * 2.0f);
    const engine::Rect free = edge ? FreeArea(whole, *edge) : whole;
    // For a bottom banner the 300-high sample gives offsets 150 and 0, so the size delta is -150;
    // for a top one 0 and -150. With a pivot of 0.5 the anchored y becomes 75 or -75.
    const engine::Vector2 offsetMin(0.0f, free.y - whole.y);
    const engine::Vector2 offsetMax(0.0f, (free.y + free.height) - (whole.y + whole.height));
    const engine::Vector2 size = offsetMax - offsetMin;
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({1.0f, 1.0f});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(offsetMin +
                              engine::Vector2(size.x * rect->pivot().x, size.y * rect->pivot().y));
}

}  // namespace parking::controls
