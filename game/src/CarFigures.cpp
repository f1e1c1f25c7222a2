/*
 * Works out a car's figures from its tuning, wheels and box, and shows them as text.
 * ReadCarFigures computes them without driving the car, FiguresText formats them, and
 * CarFiguresView::Show writes the result into named child objects along with the lock badge.
 */
#include "game/CarFigures.h"

#include <cmath>
#include <cstdio>

#include "engine/CarController.h"
#include "engine/Physics.h"
#include "engine/ui/Graphic.h"

namespace parking {

namespace {

constexpr float kKmhToMetresPerSecond = 1.0f / 3.6f;
constexpr float kSprintKmh = 50.0f;

// The mean position along the car (its local z) of the wheels that steer or of those that do
// not; empty when there are none.
std::optional<float> AxleAlong(const engine::Object& car, bool steered) {
    float sum = 0.0f;
    int count = 0;
    for (const engine::WheelCollider* wheel :
         car.GetComponentsInChildren<engine::WheelCollider>(true)) {
        // Front and rear are told apart by whether a wheel steers, not by its position or name.
        if (wheel->steer() != steered) continue;
        const engine::Vector3 at =
            car.transform().InverseTransformPoint(wheel->transform().position());
        sum += at.z;
        ++count;
    }
    if (count == 0) return std::nullopt;
    return sum / static_cast<float>(count);
}

// The box that meets walls: the one on the chassis, else the first one.
const engine::BoxCollider* ChassisBox(const engine::Object& car) {
    const auto boxes = car.GetComponentsInChildren<engine::BoxCollider>(true);
    for (const engine::BoxCollider* box : boxes) {
        if (box->gameObject().GetComponent<engine::CarChassis>()) return box;
    }
    return boxes.empty() ? nullptr : boxes.front();
}

std::string OneDecimal(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
    return text;
}

}  // namespace

std::optional<CarFigures> ReadCarFigures(const engine::Object& car) {
    const auto* controller = car.GetComponentInChildren<engine::CarController>(true);
    if (!controller) return std::nullopt;
    const engine::CarTuning& tuning = controller->tuning();
    CarFigures figures;
    figures.topSpeedKmh = tuning.maxSpeed;

    const auto* body = car.GetComponentInChildren<engine::Rigidbody>(true);
    // A car that cannot reach 50 km/h gets no sprint time, and FiguresText then prints a dash.
    if (body && tuning.engineForce > 0.0f && tuning.maxSpeed >= kSprintKmh) {
        const float acceleration = tuning.engineForce / body->mass();
        // Time is speed over constant acceleration, without drag: a force of 5000 on a mass of
        // 1000 gives 5 m/s², and 13.9 m/s takes about 2.8 s.
        figures.zeroTo50Seconds = kSprintKmh * kKmhToMetresPerSecond / acceleration;
    }

    const std::optional<float> front = AxleAlong(car, true);
    const std::optional<float> rear = AxleAlong(car, false);
    const float lock = std::sin(tuning.maxSteerAngle * engine::kDeg2Rad);
    if (front && rear && lock > 0.0f) {
        // The steered axle runs on a circle of radius wheelbase over the sine of the steering
        // angle. Axles 2.5 m apart with 30 degrees of lock give 2 * 2.5 / 0.5 = 10 m across.
        figures.turningCircleMetres = 2.0f * std::abs(*front - *rear) / lock;
    }

    if (const engine::BoxCollider* box = ChassisBox(car)) {
        const engine::Vector3 scale = box->transform().lossyScale();
        // The box's size is in its local units, so the world scale is applied; abs covers a
        // mirrored, negative scale.
        figures.lengthMetres = box->size().z * std::abs(scale.z);
        figures.widthMetres = box->size().x * std::abs(scale.x);
    }
    return figures;
}

std::string FiguresText(const CarFigures& f) {
    std::string text = "Top speed " + std::to_string(std::lround(f.topSpeedKmh)) + " km/h\n";
    text += "0-50 km/h in " + (f.zeroTo50Seconds ? OneDecimal(*f.zeroTo50Seconds) + " s" : "-");
    text += "\nTurning circle " + OneDecimal(f.turningCircleMetres) + " m";
    text += "\nSize " + OneDecimal(f.lengthMetres) + " x " + OneDecimal(f.widthMetres) + " m";
    return text;
}

namespace {
// Returns null if the child or its text is absent, and Show then skips that label.
engine::ui::Text* LabelOf(const engine::Object& view, const char* child) {
    engine::Transform* t = view.transform().Find(child);
    return t ? t->gameObject().GetComponent<engine::ui::Text>() : nullptr;
}
}  // namespace

void CarFiguresView::Show(const std::string& carName, const std::optional<CarFigures>& figures,
                          bool owned) {
    if (engine::ui::Text* name = LabelOf(gameObject(), "CarName")) name->SetText(carName);
    if (engine::ui::Text* text = LabelOf(gameObject(), "CarFigures")) {
        // Without figures the label is emptied, so the previous car's values do not linger.
        text->SetText(figures ? FiguresText(*figures) : std::string());
    }
    if (engine::Transform* badge = transform().Find("CarLockBadge")) {
        badge->gameObject().SetActive(!owned);
    }
}

}  // namespace parking
