// LevelPlan: the difficulty curve. For each generated level it fixes the layout family, the
// way into the bay and the figures that make the level hard, all from the level's place on the
// ramp (0 at the first generated level, 1 at the last) and the seed:
//
//   bay size        from the car plus 1.75 m across and 2.1 m along, to the car plus 0.6 m
//   bay clearance   obstacles kept 0.9 m from the bay, down to 0.3 m
//   turn radius     the route's arcs from the car's tightest plus 3 m, down to plus 0.6 m
//   margin          free space on each side of the car along the route, 2 m down to 0.4 m
//   straight in     the car lined up with the bay for its last car length plus 3 m, down to
//                   plus 0.5 m
//   obstacles       1 to 8 loose obstacles near the route; neighbours beside the bay more often
//   reversing       more and more levels are entered tail first
//   world angle     square to the ground at first, then in 15 degree steps, then any 5 degrees
//
// Families are introduced one by one and drawn from a shuffled bag, so consecutive levels never
// share a family and each appears as often as the others.
#pragma once

#include <cstdint>
#include <vector>

#include "levelgen/CarShape.h"
#include "levelgen/Level.h"

namespace levelgen {

/// The hand-made levels 0 to 4 teach the controls; the generator makes the rest.
inline constexpr int kFirstGeneratedLevel = 5;
inline constexpr int kLastLevel = 219;
/// The seed of the shipped levels.
inline constexpr std::uint64_t kShippedSeed = 13;

struct LevelPlan {
    int number = 0;
    Family family = Family::OpenLot;
    Entry entry = Entry::Forward;
    double ramp = 0.0;           ///< 0 (first generated level) to 1 (the last level)
    double bayWidth = 3.0;       ///< metres
    double bayLength = 5.5;      ///< metres
    double bayClearance = 0.5;   ///< metres from the bay to neighbours and walls
    double turnRadius = 6.0;     ///< metres, the route's arcs (rear axle)
    double margin = 1.0;         ///< metres free on each side of the car along the route
    double approachExtra = 1.0;  ///< metres of the straight into the bay beyond one car length
    int looseObstacles = 1;      ///< crates, cones, barriers and posts near the route
    double neighbourFill = 0.5;  ///< chance that a place beside the bay is taken
    double rowAngleDeg = 90.0;   ///< between the aisle and the bays (Angled rows)
    double parallelSlack = 3.0;  ///< metres of gap beyond the car's length (Parallel)
    double worldYawDeg = 0.0;    ///< the whole layout turned on the ground
};

/// The plans of levels kFirstGeneratedLevel..kLastLevel, in order, for `car`.
[[nodiscard]] std::vector<LevelPlan> PlanLevels(std::uint64_t seed, const CarShape& car);

}  // namespace levelgen
