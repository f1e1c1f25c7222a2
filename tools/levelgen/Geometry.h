// Geometry: the ground plane of a level seen from above. Points are (x, z) in metres on the
// engine's ground (Y-up, so the plane is x-z); a yaw is a rotation about the vertical axis in
// radians, turning +z towards +x as the engine's Euler yaw does, so a heading of yaw points
// along (sin yaw, cos yaw).
//
//     Box2 crate = Box2::At({4, 8}, 0.6, 0.6, 0.0);   // centre, half width, half length, yaw
//     double gap = Distance(crate, carBox);             // 0 when they touch or overlap
#pragma once

#include <array>
#include <cmath>

namespace levelgen {

inline constexpr double kPi = 3.14159265358979323846;

[[nodiscard]] constexpr double Radians(double degrees) {
    return degrees * kPi / 180.0;
}
[[nodiscard]] constexpr double Degrees(double radians) {
    return radians * 180.0 / kPi;
}

struct Vec2 {
    double x = 0.0;
    double z = 0.0;

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, z + o.z}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, z - o.z}; }
    constexpr Vec2 operator*(double s) const { return {x * s, z * s}; }
    constexpr Vec2 operator-() const { return {-x, -z}; }
    [[nodiscard]] double length() const { return std::sqrt(x * x + z * z); }
};

[[nodiscard]] constexpr double Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.z * b.z;
}
/// The unit vector of a heading.
[[nodiscard]] inline Vec2 Heading(double yaw) {
    return {std::sin(yaw), std::cos(yaw)};
}
/// The unit vector to the right of a heading (what a right turn turns towards).
[[nodiscard]] inline Vec2 RightOf(double yaw) {
    return {std::cos(yaw), -std::sin(yaw)};
}
/// An angle in (-pi, pi].
[[nodiscard]] double WrapAngle(double radians);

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
