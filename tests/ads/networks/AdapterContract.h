// AdapterContract: what every network adapter promises the kit, run over each network with the
// simulator behind its SDK. A network joins the suite from a test file of its own:
//
//     AdapterContractCase IronsourceCase() {
//         AdapterContractCase c;
//         c.name = "Ironsource";
//         c.network = "ironSource";                 // the simulator's network name
//         c.type = AdvertiserType::Ironsource;
//         c.make = [] { return std::make_shared<IronsourceAdsManager>(Settings()); };
//         c.rewardWatched = RewardCall{true, "Coins", 10.0f};   // the simulator's reward
//         return c;
//     }
//     INSTANTIATE_TEST_SUITE_P(Ironsource, AdapterContractTest,
//                              ::testing::Values(IronsourceCase()), AdapterContractName);
//
// The fixture runs an engine on the injected clock with the kit's switches reset, its log on,
// banners on at the bottom, and the network's ads filled at once (0.1 s latency, no expiry) and
// left on screen until the test acts (`Watch`, `CloseEarly`, `Click`, `CloseNow`), or broken
// off after they were started (`FailShows`).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "KitFixture.h"
#include "ads/core/AdSettings.h"
#include "ads/core/IAdsManager.h"
#include "engine/PlayerPrefs.h"
#include "platform/adsim/Simulator.h"
#include "support/EngineFixture.h"

namespace adapter_contract {

/// One call of a reward callback.
struct RewardCall {
    bool success = false;
    std::string type;
    float amount = 0.0f;
    friend bool operator==(const RewardCall&, const RewardCall&) = default;
    friend std::ostream& operator<<(std::ostream& out, const RewardCall& r) {
        return out << "(" << (r.success ? "true" : "false") << ", \"" << r.type << "\", "
                   << r.amount << ")";
    }
};

/// A network's settings entry, switched on, with `ids` in the slots 0, 1, 2 and 3 in turn.
inline MobileAdsSDK::AdvertiserSettings NetworkSettings(MobileAdsSDK::AdvertiserType type,
                                                        const std::vector<std::string>& ids,
                                                        int weight = 1) {
    std::vector<MobileAdsSDK::AdvertiserId> slots(4);
    for (std::size_t i = 0; i < ids.size() && i < slots.size(); ++i)
        slots[i].data = ids[i];
    MobileAdsSDK::AdvertiserSettings s(type, "", "", std::move(slots));
    s.useSDK = true;
    s.weight = weight;
    return s;
}

/// The reward the simulator gives for a video watched to the end, in the fixture.
inline constexpr const char* kRewardName = "Coins";
inline constexpr int kRewardAmount = 10;

struct AdapterContractCase {
    /// The instantiation's name (letters and digits).
    std::string name;
    /// The simulator's name of the network ("AdMob", "Facebook", "ironSource"...).
    std::string network;
    MobileAdsSDK::AdvertiserType type = MobileAdsSDK::AdvertiserType::Admob;
    /// Makes the adapter with valid ids for every format, over the running engine's simulator.
    std::function<std::shared_ptr<MobileAdsSDK::IAdsManager>()> make;
    /// Moves the network's events on to the adapter: by default one frame; a network whose SDK
    /// delivers on its own thread also waits for that thread here.
    std::function<void(testing_support::TestEngine&)> pump;
    /// The adapter loads a banner of its own at construction.
    bool loadsBanner = true;
    /// The reward callback of a video watched to the end.
    RewardCall rewardWatched{true, "", 0.0f};
    /// The reward callback of a video closed early; none for a network that reports only
    /// earned rewards.
    std::optional<RewardCall> rewardClosedEarly;
};

/// What a failing test prints for a case: its name.
inline void PrintTo(const AdapterContractCase& c, std::ostream* out) {
    *out << c.name;
}

/// The test name part of a case.
inline std::string AdapterContractName(const ::testing::TestParamInfo<AdapterContractCase>& info) {
    return info.param.name;
}

class AdapterContractTest : public ::testing::TestWithParam<AdapterContractCase> {
  protected:
    enum class Fill { Always, Never };

    void SetUp() override {
        kit_testing::ResetKitStatics();
        platform::adsim::PrivacyTable::Reset();
        platform::adsim::PriceFloors::Reset();
        MobileAdsSDK::BaseMobileAdsSDKManager::loggerEnabled = true;
        engine::PlayerPrefs::SetString("DISABLE_BANNER_ADS", "false");
        engine::PlayerPrefs::SetString("BANNER_POSITION", "1");
    }
    void TearDown() override {
        adapter.reset();
        kit_testing::ResetKitStatics();
        platform::adsim::PrivacyTable::Reset();
    }

    [[nodiscard]] platform::adsim::Simulator& sim() {
        return platform::adsim::Simulator::Current();
    }

    /// The network's ads filled always or never, at once, and left on screen until the test
    /// acts.
    void SetUpNetwork(Fill fill = Fill::Always) {
        platform::adsim::UnitBehaviour b;
        b.loadLatency = 0.1;
        b.fillRate = fill == Fill::Always ? 1.0 : 0.0;
        b.expiry = 0.0;
        b.dwell = 1.0;
        b.action = platform::adsim::UserAction::Stay;
        b.rewardName = kRewardName;
        b.rewardAmount = kRewardAmount;
        sim().SetNetworkDefaults(GetParam().network, b);
    }
    /// Every later show of the network's ads breaks off with `message` after it was started,
    /// instead of opening; an empty message lets them open again.
    void FailShows(std::string message) {
        platform::adsim::UnitBehaviour b =
            sim().Behaviour({GetParam().network, platform::adsim::Format::Interstitial, ""});
        b.showFailure = std::move(message);
        sim().SetNetworkDefaults(GetParam().network, b);
    }
    /// Makes the adapter with the network's loads filled always or never.
    void Make(Fill fill = Fill::Always) {
        SetUpNetwork(fill);
        adapter = GetParam().make();
        ASSERT_NE(adapter, nullptr);
    }

    /// One round of the network's events.
    void Pump() {
        if (GetParam().pump)
            GetParam().pump(t);
        else
            t.Step();
    }
    /// Rounds until `condition` holds; false after `rounds` without.
    bool PumpUntil(const std::function<bool()>& condition, int rounds = 600) {
        for (int i = 0; i < rounds; ++i) {
            if (condition()) return true;
            Pump();
        }
        return condition();
    }
    /// Rounds covering `seconds` of game time.
    void PumpFor(double seconds) {
        const double end = engine::Time::time() + seconds;
        while (engine::Time::time() < end)
            Pump();
    }

    /// Makes the adapter and waits until the formats it loads are loaded.
    void MakeLoaded() {
        Make();
        ASSERT_TRUE(PumpUntil([&] {
            return adapter->InterLoaded() && adapter->RewardLoaded() &&
                   (!GetParam().loadsBanner || adapter->BannerLoaded());
        })) << "inter "
            << adapter->InterLoaded() << " reward " << adapter->RewardLoaded() << " banner "
            << adapter->BannerLoaded();
    }

    // What the user does with the full-screen ad on screen; false when there is none.
    bool Watch() { return sim().Act(platform::adsim::UserAction::WatchToEnd); }
    bool CloseEarly() { return sim().Act(platform::adsim::UserAction::CloseEarly); }
    bool Click() { return sim().Act(platform::adsim::UserAction::Click); }
    bool CloseNow() { return sim().CloseFullScreen(); }

    /// Callbacks that write what they are told to `calls`.
    MobileAdsSDK::AdsEventHandler CloseRecorder() {
        return [this](bool success) { calls.push_back(success ? "close true" : "close false"); };
    }
    MobileAdsSDK::RewardEventHandler RewardRecorder() {
        return [this](bool success, const std::string& type, float amount) {
            rewards.push_back(RewardCall{success, type, amount});
            calls.push_back("reward");
        };
    }

    testing_support::TestEngine t;
    std::shared_ptr<MobileAdsSDK::IAdsManager> adapter;
    std::vector<std::string> calls;
    std::vector<RewardCall> rewards;
};

}  // namespace adapter_contract
