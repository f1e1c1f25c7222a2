// The facade's safeguards against scripted sources: the show watchdog (on the injected clock),
// callbacks that come twice or after the watchdog, the caps per placement (kept in a real
// SQLite store across a restart), the placement in the reports, and the consent listeners.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "KitFixture.h"
#include "ads/core/BaseMobileAdsSDKManager.h"
#include "ads/core/FrequencyCaps.h"
#include "ads/core/StorePref.h"
#include "engine/PlayerPrefs.h"
#include "support/ScriptedAdSource.h"
#include "support/TempDir.h"

namespace {

using MobileAdsSDK::BaseMobileAdsSDKManager;
using MobileAdsSDK::CapRule;
using MobileAdsSDK::StorePref;
using testing_support::ScriptedAdSource;
using testing_support::TestEngine;

class ShowSafeguards : public kit_testing::KitTest {};

// A kit started with one scripted AdMob source that holds its shows until the test acts.
struct Rig {
    explicit Rig(testing_support::TestEngineOptions options = {})
        : t(std::move(options)), kit(BaseMobileAdsSDKManager::Instance()) {
        BaseMobileAdsSDKManager::InitSDK(std::nullopt, nullptr, true);
        StorePref::SetTimeShowAds(0);
        source = std::make_shared<ScriptedAdSource>(MobileAdsSDK::AdvertiserType::Admob, 1);
        source->interLoaded = source->rewardLoaded = true;
        kit.adsManagers.push_back(source);
    }
    MobileAdsSDK::AdsEventHandler Close() {
        return [this](bool ok) { calls.push_back(ok ? "close true" : "close false"); };
    }
    MobileAdsSDK::RewardEventHandler Reward() {
        return [this](bool ok, const std::string&, float) {
            calls.push_back(ok ? "reward true" : "reward false");
        };
    }
    // Seconds of wall time, in frames of a second so that the kit looks in between.
    void Wait(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            t.clock->Advance(1.0);
            t.Step();
        }
    }

    TestEngine t;
    BaseMobileAdsSDKManager& kit;
    std::shared_ptr<ScriptedAdSource> source;
    std::vector<std::string> calls;
    kit_testing::LogRecorder log;
};

TEST_F(ShowSafeguards, TheWatchdogEndsASilentShowWithExactlyOneCloseAndDropsTheLateOne) {
    struct Case {
        bool rewarded;
        const char* limit;  // "SHOW_WATCHDOG"; empty: the default of 120 s
        int seconds;
        std::vector<std::string> ended;
    };
    const Case cases[] = {
        {false, "", 120, {"close false"}},
        {true, "", 120, {"reward false", "close false"}},
        {false, "30", 30, {"close false"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rewarded ? "rewarded " : "interstitial ") + c.limit);
        Rig rig;
        if (*c.limit) engine::PlayerPrefs::SetString(StorePref::SHOW_WATCHDOG, c.limit);
        if (c.rewarded)
            rig.kit.ShowRewardedVideo(rig.Close(), rig.Reward());
        else
            rig.kit.ShowInterstitial(rig.Close());
        rig.Wait(c.seconds - 2);
        EXPECT_TRUE(rig.calls.empty()) << "ended early";
        rig.Wait(3);
        EXPECT_EQ(rig.calls, c.ended);
        EXPECT_TRUE(rig.log.HasSubstring("AdsManager network fault: Admob"));
        // The source wakes up: its close (and reward) are dropped and logged.
        c.rewarded ? rig.source->CloseReward() : rig.source->CloseInter();
        rig.Wait(200);
        EXPECT_EQ(rig.calls, c.ended);
        EXPECT_TRUE(rig.log.HasSubstring("AdsManager dropped a close after the end of the show"));
    }
}

TEST_F(ShowSafeguards, ASourceThatCallsBackTwiceIsHeardOnce) {
    Rig rig;
    rig.source->fault = ScriptedAdSource::Fault::Twice;
    rig.kit.ShowRewardedVideo(rig.Close(), rig.Reward());
    rig.source->CloseReward();
    rig.kit.ShowInterstitial(rig.Close());
    rig.source->CloseInter();
    EXPECT_EQ(rig.calls, (std::vector<std::string>{"reward true", "close true", "close true"}));
    rig.Wait(130);
    EXPECT_EQ(rig.calls.size(), 3u) << "the watchdog has nothing left to end";
}

TEST_F(ShowSafeguards, ACappedPlacementIsRefusedAndTheCapHoldsAcrossARestart) {
    testing_support::TempDir data;
    testing_support::TestEngineOptions onDisk;
    onDisk.dataDir = data.path();
    std::vector<std::string> served;
    {
        Rig rig(onDisk);
        rig.source->onShow = ScriptedAdSource::OnShow::CloseAtOnce;
        engine::PlayerPrefs::SetString(StorePref::CAP_INTER, "win:2/1h, lose:1/30m");
        for (const char* placement : {"win", "win", "win", "lose", "lose", "show"}) {
            rig.source->interLoaded = true;
            rig.kit.ActionInter(placement, rig.Close());
        }
        EXPECT_EQ(rig.calls, (std::vector<std::string>{"close true", "close true", "close false",
                                                       "close true", "close false", "close true"}));
        EXPECT_TRUE(rig.log.HasSubstring("AdsManager capped: Interstitial win 2 of 2"));
    }
    {
        Rig rig(onDisk);  // a new process on the same store
        rig.source->onShow = ScriptedAdSource::OnShow::CloseAtOnce;
        rig.kit.ActionInter("win", rig.Close());
        rig.t.clock->Advance(3601);
        rig.kit.ActionInter("win", rig.Close());
        EXPECT_EQ(rig.calls, (std::vector<std::string>{"close false", "close true"}));
    }
}

TEST_F(ShowSafeguards, CapRulesReadPlacementCountAndPeriodAndSkipTheRest) {
    std::vector<std::string> rejected;
    const auto rules = MobileAdsSDK::ParseCapRules(
        " win:3/30m ,lose:2/2h,*:10/1d,bad,x:1/0h,y:-1/1h,z:2/5w,", &rejected);
    EXPECT_EQ(rules, (std::vector<CapRule>{{"win", 3, 1800}, {"lose", 2, 7200}, {"*", 10, 86400}}));
    EXPECT_EQ(rejected, (std::vector<std::string>{"bad", "x:1/0h", "y:-1/1h", "z:2/5w"}));
}

TEST_F(ShowSafeguards, TheStarCapsEveryNamedPlacementOfItsFormatAlone) {
    Rig rig;
    rig.source->onShow = ScriptedAdSource::OnShow::CloseAtOnce;
    engine::PlayerPrefs::SetString(StorePref::CAP_REWARD, "*:1/1d");
    for (const char* placement : {"skip", "skip", "double"}) {
        rig.source->rewardLoaded = rig.source->interLoaded = true;
        rig.kit.ActionReward(placement, rig.Close(), rig.Reward());
        rig.kit.ActionInter(placement, rig.Close());  // interstitials are not capped
    }
    EXPECT_EQ(rig.calls, (std::vector<std::string>{
                             "reward true", "close true", "close true",     // skip
                             "close false", "reward false", "close true",   // skip, capped
                             "reward true", "close true", "close true"}));  // double
}

TEST_F(ShowSafeguards, ReportsCarryThePlacementToListenersThatAskForIt) {
    struct Listener : MobileAdsSDK::IAnalyticListener {
        void LogEvent(const std::string& action, const std::string&) override {
            heard.push_back(action);
        }
        void LogAdEvent(const std::string& action, const std::string& message,
                        const std::string& placement) override {
            LogEvent(action, message);
            heard.back() += " @" + placement;
        }
        std::vector<std::string> heard;
    };
    Rig rig;
    auto listener = std::make_shared<Listener>();
    rig.kit.addAnalyticListener(listener);
    rig.kit.ActionInter("win", nullptr);
    rig.source->CloseInter();
    rig.kit.ShowRewardedVideo(nullptr, nullptr);
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"SuccessInter @win", "SuccessReward @"}));
}

}  // namespace
