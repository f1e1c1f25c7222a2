// The analytics kit's own costs, away from the network.
//
//   BM_AnalyticDataHit   a typical event hit (kind fields, common fields, system information,
//                        two dimensions, a metric, the user id) built as an AnalyticData and
//                        encoded as its form body
//   BM_WebFormHit        the same fields in a bare engine WebForm: the yardstick (no check
//                        that a name is added once)
//   BM_IdleFrame         one engine frame with an idle hit queue on its object, and (arg 0)
//                        the same frame without it
//
// Run: build/default/bench/analytics_bench
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BenchEngine.h"
#include "analytics/AnalyticData.h"
#include "analytics/LogQueue.h"
#include "engine/HeadlessRunner.h"
#include "engine/WebRequest.h"

namespace {

const std::vector<std::pair<std::string, std::string>>& TypicalHit() {
    static const std::vector<std::pair<std::string, std::string>> fields = {
        {"t", "event"},
        {"ec", "Game-1234.56"},
        {"ea", "Win"},
        {"el", "12"},
        {"ev", "0"},
        {"v", "1"},
        {"tid", "UA-123456789-1"},
        {"cid", "a1f3c2d4e5b60718"},
        {"an", "Car Parking"},
        {"av", "Android-1.5.7"},
        {"sr", "1080x2340"},
        {"vp", "1080x2340"},
        {"ul", "English"},
        {"cd3", "garage one"},
        {"cd1", "variant 2"},
        {"cm5", "9"},
        {"uid", "user-1"},
    };
    return fields;
}

void BM_AnalyticDataHit(benchmark::State& state) {
    for (auto _ : state) {
        AnalyticsSDK::AnalyticData data;
        for (const auto& [name, value] : TypicalHit())
            data.AddField(name, value);
        std::string body = data.GetWWForm().Encode();
        benchmark::DoNotOptimize(body);
    }
}
BENCHMARK(BM_AnalyticDataHit);

void BM_WebFormHit(benchmark::State& state) {
    for (auto _ : state) {
        engine::WebForm form;
        for (const auto& [name, value] : TypicalHit())
            form.AddField(name, value);
        std::string body = form.Encode();
        benchmark::DoNotOptimize(body);
    }
}
BENCHMARK(BM_WebFormHit);

void BM_IdleFrame(benchmark::State& state) {
    auto clock = std::make_shared<engine::ManualClock>();
    engine::Engine game(bench::Options(clock));
    engine::HeadlessRunner runner(game, clock);
    if (state.range(0) == 1) {
        game.world()
            .CreateObject(AnalyticsSDK::LogQueue::OBJECT_NAME)
            .AddComponent<AnalyticsSDK::LogQueue>();
    }
    runner.Step();
    for (auto _ : state)
        runner.Step();
}
BENCHMARK(BM_IdleFrame)->Arg(0)->Arg(1);

}  // namespace
