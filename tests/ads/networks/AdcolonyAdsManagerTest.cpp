// The AdColony adapter over the SDK stand-in: zones configured and requested, three retries per
// zone, ad objects matched by zone and dropped once expired, and the reward of the rewarded
// zone only.
#include "ads/networks/AdcolonyAdsManager.h"

#include <gtest/gtest.h>

#include "NetworkFixture.h"
#include "platform/adcolony/AdColony.h"

namespace {

using MobileAdsSDK::AdcolonyAdsManager;
using MobileAdsSDK::AdvertiserType;
using platform::adcolony::AdColonyEvents;
using platform::adcolony::Ads;
using platform::adsim::Format;
using platform::adsim::LoadOutcome;
using platform::adsim::UserAction;

// Serves both as the start of the expected lines and as the filter for LinesWith, so messages
// logged without this full name, such as the banner's "AdColony OnAdViewLoaded", stay out of the
// exact lists below.
constexpr const char* kPrefix = "MobileAdsSDK.AdcolonyAdsManager";

class AdcolonyAdsManagerTest : public network_testing::NetworkTest {
  protected:
    // Builds an adapter whose banner zone "b" and app id are fixed, while the two video zones can
    // be chosen. Passing the same id twice gives the interstitial and the rewarded video one
    // common zone.
    static std::unique_ptr<AdcolonyAdsManager> Make(const std::string& inter = "i",
                                                    const std::string& reward = "r") {
        // Slot order matters: banner, interstitial, rewarded, app id. The same array goes to the
        // simulator and to the adapter's settings, so both agree on what each zone is.
        const std::array<std::optional<std::string>, 4> ids{"b", inter, reward, "app"};
        network_testing::DeclareFormats(AdvertiserType::AdColony, ids);
        return std::make_unique<AdcolonyAdsManager>(
            network_testing::Setting(AdvertiserType::AdColony, ids));
    }
    // Gives the whole recorded line. The text has to bring its own leading space, as in "
    // Configure Succeeded.", because nothing is put between the prefix and it.
    static std::string Line(const char* level, const std::string& text) {
        return std::string("[") + level + "] Google: " + kPrefix + text;
    }
};

TEST_F(AdcolonyAdsManagerTest, ConfiguresItsZonesThenRequestsTheInterstitialAndTheVideo) {
    // Written before the adapter is made, since the banner checks further down need banners
    // switched on.
    Pref("DISABLE_BANNER_ADS", "false");
    auto adcolony = Make();
    // Logged during construction, before any frame has run. The order here is app, interstitial,
    // banner, rewarded, which differs from the slot order.
    EXPECT_TRUE(log.Has("[Info] Google: AdcolonyAdsManager SDK gameId: app - i - b - r"));
    // Configuration covers the three zones; the app id is not among them.
    EXPECT_EQ(Ads::ZoneIds(), (std::vector<std::string>{"b", "i", "r"}));
    t.StepSeconds(1);
    // Comparing the whole list fixes both order and number: each format is requested once, after
    // the configuration has succeeded, and both fills arrive through the same event with the zone
    // id telling them apart.
    EXPECT_EQ(
        LinesWith(kPrefix),
        (std::vector<std::string>{
            Line("Info", " OnConfigurationCompleted called"), Line("Info", " Configure Succeeded."),
            Line("Warning", " Request Interstitial"), Line("Warning", " Request Rewarded"),
            Line("Info", " OnRequestInterstitial called id: i"),
            Line("Info", " OnRequestInterstitial called id: r")}));
    EXPECT_FALSE(Ads::LastAdOptions().showPrePopup);
    EXPECT_FALSE(Ads::LastAdOptions().showPostPopup);
    EXPECT_TRUE(adcolony->InterLoaded());
    EXPECT_TRUE(adcolony->RewardLoaded());
    EXPECT_TRUE(adcolony->BannerLoaded());
    EXPECT_TRUE(log.Has("[Warning] Google: AdColony OnAdViewLoaded called"));

    // Cleared so that the next list holds just what the raised event causes. A configuration
    // without a value counts as failed, and no request line may follow it.
    log.lines.clear();
    AdColonyEvents::OnConfigurationCompleted.Raise(std::nullopt);
    EXPECT_EQ(LinesWith(kPrefix),
              (std::vector<std::string>{Line("Info", " OnConfigurationCompleted called"),
                                        Line("Info", " Configure Failed")}));
}

// Runs both zones side by side to show that their retry counts are separate: one zone using up its
// retries must not take any from the other.
TEST_F(AdcolonyAdsManagerTest, EachZoneRetriesThreeFailedRequestsOnItsOwn) {
    struct Case {
        int interFailures;
        int rewardFailures;
        std::vector<std::string> retries;  // in the order they come
        bool interLoaded, rewardLoaded;
    };
    // In the second row both first requests fail, so the two "Retry 1" lines come together; then
    // the rewarded zone fills and the interstitial goes on alone to retry 3. Its fourth failure
    // ends the matter, and the fifth scripted one is never used.
    const Case cases[] = {
        {2, 0, {" Interstitial Failed->Retry 1", " Interstitial Failed->Retry 2"}, true, true},
        {5,
         1,
         {" Interstitial Failed->Retry 1", " Rewarded Video Failed->Retry 1",
          " Interstitial Failed->Retry 2", " Interstitial Failed->Retry 3"},
         false,
         true},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(row);
        network_testing::ResetSdks();
        log.lines.clear();
        // The increment happens here, after the trace was set, so trace 0 belongs to zones i1 and
        // r1. New ids in each row keep the text searches below from matching another row's zones.
        const std::string inter = "i" + std::to_string(++row);
        const std::string reward = "r" + std::to_string(row);
        auto adcolony = Make(inter, reward);  // the requests follow the configuration
        for (int i = 0; i < c.interFailures; ++i)
            sim().ScriptNextLoad(Ads::UnitOf(inter), LoadOutcome::Fail("No fill"));
        for (int i = 0; i < c.rewardFailures; ++i)
            sim().ScriptNextLoad(Ads::UnitOf(reward), LoadOutcome::Fail("No fill"));
        // Long enough for the first request and three retries of each zone to play out.
        t.StepSeconds(5);
        std::vector<std::string> expected;
        for (const std::string& retry : c.retries)
            expected.push_back(Line("Info", retry));
        EXPECT_EQ(LinesWith("Failed->Retry"), expected);
        // Four is the first request plus three retries. Each failure is logged, the last one
        // included, so five scripted failures give four of these lines but three retry lines.
        const int interSeen = std::min(c.interFailures, 4);
        EXPECT_EQ(LinesWith(" Load Ad Faild zoneID " + inter).size(),
                  static_cast<size_t>(interSeen));
        // Two failures mean three requests, the third of which fills; five are cut off at four.
        EXPECT_EQ(sim().LoadCount(Ads::UnitOf(inter)), std::min(c.interFailures + 1, 4));
        EXPECT_EQ(adcolony->InterLoaded(), c.interLoaded);
        EXPECT_EQ(adcolony->RewardLoaded(), c.rewardLoaded);
        // In the second row this count had gone up to 1 before the fill, so zero there shows a
        // reset and not merely an untouched field.
        EXPECT_EQ(adcolony->currentRetryRewardedVideo, 0) << "a fill resets the count";
    }
}

// Walks one zone through six requests: fail, fill, then after the show fail, fail, fail, and an
// unscripted one that fills. Without the reset at the first fill the count would carry on at 2
// after the close, and the retries would run out one request too early.
TEST_F(AdcolonyAdsManagerTest, AFillBetweenFailuresGivesTheZoneThreeRetriesAgain) {
    const auto unit = Ads::UnitOf("i");
    sim().ScriptNextLoad(unit, LoadOutcome::Fail("No fill"));
    sim().ScriptNextLoad(unit, LoadOutcome::Fill());
    for (int i = 0; i < 3; ++i)
        sim().ScriptNextLoad(unit, LoadOutcome::Fail("No fill"));
    auto adcolony = Make();
    // Covers the first failure and the retry that fills, so there is an ad to show.
    t.StepSeconds(2);
    ASSERT_TRUE(adcolony->ShowInter(journal.Close()));
    t.StepSeconds(8);  // watched; the closed ad has expired, so the next is requested
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"close true"}));
    EXPECT_EQ(LinesWith("Interstitial Failed->Retry"),
              (std::vector<std::string>{Line("Info", " Interstitial Failed->Retry 1"),
                                        Line("Info", " Interstitial Failed->Retry 1"),
                                        Line("Info", " Interstitial Failed->Retry 2"),
                                        Line("Info", " Interstitial Failed->Retry 3")}));
    EXPECT_TRUE(adcolony->InterLoaded()) << "the third retry filled";
}

TEST_F(AdcolonyAdsManagerTest, AClosedAdIsKeptUntilItHasExpired) {
    auto adcolony = Make();
    t.StepSeconds(1);
    ASSERT_TRUE(adcolony->InterLoaded());
    // Remembered so that the ad object itself can be compared later; the zone id would not do,
    // because the next ad of this zone has the same one.
    const auto kept = adcolony->interstitialAd;

    // A close of an ad that has not expired leaves it as the ready interstitial.
    AdColonyEvents::OnClosed.Raise(kept);
    EXPECT_TRUE(log.Has(Line("Info", " OnClosed called, expired: False")));
    EXPECT_EQ(adcolony->interstitialAd, kept);
    EXPECT_TRUE(adcolony->InterLoaded());
    // Still the first request: a close alone does not ask for a new ad.
    EXPECT_EQ(sim().LoadCount(Ads::UnitOf("i")), 1);

    // A shown ad has expired by its close: it is dropped and the next one requested.
    ASSERT_TRUE(adcolony->ShowInter(journal.Close()));
    // Six seconds take in the showing, the close and the load of the next ad, which the last check
    // needs.
    t.StepSeconds(6);
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"close true"}));
    EXPECT_TRUE(log.Has(Line("Info", " OnClosed called, expired: True")));
    EXPECT_NE(adcolony->interstitialAd, kept);
    EXPECT_EQ(sim().LoadCount(Ads::UnitOf("i")), 2);
    EXPECT_TRUE(adcolony->InterLoaded());
}

TEST_F(AdcolonyAdsManagerTest, AnAdKeptPastItsLifetimeIsNotLoaded) {
    auto adcolony = Make();
    t.StepSeconds(1);
    // Expires the interstitial while the adapter still has its fill, so InterLoaded has to ask
    // about the ad's lifetime and not just whether one arrived.
    sim().ExpireNow(Ads::UnitOf("i"));
    EXPECT_FALSE(adcolony->InterLoaded());
    EXPECT_TRUE(adcolony->RewardLoaded());
    // A refused show still answers its caller, and does so before returning: no frame runs between
    // this call and the check of the journal.
    EXPECT_FALSE(adcolony->ShowInter(journal.Close()));
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"close false"}));
}

TEST_F(AdcolonyAdsManagerTest, FilledAdsAreMatchedToTheirZones) {
    auto adcolony = Make();
    // Raised before any frame has run, so the adapter's own fills have not come yet and both slots
    // can be expected to be empty.
    AdColonyEvents::OnRequestInterstitial.Raise(
        std::make_shared<platform::adcolony::InterstitialAd>("elsewhere", 0));
    EXPECT_EQ(adcolony->interstitialAd, nullptr);
    EXPECT_EQ(adcolony->rewardedAd, nullptr);

    // One zone for both formats: each fill serves both.
    network_testing::ResetSdks();
    auto shared = Make("z", "z");
    t.StepSeconds(1);
    // Both slots hold the very same object, not two ads of one zone.
    EXPECT_EQ(shared->interstitialAd, shared->rewardedAd);
    EXPECT_TRUE(shared->InterLoaded());
    EXPECT_TRUE(shared->RewardLoaded());
}

TEST_F(AdcolonyAdsManagerTest, TheRewardedZonesRewardComesBeforeTheClose) {
    struct Case {
        UserAction action;
        std::vector<std::string> calls;
        const char* success;
        const char* name;
        const char* amount;
    };
    // The close reports true in both rows because it tells that the ad was shown; whether the
    // viewer earned something is told by the reward call alone, which carries false, an empty name
    // and 0 after an early close.
    const Case cases[] = {
        {UserAction::WatchToEnd, {"reward true 'Coins' 10", "close true"}, "True", "Coins", "10"},
        {UserAction::CloseEarly, {"reward false '' 0", "close true"}, "False", "", "0"},
    };
    for (const Case& c : cases) {
        network_testing::ResetSdks();
        log.lines.clear();
        journal.calls.clear();
        auto adcolony = Make();
        t.StepSeconds(1);
        // Scripted after the load and before the show, so that it applies to this video.
        sim().ScriptNextShow(Ads::UnitOf("r"), c.action);
        ASSERT_TRUE(adcolony->ShowReward(journal.Close(), journal.Reward()));
        t.StepSeconds(6);
        EXPECT_EQ(journal.calls, c.calls);
        EXPECT_TRUE(log.Has(Line("Warning", std::string(" OnRewardGranted called\n\tzoneId: "
                                                        "r\n\tsuccess: ") +
                                                c.success + "\n\tname: " + c.name +
                                                "\n\tamount: " + c.amount)));
    }
}

TEST_F(AdcolonyAdsManagerTest, ARewardForAnotherZoneIsOnlyWarnedOf) {
    // The app's interstitial slot names a zone that the dashboard made rewarded.
    auto adcolony = Make();
    // Follows Make, which declares formats itself, and precedes the frames in which the zone is
    // requested. The adapter still treats the zone as its interstitial.
    Ads::SetZoneFormat("i", Format::Rewarded);
    t.StepSeconds(1);
    ASSERT_TRUE(adcolony->ShowInter(journal.Close()));
    t.StepSeconds(6);
    EXPECT_TRUE(log.Has(Line("Warning",
                             " OnRewardGranted called\n\t for not set zoneId: i\n\tsuccess: "
                             "True\n\tname: Coins\n\tamount: 10")));
    // The grant for "i" was logged but led to no reward entry, and the close callback ran as for
    // an ordinary interstitial.
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"close true"}));

    // Nor does a pending video's reward callback hear of it.
    journal.calls.clear();
    ASSERT_TRUE(adcolony->ShowReward(journal.Close(), journal.Reward()));
    AdColonyEvents::OnRewardGranted.Raise("other", true, "Gems", 3);
    EXPECT_TRUE(journal.calls.empty());
    // The foreign reward must not use up the waiting callback, or the video's own reward would
    // find nothing to call.
    EXPECT_TRUE(adcolony->rewardEventHandler.Pending());
}

TEST_F(AdcolonyAdsManagerTest, ABannerThatFailsToLoadIsLoggedAndNotRetried) {
    Pref("DISABLE_BANNER_ADS", "false");
    // The second argument selects the zone's banner unit; the count at the end has to use the same
    // key to see this request.
    sim().ScriptNextLoad(Ads::UnitOf("b", true), LoadOutcome::Fail("No fill"));
    auto adcolony = Make();
    // Leaves time for a retry to show itself, so that a load count of 1 means something.
    t.StepSeconds(3);
    EXPECT_TRUE(log.Has("[Error] Google: AdColony Banner ad failed to load"));
    EXPECT_FALSE(adcolony->BannerLoaded());
    EXPECT_EQ(sim().LoadCount(Ads::UnitOf("b", true)), 1);
}

}  // namespace
