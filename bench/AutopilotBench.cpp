// The automated driver's costs: planning a way into the bay of shipped levels (the level read
// from its scene, the car standing at its start), planning backwards into a kerbside gap, and a
// whole level played by the driver (frames, physics and planning, in game seconds per wall
// second).
//
//   BM_PlanLevel/N        PlanToBay for level N of "V1"
//   BM_PlanKerbsideGap    PlanToBay into a gap 2 m longer than the car between two parked cars
//   BM_DriveLevel/N       level N of "V1" played to its end with the driver
#include <benchmark/benchmark.h>

#include <memory>

#include "AutopilotRun.h"
#include "BenchEngine.h"
#include "Scenes.h"
#include "autopilot/Planner.h"
#include "engine/Engine.h"
#include "engine/HeadlessRunner.h"
#include "engine/Physics.h"
#include "engine/ui/UiSystem.h"
#include "game/GameManager.h"
#include "game/StaticVariables.h"

namespace {

using namespace parking::autopilot;

// Levels across the folder: the hand-made ones and a spread of the rest where they exist.
void Levels(benchmark::internal::Benchmark* b) {
    for (int level : {0, 1, 2, 3, 4, 20, 60, 100, 140, 180, 219}) {
        if (std::filesystem::exists(std::filesystem::path(PARKING_BENCH_ASSETS_DIR) / "levelsv1" /
                                    ("Level_" + std::to_string(level) + ".json")))
            b->Arg(level);
    }
}

void BM_PlanLevel(benchmark::State& state) {
    auto clock = std::make_shared<engine::ManualClock>();
    engine::Engine game(bench::Options(clock));
    engine::AddPhysics(game);
    engine::HeadlessRunner runner(game, clock);
    parking::RegisterComponents(game.components(), game.ui().methods());
    parking::StaticVariables::SetCurrentLevel(static_cast<int>(state.range(0)));
    if (!game.LoadFirstScene("V1")) std::abort();
    for (int i = 0; i < 30; ++i)  // the car settles on its wheels
        runner.Step();
    const engine::Object& car =
        *game.world().FindObjectOfType<parking::GameManager>()->playerCar.get();
    const CarShape shape = ReadCarShape(car).value();
    const LevelMap map = ReadLevelMap(game.world(), car, shape).value();
    const Pose2 start = CarPose(car);
    int expansions = 0;
    for (auto _ : state) {
        auto path = PlanToBay(map, shape, start);
        if (!path) std::abort();
        expansions = path->expansions;
        benchmark::DoNotOptimize(path->points.data());
    }
    state.counters["expansions"] = expansions;
}
BENCHMARK(BM_PlanLevel)->Apply(Levels)->Unit(benchmark::kMillisecond);

void BM_PlanKerbsideGap(benchmark::State& state) {
    // The ground plane's x is the world's z: the kerb runs along x.
    auto box = [](std::string name, double x, double y, double length, double width) {
        return Obstacle{std::move(name),
                        Rectangle({x, y, 0}, -length / 2, length / 2, -width / 2, width / 2)};
    };
    LevelMap map;
    map.obstacles = {box("Parked_Front", 25.35, 3.2, 4.4, 1.9),
                     box("Parked_Back", 14.65, 3.2, 4.4, 1.9), box("Kerb", 20, 5.0, 40, 0.4),
                     box("Wall_Far", 20, -4.0, 40, 0.4)};
    map.bay = {{20, 3.2, 0}, 2.45, 5.6};
    map.ground = GroundBox{{-60, -60}, {60, 60}};
    const CarShape shape;
    int expansions = 0;
    for (auto _ : state) {
        auto path = PlanToBay(map, shape, {0, 0, 0});
        if (!path) std::abort();
        expansions = path->expansions;
        benchmark::DoNotOptimize(path->points.data());
    }
    state.counters["expansions"] = expansions;
}
BENCHMARK(BM_PlanKerbsideGap)->Unit(benchmark::kMillisecond);

void BM_DriveLevel(benchmark::State& state) {
    parking::LevelRunOptions options;
    options.assetsDir = PARKING_BENCH_ASSETS_DIR;
    options.level = static_cast<int>(state.range(0));
    double gameSeconds = 0.0;
    for (auto _ : state) {
        auto result = parking::RunLevel(options);
        if (!result || !result->won) std::abort();
        gameSeconds += result->seconds;
    }
    state.counters["game_s_per_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DriveLevel)->Apply(Levels)->Unit(benchmark::kMillisecond);

}  // namespace
