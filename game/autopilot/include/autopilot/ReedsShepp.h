// ReedsShepp: the shortest ways for a car that drives forwards and backwards on circles of one
// radius and on straight lines, between two poses on open ground (Reeds and Shepp, 1990). Every
// such shortest way is one of 48 words of at most five pieces (arcs and straights, with the
// direction changing at most twice); each word has a closed form. The planner shoots them from
// its search nodes to the bay and uses their length as a measure of how far a pose is from it.
//
// Every path given here has been driven through piece by piece and ends on the goal pose, so a
// mistake in one word's algebra drops that word instead of sending the car somewhere else.
#pragma once

#include <array>
#include <vector>

#include "autopilot/Geometry.h"

namespace parking::autopilot {

/// How a piece of a path bends. `Plus`: the heading grows along it (driving forwards, the car
/// has its wheels turned to the right); `Minus`: the heading shrinks.
enum class Curve { Plus, Straight, Minus };

/// "+", "S" or "-".
[[nodiscard]] const char* CurveName(Curve curve) noexcept;

/// One piece: its bend and its length in metres, negative when driven backwards.
struct Piece {
    Curve curve = Curve::Straight;
    double length = 0.0;
};

struct ReedsSheppPath {
    std::array<Piece, 5> pieces{};
    int count = 0;

    /// Metres driven, both ways counted.
    [[nodiscard]] double length() const;
    /// Changes of direction between pieces.
    [[nodiscard]] int cusps() const;
};

/// A point of a path that a car drives: the pose of its rear axle, the way it moves (1 forwards,
/// -1 backwards) and the curvature there (1/m, positive: the heading grows).
struct PathPoint {
    Pose2 pose;
    int direction = 1;
    double curvature = 0.0;
};

/// The pose reached from `from` after `length` metres (negative: backwards) on `curvature`.
[[nodiscard]] Pose2 Advance(const Pose2& from, double curvature, double length);

/// Every word that leads from `from` to `to` turning on circles of `radius` metres.
[[nodiscard]] std::vector<ReedsSheppPath> ReedsSheppPaths(const Pose2& from, const Pose2& to,
                                                          double radius);
/// The same words before they are driven through (so a word whose algebra went wrong may end
/// elsewhere): for a caller that drives each one it uses through itself. `out` is cleared
/// first and keeps its storage, so a caller that asks often allocates nothing.
void ReedsSheppWords(const Pose2& from, const Pose2& to, double radius,
                     std::vector<ReedsSheppPath>& out);
/// The length of the shortest of them, metres (the distance between the poses for this car).
[[nodiscard]] double ReedsSheppDistance(const Pose2& from, const Pose2& to, double radius);

/// The poses along `path` from `from`, at most `step` metres apart, with both ends and every
/// piece's end; the point at a change of direction is given once for each direction.
[[nodiscard]] std::vector<PathPoint> SamplePath(const Pose2& from, const ReedsSheppPath& path,
                                                double radius, double step);

}  // namespace parking::autopilot
