/*
 * Switches the main view between following behind the car, looking straight down on the level, and
 * handing over to CameraRotate for orbiting. Start tunes the orbit to the screen, then searches
 * for a behind view that shows both car and bay and falls back to the one above. SetView enables
 * the orbit just for its own view, because both components write the same transform. Update
 * handles the key and the finger, and LateUpdate places the camera for the two views handled here.
 */
#include "game/CameraViews.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Application.h"
#include "engine/CarController.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Input.h"
#include "engine/Physics.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/UiSystem.h"
#include "game/CameraRotate.h"
#include "game/GameManager.h"

namespace parking {

using engine::Quaternion;
using engine::Vector3;

namespace {

constexpr const char* kBay = "Area_Finish";
constexpr const char* kGround = "Terrain";
// The behind view may pull back to this many times its distance to show the bay.
constexpr float kFarthestBehind = 8.0f;

// Heading in degrees from the z axis towards x: a forward of (1, 0, 0) gives 90.
float YawOf(const engine::Transform& t) {
    const Vector3 f = t.forward();
    return std::atan2(f.x, f.z) * engine::kRad2Deg;
}

// Brings an angle into -180 up to, but not including, 180, so a difference of headings becomes the
// shorter turn: 340 gives -20. fmod keeps the sign of its input, hence the extra 360 for negative
// remainders.
float WrapDegrees(float a) {
    a = std::fmod(a + 180.0f, 360.0f);
    return (a < 0.0f ? a + 360.0f : a) - 180.0f;
}

// The eight corners of a box collider, in the world.
void BoxCorners(const engine::BoxCollider& box, std::vector<Vector3>& out) {
    const engine::Transform& t = box.transform();
    const Vector3 h = box.size() * 0.5f;
    // The three low bits of i choose the sign on x, y and z, which runs through all eight
    // combinations.
    for (int i = 0; i < 8; ++i) {
        const Vector3 local(box.center().x + ((i & 1) ? h.x : -h.x),
                            box.center().y + ((i & 2) ? h.y : -h.y),
                            box.center().z + ((i & 4) ? h.z : -h.z));
        out.push_back(t.TransformPoint(local));
    }
}

// Part of a car (its body's boxes).
bool OnCar(const engine::Transform& t) {
    // Walks up from the transform itself, since a collider may sit several levels below the object
    // with the controller.
    for (const engine::Transform* at = &t; at; at = at->parent()) {
        if (at->gameObject().GetComponent<engine::CarController>()) return true;
    }
    return false;
}

}  // namespace

const char* CameraViewName(CameraView view) noexcept {
    switch (view) {
        case CameraView::Behind:
            return "behind";
        case CameraView::Above:
            return "above";
        case CameraView::Orbit:
            return "orbit";
    }
    return "behind";
}

// Returns the corners in order round the rectangle at local height 0, or an empty list if the bay
// or its box is missing.
std::vector<Vector3> BayCorners(const engine::World& world) {
    std::vector<Vector3> corners;
    const engine::Object* bay = world.Find(kBay);
    const auto* box = bay ? bay->GetComponent<engine::BoxCollider>() : nullptr;
    if (!box) return corners;
    const Vector3 h = box->size() * 0.5f;
    for (const auto& [x, z] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) {
        corners.push_back(bay->transform().TransformPoint(
            Vector3(box->center().x + x * h.x, 0.0f, box->center().z + z * h.z)));
    }
    return corners;
}

bool InView(const engine::Camera& camera, Vector3 point) {
    const Vector3 s = camera.WorldToScreenPoint(point);
    const engine::Application& app = camera.world().engine().application();
    // Points behind the camera also get screen coordinates, so the depth test is needed as well as
    // the bounds.
    return s.z > camera.nearClipPlane && s.x >= 0.0f && s.y >= 0.0f &&
           s.x <= static_cast<float>(app.screenWidth()) &&
           s.y <= static_cast<float>(app.screenHeight());
}

bool ShowsCarAndBay(const engine::World& world) {
    const engine::Camera* camera = engine::Camera::MainIn(world);
    const auto* car = world.FindObjectOfType<engine::CarController>();
    const std::vector<Vector3> corners = BayCorners(world);
    if (!camera || !car || corners.empty()) return false;
    // The car counts as shown by its position alone; its body may still reach past the screen's
    // edge.
    if (!InView(*camera, car->transform().position())) return false;
    return std::all_of(corners.begin(), corners.end(),
                       [&](Vector3 c) { return InView(*camera, c); });
}

engine::Status CameraViews::Load(const engine::Fields& f, const engine::LoadContext&) {
    behindDistance = f.GetFloat("behindDistance", behindDistance);
    behindPitch = f.GetFloat("behindPitch", behindPitch);
    behindLift = f.GetFloat("behindLift", behindLift);
    followRate = f.GetFloat("followRate", followRate);
    orbitLowestPitch = f.GetFloat("orbitLowestPitch", orbitLowestPitch);
    swipeDegrees = f.GetFloat("swipeDegrees", swipeDegrees);
    aboveMargin = f.GetFloat("aboveMargin", aboveMargin);
    aboveControlsShare = f.GetFloat("aboveControlsShare", aboveControlsShare);
    // The test is written as a negation so that a NaN fails it too. A followRate of 0 is allowed
    // and keeps the behind view from turning with the car.
    if (!(behindDistance > 0.0f && swipeDegrees > 0.0f && followRate >= 0.0f))
        return engine::Status::Error("behindDistance and swipeDegrees must be above 0");
    return engine::Status::Ok();
}

engine::Object* CameraViews::Car() const {
    if (const auto* level = world().FindObjectOfType<GameManager>()) {
        if (engine::Object* car = level->playerCar.get()) return car;
    }
    const auto* controller = world().FindObjectOfType<engine::CarController>();
    return controller ? &controller->gameObject() : nullptr;
}

void CameraViews::Start() {
    started_ = true;
    if (auto* orbit = gameObject().GetComponent<CameraRotate>()) {
        // A swipe across the screen's width turns the orbit `swipeDegrees`.
        const int width = world().engine().application().screenWidth();
        // CameraRotate multiplies the finger's movement by its speed and kCameraStep, so the step
        // is divided out here. On a screen 1000 wide with swipeDegrees 180, each pixel turns the
        // view 0.18 degrees.
        const float speed = swipeDegrees / (kCameraStep * static_cast<float>(std::max(1, width)));
        orbit->xSpeed = orbit->ySpeed = speed;
        orbit->yMinLimit = std::max(orbit->yMinLimit, static_cast<int>(orbitLowestPitch));
    }
    // aboveYaw_ is taken here once, so the view from above keeps its heading while the car turns.
    if (const engine::Object* car = Car()) yaw_ = aboveYaw_ = YawOf(car->transform());
    SetView(FitBehind() ? CameraView::Behind : CameraView::Above);
}

// Tries each pitch over the whole range of distances before going steeper; a behindDistance of 6
// is tried as 6, 7.5, 9 and on up to 48. Each try really moves the camera, since ShowsCarAndBay
// tests its actual pose. On success the fitted values stay in behindPitch and behindDistance for
// later frames; on failure the configured ones return.
bool CameraViews::FitBehind() {
    // From the nearest and lowest place behind the car outwards and upwards.
    const float pitch = behindPitch;
    const float distance = behindDistance;
    for (const float p : {pitch, std::max(pitch, 55.0f), std::max(pitch, 70.0f), 85.0f}) {
        for (float d = distance; d <= distance * kFarthestBehind; d += distance * 0.25f) {
            behindPitch = p;
            behindDistance = d;
            PlaceBehind(1.0f);
            if (ShowsCarAndBay(world())) return true;
        }
    }
    behindPitch = pitch;
    behindDistance = distance;
    PlaceBehind(1.0f);
    return false;
}

void CameraViews::SetView(CameraView view) {
    view_ = view;
    if (auto* orbit = gameObject().GetComponent<CameraRotate>())
        orbit->SetEnabled(view == CameraView::Orbit);
    // Before Start the choice is just recorded, because yaw and distances are not yet set up.
    if (!started_) return;
    if (view == CameraView::Behind) {
        // Entering the view takes the car's heading at once instead of swinging round from an old
        // one.
        if (const engine::Object* car = Car()) yaw_ = YawOf(car->transform());
        PlaceBehind(1.0f);
    } else if (view == CameraView::Above) {
        PlaceAbove();
    }
}

void CameraViews::NextView() {
    SetView(view_ == CameraView::Behind  ? CameraView::Above
            : view_ == CameraView::Above ? CameraView::Orbit
                                         : CameraView::Behind);
}

void CameraViews::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::C)) NextView();
    // A finger dragged off the controls turns the view round the car: the orbit takes over. A
    // finger that landed on a control (the wheel, a pedal) works that control.
    if (engine::Input::touchCount() == 0) return;
    const engine::Touch touch = engine::Input::GetTouch(0);
    // Whether a finger belongs to a control is decided where it lands and holds while it slides
    // off. The id is kept after the finger lifts, and a later touch with the same id that lands
    // elsewhere clears it.
    if (touch.phase == engine::TouchPhase::Began) {
        const bool onControl = world().engine().ui().ControlAt(touch.position) != nullptr;
        if (onControl)
            controlFinger_ = touch.fingerId;
        else if (controlFinger_ == touch.fingerId)
            controlFinger_.reset();
    }
    const bool dragged =
        touch.phase == engine::TouchPhase::Moved && controlFinger_ != touch.fingerId;
    if (dragged && view_ != CameraView::Orbit) SetView(CameraView::Orbit);
}

void CameraViews::LateUpdate() {
    if (view_ == CameraView::Behind) {
        // The exponential makes the easing independent of the frame rate: two short frames turn as
        // far as one of their combined length. With followRate 3 and a frame of 1/60 s the blend
        // is about 0.049.
        PlaceBehind(1.0f - std::exp(-followRate * engine::Time::deltaTime()));
    } else if (view_ == CameraView::Above) {
        PlaceAbove();
    }
}

void CameraViews::PlaceBehind(float blend) {
    const engine::Object* car = Car();
    if (!car) return;
    // Adds a share of the shorter turn; a blend of 1 lands on the car's heading. The car's pitch
    // and roll are left out, so the view stays level on slopes.
    yaw_ += WrapDegrees(YawOf(car->transform()) - yaw_) * std::clamp(blend, 0.0f, 1.0f);
    const Quaternion rotation = Quaternion::Euler(behindPitch, yaw_, 0.0f);
    const Vector3 target = car->transform().position() + Vector3(0.0f, behindLift, 0.0f);
    transform().SetRotation(rotation);
    transform().SetPosition(target - rotation * Vector3::forward() * behindDistance);
}

// Fits the bay, the car and the solid boxes into the screen part above the controls. Everything is
// measured along the view's own right and up axes, which lie flat because the camera looks
// straight down.
void CameraViews::PlaceAbove() {
    const engine::Camera* camera = gameObject().GetComponent<engine::Camera>();
    if (!camera) return;
    std::vector<Vector3> points = BayCorners(world());
    if (const engine::Object* car = Car()) points.push_back(car->transform().position());
    for (const engine::BoxCollider* box : world().FindObjectsOfType<engine::BoxCollider>()) {
        // Triggers are no visible obstacles, and the ground would stretch the view far beyond the
        // level.
        if (box->isTrigger() || box->gameObject().name() == kGround) continue;
        if (OnCar(box->transform())) continue;
        BoxCorners(*box, points);
    }
    if (points.empty()) return;
    // Straight down, the start's heading up the screen.
    const Quaternion rotation = Quaternion::Euler(90.0f, aboveYaw_, 0.0f);
    const Vector3 right = rotation * Vector3::right();
    const Vector3 up = rotation * Vector3::up();
    float lowR = std::numeric_limits<float>::max(), highR = -lowR;
    float lowU = lowR, highU = -lowR, top = 0.0f;
    for (const Vector3& p : points) {
        lowR = std::min(lowR, Vector3::Dot(p, right));
        highR = std::max(highR, Vector3::Dot(p, right));
        lowU = std::min(lowU, Vector3::Dot(p, up));
        highU = std::max(highU, Vector3::Dot(p, up));
        top = std::max(top, p.y);
    }
    // The level fits above the share of the screen the driving controls take at the bottom.
    const float free = 1.0f - std::clamp(aboveControlsShare, 0.0f, 0.8f);
    const float halfR = (highR - lowR) * 0.5f + aboveMargin;
    const float halfU = (highU - lowU) * 0.5f + aboveMargin;
    const float tanHalf = std::tan(camera->fieldOfView * 0.5f * engine::kDeg2Rad);
    // At distance r the camera sees r * tanHalf each way. With halfU 15, tanHalf 0.5 and a free
    // share of 0.75, reach is 40. The width needs its own reach, and the larger one fits both.
    const float reach =
        std::max(halfU / (tanHalf * free), halfR / (tanHalf * std::max(0.1f, camera->aspect())));
    // The fit is made at the height of the highest point; lower ones are farther away, appear
    // closer to the middle and so fit as well.
    const float height = top + reach;
    // Moves the camera down the screen, which lifts the level above the controls. In the example
    // above the shift is 5: the view spans -20 to 20, the level -10 to 20, and the bottom quarter
    // stays free.
    const float shift = (1.0f - free) * tanHalf * reach;
    const Vector3 middle = right * ((lowR + highR) * 0.5f) + up * ((lowU + highU) * 0.5f - shift);
    transform().SetRotation(rotation);
    transform().SetPosition(Vector3(middle.x, height, middle.z));
}

}  // namespace parking
