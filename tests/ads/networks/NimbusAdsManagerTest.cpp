// The Nimbus adapter over the SDK stand-in: the SDK started with the game id and the test
// switch, placements the SDK prepares itself, and how each result of a finished show reaches
// the callbacks.
#include "ads/networks/NimbusAdsManager.h"

#include <gtest/gtest.h>

#include "NetworkFixture.h"
#include "platform/nimbus/Nimbus.h"

namespace {

using MobileAdsSDK::AdvertiserType;
using MobileAdsSDK::NimbusAdsManager;
using platform::adsim::LoadOutcome;
using platform::adsim::UserAction;
using platform::nimbus::Nimbus;

class NimbusAdsManagerTest : public network_testing::NetworkTest {
  protected:
    // Hides the fixture's Make and returns the concrete type, which gives the tests access to
    // `isShowing`. The formats are declared before construction, and weight 6 is what the start
    // test checks.
    static std::unique_ptr<NimbusAdsManager> Make(bool testMode = false) {
        const std::array<std::optional<std::string>, 4> ids{"b", "i", "r", "game"};
        network_testing::DeclareFormats(AdvertiserType::Nimbus, ids);
        return std::make_unique<NimbusAdsManager>(
            network_testing::Setting(AdvertiserType::Nimbus, ids, 6), testMode);
    }
    // Asks for every placement, which has the SDK prepare them, and lets them load.
    void Prepare(NimbusAdsManager& nimbus) {
        (void)nimbus.BannerLoaded();
        (void)nimbus.InterLoaded();
        (void)nimbus.RewardLoaded();
        // One second is enough for the 0.5 s loads, and for a scripted load failure to be
        // reported.
        t.StepSeconds(1);
    }
};

TEST_F(NimbusAdsManagerTest, StartsTheSdkWithTheGameIdAndTheKitsTestSwitch) {
    for (bool testMode : {false, true}) {
        SCOPED_TRACE(testMode);
        // Both modes run in one process, so the SDK is reset for the second pass to start it anew
        // with the other switch.
        network_testing::ResetSdks();
        log.lines.clear();
        auto nimbus = Make(testMode);
        EXPECT_TRUE(Nimbus::Initialized());
        EXPECT_EQ(Nimbus::GameId(), "game");
        EXPECT_EQ(Nimbus::TestMode(), testMode);
        EXPECT_EQ(nimbus->Weight(), 6);
        EXPECT_EQ(log.lines, (std::vector<std::string>{"[Info] Google: NimbusAdsManager: game"}));
    }
}

TEST_F(NimbusAdsManagerTest, EveryFinishedShowGivesItsRewardThenItsClose) {
    struct Case {
        const char* name;
        UserAction action;
        // When set, the show is made to fail and `action` is not used.
        bool failShow;
        const char* reward;
        const char* line;
    };
    // All three results end in "close true", even the failed show. Only the flag passed to the
    // reward callback tells a watched ad from a skipped or failed one.
    const Case cases[] = {
        {"finished", UserAction::WatchToEnd, false, "reward true '' 0",
         "[Warning] Google: OnNimbusAdsDidFinish: r -  Finished"},
        {"skipped", UserAction::CloseEarly, false, "reward false '' 0",
         "[Warning] Google: OnNimbusAdsDidFinish Skipped: r -  Skipped"},
        {"failed", UserAction::WatchToEnd, true, "reward false '' 0",
         "[Error] Google: The ad did not finish : r - due to an error."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        network_testing::ResetSdks();
        journal.calls.clear();
        auto nimbus = Make();
        Prepare(*nimbus);
        ASSERT_TRUE(nimbus->RewardLoaded());
        // The script applies to the next show of the unit, so it has to be set before ShowReward
        // is called.
        if (c.failShow)
            sim().FailNextShow(Nimbus::UnitOf("r"), "Video player error");
        else
            sim().ScriptNextShow(Nimbus::UnitOf("r"), c.action);
        // Emptied after preparation, so that the first line left is the one logged by ShowReward
        // itself.
        log.lines.clear();
        ASSERT_TRUE(nimbus->ShowReward(journal.Close(), journal.Reward()));
        // Six seconds outlast the 5 s viewing, so the show has ended in every row.
        t.StepSeconds(6);
        EXPECT_EQ(journal.calls, (std::vector<std::string>{c.reward, "close true"}));
        EXPECT_EQ(log.lines.front(), "[Error] Google: NimbusAdsManager Reward is showing. ");
        EXPECT_TRUE(log.Has(c.line));
        // A failed show logs the error and no start line; the other two rows log the start and no
        // error.
        EXPECT_EQ(log.Has("[Info] Google: =========OnNimbusAdsDidStart: r"), !c.failShow);
        EXPECT_EQ(log.Has("[Info] Google: OnNimbusAdsDidError: Video player error"), c.failShow);
        // The adapter is not asked about the placement between the end of the show and this step,
        // so the new load must begin without a request from the test.
        t.StepSeconds(1);
        EXPECT_TRUE(nimbus->RewardLoaded()) << "the SDK prepared the placement again";
    }
}

TEST_F(NimbusAdsManagerTest, AFinishedInterstitialOnlyCloses) {
    auto nimbus = Make();
    Prepare(*nimbus);
    ASSERT_TRUE(nimbus->ShowInter(journal.Close()));
    EXPECT_TRUE(log.Has("[Error] Google: NimbusAdsManager inter is showing. "));
    // An ad on screen no longer counts as loaded, so a second show could not use it.
    EXPECT_FALSE(nimbus->InterLoaded());
    t.StepSeconds(6);
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"close true"}));
    EXPECT_TRUE(log.Has("[Warning] Google: OnNimbusAdsDidFinish: i -  Finished"));
}

TEST_F(NimbusAdsManagerTest, AReadyBannerStaysHiddenUntilShownAndLoadErrorsAreReported) {
    // Scripted before Prepare, whose InterLoaded call triggers the load. Only this one load of "i"
    // fails; the banner still loads normally.
    sim().ScriptNextLoad(Nimbus::UnitOf("i"), LoadOutcome::Fail("No fill"));
    auto nimbus = Make();
    Prepare(*nimbus);
    EXPECT_TRUE(log.Has("[Warning] Google: OnNimbusAdsReady: b"));
    EXPECT_TRUE(log.Has("[Info] Google: OnNimbusAdsDidError: i: No fill"));
    // This call does more than check: asking for an unready placement makes the SDK prepare it
    // again, and that load is why InterLoaded is true at the end.
    EXPECT_FALSE(nimbus->InterLoaded());
    EXPECT_TRUE(nimbus->BannerLoaded());
    EXPECT_FALSE(Nimbus::BannerVisible());
    EXPECT_TRUE(nimbus->ShowBanner());
    EXPECT_TRUE(nimbus->isShowing);
    EXPECT_TRUE(Nimbus::BannerVisible());
    nimbus->HideBanner();
    EXPECT_FALSE(Nimbus::BannerVisible());
    EXPECT_TRUE(nimbus->BannerLoaded()) << "hidden, not destroyed";
    t.StepSeconds(1);
    EXPECT_TRUE(nimbus->InterLoaded()) << "asked again, the SDK prepared it again";
}

TEST_F(NimbusAdsManagerTest, APlacementWhoseAdExpiredIsPreparedAgainOnceAskedFor) {
    auto nimbus = Make();
    Prepare(*nimbus);
    ASSERT_TRUE(nimbus->InterLoaded());
    ASSERT_TRUE(nimbus->RewardLoaded());
    sim().ExpireNow(Nimbus::UnitOf("i"));
    sim().ExpireNow(Nimbus::UnitOf("r"));
    // These two calls both notice the expiry and cause the fresh loads that finish during the next
    // second.
    EXPECT_FALSE(nimbus->InterLoaded());
    EXPECT_FALSE(nimbus->RewardLoaded());
    t.StepSeconds(1);
    EXPECT_TRUE(nimbus->InterLoaded()) << "the SDK prepared a fresh interstitial";
    EXPECT_TRUE(nimbus->RewardLoaded());
    // One load came from Prepare and one from the expiry. Asking again in between must not start
    // further loads.
    EXPECT_EQ(sim().LoadCount(Nimbus::UnitOf("i")), 2);
    ASSERT_TRUE(nimbus->ShowReward(journal.Close(), journal.Reward()));
    t.StepSeconds(6);
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"reward true '' 0", "close true"}));
}

}  // namespace
