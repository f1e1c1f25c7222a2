// The level generator's cost: making one level (building it around its route, pushing walls
// out, placing obstacles, the self-check) and the self-check on its own, for the hardest level
// of each family, where margins are tightest and obstacles most.
//
//   BM_GenerateLevel/<level>   one level made from its plan (the whole ramp is 215 of these)
//   BM_CheckLevel/<level>      the self-check of a made level
#include <benchmark/benchmark.h>

#include <map>

#include "levelgen/Generator.h"
#include "levelgen/LevelPlan.h"
#include "levelgen/SelfCheck.h"

namespace {

const levelgen::CarShape& Car() {
    static const levelgen::CarShape car =
        levelgen::LoadCarShape(PARKING_BENCH_ASSETS_DIR, "cars/levelsv1/default").value();
    return car;
}

const std::vector<levelgen::LevelPlan>& Plans() {
    static const auto plans = levelgen::PlanLevels(levelgen::kShippedSeed, Car());
    return plans;
}

const levelgen::LevelPlan& Plan(int number) {
    return Plans().at(static_cast<size_t>(number - levelgen::kFirstGeneratedLevel));
}

// The last level of each family.
void HardestOfEachFamily(benchmark::internal::Benchmark* b) {
    std::map<levelgen::Family, int> last;
    for (const auto& p : Plans())
        last[p.family] = p.number;
    for (const auto& [family, number] : last)
        b->Arg(number);
}

void BM_GenerateLevel(benchmark::State& state) {
    const levelgen::LevelPlan& plan = Plan(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto level = levelgen::GenerateLevel(plan, Car(), levelgen::kShippedSeed);
        benchmark::DoNotOptimize(level);
    }
    state.SetLabel(levelgen::FamilyName(plan.family));
}
BENCHMARK(BM_GenerateLevel)->Apply(HardestOfEachFamily)->Unit(benchmark::kMillisecond);

void BM_CheckLevel(benchmark::State& state) {
    const levelgen::LevelPlan& plan = Plan(static_cast<int>(state.range(0)));
    const levelgen::Level level =
        levelgen::GenerateLevel(plan, Car(), levelgen::kShippedSeed).value();
    for (auto _ : state) {
        auto figures = levelgen::CheckLevel(level, Car());
        benchmark::DoNotOptimize(figures);
    }
    state.SetLabel(levelgen::FamilyName(plan.family));
}
BENCHMARK(BM_CheckLevel)->Apply(HardestOfEachFamily)->Unit(benchmark::kMillisecond);

}  // namespace
