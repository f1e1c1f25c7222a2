/*
 * Judges whether the car stands parked in the finish area and handles what it hits, publishing
 * both results in StaticVariables. CheckTimer raises controlState once per period and
 * OnTriggerStay uses it up, so the pose is judged at most once per period; leaving the area
 * withdraws the verdict. A collision stores the object and its materials in hits_, starts a Blink
 * routine for it and makes the car's body kinematic. Start has to come first, since it finds the
 * controller and the borders and sets the timer going.
 */
#include "game/PlayerCar.h"

#include <cmath>
#include <string>

#include "engine/Fields.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "engine/World.h"
#include "game/ObstacleKind.h"
#include "game/StaticVariables.h"

namespace parking {

using engine::Object;

namespace {

constexpr const char* kFinishArea = "Area_Finish";
constexpr const char* kTerrain = "Terrain";
// The borders after the car has left the bay.
constexpr engine::Color kYellow{1.0f, 0.92f, 0.016f, 1.0f};

engine::MeshRenderer* RendererOf(Object& object) {
    return object.GetComponentInChildren<engine::MeshRenderer>(true);
}

}  // namespace

// Reduces a yaw to 0 to 90 degrees, so that parking nose first or tail first counts alike: 190
// becomes 10, and 350 becomes 170 and then 10.
float FoldYaw(float degrees) {
    const float reduced = std::fmod(std::abs(degrees), 180.0f);
    return reduced > 90.0f ? 180.0f - reduced : reduced;
}

bool IsParkedPose(float carYaw, float areaYaw, engine::Vector3 carPosition,
                  engine::Vector3 areaPosition, float speed) {
    // Yaws read back from rotations carry float noise of about 1e-5 degrees: compared to a
    // thousandth of a degree, a car turned 15 degrees from its bay is 15 degrees off, not 14.99.
    const float yawDifference =
        std::round(std::abs(FoldYaw(carYaw) - FoldYaw(areaYaw)) * 1000.0f) / 1000.0f;
    // Every limit is exclusive: a value equal to its tolerance is not parked. OnTriggerStay relies
    // on this when it passes kParkingSpeedLimit itself as the speed. Height is not compared.
    return yawDifference < kParkingYawTolerance &&
           std::abs(carPosition.x - areaPosition.x) < kParkingPositionTolerance &&
           std::abs(carPosition.z - areaPosition.z) < kParkingPositionTolerance &&
           std::abs(speed) < kParkingSpeedLimit;
}

engine::Status PlayerCar::Load(const engine::Fields& fields, const engine::LoadContext&) {
    colorGreen = fields.GetColor("colorGreen", colorGreen);
    crashedObjectMaterial = fields.GetMaterial("crashedObjectMaterial", crashedObjectMaterial);
    return engine::Status::Ok();
}

void PlayerCar::Start() {
    carController = gameObject().GetComponent<engine::CarController>();
    finish_area = world().Find(kFinishArea);
    // The borders' names count from 1, so slot 0 holds "Area_Finish_Model_1".
    for (size_t i = 0; i < areaFinishBorders.size(); ++i) {
        areaFinishBorders[i] =
            world().Find(std::string(kFinishArea) + "_Model_" + std::to_string(i + 1));
    }
    StartRoutine(CheckTimer());
}

engine::Routine PlayerCar::CheckTimer() {
    while (true) {
        co_await engine::WaitForSeconds{kParkingCheckPeriod};
        // Stays raised until the finish area is touched, so a car that arrives later is judged at
        // its first contact.
        controlState = true;
    }
}

void PlayerCar::OnTriggerStay(Object& other) {
    // Contacts with other triggers return here without using up the period's check.
    if (other.name() != kFinishArea || !controlState) return;
    const engine::CarController* controller = carController.get();
    // A car without its controller cannot be said to stand still.
    const float speed = controller ? controller->speed() : kParkingSpeedLimit;
    const bool parked = IsParkedPose(transform().eulerAngles().y, other.transform().eulerAngles().y,
                                     transform().position(), other.transform().position(), speed);
    PaintBorders(parked ? colorGreen : engine::Color::red());
    StaticVariables::parked = parked;
    controlState = false;
}

void PlayerCar::OnTriggerExit(Object& other) {
    // Does not wait for controlState: a car that drives out stops counting as parked at once.
    if (other.name() != kFinishArea) return;
    PaintBorders(kYellow);
    StaticVariables::parked = false;
}

void PlayerCar::OnCollisionEnter(const engine::Collision& collision) {
    Object* other = collision.other;
    // The prefix covers the area and its border models, which are no obstacles.
    if (!other || other->name().starts_with(kFinishArea) || other->name() == kTerrain ||
        collision.contacts.empty()) {
        return;
    }
    bool known = false;
    for (const HitObject& hit : hits_)
        known = known || hit.object.get() == other;
    // An object already blinking goes on blinking; a second routine would take its warning
    // look for its own.
    if (!known) {
        const engine::MeshRenderer* renderer = RendererOf(*other);
        hits_.push_back(HitObject{
            other, renderer ? renderer->materials() : std::vector<engine::MaterialPtr>()});
        // The routine keeps an index into hits_, so entries must not be removed or reordered while
        // it runs.
        StartRoutine(Blink(hits_.size() - 1));
    }
    if (auto* body = gameObject().GetComponent<engine::Rigidbody>()) body->SetIsKinematic(true);
    // Names the first obstacle only; later hits leave the text as it is.
    if (touched_.empty()) touched_ = ObstacleKindOf(*other);
    StaticVariables::crashed = true;
}

engine::Routine PlayerCar::Blink(size_t index) {
    co_await engine::WaitForSeconds{kBlinkHalfPeriod};
    while (true) {
        // Warning turn; an object gone keeps the routine waiting in this turn.
        Object* o = hits_[index].object.get();
        engine::MeshRenderer* renderer = o ? RendererOf(*o) : nullptr;
        if (renderer) {
            // One warning material for each slot, so no part of the mesh keeps its usual look.
            renderer->SetMaterials(std::vector<engine::MaterialPtr>(renderer->materials().size(),
                                                                    crashedObjectMaterial));
        }
        co_await engine::WaitForSeconds{kBlinkHalfPeriod};
        // Nothing was changed, so there is nothing to restore. The wait comes before this test
        // because a loop without one would never yield.
        if (!renderer) continue;
        // Restore turn.
        o = hits_[index].object.get();
        if (engine::MeshRenderer* r = o ? RendererOf(*o) : nullptr) {
            r->SetMaterials(hits_[index].originalMaterials);
        }
        co_await engine::WaitForSeconds{kBlinkHalfPeriod};
    }
}

void PlayerCar::PaintBorders(engine::Color color) {
    for (const engine::ObjectRef& border : areaFinishBorders) {
        Object* o = border.get();
        engine::MeshRenderer* renderer = o ? RendererOf(*o) : nullptr;
        if (!renderer) continue;
        if (engine::MaterialPtr m = renderer->material()) m->color = color;
    }
}

// Gives nullptr for an object that was not hit. The result points into hits_, so use it before
// another collision adds an entry.
const std::vector<engine::MaterialPtr>* PlayerCar::OriginalMaterialsOf(const Object& object) const {
    for (const HitObject& hit : hits_)
        if (hit.object.get() == &object) return &hit.originalMaterials;
    return nullptr;
}

}  // namespace parking
