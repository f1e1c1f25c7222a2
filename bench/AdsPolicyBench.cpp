// The ad kit's request path and its contract run.
//
//   BM_ActionInter        one ActionInter("win", callback) from the call to the chosen source's
//                         ShowInter, with six sources registered and only the last one loaded
//                         (the longest walk), logger off; in order and in weighted mode,
//                         without and with one analytics listener. `allocs` is the heap
//                         allocations per call.
//   BM_AdsContractRun     the seeded random run of the kit's callback contract (the property
//                         test's, at a million steps); its counters are the run's counts.
//
// Run: build/default/bench/ads_policy_bench
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BenchEngine.h"
#include "ads/core/BaseMobileAdsSDKManager.h"
#include "ads/core/StorePref.h"
#include "engine/PlayerPrefs.h"
#include "support/AdsContractRun.h"
#include "support/CountingNew.h"

namespace {

using MobileAdsSDK::AdsEventHandler;
using MobileAdsSDK::AdvertiserType;
using MobileAdsSDK::RewardEventHandler;

// A source as cheap as a real adapter's answers: flags, and the callback kept until a close.
class HeldSource final : public MobileAdsSDK::IAdsManager {
  public:
    HeldSource(AdvertiserType type, int weight) : type_(type), weight_(weight) {}
    bool interLoaded = false;
    int shows = 0;

    bool BannerLoaded() override { return false; }
    bool InterLoaded() override { return interLoaded; }
    bool RewardLoaded() override { return false; }
    bool ShowBanner() override { return false; }
    void HideBanner() override {}
    bool ShowInter(AdsEventHandler callback) override {
        ++shows;
        // The ad shown before closes now, as the user would have closed it by the next one.
        if (AdsEventHandler done = std::exchange(held_, nullptr)) done(true);
        held_ = std::move(callback);
        return true;
    }
    bool ShowReward(AdsEventHandler callback, RewardEventHandler) override {
        if (callback) callback(false);
        return false;
    }
    AdvertiserType IsAdsType() override { return type_; }
    int Weight() override { return weight_; }

  private:
    AdvertiserType type_;
    int weight_;
    AdsEventHandler held_;
};

struct Listener final : MobileAdsSDK::IAnalyticListener {
    void LogEvent(const std::string& action, const std::string& message) override {
        benchmark::DoNotOptimize(action.size() + message.size());
    }
};

// state.range(0): 0 order, 1 weighted; state.range(1): analytics listeners; state.range(2): 1
// with caps on "win" (5 a minute) while 13 s pass between requests, so each is still served.
void BM_ActionInter(benchmark::State& state) {
    auto clock = std::make_shared<engine::ManualClock>();
    engine::Engine game(bench::Options(clock));
    auto& kit = MobileAdsSDK::BaseMobileAdsSDKManager::Instance();
    MobileAdsSDK::BaseMobileAdsSDKManager::InitSDK(std::nullopt, nullptr, false);
    MobileAdsSDK::StorePref::SetTimeShowAds(0);
    kit.adSettings->mediationMode = state.range(0) ? MobileAdsSDK::MediationMode::PercentMediation
                                                   : MobileAdsSDK::MediationMode::OrderMediation;
    const AdvertiserType types[] = {AdvertiserType::Admob,      AdvertiserType::Facebook,
                                    AdvertiserType::Ironsource, AdvertiserType::Vungle,
                                    AdvertiserType::AdColony,   AdvertiserType::Nimbus};
    std::vector<std::shared_ptr<HeldSource>> sources;
    for (int i = 0; i < 6; ++i) {
        sources.push_back(std::make_shared<HeldSource>(types[i], i + 1));
        kit.adsManagers.push_back(sources.back());
    }
    sources.back()->interLoaded = true;
    for (int i = 0; i < state.range(1); ++i)
        kit.addAnalyticListener(std::make_shared<Listener>());
    const bool capped = state.range(2) != 0;
    if (capped) engine::PlayerPrefs::SetString(MobileAdsSDK::StorePref::CAP_INTER, "win:5/1m");

    int closes = 0;
    kit.ActionInter("win", [&closes](bool) { ++closes; });  // warms the kept lists
    long allocations = 0;
    for (auto _ : state) {
        if (capped) clock->Advance(13.0);
        testing_support::CountingNew::Start();
        kit.ActionInter("win", [&closes](bool) { ++closes; });
        allocations += testing_support::CountingNew::Stop();
    }
    if (sources.back()->shows != static_cast<int>(state.iterations()) + 1)
        state.SkipWithError("a request was not served");
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations) /
                                                  static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ActionInter)
    ->ArgNames({"weighted", "listeners", "caps"})
    ->Args({0, 0, 0})
    ->Args({1, 0, 0})
    ->Args({0, 1, 0})
    ->Args({1, 1, 0})
    ->Args({0, 0, 1})
    ->Args({1, 1, 1})
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kNanosecond);

// state.range(1): 1 with sources that go silent, call back twice or call back late.
void BM_AdsContractRun(benchmark::State& state) {
    testing_support::AdsContractResult r;
    for (auto _ : state) {
        r = testing_support::RunAdsContract({.seed = 2026,
                                             .steps = static_cast<int>(state.range(0)),
                                             .device = "android-phone",
                                             .faults = state.range(1) != 0});
    }
    if (r.violationCount != 0) state.SkipWithError(r.violations.front().c_str());
    state.counters["steps"] = r.steps;
    state.counters["inter"] = r.interRequests;
    state.counters["inter_shown"] = r.interShown;
    state.counters["rewarded"] = r.rewardRequests;
    state.counters["rewards"] = r.rewardsGranted;
    state.counters["reward_closes"] = r.rewardCloses;
    state.counters["banners"] = r.bannerRequests;
    state.counters["nested"] = r.nestedRequests;
    state.counters["reports"] = r.reports;
    state.counters["silent"] = r.silentCloses;
    state.counters["twice"] = r.doubledCloses;
    state.counters["late"] = r.lateCloses;
    state.counters["violations"] = r.violationCount;
}
BENCHMARK(BM_AdsContractRun)
    ->ArgNames({"steps", "faults"})
    ->Args({10'000, 0})
    ->Args({1'000'000, 0})
    ->Args({10'000, 1})
    ->Args({1'000'000, 1})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
