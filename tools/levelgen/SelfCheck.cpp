/*
 * Tests a finished level against the car and the limits and measures its figures. CheckLevel goes
 * from the arcs to the route's two ends, the way into the bay, the obstacles and the ground's
 * edge, and returns at the first failure with the level's number in the message. It starts from
 * the level's own figures and replaces those it measures; the rest pass through. The start marker
 * and the bay are compared with the car's origin, so the route's axle poses are converted first.
 */
#include "levelgen/SelfCheck.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

namespace levelgen {

using engine::Result;

namespace {

std::string Metres(double v) {
    std::ostringstream s;
    s.setf(std::ios::fixed);
    s.precision(3);
    s << v;
    return s.str();
}

// The result lies between 0 and a quarter turn: a car 175 degrees off the axis is 5 degrees off
// when taken the other way round.
double AxisError(double yaw, double axis) {
    // A car stands in a bay facing either way along its axis.
    const double d = std::abs(WrapAngle(yaw - axis));
    return std::min(d, kPi - d);
}

}  // namespace

// The strip outside the bay's opening, one car length deep for a bay entered through its end and
// one car width for one entered from its side. With a 5.5 m bay and a 4.5 m car it covers 2.75 to
// 7.25 m from the bay's centre. `inflate` widens both sides but deepens the outer edge alone, so
// the strip still begins at the bay.
Box2 BayApron(const Bay& bay, const CarShape& car, double inflate) {
    const double across = bay.endOn ? bay.width : bay.length;
    const double reach = bay.endOn ? bay.length / 2.0 : bay.width / 2.0;
    const double depth = (bay.endOn ? car.length() : car.width()) + inflate;
    return Box2::At(bay.pose.position + Heading(bay.outward) * (reach + depth / 2.0),
                    across / 2.0 + inflate, depth / 2.0, bay.outward);
}

Result<LevelFigures> CheckLevel(const Level& level, const CarShape& car,
                                const CheckLimits& limits) {
    const std::string where = "level " + std::to_string(level.number) + ": ";
    auto fail = [&](const std::string& what) { return Result<LevelFigures>::Error(where + what); };
    const Route& route = level.route;
    if (route.segments.empty()) return fail("the route is empty");
    const double headingTolerance = Radians(limits.headingToleranceDeg);
    LevelFigures figures = level.figures;

    const double tightest = car.minTurnRadius() + limits.radiusMargin;
    // 0 stands for no arc yet, and remains the figure of a route made of straights.
    figures.turnRadius = 0.0;
    for (const Segment& s : route.segments) {
        if (s.straight()) continue;
        const double radius = 1.0 / std::abs(s.curvature);
        // The tiny allowance absorbs the rounding of turning a radius into a curvature and back,
        // so an arc at exactly the limit passes.
        if (radius < tightest - 1e-9)
            return fail("an arc of " + Metres(radius) + " m radius is tighter than " +
                        Metres(tightest) + " m");
        figures.turnRadius =
            figures.turnRadius == 0.0 ? radius : std::min(figures.turnRadius, radius);
    }

    const Pose2 first = OriginOf(car, route.start);
    if ((first.position - level.start.position).length() > limits.poseTolerance ||
        std::abs(WrapAngle(first.yaw - level.start.yaw)) > headingTolerance) {
        return fail("the route does not start on the start marker");
    }
    const Pose2 last = OriginOf(car, route.End());
    const Bay& bay = level.bay;
    if ((last.position - bay.pose.position).length() > limits.poseTolerance)
        return fail("the route ends " + Metres((last.position - bay.pose.position).length()) +
                    " m from the centre of the bay");
    // Facing either way is accepted here; for a bay entered through its end, the nose or tail
    // first test below settles the direction.
    if (AxisError(last.yaw, bay.pose.yaw) > headingTolerance)
        return fail("the route ends across the bay's axis");

    // Into a bay through its end: straight, nose or tail first as the level says, for at least
    // the last car length. Into a bay from its side, the last turn is what takes the car
    // in (a short straight may set it in the middle afterwards).
    const bool forward = level.entry == Entry::Forward;
    // Points into the level's own route. For a bay entered from its side it moves back to the last
    // arc, or stays on the last segment if there is none.
    const Segment* entering = &route.segments.back();
    if (!bay.endOn) {
        for (auto s = route.segments.rbegin(); s != route.segments.rend(); ++s) {
            if (!s->straight()) {
                entering = &*s;
                break;
            }
        }
    }
    // Equal values mean a mismatch: a reversing segment on a forward entry, or a forward one on a
    // tail first entry.
    if (entering->reverse() == forward)
        return fail(std::string("the car does not enter the bay ") +
                    (forward ? "nose first" : "tail first"));
    if (bay.endOn) {
        // A car going in tail first faces outward, so half a turn is added before comparing. With
        // outward at 0, inward is pi, and a final yaw of 0 plus pi agrees.
        const double inward = WrapAngle(bay.outward + kPi);
        if (std::abs(WrapAngle((forward ? last.yaw : last.yaw + kPi) - inward)) > headingTolerance)
            return fail("the car does not face the way it enters the bay");
        // The straight run at the end, however many segments it is written as.
        double run = 0.0;
        // Counted from the end until an arc or a change of direction: straights of 3 m and 2 m
        // after an arc give 5 m.
        for (auto s = route.segments.rbegin(); s != route.segments.rend(); ++s) {
            if (!s->straight() || s->reverse() != entering->reverse()) break;
            run += std::abs(s->length);
        }
        const double needed = car.length();
        if (run < needed - 1e-6)
            return fail("the straight into the bay is shorter than " + Metres(needed) + " m");
    }

    const std::vector<std::string> names = ObstacleNames(level);
    // Built once and used for each obstacle as well as for the ground test, since sampling the
    // route is the costly part.
    const Sweep sweep(car, route);
    const Box2 apron = BayApron(bay, car);
    const Box2 bayBox = bay.box();
    // Both start at the largest double so that the first obstacle sets them; a level without
    // obstacles keeps that value.
    figures.clearance = std::numeric_limits<double>::max();
    figures.bayClearance = std::numeric_limits<double>::max();
    const double edge = limits.groundHalfSize;
    // The ground is a square around the origin, so a rectangle lies on it when its four corners
    // do.
    auto onGround = [&](const Box2& b) {
        for (const Vec2& c : b.Corners()) {
            if (std::abs(c.x) > edge || std::abs(c.y) > edge) return false;
        }
        return true;
    };
    for (size_t i = 0; i < level.obstacles.size(); ++i) {
        const Box2& box = level.obstacles[i].footprint;
        // Asked without an early stop, because the exact least distance is also reported as a
        // figure.
        const double clearance = sweep.Clearance(box);
        if (clearance < limits.corridorMargin) {
            // The second search runs only on failure, to tell where on the route the car comes too
            // close.
            const Vec2 at = sweep.Nearest(box).center;
            return fail("the car on its route comes " + Metres(clearance) + " m from " + names[i] +
                        " near (" + Metres(at.x) + ", " + Metres(at.y) + "), at least " +
                        Metres(limits.corridorMargin) + " m needed");
        }
        figures.clearance = std::min(figures.clearance, clearance);
        const double toBay = Distance(box, bayBox);
        if (toBay < limits.bayClearance)
            return fail(names[i] + " stands " + Metres(toBay) + " m from the bay, at least " +
                        Metres(limits.bayClearance) + " m needed");
        figures.bayClearance = std::min(figures.bayClearance, toBay);
        // A test of its own, since an obstacle can keep its distance from the bay and still block
        // the way in.
        if (Overlap(box, apron)) return fail(names[i] + " stands in front of the bay's opening");
        if (!onGround(box)) return fail(names[i] + " is off the ground");
    }
    // Tests the chassis rectangles rather than the axle's path, so an overhanging nose or tail
    // counts as leaving the ground.
    for (const Box2& b : sweep.boxes()) {
        if (!onGround(b)) return fail("the route leaves the ground");
    }
    if (!onGround(bayBox)) return fail("the bay is off the ground");
    figures.routeLength = route.Length();
    figures.cusps = route.Cusps();
    return figures;
}

}  // namespace levelgen
