// The ironSource, Vungle, AdColony and Nimbus adapters over their SDK stand-ins.
//
//   BM_StandInVideoRoundTrip/N   one rewarded video of network N (0 ironSource, 1 Vungle,
//                                2 AdColony, 3 Nimbus) from ShowReward through its reward and
//                                close callbacks to the next video loaded: the simulator's
//                                events, the SDK's process-wide events or listener, the
//                                adapter's callback slots (logger off)
//
// Run: build/default/bench/stand_in_networks_bench
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchEngine.h"
#include "ads/networks/AdcolonyAdsManager.h"
#include "ads/networks/IronsourceAdsManager.h"
#include "ads/networks/NimbusAdsManager.h"
#include "ads/networks/VungleAdsManager.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "platform/adcolony/AdColony.h"
#include "platform/adsim/Simulator.h"
#include "platform/ironsource/IronSource.h"
#include "platform/nimbus/Nimbus.h"
#include "platform/vungle/Vungle.h"

namespace {

using MobileAdsSDK::AdvertiserType;
using platform::adsim::Format;

// The id "reward" at index 2 is the same string that `Make` registers with the SDKs as a rewarded
// placement or zone, so the two have to change together.
MobileAdsSDK::AdvertiserSettings Settings(AdvertiserType type) {
    std::vector<MobileAdsSDK::AdvertiserId> ids(4);
    ids[0].data = "banner";
    ids[1].data = "inter";
    ids[2].data = "reward";
    ids[3].data = "app";
    MobileAdsSDK::AdvertiserSettings s(type, "", "", std::move(ids));
    s.useSDK = true;
    return s;
}

void ResetSdks() {
    platform::ironsource::IronSource::Reset();
    platform::vungle::Vungle::Reset();
    platform::adcolony::Ads::Reset();
    platform::nimbus::Nimbus::Reset();
}

// The network's adapter, with its SDK told that "reward" serves rewarded videos.
std::shared_ptr<MobileAdsSDK::IAdsManager> Make(int network, std::string& simulatorName) {
    // Where a format is registered, that happens before the adapter is constructed.
    // `simulatorName` goes back to the caller, which uses it as the key for the simulator's
    // defaults.
    switch (network) {
        case 0:
            simulatorName = "ironSource";
            return std::make_shared<MobileAdsSDK::IronsourceAdsManager>(
                Settings(AdvertiserType::Ironsource));
        case 1:
            simulatorName = "Vungle";
            platform::vungle::Vungle::SetPlacementFormat("reward", Format::Rewarded);
            return std::make_shared<MobileAdsSDK::VungleAdsManager>(
                Settings(AdvertiserType::Vungle));
        case 2:
            simulatorName = "AdColony";
            platform::adcolony::Ads::SetZoneFormat("reward", Format::Rewarded);
            return std::make_shared<MobileAdsSDK::AdcolonyAdsManager>(
                Settings(AdvertiserType::AdColony));
        // Takes argument 3, the last of the registered range.
        default:
            simulatorName = "Nimbus";
            platform::nimbus::Nimbus::SetPlacementFormat("reward", Format::Rewarded);
            return std::make_shared<MobileAdsSDK::NimbusAdsManager>(
                Settings(AdvertiserType::Nimbus), false);
    }
}

void BM_StandInVideoRoundTrip(benchmark::State& state) {
    auto clock = std::make_shared<engine::ManualClock>();
    engine::Engine engine(bench::Options(clock));
    engine::Log::SetStderr(false);
    engine::PlayerPrefs::SetString("DISABLE_BANNER_ADS", "true");
    // Has to come before `Make`, which registers formats on these same SDKs.
    ResetSdks();
    std::string network;
    auto adapter = Make(static_cast<int>(state.range(0)), network);
    platform::adsim::UnitBehaviour instant;
    // With no load latency the loop measures event and callback work, not simulated waiting.
    instant.loadLatency = 0.0;
    instant.expiry = 0.0;
    instant.action = platform::adsim::UserAction::Stay;
    platform::adsim::Simulator& sim = platform::adsim::Simulator::Current();
    sim.SetNetworkDefaults(network, instant);
    // Simulated time moves only here, by 1/60 s a frame, however long the frame really takes.
    const auto frame = [&] {
        clock->Advance(1.0 / 60.0);
        engine.RunFrame();
    };
    // The first load is left out of the timing, so every iteration starts with a video ready to
    // show.
    while (!adapter->RewardLoaded())
        frame();
    int rewards = 0;
    for (auto _ : state) {
        // The close callback holds this by reference; the wait below keeps it in scope until the
        // callback has run.
        bool closed = false;
        adapter->ShowReward([&](bool) { closed = true; },
                            [&](bool, const std::string&, float) { ++rewards; });
        frame();
        sim.Act(platform::adsim::UserAction::WatchToEnd);
        // Waiting for the close alone could leave the next iteration's `ShowReward` without a
        // loaded video.
        while (!closed || !adapter->RewardLoaded())
            frame();
    }
    benchmark::DoNotOptimize(rewards);
    // The adapter is released before the SDK state it works on is reset, and while the engine
    // still exists.
    adapter.reset();
    ResetSdks();
    engine::Log::SetStderr(true);
}
// Runs arguments 0, 1, 2 and 3, one for each branch of the switch in `Make`.
BENCHMARK(BM_StandInVideoRoundTrip)->DenseRange(0, 3);

}  // namespace
