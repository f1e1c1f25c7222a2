#include "ground2d/Ground2d.h"

#include <algorithm>
#include <limits>

namespace parking::ground2d {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The distance from `p` to the nearest edge of the polygon (to its corner when it has one).
double EdgeDistance(Vec2 p, std::span<const Vec2> polygon) {
    const size_t n = polygon.size();
    double best = kInfinity;
    for (size_t i = 0; i < n; ++i)
        best = std::min(best, SegmentDistance(p, polygon[i], polygon[(i + 1) % n]));
    return best;
}

// No normal of an edge of `a` separates the two.
bool NoSeparatingEdge(std::span<const Vec2> a, std::span<const Vec2> b) {
    const size_t n = a.size();
    for (size_t i = 0; i < n; ++i) {
        const Vec2 edge = a[(i + 1) % n] - a[i];
        if (SeparatedAlong(a, b, {-edge.y, edge.x})) return false;
    }
    return true;
}

}  // namespace

double WrapAngle(double radians) {
    // fmod is exact, and so is taking off one turn more from what it leaves (Sterbenz).
    double a = std::fmod(radians, 2.0 * kPi);
    if (a <= -kPi) a += 2.0 * kPi;
    if (a > kPi) a -= 2.0 * kPi;
    return a;
}

double SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const double len2 = Dot(ab, ab);
    const double t = len2 > 0.0 ? std::clamp(Dot(p - a, ab) / len2, 0.0, 1.0) : 0.0;
    return (p - (a + ab * t)).length();
}

bool SeparatedAlong(std::span<const Vec2> a, std::span<const Vec2> b, Vec2 axis) {
    double aMin = kInfinity, aMax = -kInfinity, bMin = kInfinity, bMax = -kInfinity;
    for (const Vec2 p : a) {
        aMin = std::min(aMin, Dot(p, axis));
        aMax = std::max(aMax, Dot(p, axis));
    }
    for (const Vec2 p : b) {
        bMin = std::min(bMin, Dot(p, axis));
        bMax = std::max(bMax, Dot(p, axis));
    }
    return aMax < bMin || bMax < aMin;
}

bool Overlap(std::span<const Vec2> a, std::span<const Vec2> b) {
    return NoSeparatingEdge(a, b) && NoSeparatingEdge(b, a);
}

double DistanceApart(std::span<const Vec2> a, std::span<const Vec2> b) {
    // Apart, the closest pair has a corner of one of them at one end.
    double best = kInfinity;
    for (const Vec2 c : a)
        best = std::min(best, EdgeDistance(c, b));
    for (const Vec2 c : b)
        best = std::min(best, EdgeDistance(c, a));
    return best;
}

double Distance(std::span<const Vec2> a, std::span<const Vec2> b) {
    return Overlap(a, b) ? 0.0 : DistanceApart(a, b);
}

bool Inside(Vec2 p, std::span<const Vec2> polygon) {
    const size_t n = polygon.size();
    if (n < 3) return false;
    // Inside a convex polygon every edge sees the point on the same side.
    int sign = 0;
    for (size_t i = 0; i < n; ++i) {
        const double c = Cross(polygon[(i + 1) % n] - polygon[i], p - polygon[i]);
        const int s = c > 0.0 ? 1 : (c < 0.0 ? -1 : 0);
        if (s == 0) continue;
        if (sign == 0) sign = s;
        if (s != sign) return false;
    }
    return true;
}

double Distance(Vec2 p, std::span<const Vec2> polygon) {
    return Inside(p, polygon) ? 0.0 : EdgeDistance(p, polygon);
}

}  // namespace parking::ground2d
