/*
 * Turns a circular drag into a steering value: pressing picks a finger and notes its bearing, and
 * each Update adds the change in bearing to the angle, or springs the angle back once released.
 * The angle over the lock then goes to DrivingControls, and an empty value hands steering back to
 * buttons and keys when the wheel rests at the centre. The saved choice decides in Awake whether
 * the wheel or its buttons are active; SteeringChoice flips that choice and its label.
 */
#include "controls/SteeringWheel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "controls/DrivingControls.h"
#include "engine/Fields.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace parking::controls {

using engine::Input;
using engine::Vector2;

namespace {

// Brings an angle into -180 up to but not including 180. fmod keeps the sign of its input, hence
// the added turn: -340 gives -160, then 200, then 20.
float WrapDegrees(float a) {
    a = std::fmod(a + 180.0f, 360.0f);
    return (a < 0.0f ? a + 360.0f : a) - 180.0f;
}

// Clockwise from the top of the screen, degrees.
float Bearing(Vector2 from, Vector2 to) {
    // x comes first in atan2, the reverse of the usual order, so up is 0 and right is 90.
    return std::atan2(to.x - from.x, to.y - from.y) * engine::kRad2Deg;
}

engine::Object* ChildNamed(engine::Object& parent, const std::string& name) {
    engine::Transform* t = name.empty() ? nullptr : parent.transform().Find(name);
    return t ? &t->gameObject() : nullptr;
}

}  // namespace

bool SteeringByWheel() {
    return engine::PlayerPrefs::GetInt(kSteeringWheelKey, 0) == 1;
}

void SetSteeringByWheel(bool wheel) {
    engine::PlayerPrefs::SetInt(kSteeringWheelKey, wheel ? 1 : 0);
}

engine::Status SteeringWheel::Load(const engine::Fields& f, const engine::LoadContext& context) {
    if (engine::Status s = Selectable::Load(f, context); !s) return s;
    lockDegrees = f.GetFloat("lockDegrees", lockDegrees);
    returnSpeed = f.GetFloat("returnSpeed", returnSpeed);
    marker_ = f.GetString("marker", marker_);
    if (f.Has("buttons")) buttons_ = f.GetStringList("buttons");
    // Update divides by lockDegrees, so zero must not pass; the negated test also stops NaN.
    if (!(lockDegrees > 0.0f && returnSpeed > 0.0f))
        return engine::Status::Error("lockDegrees and returnSpeed must be above 0");
    return engine::Status::Ok();
}

void SteeringWheel::Awake() {
    // The wheel reads the choice only here, so a later Toggle does not change a wheel that is
    // already awake.
    const bool wheel = SteeringByWheel();
    for (const std::string& name : buttons_) {
        if (engine::Object* o = world().FindIncludingInactive(name)) o->SetActive(!wheel);
    }
    if (!wheel) gameObject().SetActive(false);
}

engine::Vector2 SteeringWheel::Centre() const {
    const engine::Rect r = engine::ui::ScreenRectOf(gameObject());
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

std::optional<Vector2> SteeringWheel::Pointer() const {
    if (!finger_) return Input::mousePosition();
    for (int i = 0; i < Input::touchCount(); ++i) {
        const engine::Touch t = Input::GetTouch(i);
        if (t.fingerId == *finger_) return t.position;
    }
    // The finger is no longer among the touches; Update then leaves the angle as it stands while
    // the wheel is held.
    return std::nullopt;
}

void SteeringWheel::OnPointerDown() {
    // The finger that pressed is the one nearest the centre; without fingers, the mouse.
    finger_.reset();
    const Vector2 centre = Centre();
    float nearest = std::numeric_limits<float>::max();
    for (int i = 0; i < Input::touchCount(); ++i) {
        const engine::Touch t = Input::GetTouch(i);
        const float d = (t.position - centre).magnitude();
        if (d < nearest) {
            nearest = d;
            finger_ = t.fingerId;
        }
    }
    held_ = true;
    // Starting from the finger's own bearing keeps the wheel from jumping to where it was grabbed.
    lastPointer_ = Bearing(centre, Pointer().value_or(centre));
}

void SteeringWheel::OnPointerUp() {
    held_ = false;
}

void SteeringWheel::OnDisable() {
    held_ = false;
    // No Update springs the wheel back while it is disabled, so the angle and the steering are
    // cleared at once.
    angle_ = 0.0f;
    if (DrivingControls* drive = Drive()) drive->SetWheel(std::nullopt);
}

void SteeringWheel::Update() {
    if (held_) {
        if (const std::optional<Vector2> p = Pointer()) {
            const float bearing = Bearing(Centre(), *p);
            // Wrapping keeps a drag across the bottom short: from 170 to -170 the raw change is
            // -340, taken as 20 to the right.
            angle_ =
                std::clamp(angle_ + WrapDegrees(bearing - lastPointer_), -lockDegrees, lockDegrees);
            // Updated even at the lock, so turning back responds at once instead of first undoing
            // the overshoot.
            lastPointer_ = bearing;
        }
    } else {
        const float back = returnSpeed * engine::Time::deltaTime();
        // Stops at exactly 0, which the test for a turned wheel below relies on. At 540 degrees a
        // second, a wheel at 90 is back in a sixth of a second.
        angle_ = angle_ > 0.0f ? std::max(0.0f, angle_ - back) : std::min(0.0f, angle_ + back);
    }
    if (DrivingControls* drive = Drive()) {
        // A wheel held at the centre still counts, sending 0 so that the buttons stay out until it
        // is let go.
        const bool turned = held_ || angle_ != 0.0f;
        drive->SetWheel(turned ? std::optional<float>(angle_ / lockDegrees) : std::nullopt);
    }
    Show();
}

DrivingControls* SteeringWheel::Drive() {
    if (!drive_.get()) drive_ = world().FindObjectOfType<DrivingControls>();
    return drive_.get();
}

void SteeringWheel::Show() {
    engine::Object* marker = ChildNamed(gameObject(), marker_);
    auto* rect = marker ? marker->GetComponent<engine::ui::RectTransform>() : nullptr;
    const auto* own = gameObject().GetComponent<engine::ui::RectTransform>();
    if (!rect || !own) return;
    // Puts the marker's outer edge on the rim: widths of 200 and 40 give 100 - 20 = 80. Sine goes
    // to x because the angle runs clockwise from the top, so 90 degrees lands at (80, 0).
    const float radius = own->sizeDelta().x * 0.5f - rect->sizeDelta().x * 0.5f;
    const float a = angle_ * engine::kDeg2Rad;
    rect->SetAnchoredPosition({radius * std::sin(a), radius * std::cos(a)});
}

engine::Status SteeringChoice::Load(const engine::Fields& f, const engine::LoadContext&) {
    label_ = f.GetString("label", label_);
    return engine::Status::Ok();
}

void SteeringChoice::Awake() {
    Show();
}

void SteeringChoice::Toggle() {
    SetSteeringByWheel(!SteeringByWheel());
    // Reads the saved value back, so the label follows what was stored.
    Show();
}

void SteeringChoice::Show() {
    engine::Object* label = ChildNamed(gameObject(), label_);
    if (auto* text = label ? label->GetComponent<engine::ui::Text>() : nullptr)
        text->SetText(SteeringByWheel() ? "WHEEL" : "BUTTONS");
}

}  // namespace parking::controls
