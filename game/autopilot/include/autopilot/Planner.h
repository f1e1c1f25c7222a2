// Planner: a way into the bay for a car that drives forwards and backwards (Hybrid A*).
//
// The search runs over the car's rear-axle poses on a grid of cells and heading bins. From each
// pose it drives a short arc forwards and backwards at five steering settings (or as much of
// the arc as is clear, down to half a step, so it gets out of tight corners); a move is kept
// when the car's footprint, grown by the margin, stays on the ground and clear of every obstacle
// along it. Moves cost their length (more backwards), and a change of direction or of steering
// costs extra. The search is led by the larger of two estimates: the distance a point as wide as
// the car would need around the obstacles (a flood fill from the search's target), and near the
// target the Reeds-Shepp distance on open ground. From the poses it takes it shoots the
// Reeds-Shepp ways to the target; once one is clear it looks on a little for a cheaper one and
// keeps the cheapest. The goal is the car's origin on the bay's centre, along the bay either way.
//
// The search grows from the bay out to the start, and the path is that way driven the other way
// round: the bay is the tight end, and a search is quickest where its tree starts in the tight
// place and its shots go out to the open one.
//
// `PlanToBay` tries roomy settings first (a wide margin, a part of the steering lock kept back
// for the follower to correct with) and tighter ones when those find nothing, so open levels get
// comfortable paths and tight ones still get one. Each search is bounded by a number of
// expansions, so a level without a way fails in bounded time with the reason.
//
// Speed: a plan of a shipped level takes a few milliseconds, the worst some 13 ms
// (bench/PlanSweep.cpp times them all), so it can run beside the frame loop. What makes it so:
//   - footprint tests without trigonometry or allocation: the moves are worked out once per
//     search in the frame of the pose they start from, and a pose carries its heading's cosine
//     and sine along; the footprint is a rectangle tested against the distance field first
//     (three discs cover it: all clear, it is clear; a shape surely inside one, it is not) and
//     only then shape by shape on the separating axes, with each shape's edge normals and
//     shadows worked out when the map is built
//   - the field is laid only as far out as that test reads it, and with a convex shape's
//     distance worked out edge by edge facing the point
//   - the costly part of the estimate (the Reeds-Shepp distance) is worked out only for poses
//     that come out of the queue: a pose is queued on the flood's estimate, which the whole
//     one never falls below, and queued again with the whole one when it first comes out (it
//     is the same search, most queued poses never come out)
//   - the Reeds-Shepp words share their heading's sine and cosine, and shots check only the
//     cheapest words' ends before driving them through
//   - the grid's cells live in one hash table over the cells touched, cleared and used again
//     by every search of the ladder
//   - the roomiest search gives up after 2500 expansions: every shipped level that it finds a
//     way for at all it finds within some 1500, and a level that needs a tighter search gets
//     to it soon
// It holds no state between calls and touches nothing of the engine: any thread may call it.
#pragma once

#include <string>
#include <vector>

#include "autopilot/Geometry.h"
#include "autopilot/LevelMap.h"
#include "autopilot/ReedsShepp.h"
#include "engine/Result.h"

namespace parking::autopilot {

/// The obstacles and the ground's edges, and the footprint tests against them.
class CollisionMap {
  public:
    /// Covers `region` (the planner's search area; clipped to the ground when the map has one).
    CollisionMap(const LevelMap& map, const CarShape& car, GroundBox region);

    /// The car with its rear axle at `rearAxle`, grown by `margin` metres, touches no obstacle
    /// and stays on the ground and inside the region (touching counts). The distance field
    /// answers most poses; the others are tested shape by shape, exactly.
    [[nodiscard]] bool Free(const Pose2& rearAxle, double margin) const;
    /// The same for the rear axle at (`x`, `y`) heading along (`cos`, `sin`), a unit vector.
    [[nodiscard]] bool Free(double x, double y, double cos, double sin, double margin) const;
    /// The distance from the car's footprint there to the nearest obstacle, metres (infinite
    /// with none); `nearest` names it. Ground edges are not obstacles here.
    [[nodiscard]] double Clearance(const Pose2& rearAxle, std::string* nearest = nullptr) const;
    /// Distance from `point` to the nearest obstacle or edge, metres, exact to within a cell of
    /// the field and never above the truth; capped at a little over what the footprint test
    /// asks of it (some 2 m for a car), and 0 outside the region.
    [[nodiscard]] double FieldDistance(Vec2 point) const;

    [[nodiscard]] const GroundBox& region() const { return region_; }
    [[nodiscard]] const CarShape& car() const { return car_; }

  private:
    struct Shape {
        std::string name;
        Polygon polygon;
        Vec2 centre;
        double radius;
        bool edge;  // a strip just off the ground's edge
        // The normals of its edges and its shadow on each, for the separating-axis test.
        std::vector<Vec2> normals;
        std::vector<double> low;
        std::vector<double> high;
    };

    void AddShape(std::string name, Polygon polygon, bool edge);
    // The raw field at the cell of `point`: the distance from the cell's centre, capped; the
    // cap outside the field.
    [[nodiscard]] double FieldAt(Vec2 point) const;

    CarShape car_;
    GroundBox region_;
    std::vector<Shape> shapes_;
    // Distances from the centres of square cells to the nearest shape, capped.
    double cell_ = 0.2;
    double perCell_ = 5.0;  // 1 / cell_
    int columns_ = 0;
    int rows_ = 0;
    std::vector<float> field_;
    double fieldCap_ = 0.0;
    // The footprint's centre in the rear axle's frame and the radius that holds it.
    double centreAlong_ = 0.0;
    double centreAcross_ = 0.0;
    double halfLength_ = 0.0;
    double halfWidth_ = 0.0;
};

/// How one search runs.
struct PlannerSettings {
    /// Metres kept between the car's footprint and any obstacle.
    double margin = 0.3;
    /// The part of the steering lock the path may use; the follower corrects with the rest.
    double steerFraction = 0.85;
    /// Metres: the search grid's cells.
    double cell = 0.5;
    /// Heading bins of the search grid.
    int headings = 72;
    /// Metres driven by one move of the search.
    double step = 1.0;
    /// Cost of a metre backwards, in metres forwards.
    double reverseCost = 1.5;
    /// Cost of a change of direction, metres.
    double cuspCost = 4.0;
    /// Cost per metre driven with the wheels turned, at full lock, metres.
    double steerCost = 0.2;
    /// Cost of a change of steering between two moves, at a full swing, metres.
    double steerChangeCost = 0.5;
    /// Weight of the estimate against the cost so far: above 1 it searches faster for a path a
    /// little longer than the best.
    double heuristicWeight = 1.5;
    /// The search gives up after this many poses taken from its queue.
    int maxExpansions = 20000;
    /// Metres between the points of the path handed to the follower.
    double sampleStep = 0.1;
    /// Grow the search from the bay out to the start (the same way, driven the other way):
    /// the tight end is searched first, and the shots go out to the open one.
    bool fromBay = true;
};

/// A path into the bay.
struct PlannedPath {
    /// The rear axle's poses, `sampleStep` apart; the point of a change of direction is given
    /// for both directions.
    std::vector<PathPoint> points;
    /// Metres driven, both ways counted.
    double length = 0.0;
    /// Changes of direction.
    int cusps = 0;
    /// The margin and steering part of the search that found it.
    PlannerSettings settings;
    /// Poses taken from the queue, over every search tried.
    int expansions = 0;
};

/// Searches once with `settings` from the car's origin pose `start` to the first of `goals`
/// (origin poses) reachable; the error says why nothing was found.
[[nodiscard]] engine::Result<PlannedPath> PlanPath(const LevelMap& map, const CarShape& car,
                                                   const Pose2& start,
                                                   const std::vector<Pose2>& goals,
                                                   const PlannerSettings& settings);

/// The goals of a bay: the car's origin on its centre, heading along it either way.
[[nodiscard]] std::vector<Pose2> BayGoals(const Bay& bay);

/// The settings `PlanToBay` tries, roomiest first.
[[nodiscard]] std::vector<PlannerSettings> DefaultSettingsLadder();

/// Plans from `start` into the bay with each of `ladder` in turn until one finds a path. The
/// error names the bay when it is blocked (no obstacle-free place for the car in it), else the
/// last search's reason.
[[nodiscard]] engine::Result<PlannedPath> PlanToBay(
    const LevelMap& map, const CarShape& car, const Pose2& start,
    const std::vector<PlannerSettings>& ladder = DefaultSettingsLadder());

}  // namespace parking::autopilot
