/*
 * Computes where the rear axle and the chassis are along a route of lines and arcs. Drive is the
 * shared step: End, Waypoints and Samples chain it from segment to segment, and RouteBuilder runs
 * it backwards from the goal to find the start. Sweep samples a route, makes a chassis rectangle
 * of each pose and answers distance questions from those. Routes hold poses of the rear axle, so
 * convert with AxleOf and OriginOf when dealing with the car's origin.
 */
#include "levelgen/Route.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace levelgen {

Pose2 Drive(const Pose2& pose, const Segment& segment, double fraction) {
    const double s = segment.length * fraction;
    const double k = segment.curvature;
    // A straight needs its own case, since the arc formula divides by the curvature.
    if (k == 0.0) return {pose.position + pose.forward() * s, pose.yaw};
    // The heading turns by k per metre: integrate (sin, cos) of it along the circle.
    const double yaw = pose.yaw + k * s;
    // From yaw 0 with k = 0.2 (5 m radius), a quarter turn is s = 7.854: x = (1 - 0) / 0.2 = 5 and
    // y = (1 - 0) / 0.2 = 5, so the car ends 5 m ahead and 5 m to the right.
    const Vec2 p{pose.position.x + (std::cos(pose.yaw) - std::cos(yaw)) / k,
                 pose.position.y + (std::sin(yaw) - std::sin(pose.yaw)) / k};
    return {p, WrapAngle(yaw)};
}

Pose2 Route::End() const {
    Pose2 p = start;
    for (const Segment& s : segments)
        p = Drive(p, s);
    return p;
}

std::vector<Pose2> Route::Waypoints() const {
    std::vector<Pose2> out{start};
    for (const Segment& s : segments)
        out.push_back(Drive(out.back(), s));
    return out;
}

// Cuts each segment into equal parts, so its end is always among the samples.
std::vector<Pose2> Route::Samples(double step) const {
    std::vector<Pose2> out{start};
    Pose2 at = start;
    for (const Segment& s : segments) {
        // On an arc the chassis' far corners move faster than the axle: sample more densely.
        const double travel = std::abs(s.length) * (1.0 + 4.0 * std::abs(s.curvature));
        // At least one part, so even a segment of no length adds its end pose. A 5 m arc of 5 m
        // radius counts as 5 * (1 + 0.8) = 9 m of travel. The step must be above 0.
        const int n = std::max(1, static_cast<int>(std::ceil(travel / step)));
        // Measured from the segment's start rather than from the previous sample, so rounding does
        // not add up along the arc.
        for (int i = 1; i <= n; ++i)
            out.push_back(Drive(at, s, static_cast<double>(i) / n));
        at = out.back();
    }
    return out;
}

double Route::Length() const {
    double total = 0.0;
    for (const Segment& s : segments)
        total += std::abs(s.length);
    return total;
}

// Compares neighbours, so forward, reverse, forward counts 2, and a route with fewer than two
// segments counts 0.
int Route::Cusps() const {
    int cusps = 0;
    for (size_t i = 1; i < segments.size(); ++i) {
        if (segments[i].reverse() != segments[i - 1].reverse()) ++cusps;
    }
    return cusps;
}

void RouteBuilder::Before(const Segment& segment) {
    // Driving the segment backwards from the current start gives where it begins.
    start_ = Drive(start_, Segment{-segment.length, segment.curvature});
    reversed_.push_back(segment);
}

// The segment added last is driven first, hence the reversal. The builder is left unchanged and
// can be extended afterwards.
Route RouteBuilder::route() const {
    Route r;
    r.start = start_;
    r.segments.assign(reversed_.rbegin(), reversed_.rend());
    return r;
}

Box2 CarBox(const CarShape& car, const Pose2& axle, double inflate) {
    const double middle = (car.front + car.rear) / 2.0 - car.rearAxle;  // ahead of the axle
    return Box2::At(axle.Point(0.0, middle), car.halfWidth + inflate, car.length() / 2.0 + inflate,
                    axle.yaw);
}

Pose2 AxleOf(const CarShape& car, const Pose2& origin) {
    return {origin.position + origin.forward() * car.rearAxle, origin.yaw};
}

Pose2 OriginOf(const CarShape& car, const Pose2& axle) {
    return {axle.position - axle.forward() * car.rearAxle, axle.yaw};
}

// boxes_ and quads_ hold the same rectangles under the same index, and the runs refer to both by
// index, so they must be filled together.
Sweep::Sweep(const CarShape& car, const Route& route, double step) {
    for (const Pose2& p : route.Samples(step)) {
        boxes_.push_back(CarBox(car, p));
        quads_.emplace_back(boxes_.back());
    }
    constexpr size_t kRun = 16;
    // 40 rectangles give the runs 0-16, 16-32 and 32-40, the end being exclusive.
    for (size_t first = 0; first < boxes_.size(); first += kRun) {
        Run run;
        run.first = first;
        run.end = std::min(boxes_.size(), first + kRun);
        run.lowX = run.lowZ = std::numeric_limits<double>::max();
        run.highX = run.highZ = std::numeric_limits<double>::lowest();
        for (size_t i = run.first; i < run.end; ++i) {
            for (const Vec2& c : quads_[i].corners) {
                run.lowX = std::min(run.lowX, c.x);
                run.lowZ = std::min(run.lowZ, c.y);
                run.highX = std::max(run.highX, c.x);
                run.highZ = std::max(run.highZ, c.y);
            }
        }
        runs_.push_back(run);
    }
}

// Tries cheap lower bounds first, by run and then by circle, and measures exactly where they
// cannot rule a rectangle out. The default `enough` of -1 lies below any distance, so the search
// runs to the end; with a larger value the result may be above the true least distance.
double Sweep::Clearance(const Box2& box, double enough) const {
    double best = std::numeric_limits<double>::max();
    if (boxes_.empty()) return best;
    const Quad quad(box);
    double lowX = std::numeric_limits<double>::max();
    double lowZ = lowX;
    double highX = std::numeric_limits<double>::lowest();
    double highZ = highX;
    for (const Vec2& c : quad.corners) {
        lowX = std::min(lowX, c.x);
        lowZ = std::min(lowZ, c.y);
        highX = std::max(highX, c.x);
        highZ = std::max(highZ, c.y);
    }
    // The rectangles have the same size, so the first one's radius serves for the rest.
    const double reach = box.Radius() + boxes_.front().Radius();
    for (const Run& run : runs_) {
        // The gap between the two enclosing boxes is no more than the true distance.
        const double dx = std::max({0.0, run.lowX - highX, lowX - run.highX});
        const double dz = std::max({0.0, run.lowZ - highZ, lowZ - run.highZ});
        if (dx * dx + dz * dz >= best * best) continue;
        for (size_t i = run.first; i < run.end; ++i) {
            const Box2& car = boxes_[i];
            // Two shapes cannot be closer than their centres' distance less both radii, so this
            // skip loses nothing.
            if ((car.center - box.center).length() - reach >= best) continue;
            best = std::min(best, Distance(quads_[i], quad));
            if (best <= enough) return best;
        }
    }
    return best;
}

// Scans the whole sweep; among equal distances the earliest on the route wins. A sweep holds at
// least the start pose, so there is a rectangle to return.
const Box2& Sweep::Nearest(const Box2& box) const {
    size_t nearest = 0;
    double best = std::numeric_limits<double>::max();
    for (size_t i = 0; i < boxes_.size(); ++i) {
        const double d = Distance(boxes_[i], box);
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    return boxes_[nearest];
}

// The results are metres when `direction` has length 1; a negative value lies behind `origin`.
void Sweep::Extent(Vec2 origin, Vec2 direction, double& low, double& high) const {
    low = std::numeric_limits<double>::max();
    high = std::numeric_limits<double>::lowest();
    for (const Box2& car : boxes_) {
        for (const Vec2& c : car.Corners()) {
            const double d = Dot(c - origin, direction);
            low = std::min(low, d);
            high = std::max(high, d);
        }
    }
}

}  // namespace levelgen
