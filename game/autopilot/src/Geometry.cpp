#include "autopilot/Geometry.h"

#include <algorithm>
#include <cassert>
#include <limits>

namespace parking::autopilot {

double WrapAngle(double radians) {
    double a = std::fmod(radians, 2.0 * kPi);
    if (a <= -kPi) a += 2.0 * kPi;
    if (a > kPi) a -= 2.0 * kPi;
    return a;
}

Vec2 GroundPoint(engine::Vector3 world) {
    return {world.z, world.x};
}

engine::Vector3 WorldPoint(Vec2 ground, float y) {
    return {static_cast<float>(ground.y), y, static_cast<float>(ground.x)};
}

Pose2 GroundPose(engine::Vector3 position, engine::Quaternion rotation) {
    const engine::Vector3 forward = rotation * engine::Vector3::forward();
    const Vec2 p = GroundPoint(position);
    return {p.x, p.y, std::atan2(forward.x, forward.z)};
}

Vec2 Polygon::centre() const {
    Vec2 sum;
    for (Vec2 c : corners)
        sum = sum + c;
    return corners.empty() ? sum : sum * (1.0 / static_cast<double>(corners.size()));
}

double Polygon::radius() const {
    const Vec2 c = centre();
    double r = 0.0;
    for (Vec2 p : corners)
        r = std::max(r, (p - c).length());
    return r;
}

Polygon Rectangle(const Pose2& pose, double back, double front, double left, double right,
                  double margin) {
    back -= margin;
    front += margin;
    left -= margin;
    right += margin;
    return Polygon{
        {pose.At(back, left), pose.At(front, left), pose.At(front, right), pose.At(back, right)}};
}

Polygon ConvexHull(std::vector<Vec2> points) {
    assert(!points.empty());
    std::sort(points.begin(), points.end(),
              [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // Andrew's monotone chain: the lower hull left to right, then the upper one back.
    std::vector<Vec2> hull(2 * points.size());
    size_t k = 0;
    auto turnsLeft = [&](Vec2 p) {
        return Vec2::Cross(hull[k - 1] - hull[k - 2], p - hull[k - 2]) > 1e-12;
    };
    for (Vec2 p : points) {
        while (k >= 2 && !turnsLeft(p))
            --k;
        hull[k++] = p;
    }
    for (size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && !turnsLeft(points[i]))
            --k;
        hull[k++] = points[i];
    }
    hull.resize(k > 1 ? k - 1 : 1);
    return Polygon{std::move(hull)};
}

namespace {

// The range of the polygon's corners along `axis`.
void Project(const Polygon& p, Vec2 axis, double& lo, double& hi) {
    lo = std::numeric_limits<double>::infinity();
    hi = -lo;
    for (Vec2 c : p.corners) {
        const double d = Vec2::Dot(c, axis);
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
}

// No edge normal of `a` separates the two.
bool NoSeparatingEdge(const Polygon& a, const Polygon& b) {
    const size_t n = a.corners.size();
    for (size_t i = 0; i < n; ++i) {
        const Vec2 edge = a.corners[(i + 1) % n] - a.corners[i];
        const Vec2 axis{-edge.y, edge.x};
        double alo, ahi, blo, bhi;
        Project(a, axis, alo, ahi);
        Project(b, axis, blo, bhi);
        if (ahi < blo || bhi < alo) return false;
    }
    return true;
}

double SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const double len2 = Vec2::Dot(ab, ab);
    const double t = len2 > 0.0 ? std::clamp(Vec2::Dot(p - a, ab) / len2, 0.0, 1.0) : 0.0;
    return (p - (a + ab * t)).length();
}

bool Inside(Vec2 p, const Polygon& polygon) {
    const size_t n = polygon.corners.size();
    if (n < 3) return false;
    // Inside a convex polygon every edge sees the point on the same side.
    int sign = 0;
    for (size_t i = 0; i < n; ++i) {
        const double c =
            Vec2::Cross(polygon.corners[(i + 1) % n] - polygon.corners[i], p - polygon.corners[i]);
        const int s = c > 0.0 ? 1 : (c < 0.0 ? -1 : 0);
        if (s == 0) continue;
        if (sign == 0) sign = s;
        if (s != sign) return false;
    }
    return true;
}

double EdgeDistance(Vec2 p, const Polygon& polygon) {
    const size_t n = polygon.corners.size();
    if (n == 1) return (p - polygon.corners[0]).length();
    double best = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < n; ++i)
        best = std::min(best, SegmentDistance(p, polygon.corners[i], polygon.corners[(i + 1) % n]));
    return best;
}

}  // namespace

bool Overlap(const Polygon& a, const Polygon& b) {
    return NoSeparatingEdge(a, b) && NoSeparatingEdge(b, a);
}

double Distance(Vec2 point, const Polygon& polygon) {
    return Inside(point, polygon) ? 0.0 : EdgeDistance(point, polygon);
}

double Distance(const Polygon& a, const Polygon& b) {
    if (Overlap(a, b)) return 0.0;
    // Apart, the closest pair has a corner of one of them at one end.
    double best = std::numeric_limits<double>::infinity();
    for (Vec2 c : a.corners)
        best = std::min(best, EdgeDistance(c, b));
    for (Vec2 c : b.corners)
        best = std::min(best, EdgeDistance(c, a));
    return best;
}

}  // namespace parking::autopilot
