// Geometry: the ground plane of a level seen from above, on the shared ground geometry
// (ground2d). A point's x is the engine's x and its y the engine's z (Y-up, so the ground is
// x-z), in metres; a yaw is a rotation about the vertical axis in radians, turning +z towards +x
// as the engine's Euler yaw does, so a heading of yaw points along (sin yaw, cos yaw).
//
//     Box2 crate = Box2::At({4, 8}, 0.6, 0.6, 0.0);   // centre, half width, half length, yaw
//     double gap = Distance(crate, carBox);             // 0 when they touch or overlap
#pragma once

#include <array>
#include <cmath>

#include "ground2d/Ground2d.h"

namespace levelgen {

using parking::ground2d::Cross;
using parking::ground2d::Degrees;
using parking::ground2d::Dot;
using parking::ground2d::kPi;
using parking::ground2d::Radians;
using parking::ground2d::Vec2;
using parking::ground2d::WrapAngle;

/// The unit vector of a heading.
[[nodiscard]] inline Vec2 Heading(double yaw) {
    return {std::sin(yaw), std::cos(yaw)};
}
/// The unit vector to the right of a heading (what a right turn turns towards).
[[nodiscard]] inline Vec2 RightOf(double yaw) {
    return {std::cos(yaw), -std::sin(yaw)};
}

/// A position and a heading on the ground.
struct Pose2 {
    Vec2 position;
    double yaw = 0.0;  ///< radians

    [[nodiscard]] Vec2 forward() const { return Heading(yaw); }
    [[nodiscard]] Vec2 right() const { return RightOf(yaw); }
    /// A point given in this pose's frame: `side` metres to the right, `ahead` metres forward.
    [[nodiscard]] Vec2 Point(double side, double ahead) const {
        return position + right() * side + forward() * ahead;
    }
};

/// A rectangle on the ground: its centre, half sizes across (local x) and along (local z) its
/// own axis, and the yaw of that axis.
struct Box2 {
    Vec2 center;
    double halfWidth = 0.0;   ///< metres, across the axis
    double halfLength = 0.0;  ///< metres, along the axis
    double yaw = 0.0;         ///< radians

    [[nodiscard]] static Box2 At(Vec2 center, double halfWidth, double halfLength, double yaw) {
        return {center, halfWidth, halfLength, yaw};
    }
    /// Corners in turn around the rectangle.
    [[nodiscard]] std::array<Vec2, 4> Corners() const;
    /// Radius of the circle around the centre that holds the rectangle.
    [[nodiscard]] double Radius() const {
        return std::sqrt(halfWidth * halfWidth + halfLength * halfLength);
    }
};

/// A rectangle's corners and axes worked out once, for many distance tests.
struct Quad {
    std::array<Vec2, 4> corners;
    std::array<Vec2, 2> axes;

    explicit Quad(const Box2& box);
};

/// Whether two rectangles share any point (touching counts).
[[nodiscard]] bool Overlap(const Box2& a, const Box2& b);
[[nodiscard]] bool Overlap(const Quad& a, const Quad& b);
/// The shortest distance between two rectangles, metres; 0 when they overlap.
[[nodiscard]] double Distance(const Box2& a, const Box2& b);
[[nodiscard]] double Distance(const Quad& a, const Quad& b);

}  // namespace levelgen
