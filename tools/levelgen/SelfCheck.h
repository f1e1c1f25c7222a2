// SelfCheck: the proof a generated level carries that it can be parked, checked on the level as
// it will be written. The level's own route must start on the start marker, end with the car's
// origin on the centre of the bay and its axis along the bay's, and on the way:
//   - every arc is at least the car's tightest turning radius plus a margin;
//   - the car, at every pose along the route, keeps a margin from every obstacle (a corridor of
//     the car's width plus twice the margin);
//   - a bay entered through its end is driven into straight, lined up for at least the last car
//     length, nose or tail first as the level says;
//   - in front of the opening a straight stretch stays free of obstacles: one car length deep
//     before an end, one car width beside a side (the lane along a gap between parked cars);
//   - no obstacle comes closer than a set clearance to the bay;
//   - everything stays on the ground, well inside its edge.
// A level that fails is never written: the generator stops and says why.
#pragma once

#include "engine/Result.h"
#include "levelgen/CarShape.h"
#include "levelgen/Level.h"

namespace levelgen {

struct CheckLimits {
    double corridorMargin = 0.25;  ///< metres free on each side of the car along the route
    double radiusMargin = 0.5;     ///< metres above the car's tightest turning radius
    double bayClearance = 0.25;    ///< metres from the bay to any obstacle
    double poseTolerance = 0.02;   ///< metres between the route's ends and the marker or bay
    double headingToleranceDeg = 0.5;
    double groundHalfSize = 56.0;  ///< metres from the middle of the ground (120 m square)
};

/// The strip in front of the bay's opening that stays free: as wide as the opening (plus
/// `inflate` on each side), one car length deep for a bay entered through its end, one car width
/// for a bay entered from its side (the lane beside the gap).
[[nodiscard]] Box2 BayApron(const Bay& bay, const CarShape& car, double inflate = 0.0);

/// Checks `level` for `car`; gives the level's figures as measured, or what is wrong.
[[nodiscard]] engine::Result<LevelFigures> CheckLevel(const Level& level, const CarShape& car,
                                                      const CheckLimits& limits = {});

}  // namespace levelgen
