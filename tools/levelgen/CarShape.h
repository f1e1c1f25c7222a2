// CarShape: what the level generator needs to know of the car a level is made for, read from
// the car's template: the footprint of its chassis box (the only part that meets obstacles; the
// wheels are rays), where its axles sit and how far its front wheels steer. The car is a
// bicycle-model vehicle about the middle of its rear axle: it drives arcs whose radius there is
// at least the wheelbase over the tangent of the largest steering angle.
//
// All lengths are metres along the car's own axes from the car object's origin, which is the
// point the game places on the start marker and compares with the centre of the bay.
#pragma once

#include <filesystem>
#include <string>

#include "engine/Result.h"

namespace levelgen {

struct CarShape {
    double halfWidth = 0.925;   ///< metres, half the chassis box across
    double front = 2.15;        ///< metres from the origin forward to the front of the chassis
    double rear = -2.15;        ///< metres from the origin to the back of the chassis (negative)
    double frontAxle = 1.35;    ///< metres from the origin to the steered axle
    double rearAxle = -1.35;    ///< metres from the origin to the fixed axle (negative)
    double maxSteerDeg = 35.0;  ///< degrees, the front wheels' largest angle

    [[nodiscard]] double width() const { return 2.0 * halfWidth; }
    [[nodiscard]] double length() const { return front - rear; }
    [[nodiscard]] double wheelbase() const { return frontAxle - rearAxle; }
    /// Metres: the tightest arc the middle of the rear axle can drive.
    [[nodiscard]] double minTurnRadius() const;
};

/// Reads a car template (`name` such as "cars/levelsv1/default", resolved in `assetsDir`) and
/// the template it is a copy of: the chassis box (the BoxCollider beside the CarChassis mark),
/// the wheel positions and the controller's "maxSteerAngle".
[[nodiscard]] engine::Result<CarShape> LoadCarShape(const std::filesystem::path& assetsDir,
                                                    const std::string& name);

}  // namespace levelgen
