// The ad networks' simulator and the adapters over it.
//
//   BM_SimulatorPump/N        one frame's pump of the simulator with N loads waiting for their
//                             answer (none due yet): what every frame of a run pays
//   BM_SimulatorLoadAndFill   one load request answered by the next pump
//   BM_AdmobInterRoundTrip    one AdMob interstitial from ShowInter to its close callback and the
//                             next one loaded: the simulator's events, the SDK's delivery thread,
//                             the adapter's inbox drained by a frame (logger off)
//   BM_FacebookInterRoundTrip the same for the audience network, whose callbacks run from the
//                             host object's update
//
// Run: build/default/bench/ad_networks_bench
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchEngine.h"
#include "ads/core/BaseMobileAdsSDKManager.h"
#include "ads/networks/AdmobManager.h"
#include "ads/networks/FacebookAdsManager.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "platform/admob/MobileAds.h"
#include "platform/adsim/Simulator.h"

namespace {

using platform::adsim::Format;
using platform::adsim::Simulator;
using platform::adsim::UnitBehaviour;
using platform::adsim::UnitKey;

struct Run {
    // The AdMob interstitial's event lines go to the engine log whatever the kit's switch says.
    Run() : clock(std::make_shared<engine::ManualClock>()), engine(bench::Options(clock)) {
        engine::Log::SetStderr(false);
    }
    ~Run() { engine::Log::SetStderr(true); }
    void Frame() {
        clock->Advance(1.0 / 60.0);
        engine.RunFrame();
    }
    std::shared_ptr<engine::ManualClock> clock;
    engine::Engine engine;
};

UnitBehaviour Instant() {
    UnitBehaviour b;
    b.loadLatency = 0.0;
    b.expiry = 0.0;
    b.action = platform::adsim::UserAction::Stay;
    return b;
}

void BM_SimulatorPump(benchmark::State& state) {
    Run run;
    Simulator& sim = Simulator::Current();
    UnitBehaviour slow = Instant();
    slow.loadLatency = 1e9;
    sim.SetNetworkDefaults("AdMob", slow);
    for (int i = 0; i < state.range(0); ++i)
        sim.Load(UnitKey{"AdMob", Format::Interstitial, "unit"}, {});
    for (auto _ : state)
        sim.Pump();
}
BENCHMARK(BM_SimulatorPump)->Arg(0)->Arg(6)->Arg(100);

void BM_SimulatorLoadAndFill(benchmark::State& state) {
    Run run;
    Simulator& sim = Simulator::Current();
    sim.SetNetworkDefaults("AdMob", Instant());
    const UnitKey unit{"AdMob", Format::Interstitial, "unit"};
    int filled = 0;
    for (auto _ : state) {
        const std::uint64_t ad = sim.Load(unit, {[&](std::uint64_t) { ++filled; }, nullptr});
        sim.Pump();
        sim.Destroy(ad);
    }
    benchmark::DoNotOptimize(filled);
}
BENCHMARK(BM_SimulatorLoadAndFill);

MobileAdsSDK::AdvertiserSettings Settings(MobileAdsSDK::AdvertiserType type) {
    std::vector<MobileAdsSDK::AdvertiserId> ids(4);
    ids[0].data = "banner";
    ids[1].data = "inter";
    ids[2].data = "reward";
    MobileAdsSDK::AdvertiserSettings s(type, "", "", std::move(ids));
    s.useSDK = true;
    return s;
}

// Show, close and reload until the adapter has its next interstitial; `wait` lets the SDK's
// own thread catch up between frames where it has one.
template <typename Make, typename Wait>
void InterRoundTrip(benchmark::State& state, const char* network, Make make, Wait wait) {
    Run run;
    engine::PlayerPrefs::SetString("DISABLE_BANNER_ADS", "true");
    Simulator& sim = Simulator::Current();
    sim.SetNetworkDefaults(network, Instant());
    auto adapter = make();
    auto frame = [&] {
        run.Frame();
        wait();
    };
    while (!adapter->InterLoaded())
        frame();
    for (auto _ : state) {
        bool closed = false;
        adapter->ShowInter([&](bool) { closed = true; });
        frame();
        sim.CloseFullScreen();
        while (!closed || !adapter->InterLoaded())
            frame();
    }
}

void BM_AdmobInterRoundTrip(benchmark::State& state) {
    InterRoundTrip(
        state, "AdMob",
        [] {
            return std::make_shared<MobileAdsSDK::AdmobManager>(
                Settings(MobileAdsSDK::AdvertiserType::Admob));
        },
        [] { platform::admob::FlushEvents(); });
}
BENCHMARK(BM_AdmobInterRoundTrip);

void BM_FacebookInterRoundTrip(benchmark::State& state) {
    InterRoundTrip(
        state, "Facebook",
        [] {
            return std::make_shared<MobileAdsSDK::FacebookAdsManager>(
                MobileAdsSDK::BaseMobileAdsSDKManager::Instance().gameObject(),
                Settings(MobileAdsSDK::AdvertiserType::Facebook));
        },
        [] {});
}
BENCHMARK(BM_FacebookInterRoundTrip);

}  // namespace
