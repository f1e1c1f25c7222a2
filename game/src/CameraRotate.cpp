/*
 * Orbits the camera round a target, turned by dragging a finger and zoomed by the mouse. Init
 * picks the target and derives the starting angles from the camera's pose; it runs on enable and
 * again in Start, when the level's car can be relied on. LateUpdate changes the desired angles and
 * distance, eases the current ones towards them, and then derives the position from the eased
 * values, so rotation has to be settled before position.
 */
#include "game/CameraRotate.h"

#include <cmath>
#include <string>

#include "SceneReferences.h"
#include "engine/Fields.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "game/GameManager.h"

namespace parking {

using engine::Input;
using engine::KeyCode;
using engine::Quaternion;
using engine::Vector3;

namespace {

constexpr const char* kMadeTarget = "Cam Target";
constexpr int kMiddleButton = 2;

}  // namespace

// Takes off one turn at most before clamping: 370 becomes 10, while 725 becomes 365 and then ends
// at max.
float CameraRotate::ClampAngle(float angle, float min, float max) {
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return engine::mathf::Clamp(angle, min, max);
}

engine::Status CameraRotate::Load(const engine::Fields& f, const engine::LoadContext& context) {
    const engine::Status found =
        LoadSceneReferences(f, context, {{"targetObject", &targetObject, false}});
    if (!found) return found;
    targetOffset = f.GetVector3("targetOffset", targetOffset);
    averageDistance = f.GetFloat("averageDistance", averageDistance);
    maxDistance = f.GetFloat("maxDistance", maxDistance);
    minDistance = f.GetFloat("minDistance", minDistance);
    xSpeed = f.GetFloat("xSpeed", xSpeed);
    ySpeed = f.GetFloat("ySpeed", ySpeed);
    yMinLimit = f.GetInt("yMinLimit", yMinLimit);
    yMaxLimit = f.GetInt("yMaxLimit", yMaxLimit);
    zoomSpeed = f.GetInt("zoomSpeed", zoomSpeed);
    zoomDampening = f.GetFloat("zoomDampening", zoomDampening);
    rotateOnOff = f.GetFloat("rotateOnOff", rotateOnOff);
    targetPlayerCar = f.GetBool("targetPlayerCar", targetPlayerCar);
    // Clamping to limits the wrong way round would pin the camera to one of them.
    if (minDistance > maxDistance) {
        return engine::Status::Error("minDistance " + engine::FloatText(minDistance) +
                                     " is above maxDistance " + engine::FloatText(maxDistance));
    }
    if (yMinLimit > yMaxLimit) {
        return engine::Status::Error("yMinLimit " + std::to_string(yMinLimit) +
                                     " is above yMaxLimit " + std::to_string(yMaxLimit));
    }
    return engine::Status::Ok();
}

void CameraRotate::OnEnable() {
    Init();
}

void CameraRotate::Start() {
    started_ = true;
    Init();
}

void CameraRotate::Init() {
    engine::Transform& camera = transform();
    if (!targetObject && targetPlayerCar) {
        // A target that is already set wins; the level's car fills in just when there is none.
        if (auto* level = world().FindObjectOfType<GameManager>()) targetObject = level->playerCar;
    }
    // Until the Init before the first frame the level controller may still be to place its car.
    const bool waitForCar = targetPlayerCar && !targetObject && !started_;
    if (!targetObject && !waitForCar) {
        if (targetPlayerCar) {
            engine::Log::Warning("CameraRotate on \"" + gameObject().name() +
                                 "\": no level car to orbit; it orbits a \"" + kMadeTarget +
                                 "\" ahead instead");
        }
        engine::Object& made = world().CreateObject(kMadeTarget);
        // The made target lies averageDistance ahead, so orbiting it at that distance leaves the
        // camera where it was, apart from targetOffset.
        made.transform().SetPosition(camera.position() + camera.forward() * averageDistance);
        targetObject = &made;
    }

    // A level's car may start facing any way: the camera starts behind it, at its own pitch,
    // turned from the scene's yaw (not from a turn an earlier enable made).
    if (!sceneYaw_) sceneYaw_ = camera.eulerAngles().y;
    // Skipped before Start, as the car may not have its final place and heading yet. With a scene
    // yaw of 10 and a car facing 90, the camera starts at yaw 100.
    if (targetPlayerCar && started_) {
        if (const engine::Object* car = targetObject.get()) {
            const Vector3 heading = car->transform().forward();
            const float carYaw = std::atan2(heading.x, heading.z) * engine::kRad2Deg;
            camera.SetRotation(
                Quaternion::Euler(camera.eulerAngles().x, *sceneYaw_ + carYaw, 0.0f));
        }
    }

    currentDistance_ = averageDistance;
    desiredDistance_ = averageDistance;

    position_ = camera.position();
    rotation_ = camera.rotation();
    currentRotation_ = rotation_;
    desiredRotation_ = rotation_;

    // The angles between the axes are unsigned; they take the sign of the way the camera turns
    // (left, or up), so a camera turned left or looking up starts where it looks instead of at
    // its mirror image.
    xDeg_ = Vector3::Angle(Vector3::right(), camera.right());
    if (camera.right().z > 0.0f) xDeg_ = -xDeg_;
    yDeg_ = Vector3::Angle(Vector3::up(), camera.up());
    if (camera.forward().y > 0.0f) yDeg_ = -yDeg_;

    if (const engine::Object* target = targetObject.get()) position_ = PlaceBehind(*target);
}

Quaternion CameraRotate::OrbitRotation() const {
    return Quaternion::Euler(yDeg_, xDeg_, 0.0f);
}

// Starts from the transform's actual rotation, so a turn made elsewhere since the last frame is
// eased from, not jumped over. It also stores the result in rotation_, which PlaceBehind reads.
void CameraRotate::EaseRotation(float t) {
    currentRotation_ = transform().rotation();
    rotation_ = Quaternion::Lerp(currentRotation_, desiredRotation_, t);
    transform().SetRotation(rotation_);
}

// Uses the eased rotation and distance, not the desired ones. targetOffset is subtracted, so a y
// of -1 raises the camera by 1.
Vector3 CameraRotate::PlaceBehind(const engine::Object& target) const {
    return target.transform().position() -
           (rotation_ * Vector3::forward() * currentDistance_ + targetOffset);
}

void CameraRotate::LateUpdate() {
    const engine::Object* target = targetObject.get();
    if (!target) return;  // the target went away: the camera stays where it is

    const bool zoomChord = Input::GetMouseButton(kMiddleButton) &&
                           Input::GetKey(KeyCode::LeftAlt) && Input::GetKey(KeyCode::LeftControl);
    const bool touchMoved =
        Input::touchCount() > 0 && Input::GetTouch(0).phase == engine::TouchPhase::Moved;
    // One of three cases per frame: the chord changes the distance and leaves the angles alone, a
    // moving finger turns the camera, and anything else counts as idle.
    if (zoomChord) {
        // The step is a share of the present distance, so zooming feels the same near and far.
        desiredDistance_ += std::abs(desiredDistance_) * (Input::GetAxis("Mouse Y") * -kCameraStep *
                                                          static_cast<float>(zoomSpeed) * 0.125f);
    } else if (touchMoved) {
        engine::Log::Error(engine::FloatText(desiredDistance_));
        const engine::Vector2 moved = Input::GetTouch(0).deltaPosition;
        xDeg_ += moved.x * xSpeed * kCameraStep;
        yDeg_ += moved.y * ySpeed * -kCameraStep;
        // Only the pitch is limited; xDeg_ may grow past a full turn.
        yDeg_ = ClampAngle(yDeg_, static_cast<float>(yMinLimit), static_cast<float>(yMaxLimit));
        desiredRotation_ = OrbitRotation();
        EaseRotation(kCameraStep * zoomDampening);
        idleTimer_ = 0.0f;
        idleSmooth_ = 0.0f;
    } else {
        // Time is counted in fixed steps of kCameraStep per frame, not in measured time, so the
        // wait before the idle turn depends on the frame rate. A rotateOnOff of zero or less
        // switches the idle turn off.
        idleTimer_ += kCameraStep;
        if (idleTimer_ > rotateOnOff && rotateOnOff > 0.0f) {
            // The increment contains the value itself, so the turn starts almost unnoticed and
            // gathers pace until it is capped at 1. A finger's movement sets it back to zero.
            idleSmooth_ =
                engine::mathf::Clamp(idleSmooth_ + (idleSmooth_ + kCameraStep) * 0.005f, 0, 1);
            xDeg_ += idleSmooth_ * xSpeed * 0.001f;
        }
        yDeg_ = ClampAngle(yDeg_, static_cast<float>(yMinLimit), static_cast<float>(yMaxLimit));
        desiredRotation_ = OrbitRotation();
        EaseRotation(2.0f * kCameraStep * zoomDampening);
    }

    desiredDistance_ -= Input::GetAxis("Mouse ScrollWheel") * kCameraStep *
                        static_cast<float>(zoomSpeed) * std::abs(desiredDistance_);
    // The limits apply to the desired distance after both kinds of zoom, so the eased distance is
    // drawn towards a value within them.
    desiredDistance_ = engine::mathf::Clamp(desiredDistance_, minDistance, maxDistance);
    currentDistance_ =
        engine::mathf::Lerp(currentDistance_, desiredDistance_, kCameraStep * zoomDampening);

    position_ = PlaceBehind(*target);
    transform().SetPosition(position_);
}

}  // namespace parking
