// CameraViews: the level camera's three views, switched by the camera button and the `C` key.
//
//   behind   behind the car at `behindDistance` metres and `behindPitch` degrees, turning after
//            the car's heading with smoothing (`followRate` per second)
//   above    straight down from high enough that the whole level (its solid boxes, the bay and
//            the car) is in the picture above the driving controls, the start's heading up the
//            screen
//   orbit    the orbit camera (CameraRotate) on the same object, its lowest pitch kept above the
//            ground (`orbitLowestPitch`) and its drag speed such that a swipe across the screen
//            turns it `swipeDegrees`
//
// A level starts behind the car, pulled back and up as far as it takes to show both the car and
// the bay's four corners, otherwise from above. A finger dragged off the controls switches to
// the orbit. ShowsCarAndBay is the check, for a camera as it stands.
#pragma once

#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Render.h"

namespace parking {

enum class CameraView { Behind, Above, Orbit };

/// "behind", "above" or "orbit".
[[nodiscard]] const char* CameraViewName(CameraView view) noexcept;

/// The four corners of the bay "Area_Finish" on the ground (its collider's footprint); empty
/// without a bay.
[[nodiscard]] std::vector<engine::Vector3> BayCorners(const engine::World& world);
/// `point` lies in front of `camera` and inside the screen.
[[nodiscard]] bool InView(const engine::Camera& camera, engine::Vector3 point);
/// The world's main camera shows the level's car and the bay's four corners.
[[nodiscard]] bool ShowsCarAndBay(const engine::World& world);

class CameraViews : public engine::Component {
  public:
    float behindDistance = 12.0f;
    float behindPitch = 40.0f;
    /// Metres above the car's origin the behind view looks at.
    float behindLift = 1.0f;
    float followRate = 3.0f;
    float orbitLowestPitch = 5.0f;
    float swipeDegrees = 180.0f;
    /// Metres kept round the level in the view from above.
    float aboveMargin = 3.0f;
    /// The share of the screen's height at the bottom the view from above keeps the level out
    /// of (the driving controls are there).
    float aboveControlsShare = 0.3f;

    [[nodiscard]] CameraView view() const { return view_; }
    void SetView(CameraView view);
    /// Behind, above, orbit, behind, ... (the camera button).
    void NextView();

    /// Fields: those above.
    engine::Status Load(const engine::Fields& fields, const engine::LoadContext& context) override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

  private:
    [[nodiscard]] engine::Object* Car() const;
    void PlaceBehind(float blend);
    /// Places the behind view at the least distance and pitch that show the car and the bay;
    /// false (and the view as set) when none does.
    bool FitBehind();
    void PlaceAbove();

    CameraView view_ = CameraView::Behind;
    float yaw_ = 0.0f;       // the behind view's heading, degrees
    float aboveYaw_ = 0.0f;  // the start's heading
    bool started_ = false;
    std::optional<int> controlFinger_;  // the finger that landed on a control
};

}  // namespace parking
