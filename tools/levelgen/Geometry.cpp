#include "levelgen/Geometry.h"

namespace levelgen {

std::array<Vec2, 4> Box2::Corners() const {
    const Vec2 across = RightOf(yaw) * halfWidth;
    const Vec2 along = Heading(yaw) * halfLength;
    return {center - across - along, center + across - along, center + across + along,
            center - across + along};
}

Quad::Quad(const Box2& box) : corners(box.Corners()), axes{Heading(box.yaw), RightOf(box.yaw)} {}

bool Overlap(const Quad& a, const Quad& b) {
    // The separating-axis test over the two boxes' own axes: boxes are convex, so they are apart
    // exactly when their shadows on one of these four axes are apart.
    for (const Vec2 axis : {a.axes[0], a.axes[1], b.axes[0], b.axes[1]}) {
        if (parking::ground2d::SeparatedAlong(a.corners, b.corners, axis)) return false;
    }
    return true;
}

bool Overlap(const Box2& a, const Box2& b) {
    return Overlap(Quad(a), Quad(b));
}

double Distance(const Quad& a, const Quad& b) {
    return Overlap(a, b) ? 0.0 : parking::ground2d::DistanceApart(a.corners, b.corners);
}

double Distance(const Box2& a, const Box2& b) {
    return Distance(Quad(a), Quad(b));
}

}  // namespace levelgen
