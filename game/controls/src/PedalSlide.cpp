/*
 * Measures each frame how far the pointer has risen since the pedal was pressed and passes it to
 * DrivingControls as the press of the gas or back pedal. The landing height doubles as the flag
 * that a press is under way, so release and disabling each send a single zero.
 */
#include "controls/PedalSlide.h"

#include <algorithm>
#include <limits>

#include "engine/Input.h"
#include "engine/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace parking::controls {

namespace {

// The pointer pressing `rect`: the finger nearest its middle, or the mouse.
engine::Vector2 PointerOn(const engine::Rect& rect) {
    using engine::Input;
    const engine::Vector2 middle(rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f);
    // With no touches the loop does not run and the mouse position stands.
    engine::Vector2 best = Input::mousePosition();
    float nearest = std::numeric_limits<float>::max();
    for (int i = 0; i < Input::touchCount(); ++i) {
        const engine::Vector2 p = Input::GetTouch(i).position;
        const float d = (p - middle).magnitude();
        if (d < nearest) {
            nearest = d;
            best = p;
        }
    }
    return best;
}

}  // namespace

DrivingControls* PedalSlide::Drive() {
    if (!drive_.get()) drive_ = world().FindObjectOfType<DrivingControls>();
    return drive_.get();
}

void PedalSlide::Tell(float press) {
    press_ = press;
    const auto* pedal = gameObject().GetComponent<engine::ui::DriveButton>();
    DrivingControls* drive = Drive();
    if (!pedal || !drive) return;
    if (pedal->action == engine::DriveAction::Throttle) drive->SetPedalPress(true, press);
    if (pedal->action == engine::DriveAction::Reverse) drive->SetPedalPress(false, press);
}

void PedalSlide::Update() {
    const auto* pedal = gameObject().GetComponent<engine::ui::DriveButton>();
    if (!pedal || !pedal->held()) {
        // Sent only on the frame the release is noticed, so an idle pedal does not keep
        // overwriting the press.
        if (landedAt_) Tell(0.0f);
        landedAt_.reset();
        return;
    }
    const engine::Rect rect = engine::ui::ScreenRectOf(gameObject());
    const float y = PointerOn(rect).y;
    if (!landedAt_) landedAt_ = y;
    // On a pedal 200 high, a slide from 300 to 350 gives 50 / 100 = 0.5; sliding below the landing
    // point gives 0. The floor of 1 avoids dividing by zero on a flat rectangle.
    Tell(std::clamp((y - *landedAt_) / std::max(1.0f, rect.height * 0.5f), 0.0f, 1.0f));
}

void PedalSlide::OnDisable() {
    // Without this, DrivingControls would keep the last press after the pedal is disabled
    // mid-slide.
    if (landedAt_) Tell(0.0f);
    landedAt_.reset();
}

}  // namespace parking::controls
