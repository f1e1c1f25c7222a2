/*
 * Points an arrow on the screen's edge at the bay while the bay is out of view. Start looks the
 * bay up by name. Each LateUpdate projects its position, converts it from pixels to canvas units
 * measured from this object's own rect, and hands it to Place, which returns nothing when the
 * point is on screen. That empty result hides the arrow; otherwise it gives the position and angle
 * to draw it with.
 */
#include "game/BayArrow.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "SceneReferences.h"
#include "engine/Render.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/ArrowSprites.h"

namespace parking {

namespace {

constexpr const char* kBay = "Area_Finish";

// Canvas units from the band's middle to where a line along `d` leaves the band of half
// extents `half`, as a multiple of d.
float ToEdge(engine::Vector2 d, engine::Vector2 half) {
    float t = std::numeric_limits<float>::max();
    if (std::abs(d.x) > 1e-6f) t = std::min(t, half.x / std::abs(d.x));
    if (std::abs(d.y) > 1e-6f) t = std::min(t, half.y / std::abs(d.y));
    return t;
}

}  // namespace

std::optional<BayArrow::Placement> BayArrow::Place(engine::Vector3 screen, engine::Vector2 size) {
    if (screen.z > 0.0f && screen.x >= 0.0f && screen.x <= size.x && screen.y >= 0.0f &&
        screen.y <= size.y) {
        return std::nullopt;
    }
    // The band the arrow runs along; a screen too small for it keeps only the side margins.
    float bottom = kArrowBottomMargin;
    float top = size.y - kArrowTopMargin;
    if (top <= bottom) {
        bottom = kArrowSideMargin;
        // The max here and the one for `right` keep the band's extents from going negative on a
        // tiny screen; it shrinks to a line or a point.
        top = std::max(bottom, size.y - kArrowSideMargin);
    }
    const float left = kArrowSideMargin;
    const float right = std::max(left, size.x - kArrowSideMargin);
    const engine::Vector2 middle((left + right) / 2.0f, (bottom + top) / 2.0f);
    const engine::Vector2 half((right - left) / 2.0f, (top - bottom) / 2.0f);
    engine::Vector2 d(screen.x - middle.x, screen.y - middle.y);
    // Behind the camera the projection comes out mirrored through the screen's middle.
    if (screen.z <= 0.0f) d = engine::Vector2(-d.x, -d.y);
    // A point on the band's middle gives no direction to follow, so the arrow points straight
    // down.
    if (std::abs(d.x) < 1e-3f && std::abs(d.y) < 1e-3f) d = engine::Vector2(0.0f, -1.0f);
    const float t = ToEdge(d, half);
    return Placement{engine::Vector2(middle.x + d.x * t, middle.y + d.y * t), std::atan2(d.y, d.x)};
}

engine::Status BayArrow::Load(const engine::Fields& f, const engine::LoadContext& context) {
    return LoadSceneReferences(f, context, {{"arrow", &arrow}});
}

void BayArrow::Start() {
    bay_ = world().Find(kBay);
}

void BayArrow::LateUpdate() {
    engine::Object* shown = arrow.get();
    if (!shown) return;
    const engine::Object* bay = bay_.get();
    const engine::Camera* camera = engine::Camera::MainIn(world());
    std::optional<Placement> place;
    if (bay && camera) {
        const engine::Rect rect = engine::ui::ScreenRectOf(gameObject());
        const engine::ui::Canvas* canvas = engine::ui::RootCanvasOf(gameObject());
        const float scale = canvas ? canvas->scaleFactor() : 1.0f;
        const engine::Vector3 p = camera->WorldToScreenPoint(bay->transform().position());
        place = Place(engine::Vector3((p.x - rect.x) / scale, (p.y - rect.y) / scale, p.z),
                      engine::Vector2(rect.width / scale, rect.height / scale));
    }
    if (shown->activeSelf() != place.has_value()) shown->SetActive(place.has_value());
    if (!place) return;
    if (auto* rect = shown->GetComponent<engine::ui::RectTransform>()) {
        // Place measures from the rect's corner, so both anchors go to the zero corner to make the
        // anchored position count from there.
        rect->SetAnchorMin(engine::Vector2(0.0f, 0.0f));
        rect->SetAnchorMax(engine::Vector2(0.0f, 0.0f));
        rect->SetAnchoredPosition(place->position);
    }
    const int direction = ArrowDirection(place->radians);
    // The position changes smoothly and is written each frame, but the sprite is swapped just when
    // the angle falls into another direction.
    if (direction == shownDirection_) return;
    shownDirection_ = direction;
    if (auto* image = shown->GetComponent<engine::ui::Image>()) {
        image->SetSprite(ArrowSprite(place->radians));
    }
}

}  // namespace parking
