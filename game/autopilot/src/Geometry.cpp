/*
 * Flattens the engine's 3D world onto the ground plane and builds the convex outlines used there.
 * World z becomes ground x and world x becomes ground y, so heading 0 looks along world z and a
 * quarter turn, pi/2, looks along world x. Height is dropped on the way in, so the way back has to
 * be given one.
 */
#include "autopilot/Geometry.h"

#include <algorithm>
#include <cassert>

namespace parking::autopilot {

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
    // Needs two points on the hull already. The small threshold also rejects points in line and
    // duplicates, so only real corners stay.
    auto turnsLeft = [&](Vec2 p) {
        return Cross(hull[k - 1] - hull[k - 2], p - hull[k - 2]) > 1e-12;
    };
    for (Vec2 p : points) {
        while (k >= 2 && !turnsLeft(p))
            --k;
        hull[k++] = p;
    }
    // The last sorted point is on the hull already, so the walk starts one before it; `lower`
    // keeps the pops from eating into the finished lower hull.
    for (size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && !turnsLeft(points[i]))
            --k;
        hull[k++] = points[i];
    }
    // The upper hull ends on the starting point again, so that repeat is cut; a single input point
    // stays.
    hull.resize(k > 1 ? k - 1 : 1);
    return Polygon{std::move(hull)};
}

}  // namespace parking::autopilot
