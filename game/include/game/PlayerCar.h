// PlayerCar: the player's car sensing its contacts. On every car template; it decides from the
// physics reports whether the car stands parked in the finish area or has crashed, and raises
// `StaticVariables::parked` and `StaticVariables::crashed` for the level controller to poll.
//
//   parking check  while the car overlaps the trigger "Area_Finish", at most once per 0.25 s
//                  tick: parked when the folded yaws differ by under 15 degrees, the car is
//                  under 1 unit from the area's centre on x and on z, and the controller's speed
//                  is under 1 km/h either way (its value is negative in reverse). The four borders
//                  "Area_Finish_Model_1" to "_4" turn green
//                  (`colorGreen`) when parked, red when not; leaving the area turns them yellow
//                  and clears `parked`.
//   crash          the first touch of any solid object except "Terrain" and the area and its
//                  borders (names beginning "Area_Finish") with at least one contact point:
//                  the car turns kinematic, `crashed` is raised and stays, and the object hit
//                  blinks between `crashedObjectMaterial` and its own materials every 0.3 s.
//                  The kind of the first object touched ("a cone", game/ObstacleKind.h) is
//                  kept for the crash panel.
//
// Folding a yaw (degrees) takes its absolute value modulo 180 and mirrors values above 90, so a
// car facing either way along the bay, or mirrored about its axis, counts as aligned.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "engine/CarController.h"
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Material.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace parking {

/// Seconds between two parking checks.
inline constexpr double kParkingCheckPeriod = 0.25;
/// Seconds the hit object shows each of its two looks.
inline constexpr double kBlinkHalfPeriod = 0.3;
/// Largest yaw difference still aligned (exclusive), degrees after folding.
inline constexpr float kParkingYawTolerance = 15.0f;
/// Largest distance from the area's centre on x and on z (exclusive), world units.
inline constexpr float kParkingPositionTolerance = 1.0f;
/// Highest speed still stopped (exclusive), either way, in the controller's unit (km/h).
inline constexpr float kParkingSpeedLimit = 1.0f;

/// A yaw in degrees folded into 0..90.
[[nodiscard]] float FoldYaw(float degrees);
/// The parking rule on the poses alone: yaws in degrees (their difference taken to a thousandth
/// of a degree, below the noise of a rotation read back), world positions (height ignored) and
/// the controller's signed speed.
[[nodiscard]] bool IsParkedPose(float carYaw, float areaYaw, engine::Vector3 carPosition,
                                engine::Vector3 areaPosition, float speed);

class PlayerCar : public engine::Component {
  public:
    /// The borders' colour while parked; set on the car template.
    engine::Color colorGreen = engine::Color(0.1f, 0.85f, 0.2f);
    /// What a hit object shows in its warning turns; set on the car template.
    engine::MaterialPtr crashedObjectMaterial =
        engine::Material::Create(engine::Color(1.0f, 0.1f, 0.05f), "Warning");

    /// Found at start-up: the controller on this object, the area and its four borders.
    engine::ComponentRef<engine::CarController> carController;
    engine::ObjectRef finish_area;
    std::array<engine::ObjectRef, 4> areaFinishBorders;
    /// A parking check is due (set by the 0.25 s tick, cleared by the check).
    bool controlState = false;

    /// The materials a hit object had before it first blinked, kept once per object, so a
    /// second hit of an object already showing the warning material keeps its own look. Null
    /// for an object not hit; the list is the car's and valid until the next object is hit.
    [[nodiscard]] const std::vector<engine::MaterialPtr>* OriginalMaterialsOf(
        const engine::Object& object) const;
    /// Objects hit so far (each blinks from its first hit on).
    [[nodiscard]] size_t hitObjectCount() const { return hits_.size(); }
    /// What the crash touched first ("a wall", "another car"); empty before a crash.
    [[nodiscard]] std::string_view touched() const { return touched_; }

    /// Fields: "colorGreen" (colour), "crashedObjectMaterial" (material).
    engine::Status Load(const engine::Fields& fields, const engine::LoadContext& context) override;
    void Start() override;
    void OnTriggerStay(engine::Object& other) override;
    void OnTriggerExit(engine::Object& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

  private:
    struct HitObject {
        engine::ObjectRef object;
        std::vector<engine::MaterialPtr> originalMaterials;  // kept at the first hit
    };

    engine::Routine CheckTimer();
    engine::Routine Blink(size_t hit);
    void PaintBorders(engine::Color color);

    std::vector<HitObject> hits_;
    std::string_view touched_;  // one of ObstacleKind's words
};

}  // namespace parking
