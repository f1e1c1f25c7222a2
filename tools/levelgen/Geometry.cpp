#include "levelgen/Geometry.h"

#include <algorithm>
#include <limits>

namespace levelgen {

double WrapAngle(double radians) {
    double a = std::remainder(radians, 2.0 * kPi);
    if (a <= -kPi) a += 2.0 * kPi;
    return a;
}

std::array<Vec2, 4> Box2::Corners() const {
    const Vec2 across = RightOf(yaw) * halfWidth;
    const Vec2 along = Heading(yaw) * halfLength;
    return {center - across - along, center + across - along, center + across + along,
            center - across + along};
}

Quad::Quad(const Box2& box) : corners(box.Corners()), axes{Heading(box.yaw), RightOf(box.yaw)} {}

namespace {

// The separating-axis test over the two boxes' own axes: boxes are convex, so they are apart
// exactly when their shadows on one of these four axes are apart.
bool Separated(const std::array<Vec2, 4>& a, const std::array<Vec2, 4>& b, Vec2 axis) {
    double aMin = std::numeric_limits<double>::max();
    double aMax = std::numeric_limits<double>::lowest();
    double bMin = aMin;
    double bMax = aMax;
    for (const Vec2& p : a) {
        aMin = std::min(aMin, Dot(p, axis));
        aMax = std::max(aMax, Dot(p, axis));
    }
    for (const Vec2& p : b) {
        bMin = std::min(bMin, Dot(p, axis));
        bMax = std::max(bMax, Dot(p, axis));
    }
    return aMax < bMin || bMax < aMin;
}

double SquaredToSegment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const double lengthSquared = Dot(ab, ab);
    double s = lengthSquared > 0.0 ? Dot(p - a, ab) / lengthSquared : 0.0;
    s = std::clamp(s, 0.0, 1.0);
    const Vec2 d = p - (a + ab * s);
    return Dot(d, d);
}

}  // namespace

bool Overlap(const Quad& a, const Quad& b) {
    for (const Vec2 axis : {a.axes[0], a.axes[1], b.axes[0], b.axes[1]}) {
        if (Separated(a.corners, b.corners, axis)) return false;
    }
    return true;
}

bool Overlap(const Box2& a, const Box2& b) {
    return Overlap(Quad(a), Quad(b));
}

double Distance(const Quad& a, const Quad& b) {
    if (Overlap(a, b)) return 0.0;
    // Apart convex polygons: the nearest points are a corner of one and an edge of the other.
    double best = std::numeric_limits<double>::max();
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            best = std::min(best,
                            SquaredToSegment(a.corners[i], b.corners[j], b.corners[(j + 1) % 4]));
            best = std::min(best,
                            SquaredToSegment(b.corners[i], a.corners[j], a.corners[(j + 1) % 4]));
        }
    }
    return std::sqrt(best);
}

double Distance(const Box2& a, const Box2& b) {
    return Distance(Quad(a), Quad(b));
}

}  // namespace levelgen
