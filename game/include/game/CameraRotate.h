// CameraRotate: turns a camera into an orbit camera around a target. Dragging one finger orbits
// it, the mouse wheel zooms it (on a desktop also a vertical mouse drag with the middle button
// while left Alt and left Control are held), and after a moment without a moving touch it
// starts to circle the target slowly on its own. Angle and distance ease towards what is asked
// instead of jumping.
//
//   step      every frame advances by the fixed step 0.02, never by the measured frame time, so
//             every speed is per frame (a level asks for 60 frames per second)
//   Init      on every enable and once more before the first frame: without a target an empty
//             "Cam Target" is made `averageDistance` ahead of the camera; both distances start
//             at `averageDistance`; yaw and pitch are read back from the camera's right and up
//             axes as unsigned angles (0 to 180). The camera itself does not move.
//   update    after every other update of the frame (LateUpdate: the car has moved in the
//             physics step and every Update has run), one of three branches:
//               desktop zoom   middle button + left Alt + left Control: "Mouse Y" zooms, the
//                              rotation stays, the idle timer neither grows nor resets
//               touch orbit    the first touch moved: yaw and pitch follow it, the rotation
//                              eases 0.02 x zoomDampening of the way, the idle time resets;
//                              each such frame writes desiredDistance to the error log
//               idle           anything else (a touch held still too): the idle timer grows by
//                              0.02; past `rotateOnOff` (when above 0) the yaw circles, easing
//                              in through idleSmooth; the rotation eases twice as fast
//             then the wheel zooms in proportion to the distance, bounded by minDistance and
//             maxDistance, and the camera is placed currentDistance behind the target.
//   level     with `targetPlayerCar` and no `targetObject` the target is the car the level
//             controller placed, and the camera starts behind it (the scene's pitch, turned the
//             way the car faces). The controller places it while the scene is built, possibly
//             after this camera woke, so the enable's Init waits for the one before the first
//             frame; without a car by then a "Cam Target" stands in, with a warning.
#pragma once

#include <optional>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace parking {

/// The per-frame constant wherever a time step enters the orbit camera.
inline constexpr float kCameraStep = 0.02f;

class CameraRotate : public engine::Component {
  public:
    // Settings (scene fields of the same names).
    /// The point orbited; made ("Cam Target", an object of the scene) by Init when unset. Held
    /// weakly: once it is destroyed the camera stands where it is until the next enable's Init
    /// finds or makes another.
    engine::ObjectRef targetObject;
    /// Subtracted together with the orbit vector when placing the camera, world units.
    engine::Vector3 targetOffset;
    /// Starting distance, and the distance of a made target, world units.
    float averageDistance = 5.0f;
    /// Upper zoom limit, world units.
    float maxDistance = 20.0f;
    /// Lower zoom limit, world units.
    float minDistance = 0.6f;
    /// Horizontal drag speed: xSpeed x 0.02 degrees of yaw per pixel dragged; the idle
    /// circling tops out at xSpeed x 0.001 degrees per frame.
    float xSpeed = 200.0f;
    /// Vertical drag speed: ySpeed x 0.02 degrees of pitch per pixel dragged.
    float ySpeed = 200.0f;
    /// Lowest and highest pitch, degrees.
    int yMinLimit = -80;
    int yMaxLimit = 80;
    /// Zoom speed: one wheel notch changes the distance by 0.1 x 0.02 x zoomSpeed of itself.
    int zoomSpeed = 40;
    /// Smoothing rate: the distance and a dragged rotation ease 0.02 x zoomDampening of the
    /// way per frame, an idle rotation twice that.
    float zoomDampening = 5.0f;
    /// Idle time before circling starts, in accumulated 0.02 steps (1 is about 50 frames);
    /// 0 or less switches circling off.
    float rotateOnOff = 1.0f;
    /// Orbit the level controller's car when no `targetObject` is named.
    bool targetPlayerCar = false;

    /// `angle` (degrees) with 360 added below -360, then 360 taken off above 360, then clamped
    /// to [min, max].
    [[nodiscard]] static float ClampAngle(float angle, float min, float max);

    /// Target, distances, rotations and angles from the camera as it stands (see the banner).
    void Init();

    // The running state, read-only.
    /// Yaw and pitch, degrees.
    [[nodiscard]] float xDeg() const { return xDeg_; }
    [[nodiscard]] float yDeg() const { return yDeg_; }
    /// Distance in use and aimed at, world units.
    [[nodiscard]] float currentDistance() const { return currentDistance_; }
    [[nodiscard]] float desiredDistance() const { return desiredDistance_; }
    /// The camera's rotation at the start of this frame's easing, the one aimed at, and the
    /// eased one in use.
    [[nodiscard]] engine::Quaternion currentRotation() const { return currentRotation_; }
    [[nodiscard]] engine::Quaternion desiredRotation() const { return desiredRotation_; }
    [[nodiscard]] engine::Quaternion rotation() const { return rotation_; }
    /// The camera position computed this frame.
    [[nodiscard]] engine::Vector3 position() const { return position_; }
    /// Accumulated idle steps.
    [[nodiscard]] float idleTimer() const { return idleTimer_; }
    /// Ease-in factor of the idle circling, 0 to 1.
    [[nodiscard]] float idleSmooth() const { return idleSmooth_; }

    /// Fields: the settings above by name; "targetObject" names an object of the scene (a name
    /// not found is an error), "targetOffset" is a list of three numbers.
    engine::Status Load(const engine::Fields& fields, const engine::LoadContext& context) override;
    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;

  private:
    [[nodiscard]] engine::Quaternion OrbitRotation() const;
    /// Eases the camera's rotation from where it stands towards `desiredRotation_` by `t`.
    void EaseRotation(float t);
    [[nodiscard]] engine::Vector3 PlaceBehind(const engine::Object& target) const;

    float xDeg_ = 0.0f;
    float yDeg_ = 0.0f;
    float currentDistance_ = 0.0f;
    float desiredDistance_ = 0.0f;
    engine::Quaternion currentRotation_;
    engine::Quaternion desiredRotation_;
    engine::Quaternion rotation_;
    engine::Vector3 position_;
    float idleTimer_ = 0.0f;
    float idleSmooth_ = 0.0f;
    bool started_ = false;  // the Init before the first frame has run
    // The scene's yaw for the camera, degrees, before any turn behind a level's car.
    std::optional<float> sceneYaw_;
};

}  // namespace parking
