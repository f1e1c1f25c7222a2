// Geometry: the ground plane the automated driver plans on. A level is flat, so the driver sees
// it from above: points, poses (a point and a heading) and convex polygons (the footprints of
// boxes and of the car), with the overlap test and the distance between two of them (those of
// the shared ground geometry, ground2d).
//
// The plane's axes are the world's z (first) and x (second), and a heading is the world yaw in
// radians: the car's forward (sin yaw, 0, cos yaw) is (cos heading, sin heading) here. Seen so,
// the heading grows when the car turns with its wheels to the right, which is the positive
// curvature of everything that plans on this plane.
#pragma once

#include <array>
#include <cmath>
#include <vector>

#include "engine/Math.h"
#include "ground2d/Ground2d.h"

namespace parking::autopilot {

// The plane's points and angles are the shared ground geometry's; its x is the world's z and
// its y the world's x.
using ground2d::Cross;
using ground2d::Dot;
using ground2d::kPi;
using ground2d::Vec2;
using ground2d::WrapAngle;

/// A place and a heading on the ground plane: metres and radians.
struct Pose2 {
    double x = 0.0;
    double y = 0.0;
    double heading = 0.0;

    [[nodiscard]] Vec2 position() const { return {x, y}; }
    /// The unit vector the heading points along.
    [[nodiscard]] Vec2 forward() const { return {std::cos(heading), std::sin(heading)}; }
    /// The unit vector a quarter turn from forward towards growing headings (the car's right).
    [[nodiscard]] Vec2 side() const { return {-std::sin(heading), std::cos(heading)}; }
    /// The point `along` metres ahead and `across` metres to the side() of this pose.
    [[nodiscard]] Vec2 At(double along, double across) const {
        return position() + forward() * along + side() * across;
    }
};

/// A world point seen from above.
[[nodiscard]] Vec2 GroundPoint(engine::Vector3 world);
/// A world point on the ground plane at height `y`.
[[nodiscard]] engine::Vector3 WorldPoint(Vec2 ground, float y = 0.0f);
/// The ground pose of a world position and rotation (the heading of its forward axis).
[[nodiscard]] Pose2 GroundPose(engine::Vector3 position, engine::Quaternion rotation);

/// A convex polygon, its corners in order around it (either way).
struct Polygon {
    std::vector<Vec2> corners;

    /// The centre of its corners.
    [[nodiscard]] Vec2 centre() const;
    /// The largest distance from centre() to a corner.
    [[nodiscard]] double radius() const;
};

/// The rectangle that spans `along` = [back, front] and `across` = [left, right] in the frame of
/// `pose`, grown by `margin` on every side.
[[nodiscard]] Polygon Rectangle(const Pose2& pose, double back, double front, double left,
                                double right, double margin = 0.0);
/// The convex hull of `points` (at least one), counter-clockwise.
[[nodiscard]] Polygon ConvexHull(std::vector<Vec2> points);

/// The two convex polygons share a point (touching counts).
[[nodiscard]] inline bool Overlap(const Polygon& a, const Polygon& b) {
    return ground2d::Overlap(a.corners, b.corners);
}
/// The shortest distance between two convex polygons; 0 when they overlap.
[[nodiscard]] inline double Distance(const Polygon& a, const Polygon& b) {
    return ground2d::Distance(a.corners, b.corners);
}
/// The shortest distance from a point to a convex polygon; 0 inside it.
[[nodiscard]] inline double Distance(Vec2 point, const Polygon& polygon) {
    return ground2d::Distance(point, polygon.corners);
}

}  // namespace parking::autopilot
