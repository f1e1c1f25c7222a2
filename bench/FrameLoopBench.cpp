// The frame loop's own cost: N objects, each with one component whose Update does a little work.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchEngine.h"
#include "engine/Engine.h"
#include "engine/HeadlessRunner.h"
#include "engine/Physics.h"

namespace {

class Spinner final : public engine::Component {
  public:
    float angle = 0;
    void Update() override { angle += 1.0f; }
};

void BM_FrameWithUpdatingObjects(benchmark::State& state) {
    auto clock = std::make_shared<engine::ManualClock>();
    engine::Engine game(bench::Options(clock));
    engine::AddPhysics(game);
    engine::HeadlessRunner runner(game, clock);
    for (int i = 0; i < state.range(0); ++i) {
        game.world().CreateObject("Object " + std::to_string(i)).AddComponent<Spinner>();
    }
    runner.Step();  // everything started
    for (auto _ : state)
        runner.Step();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithUpdatingObjects)->Arg(0)->Arg(1000);

// The floor: the same Update calls on the same components held in a plain list, no frame loop.
void BM_BareUpdateCalls(benchmark::State& state) {
    std::vector<std::unique_ptr<engine::Component>> components;
    for (int i = 0; i < state.range(0); ++i)
        components.push_back(std::make_unique<Spinner>());
    for (auto _ : state) {
        for (auto& c : components)
            c->Update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BareUpdateCalls)->Arg(1000);

}  // namespace
