// An input script waiting on the log: a frame while a wait-log has not matched yet, with the
// runner's buffer of recent lines empty and full, next to a frame with no script.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchEngine.h"
#include "engine/Engine.h"
#include "engine/HeadlessRunner.h"
#include "engine/InputScript.h"
#include "engine/Log.h"
#include "engine/Physics.h"

namespace {

void BM_FrameWithAScriptWaitingOnTheLog(benchmark::State& state) {
    auto clock = std::make_shared<engine::ManualClock>();
    engine::Engine game(bench::Options(clock));
    engine::AddPhysics(game);
    engine::HeadlessRunner runner(game, clock);
    auto script = engine::ParseInputScript("timeout 100000\nwait-log Level won", "bench.script");
    engine::InputScriptRunner player(game, std::move(script).value());
    engine::Log::SetStderr(false);
    // What a run says while the player drives: ad and analytics lines, none of them the one.
    for (int i = 0; i < state.range(0); ++i) {
        engine::Log::Info("[MobileAdsSDK] Banner loaded from network " + std::to_string(i) +
                          " after 0.25 s; next refresh in 30 s");
    }
    runner.Step();
    for (auto _ : state)
        runner.Step();
    engine::Log::SetStderr(true);
    if (player.finished()) state.SkipWithError("the wait ended");
}
BENCHMARK(BM_FrameWithAScriptWaitingOnTheLog)->Arg(0)->Arg(1024);

}  // namespace
