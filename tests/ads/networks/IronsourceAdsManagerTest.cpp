// The ironSource adapter over the SDK stand-in: interstitial retries within "MAX_RETRY_ADS",
// the SDK's reward name and amount, the close that reloads, and a rewarded show that fails.
#include "ads/networks/IronsourceAdsManager.h"

#include <gtest/gtest.h>

#include "NetworkFixture.h"
#include "platform/ironsource/IronSource.h"

namespace {

using MobileAdsSDK::AdvertiserType;
using MobileAdsSDK::IronsourceAdsManager;
using platform::adsim::LoadOutcome;
using platform::adsim::UserAction;
using platform::ironsource::AdUnit;
using platform::ironsource::IronSource;

// Builds the adapter on a simulated SDK, scripts how loads and shows turn out, then steps
// simulated time and compares callbacks, log lines and load counts. Constructing the adapter is
// enough to set the first loads going, so preferences and load scripts are put in place before it.
// Interstitials are requested again by the adapter, while rewarded videos are refetched by the
// SDK, which is why their tests look at different counters. The journal keeps callbacks in the
// order they came, so the comparisons check order and number as well as values.
class IronsourceAdsManagerTest : public network_testing::NetworkTest {
  protected:
    static MobileAdsSDK::AdvertiserSettings Ids() {
        return network_testing::Setting(AdvertiserType::Ironsource, {"key", "", "", ""}, 3);
    }
    // Used here once an adapter exists; scripts that must be ready before the constructor spell
    // the unit key out instead, the SDK key followed by the placement, as in "key/interstitial".
    static platform::adsim::UnitKey Unit(AdUnit unit) { return IronSource::UnitOf(unit); }
};

TEST_F(IronsourceAdsManagerTest, StartsTheSdkWithItsKeyAndLoadsAnInterstitial) {
    IronsourceAdsManager ironsource(Ids());
    EXPECT_TRUE(log.Has("[Info] Google: IronsourceAdsManager SDK gameId: key"));
    // Not loaded straight after construction: the fill arrives as time is stepped.
    EXPECT_FALSE(ironsource.InterLoaded());
    t.StepSeconds(1);
    EXPECT_TRUE(ironsource.InterLoaded());
    EXPECT_TRUE(ironsource.RewardLoaded()) << "the SDK fetches rewarded videos itself";
    EXPECT_TRUE(log.Has("[Warning] Google: IronsourceAdsManager onInterstitialAdReadyEvent."));
    EXPECT_TRUE(
        log.Has("[Warning] Google: IronsourceAdsManager "
                "onRewardedVideoAvailabilityChangedEvent available: True"));
    EXPECT_EQ(ironsource.IsAdsType(), AdvertiserType::Ironsource);
    EXPECT_EQ(ironsource.Weight(), 3);
}

TEST_F(IronsourceAdsManagerTest, InterstitialLoadFailuresAreRetriedWithinTheStoredBudget) {
    struct Case {
        const char* maxRetry;
        int failures;         // scripted in a row, then a fill
        int loadsBeforeFill;  // loads asked for until the budget is spent or one fills
        int retries;          // retry lines
        bool finalFailure;    // the budget ran out
    };
    // A budget of N allows one first load and N retries. With "2" and four failures that is 3
    // loads, 2 retry lines and a final failure, with one scripted failure left unused. With "3"
    // and two failures the third load fills, so 2 retry lines are followed by the ready line.
    const Case cases[] = {
        {"0", 2, 1, 0, true},
        {"2", 4, 3, 2, true},
        {"3", 4, 4, 3, true},
        {"3", 2, 3, 2, false},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("MAX_RETRY_ADS ") + c.maxRetry + ", " +
                     std::to_string(c.failures) + " failures");
        network_testing::ResetSdks();
        // The log belongs to the fixture and is shared by the rows; without this, the exact
        // comparison below would also see the lines of earlier rows.
        log.lines.clear();
        Pref("MAX_RETRY_ADS", c.maxRetry);
        // A key of the row's own, so that no script of another row is left on its unit.
        const std::string key = "key" + std::to_string(++row);
        const platform::adsim::UnitKey unit{"ironSource", platform::adsim::Format::Interstitial,
                                            key + "/interstitial"};
        for (int i = 0; i < c.failures; ++i)
            sim().ScriptNextLoad(unit, LoadOutcome::Fail("No fill"));
        IronsourceAdsManager ironsource(
            network_testing::Setting(AdvertiserType::Ironsource, {key, "", "", ""}));
        t.StepSeconds(5);
        EXPECT_EQ(sim().LoadCount(unit), c.loadsBeforeFill);
        std::vector<std::string> expected;
        for (int retry = 1; retry <= c.retries; ++retry)
            expected.push_back("[Error] Google: IronsourceAdsManager Interstitial Failed->Retry " +
                               std::to_string(retry) + " event received with message: No fill");
        // The failure that finds the budget spent gets a line of its own without a retry number,
        // so a budget of 0 gives this line alone.
        if (c.finalFailure)
            expected.push_back(
                "[Error] Google: IronsourceAdsManager onInterstitialAdLoadFailedEvent event "
                "received with message: No fill");
        else
            expected.push_back(
                "[Warning] Google: IronsourceAdsManager onInterstitialAdReadyEvent.");
        // Compares the whole list, so an extra retry, a missing line or a wrong order fails the
        // row.
        EXPECT_EQ(LinesWith("Interstitial"), expected);
        EXPECT_EQ(ironsource.InterLoaded(), !c.finalFailure);
        // After giving up, the count stays at the number of retries made; it doesn't go back to 0
        // by itself.
        EXPECT_EQ(ironsource.currentRetryInterstitial, c.finalFailure ? c.retries : 0)
            << "a ready interstitial resets the count";
    }
}

TEST_F(IronsourceAdsManagerTest, ASuccessBetweenFailuresGivesTheNextFailuresTheWholeBudget) {
    Pref("MAX_RETRY_ADS", "2");
    const platform::adsim::UnitKey unit{"ironSource", platform::adsim::Format::Interstitial,
                                        "key/interstitial"};
    // The scripts are used up one per load: a failure and its retry's fill before the show, then
    // three timeouts for the interstitial requested after the close, which are the first try and
    // both retries.
    sim().ScriptNextLoad(unit, LoadOutcome::Fail("No fill"));
    sim().ScriptNextLoad(unit, LoadOutcome::Fill());
    sim().ScriptNextLoad(unit, LoadOutcome::Fail("Timeout"));
    sim().ScriptNextLoad(unit, LoadOutcome::Fail("Timeout"));
    sim().ScriptNextLoad(unit, LoadOutcome::Fail("Timeout"));
    IronsourceAdsManager ironsource(Ids());
    t.StepSeconds(2);
    ASSERT_TRUE(ironsource.ShowInter(journal.Close()));
    t.StepSeconds(10);  // watched, closed, and the next one requested
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"close true"}));
    // The first timeout is Retry 1 again because the fill set the count back to 0. Had the count
    // carried over, it would read Retry 2 and the budget of 2 would end one load sooner.
    EXPECT_EQ(
        LinesWith("Retry"),
        (std::vector<std::string>{
            "[Error] Google: IronsourceAdsManager Interstitial Failed->Retry 1 event received "
            "with message: No fill",
            "[Error] Google: IronsourceAdsManager Interstitial Failed->Retry 1 event received "
            "with message: Timeout",
            "[Error] Google: IronsourceAdsManager Interstitial Failed->Retry 2 event received "
            "with message: Timeout"}));
    EXPECT_TRUE(
        log.Has("[Error] Google: IronsourceAdsManager onInterstitialAdLoadFailedEvent "
                "event received with message: Timeout"));
    // Two loads up to the fill and three after the close: 2 + (1 + 2) = 5.
    EXPECT_EQ(sim().LoadCount(unit), 5);
}

TEST_F(IronsourceAdsManagerTest, AClosedInterstitialCallsBackOnceAndTheNextOneIsRequested) {
    IronsourceAdsManager ironsource(Ids());
    t.StepSeconds(1);
    ASSERT_TRUE(ironsource.ShowInter(journal.Close()));
    EXPECT_TRUE(log.Has("[Info] Google: IronsourceAdsManager is showing."));
    EXPECT_FALSE(ironsource.InterLoaded()) << "the one on screen is used up";
    // Closes the ad at once instead of waiting for the simulated user; the step after it is there
    // for the adapter to deliver the close.
    ASSERT_TRUE(sim().CloseFullScreen());
    t.Step();
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"close true"}));
    EXPECT_TRUE(log.Has("[Info] Google: IronsourceAdsManager onInterstitialAdClosedEvent close."));
    t.StepSeconds(1);
    EXPECT_TRUE(ironsource.InterLoaded());
    EXPECT_EQ(sim().LoadCount(Unit(AdUnit::Interstitial)), 2);
    // Looked at again after the second fill, which must not call the finished show's callback a
    // second time.
    EXPECT_EQ(journal.calls.size(), 1u);
}

TEST_F(IronsourceAdsManagerTest, AWatchedVideoGivesTheSdksRewardNameAndAmountThenCloses) {
    platform::adsim::UnitBehaviour rewarded;
    // Differs from the 'Coins' 10 that a unit without a behaviour of its own gives, so the values
    // seen in the callback must have come from the SDK and not from a default.
    rewarded.rewardName = "Gems";
    rewarded.rewardAmount = 5;
    sim().SetUnitBehaviour({"ironSource", platform::adsim::Format::Rewarded, "key/rewardedVideo"},
                           rewarded);
    IronsourceAdsManager ironsource(Ids());
    t.StepSeconds(1);
    ASSERT_TRUE(ironsource.ShowReward(journal.Close(), journal.Reward()));
    EXPECT_FALSE(ironsource.RewardLoaded());
    t.StepSeconds(6);
    // The reward comes before the close when a video is watched to its end.
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"reward true 'Gems' 5", "close true"}));
    EXPECT_TRUE(
        log.Has("[Info] Google: IronsourceAdsManager onRewardedVideoAdRewardedEvent - "
                "RewardName Gems amount:5"));
    EXPECT_TRUE(log.Has("[Info] Google: IronsourceAdsManager onRewardedVideoAdClosedEvent close."));
    t.StepSeconds(1);
    EXPECT_TRUE(ironsource.RewardLoaded()) << "the SDK fetched the next video";
}

TEST_F(IronsourceAdsManagerTest, AVideoThatExpiredUnshownIsReplacedByTheSdk) {
    IronsourceAdsManager ironsource(Ids());
    t.StepSeconds(1);
    ASSERT_TRUE(ironsource.RewardLoaded());
    sim().ExpireNow(Unit(AdUnit::RewardedVideo));
    EXPECT_FALSE(ironsource.RewardLoaded());
    t.StepSeconds(1);
    EXPECT_TRUE(ironsource.RewardLoaded()) << "the SDK fetched a fresh video";
    // One load for the expired video and one for its replacement, both made without a call from
    // the test.
    EXPECT_EQ(sim().LoadCount(Unit(AdUnit::RewardedVideo)), 2);
    ASSERT_TRUE(ironsource.ShowReward(journal.Close(), journal.Reward()));
    t.StepSeconds(6);
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"reward true 'Coins' 10", "close true"}));
}

TEST_F(IronsourceAdsManagerTest, AVideoClosedEarlyOnlyCloses) {
    IronsourceAdsManager ironsource(Ids());
    t.StepSeconds(1);
    sim().ScriptNextShow(Unit(AdUnit::RewardedVideo), UserAction::CloseEarly);
    ASSERT_TRUE(ironsource.ShowReward(journal.Close(), journal.Reward()));
    t.StepSeconds(6);
    // The close still reports true, since the video was shown; its argument tells whether the show
    // worked, not whether a reward was earned.
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"close true"}))
        << "the SDK reports only earned rewards";
}

TEST_F(IronsourceAdsManagerTest, AVideoThatFailsToShowEndsItsShowWithFalse) {
    struct Case {
        const char* maxRetry;
        const char* line;
    };
    // The budget changes only the log line here: with 0 the failure is a plain warning, with 1 it
    // counts as Retry 1. Both rows expect the same callbacks and the same new video.
    const Case cases[] = {
        {"0",
         "[Warning] Google: IronsourceAdsManager RewardVideo Failed event received with message: "
         "Show Fail - Internal"},
        {"1",
         "[Error] Google: IronsourceAdsManager RewardVideo Failed->Retry 1 event received with "
         "message: Show Fail - Internal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("MAX_RETRY_ADS ") + c.maxRetry);
        network_testing::ResetSdks();
        Pref("MAX_RETRY_ADS", c.maxRetry);
        IronsourceAdsManager ironsource(Ids());
        t.StepSeconds(1);
        // Twice: the next video's availability resets the count in between.
        for (int attempt = 1; attempt <= 2; ++attempt) {
            log.lines.clear();
            journal.calls.clear();
            sim().FailNextShow(Unit(AdUnit::RewardedVideo), "Show Fail - Internal");
            // Returns true even though the show is going to fail: the failure arrives later,
            // through the callbacks.
            ASSERT_TRUE(ironsource.ShowReward(journal.Close(), journal.Reward()));
            t.StepSeconds(1);
            // Both callbacks are ended with false, the close first, which is the reverse of a
            // watched video's order. A caller waiting on either one is therefore released.
            EXPECT_EQ(journal.calls,
                      (std::vector<std::string>{"close false", "reward false '' 0"}));
            // The second attempt expects the same line as the first. With "1" that holds only if
            // the count went back to 0 in between, as the budget would otherwise be spent already.
            EXPECT_EQ(LinesWith("RewardVideo Failed"), (std::vector<std::string>{c.line}));
            EXPECT_TRUE(ironsource.RewardLoaded()) << "the SDK fetched another video";
            EXPECT_EQ(ironsource.currentRetryRewardedVideo, 0);
        }
    }
}

TEST_F(IronsourceAdsManagerTest, ABannerLoadFailureIsLoggedAndNotRetried) {
    Pref("DISABLE_BANNER_ADS", "false");
    sim().ScriptNextLoad({"ironSource", platform::adsim::Format::Banner, "key/banner"},
                         LoadOutcome::Fail("No banner fill"));
    IronsourceAdsManager ironsource(Ids());
    t.StepSeconds(3);
    EXPECT_TRUE(
        log.Has("[Error] Google: IronsourceAdsManager onBannerAdLoadFailedEvent. "
                "IronSourceError No banner fill"));
    EXPECT_FALSE(ironsource.BannerLoaded());
    // Three seconds would leave time for another request, so a count of 1 shows that the banner,
    // unlike the interstitial, isn't asked for again.
    EXPECT_EQ(sim().LoadCount(Unit(AdUnit::Banner)), 1);
}

}  // namespace
