// Generator: builds a level from its plan. Every layout is made around its route: the bay comes
// first, the route is built backwards from it (the straight into the bay, the turn or the
// reversing move before it, the approach), and only then the obstacles: neighbours beside the
// bay at the planned clearance, walls and boundaries pushed out until they keep the planned
// margin from the car along the whole route, loose obstacles where they keep it too. A random
// choice that does not fit is drawn again; the finished level must pass the self-check, or the
// generator fails with the reason.
//
//     auto plans = PlanLevels(kShippedSeed, car);
//     Result<Level> level = GenerateLevel(plans[0], car, kShippedSeed);
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Result.h"
#include "levelgen/CarShape.h"
#include "levelgen/Level.h"
#include "levelgen/LevelPlan.h"

namespace levelgen {

/// The level of `plan`, checked, with its figures; the same plan, car and seed give the same
/// level.
[[nodiscard]] engine::Result<Level> GenerateLevel(const LevelPlan& plan, const CarShape& car,
                                                  std::uint64_t seed);

/// Levels `first` to `last` (within kFirstGeneratedLevel..kLastLevel) of the ramp of `seed`.
[[nodiscard]] engine::Result<std::vector<Level>> GenerateLevels(std::uint64_t seed,
                                                                const CarShape& car, int first,
                                                                int last);

}  // namespace levelgen
