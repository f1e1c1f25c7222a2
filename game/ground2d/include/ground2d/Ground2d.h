// Ground2d: the flat ground of a level seen from above, as the automated driver and the level
// generator both work on it. Points and directions on a plane (metres), angles (radians) and
// convex polygons given by their corners in order around them (either way), with the overlap
// test and the distances between them.
//
// The plane has no fixed place in the world: each user says which world axes its x and y are
// and which way its headings turn (the driver and the generator differ there), so nothing here
// depends on either.
//
//     const std::array<Vec2, 4> crate{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
//     const std::array<Vec2, 3> cone{{{3, 0}, {4, 0}, {3.5, 1}}};
//     double gap = Distance(crate, cone);   // 2: apart, nearest corner to nearest edge
#pragma once

#include <cmath>
#include <span>

namespace parking::ground2d {

inline constexpr double kPi = 3.14159265358979323846;

[[nodiscard]] constexpr double Radians(double degrees) {
    return degrees * kPi / 180.0;
}
[[nodiscard]] constexpr double Degrees(double radians) {
    return radians * 180.0 / kPi;
}

/// A point or a direction on the plane, metres.
struct Vec2 {
    double x = 0.0;
    double y = 0.0;

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(double s) const { return {x * s, y * s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    [[nodiscard]] double length() const { return std::sqrt(x * x + y * y); }
};

[[nodiscard]] constexpr double Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
/// Positive when `b` lies a quarter turn from `a` towards growing angles (x towards y).
[[nodiscard]] constexpr double Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

/// An angle brought into (-pi, pi], exactly (the nearest whole turns taken off).
[[nodiscard]] double WrapAngle(double radians);

/// The distance from `p` to the segment from `a` to `b`, metres.
[[nodiscard]] double SegmentDistance(Vec2 p, Vec2 a, Vec2 b);

/// The shadows of two polygons on `axis` are apart: a line across `axis` separates them.
[[nodiscard]] bool SeparatedAlong(std::span<const Vec2> a, std::span<const Vec2> b, Vec2 axis);

/// The two convex polygons share a point (touching counts); tried along every edge's normal.
[[nodiscard]] bool Overlap(std::span<const Vec2> a, std::span<const Vec2> b);

/// The shortest distance between two convex polygons known to be apart: a corner of one to an
/// edge of the other. A single corner is a point.
[[nodiscard]] double DistanceApart(std::span<const Vec2> a, std::span<const Vec2> b);

/// The shortest distance between two convex polygons; 0 when they overlap.
[[nodiscard]] double Distance(std::span<const Vec2> a, std::span<const Vec2> b);

/// `p` lies inside the convex polygon or on its edge (at least three corners).
[[nodiscard]] bool Inside(Vec2 p, std::span<const Vec2> polygon);

/// The shortest distance from a point to a convex polygon; 0 inside it.
[[nodiscard]] double Distance(Vec2 p, std::span<const Vec2> polygon);

}  // namespace parking::ground2d
