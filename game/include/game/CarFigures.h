// CarFigures: what the garage tells of a car beside its name, read from the car as its template
// makes it (before the showroom strips it):
//
//   top speed       the controller's "maxSpeed", km/h
//   0-50 km/h       an estimate from the engine force and the mass alone (no drag, no rolling
//                   resistance, full grip): 50 km/h over engineForce / mass; none for a car
//                   whose top speed is below 50 km/h
//   turning circle  the circle the front wheels trace at full lock, as a bicycle model has it:
//                   2 x wheelbase / sin(maxSteerAngle); the wheelbase runs from the steered
//                   wheels' axle to the others'
//   size            the chassis box's length and width (the box that meets walls)
//
// The garage's car panel (CarFiguresView) shows the figures of the car on the stand, its name
// and, while it is not owned, a lock badge.
#pragma once

#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"

namespace parking {

struct CarFigures {
    float topSpeedKmh = 0.0f;
    std::optional<float> zeroTo50Seconds;
    float turningCircleMetres = 0.0f;
    float lengthMetres = 0.0f;
    float widthMetres = 0.0f;
};

/// The figures of a car (an object with a CarController, a Rigidbody, its wheels and its
/// chassis box); empty for an object without a controller.
[[nodiscard]] std::optional<CarFigures> ReadCarFigures(const engine::Object& car);

/// The figures as the garage prints them, a line each:
///     "Top speed 120 km/h", "0-50 km/h in 2.4 s", "Turning circle 10.7 m", "Size 4.4 x 1.9 m"
[[nodiscard]] std::string FiguresText(const CarFigures& figures);

/// On the garage's car panel, an object with three children: "CarName" and "CarFigures" (each
/// with a Text) and "CarLockBadge" (shown while the car is locked).
class CarFiguresView : public engine::Component {
  public:
    /// The car on the stand: its name, its figures (none: the label is emptied) and whether it
    /// is owned.
    void Show(const std::string& carName, const std::optional<CarFigures>& figures, bool owned);
};

}  // namespace parking
