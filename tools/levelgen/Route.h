// Route: the way a level is meant to be driven, as a car-like vehicle drives it: straight lines
// and circular arcs of the middle of the rear axle, forward or in reverse. A segment's length is
// signed (negative in reverse) and its curvature is signed (positive turns right, the way the
// engine's steering turns), so the heading changes by length times curvature.
//
// A route is built backwards from where the car ends up, because that is what a level is made
// around: the bay, then the straight into it, then the turn before that, and so on.
//
//     RouteBuilder b(goal);            // the rear axle's pose in the bay
//     b.Before(Segment::Straight(8));   // ... reached by 8 m straight ahead
//     b.Before(Segment::Arc(6.3, -1 / 4.5)); // ... after a left turn of 4.5 m radius
//     Route route = b.route();          // starts where the car has to start
//
// A Sweep is the car's footprint at closely spaced poses along a route: what must stay free.
#pragma once

#include <vector>

#include "levelgen/CarShape.h"
#include "levelgen/Geometry.h"

namespace levelgen {

struct Segment {
    double length = 0.0;     ///< metres driven, negative in reverse
    double curvature = 0.0;  ///< 1/metres, positive to the right; 0 on a straight

    [[nodiscard]] static Segment Straight(double length) { return {length, 0.0}; }
    [[nodiscard]] static Segment Arc(double length, double curvature) {
        return {length, curvature};
    }
    [[nodiscard]] bool straight() const { return curvature == 0.0; }
    [[nodiscard]] bool reverse() const { return length < 0.0; }
};

/// The pose after driving `segment` from `pose` (exact: straight lines and circles).
[[nodiscard]] Pose2 Drive(const Pose2& pose, const Segment& segment, double fraction = 1.0);

/// Rear-axle poses and the segments driven from the first of them.
struct Route {
    Pose2 start;  ///< the rear axle's pose at the start
    std::vector<Segment> segments;

    /// The rear axle's pose at the end.
    [[nodiscard]] Pose2 End() const;
    /// The pose at the start of each segment, and the end as the last entry.
    [[nodiscard]] std::vector<Pose2> Waypoints() const;
    /// Poses no more than `step` metres apart along the way, both ends included.
    [[nodiscard]] std::vector<Pose2> Samples(double step) const;
    /// Metres driven, forward and reverse together.
    [[nodiscard]] double Length() const;
    /// Changes between forward and reverse.
    [[nodiscard]] int Cusps() const;
};

class RouteBuilder {
  public:
    explicit RouteBuilder(const Pose2& goal) : start_(goal) {}
    /// Puts `segment` before what is built so far: the car drives it, then the rest.
    void Before(const Segment& segment);
    /// The rear axle's pose where the route built so far starts.
    [[nodiscard]] const Pose2& head() const { return start_; }
    [[nodiscard]] Route route() const;

  private:
    Pose2 start_;
    std::vector<Segment> reversed_;  // last segment first
};

/// The car's chassis rectangle when its rear axle stands at `axle`.
[[nodiscard]] Box2 CarBox(const CarShape& car, const Pose2& axle, double inflate = 0.0);
/// The rear axle's pose for the car object's origin at `origin`, and back.
[[nodiscard]] Pose2 AxleOf(const CarShape& car, const Pose2& origin);
[[nodiscard]] Pose2 OriginOf(const CarShape& car, const Pose2& axle);

/// The car's rectangles along a route, closely spaced.
class Sweep {
  public:
    Sweep(const CarShape& car, const Route& route, double step = 0.02);
    /// The least distance from `box` to the car anywhere on the route, metres (0 on contact);
    /// stops early once below `enough`.
    [[nodiscard]] double Clearance(const Box2& box, double enough = -1.0) const;
    /// The car rectangle nearest to `box` (where its clearance is found).
    [[nodiscard]] const Box2& Nearest(const Box2& box) const;
    [[nodiscard]] const std::vector<Box2>& boxes() const { return boxes_; }
    /// The smallest and largest of the car's corners along `direction` from `origin`.
    void Extent(Vec2 origin, Vec2 direction, double& low, double& high) const;

  private:
    // Runs of neighbouring rectangles with the box around them, so that a far obstacle is
    // passed over a run at a time.
    struct Run {
        size_t first = 0;
        size_t end = 0;
        double lowX = 0.0, lowZ = 0.0, highX = 0.0, highZ = 0.0;
    };
    std::vector<Box2> boxes_;
    std::vector<Quad> quads_;
    std::vector<Run> runs_;
};

}  // namespace levelgen
