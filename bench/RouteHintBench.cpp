// The level's route hint: frames of a level scene while the hint's planner runs on its thread,
// against the same frames with no hint. Levels whose plans are slow (198 and 219 of "V1", some
// 40 to 60 ms) show what planning off the frame loop costs a frame: the press (the kit shows the
// rewarded video), the frame of the reward (the video closes with it, the level's map is copied
// and the worker starts), the frames while the worker plans, and the frame that draws the route.
//
//   BM_LevelFrames/198/0   frames of the level, no hint
//   BM_LevelFrames/198/1   hint after hint: a press, the video up for 50 ms of wall time (a real
//                          one lasts half a minute), its reward, the frames until the route is
//                          drawn, and the next press
//
// Each iteration is one frame, unpaced and timed on its own, so a plan spans thousands of frames.
// The counters, in milliseconds: the median frame, and over the frames counted (every frame
// without hints; from each reward to its route drawn, both included, with hints) the 99.9th
// percentile, the worst and how many took longer than the median plus 1 ms. With hints also
// the plans made, the frames they spanned, and the worst frame of a press, of a reward and of a
// route drawn.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "BenchEngine.h"
#include "Scenes.h"
#include "ads/core/BaseMobileAdsSDKManager.h"
#include "ads/core/StorePref.h"
#include "engine/Engine.h"
#include "engine/HeadlessRunner.h"
#include "engine/Physics.h"
#include "engine/World.h"
#include "engine/ui/UiSystem.h"
#include "game/RouteHint.h"
#include "game/StaticVariables.h"
#include "support/ScriptedAdSource.h"

namespace {

using Clock = std::chrono::steady_clock;
using parking::RouteHint;
using Phase = parking::RouteHint::Phase;
using testing_support::ScriptedAdSource;

// How long the video stays up, wall time.
constexpr auto kVideo = std::chrono::milliseconds(50);

// The kit with one source that holds each video shown until the benchmark closes it.
std::shared_ptr<ScriptedAdSource> StartKit() {
    using MobileAdsSDK::BaseMobileAdsSDKManager;
    BaseMobileAdsSDKManager::InitSDK(std::nullopt, nullptr, true);
    BaseMobileAdsSDKManager& kit = BaseMobileAdsSDKManager::Instance();
    kit.adSettings->mediationMode = MobileAdsSDK::MediationMode::OrderMediation;
    MobileAdsSDK::StorePref::SetTimeShowAds(0);
    auto source = std::make_shared<ScriptedAdSource>(MobileAdsSDK::AdvertiserType::Admob, 1);
    kit.adsManagers.push_back(source);
    return source;
}

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

void BM_LevelFrames(benchmark::State& state) {
    const bool hints = state.range(1) != 0;
    auto clock = std::make_shared<engine::ManualClock>();
    engine::Engine game(bench::Options(clock));
    engine::AddPhysics(game);
    engine::HeadlessRunner runner(game, clock);
    parking::RegisterComponents(game.components(), game.ui().methods());
    parking::StaticVariables::SetCurrentLevel(static_cast<int>(state.range(0)));
    if (!game.LoadFirstScene("V1")) std::abort();
    const std::shared_ptr<ScriptedAdSource> source = StartKit();
    for (int i = 0; i < 60; ++i)  // the car settles on its wheels
        runner.Step();
    engine::Object* button = game.world().Find("ButtonHint");
    RouteHint* hint = button ? button->GetComponent<RouteHint>() : nullptr;
    if (!hint) std::abort();

    std::vector<double> all;      // every frame
    std::vector<double> counted;  // the frames the worst is looked for in
    all.reserve(1 << 18);
    counted.reserve(1 << 18);
    int plans = 0;
    double worstPress = 0.0;
    double worstReward = 0.0;
    double worstDraw = 0.0;
    Clock::time_point pressed;
    for (auto _ : state) {
        const Clock::time_point began = Clock::now();
        const Phase before = hint->phase();
        if (hints && before == Phase::Idle) {
            source->rewardLoaded = true;
            hint->Show();
            if (hint->phase() != Phase::Video) std::abort();
            pressed = began;
        } else if (before == Phase::Video && began - pressed >= kVideo) {
            if (!source->CloseReward(ScriptedAdSource::RewardOutcome::Earned)) std::abort();
            if (hint->phase() != Phase::Planning) std::abort();
            ++plans;
        }
        const bool planning = hint->phase() == Phase::Planning;
        runner.Step();
        const double ms = Milliseconds(Clock::now() - began);
        all.push_back(ms);
        if (!hints || planning) counted.push_back(ms);
        if (hints && before == Phase::Idle) worstPress = std::max(worstPress, ms);
        if (before == Phase::Video && planning) worstReward = std::max(worstReward, ms);
        if (before == Phase::Planning && hint->phase() == Phase::Idle) {
            worstDraw = std::max(worstDraw, ms);
        }
    }
    // The last plan ends outside the timing (the scene's unload would wait for it).
    hint->WaitForPlan(std::chrono::seconds(10));

    if (all.empty()) return;
    const auto mid = all.begin() + static_cast<std::ptrdiff_t>(all.size() / 2);
    std::nth_element(all.begin(), mid, all.end());
    const double median = *mid;
    std::sort(counted.begin(), counted.end());
    state.counters["median_ms"] = median;
    if (!counted.empty()) {
        state.counters["p999_ms"] = counted[counted.size() * 999 / 1000];
        state.counters["worst_ms"] = counted.back();
        state.counters["over_median_1ms"] = static_cast<double>(
            counted.end() - std::upper_bound(counted.begin(), counted.end(), median + 1.0));
    }
    if (hints) {
        state.counters["plans"] = plans;
        state.counters["plan_frames"] = static_cast<double>(counted.size());
        state.counters["press_worst_ms"] = worstPress;
        state.counters["reward_worst_ms"] = worstReward;
        state.counters["draw_worst_ms"] = worstDraw;
    }
}
BENCHMARK(BM_LevelFrames)
    ->Args({198, 0})
    ->Args({198, 1})
    ->Args({219, 0})
    ->Args({219, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
