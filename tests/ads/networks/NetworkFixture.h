// NetworkFixture: what the tests of the ironSource, Vungle, AdColony and Nimbus adapters share:
// a running engine whose simulator fills every load after 0.5 s and whose simulated user
// watches every ad to the end after 5 s (tests script anything else), the four SDK stand-ins
// reset before and after each test, the kit's logger on and a log recorder.
//
//     auto setting = network_testing::Setting(AdvertiserType::Vungle, {"b", "i", "r", "app"});
//     MobileAdsSDK::VungleAdsManager vungle(setting);
//     t.StepSeconds(1);                       // the SDK starts and the placements load
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "KitFixture.h"
#include "ads/core/AdSettings.h"
#include "ads/core/IAdsManager.h"
#include "engine/PlayerPrefs.h"
#include "platform/adsim/Simulator.h"

namespace network_testing {

/// A network's settings entry, switched on, with the four id slots (absent: unset).
[[nodiscard]] MobileAdsSDK::AdvertiserSettings Setting(
    MobileAdsSDK::AdvertiserType type, const std::array<std::optional<std::string>, 4>& ids,
    int weight = 1);

/// The adapter of `type` (one of the four) made from `setting`.
[[nodiscard]] std::unique_ptr<MobileAdsSDK::IAdsManager> MakeAdapter(
    MobileAdsSDK::AdvertiserType type, const MobileAdsSDK::AdvertiserSettings& setting,
    bool isTestAdsMode = false);

/// Forgets what the four SDK stand-ins hold.
void ResetSdks();

/// Tells the dashboard of a network that addresses ads by placement or zone that slot 0 is a
/// banner, slot 1 an interstitial and slot 2 a rewarded video.
void DeclareFormats(MobileAdsSDK::AdvertiserType type,
                    const std::array<std::optional<std::string>, 4>& ids);

/// What callbacks were called, in order: "close true", "reward false '' 0"...
struct CallbackJournal {
    std::vector<std::string> calls;
    [[nodiscard]] MobileAdsSDK::AdsEventHandler Close();
    [[nodiscard]] MobileAdsSDK::RewardEventHandler Reward();
};

class NetworkTest : public kit_testing::KitTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    [[nodiscard]] static platform::adsim::Simulator& sim() {
        return platform::adsim::Simulator::Current();
    }
    static void Pref(const std::string& key, const std::string& value) {
        engine::PlayerPrefs::SetString(key, value);
    }
    /// Makes the adapter of `type` after telling the dashboard what `ids` serve.
    [[nodiscard]] static std::unique_ptr<MobileAdsSDK::IAdsManager> Make(
        MobileAdsSDK::AdvertiserType type, const std::array<std::optional<std::string>, 4>& ids,
        int weight = 1) {
        DeclareFormats(type, ids);
        return MakeAdapter(type, Setting(type, ids, weight));
    }
    /// Lines of the recorder that contain `part`.
    [[nodiscard]] std::vector<std::string> LinesWith(const std::string& part) const;

    testing_support::TestEngine t;
    kit_testing::LogRecorder log;
    CallbackJournal journal;
};

}  // namespace network_testing
