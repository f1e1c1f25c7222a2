// The durable hit queue's costs.
//
//   BM_HitEnqueue     one event tracked: checked, written to the SQLite store (one committed
//                     INSERT in WAL mode) and counted; the store in a temporary folder
//   BM_SendBatches    1000 hits sent in v1 batches of 20 to a loopback collector (a plain
//                     HTTP server answering 200), through unpaced engine frames; items/s is
//                     hits a second
//
// Run: build/default/bench/hit_queue_bench
//
// Medians of `--benchmark_repetitions=5 --benchmark_report_aggregates_only=true` on the
// machine's virtual disk, wall (CPU):
//
//                     checkpoint in the commit   checkpointer thread   and one page a hit
//   BM_HitEnqueue     32.2 µs (15.1 µs)          19.7-20.1 µs (17.5 µs)  10.9-11.5 µs (10.5 µs)
//   BM_SendBatches    20.7 ms (14.7 ms)          19.2 ms (15.8 ms)       18.5-19.4 ms (15.7 ms)
//
// "One page a hit": the table has no AUTOINCREMENT, whose sequence table cost each commit a
// second page; the store hands out the ids itself.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "BenchEngine.h"
#include "analytics/HitQueue.h"
#include "analytics/MeasurementV1Sender.h"
#include "engine/HeadlessRunner.h"
#include "engine/WebRequest.h"

namespace {

using AnalyticsSDK::ConsentStatus;
using AnalyticsSDK::HitQueue;

struct Folder {
    Folder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "parking-bench-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

AnalyticsSDK::HitEvent Event(int i) {
    return {"level_win", {{"action", "win"}, {"label", std::to_string(i)}, {"coins", 300}}};
}

void BM_HitEnqueue(benchmark::State& state) {
    Folder folder;
    auto clock = std::make_shared<engine::ManualClock>();
    engine::Engine game(bench::Options(clock));
    HitQueue::Start({.file = folder.path / "analytics.sqlite",
                     .limits = {.maxHits = 100'000'000, .maxBytes = std::size_t{1} << 34},
                     .sender = std::make_shared<AnalyticsSDK::MeasurementV1Sender>(
                         "http://127.0.0.1:9/batch", "UA-1-1")});
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(HitQueue::Track(Event(i++)));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HitEnqueue)->Unit(benchmark::kMicrosecond);

void BM_SendBatches(benchmark::State& state) {
    httplib::Server server;
    server.Post("/batch", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("", "text/plain");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    while (!server.is_running())  // the listening thread has not got going yet
        std::this_thread::yield();

    Folder folder;
    auto clock = std::make_shared<engine::ManualClock>();
    {
        engine::Engine game(bench::Options(clock));
        engine::HeadlessRunner runner(game, clock);
        HitQueue& queue =
            HitQueue::Start({.file = folder.path / "analytics.sqlite",
                             .limits = {.maxHits = 100'000, .maxBytes = std::size_t{1} << 30},
                             .sender = std::make_shared<AnalyticsSDK::MeasurementV1Sender>(
                                 "http://127.0.0.1:" + std::to_string(port) + "/batch", "UA-1-1"),
                             .consent = {.analytics = ConsentStatus::Granted}});
        constexpr int kHits = 1000;
        for (auto _ : state) {
            state.PauseTiming();
            queue.SetOnline(false);
            for (int i = 0; i < kHits; ++i)
                HitQueue::Track(Event(i));
            queue.SetOnline(true);
            state.ResumeTiming();
            while (queue.store().count() > 0 || queue.sending()) {
                runner.Step();
                if (queue.sending()) game.web().WaitForActivity(std::chrono::milliseconds(5));
            }
        }
        state.SetItemsProcessed(state.iterations() * kHits);
        state.counters["failed"] = static_cast<double>(queue.counts().failedRequests);
    }
    server.stop();
    serving.join();
}
BENCHMARK(BM_SendBatches)->Unit(benchmark::kMillisecond);

}  // namespace
