// LevelMap: a level as the automated driver sees it from above, read from the loaded scene: the
// footprints of the solid boxes the car could touch, the bay ("Area_Finish": its centre, heading
// and size) and the ground it can drive on; and CarShape, the car's own footprint and steering,
// read from its colliders, wheels and controller (so any car template drives, not one).
//
//   obstacles   every enabled solid BoxCollider of an active object that is not the car's, not
//               the ground ("Terrain") and not the bay or its borders (names beginning
//               "Area_Finish", which the car may touch), and that reaches the height of the
//               car's body; its box seen from above (the hull of its corners)
//   ground      the top of the "Terrain" boxes seen from above: the car must stay on it
//   car         the footprint of its solid colliders in its own frame; the rear axle (the
//               non-steering wheels) and the wheelbase; the steering lock, the rate the wheels
//               turn at and the top speeds from its controller
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "autopilot/Geometry.h"
#include "engine/Object.h"
#include "engine/Result.h"
#include "engine/World.h"

namespace parking::autopilot {

/// The car's footprint and steering. Along its forward axis and across it (to its right), in
/// metres from the car's origin.
struct CarShape {
    double back = -2.15;
    double front = 2.15;
    double left = -0.925;
    double right = 0.925;
    /// Height of the body's lowest and highest point above the car's origin, metres.
    double bottom = 0.25;
    double top = 1.35;
    /// Where the rear axle is along the car (the origin's frame), metres.
    double rearAxle = -1.35;
    /// Metres from the rear axle to the front one.
    double wheelbase = 2.7;
    /// The steering lock, radians.
    double maxSteer = 35.0 * kPi / 180.0;
    /// How fast the wheels turn, radians per second.
    double steerRate = 120.0 * kPi / 180.0;
    /// Top speeds, metres per second.
    double maxSpeed = 80.0 / 3.6;
    double maxReverseSpeed = 25.0 / 3.6;

    /// The radius the rear axle turns on at full lock, metres.
    [[nodiscard]] double minTurnRadius() const;
    /// The rear axle's pose for a pose of the car's origin, and back.
    [[nodiscard]] Pose2 RearAxleOf(const Pose2& origin) const;
    [[nodiscard]] Pose2 OriginOf(const Pose2& rearAxle) const;
    /// The footprint with the rear axle at `rearAxlePose`, grown by `margin` metres.
    [[nodiscard]] Polygon FootprintAt(const Pose2& rearAxlePose, double margin = 0.0) const;
};

/// Reads the shape of a car (an object with a CarController): its solid colliders, wheels and
/// tuning. An error when it has no wheels on two axles or no collider.
[[nodiscard]] engine::Result<CarShape> ReadCarShape(const engine::Object& car);

struct Obstacle {
    std::string name;
    Polygon footprint;
};

/// The parking bay: the car stands parked with its origin near `centre` and its heading along
/// the bay's, either way.
struct Bay {
    Pose2 pose;
    /// The trigger's size across and along the bay, metres.
    double width = 0.0;
    double length = 0.0;
};

/// An axis-aligned box on the ground plane.
struct GroundBox {
    Vec2 min;
    Vec2 max;
};

struct LevelMap {
    std::vector<Obstacle> obstacles;
    Bay bay;
    /// Where the car can drive; none when the level has no "Terrain".
    std::optional<GroundBox> ground;
};

/// Reads the level around `car` from the world as it stands (the car's body, which belongs to
/// no obstacle, and its height above the ground decide which boxes it could touch). An error
/// when the world has no "Area_Finish".
[[nodiscard]] engine::Result<LevelMap> ReadLevelMap(const engine::World& world,
                                                    const engine::Object& car,
                                                    const CarShape& shape);

/// The pose of a car's origin on the ground plane.
[[nodiscard]] Pose2 CarPose(const engine::Object& car);

}  // namespace parking::autopilot
