// The Vungle adapter over the SDK stand-in: the order of the blank-id checks once the SDK is
// initialised, loaded flags that never clear, the reward of any finished rewarded placement,
// and the play options.
#include "ads/networks/VungleAdsManager.h"

#include <gtest/gtest.h>

#include "NetworkFixture.h"
#include "platform/vungle/Vungle.h"

namespace {

using MobileAdsSDK::AdvertiserType;
using MobileAdsSDK::VungleAdsManager;
using platform::adsim::LoadOutcome;
using platform::adsim::UserAction;
using platform::vungle::Vungle;

// Each test builds its adapter with Make and then steps the clock, since the SDK reports that it
// is initialised some time after construction.
class VungleAdsManagerTest : public network_testing::NetworkTest {
  protected:
    // Builds an adapter from three placement ids and the fixed app id "app". A nullopt stands for
    // an id that is absent, as opposed to an empty one. The formats are declared from the same ids
    // before the adapter exists.
    static std::unique_ptr<VungleAdsManager> Make(const std::optional<std::string>& banner,
                                                  const std::optional<std::string>& inter,
                                                  const std::optional<std::string>& reward) {
        const std::array<std::optional<std::string>, 4> ids{banner, inter, reward, "app"};
        network_testing::DeclareFormats(AdvertiserType::Vungle, ids);
        return std::make_unique<VungleAdsManager>(
            network_testing::Setting(AdvertiserType::Vungle, ids));
    }
};

// The ids are checked in the order banner, interstitial, reward, and the first blank one logs its
// error and ends the sequence. With b, i and an empty reward the interstitial has already loaded
// when the check fails; with an empty banner neither load happens, although the other ids are
// good.
TEST_F(VungleAdsManagerTest, OnceInitialisedABlankIdStopsTheLoadsThatFollowIt) {
    struct Case {
        std::optional<std::string> banner, inter, reward;
        const char* error;  // null: none
        bool interLoads, rewardLoads;
    };
    // The match on "disable" is case-sensitive: "Disable" passes as an ordinary id, while
    // "disable" counts as blank just like an empty or absent one. The row with both banner and
    // reward blank expects the banner's error alone.
    const Case cases[] = {
        {"b", "i", "r", nullptr, true, true},
        {"Disable", "i", "r", nullptr, true, true},
        {"", "i", "r", "VungleAdsManager banner is blank.", false, false},
        {"disable", "i", "r", "VungleAdsManager banner is blank.", false, false},
        {std::nullopt, "i", "", "VungleAdsManager banner is blank.", false, false},
        {"b", "disable", "r", "VungleAdsManager INTER_ID is blank.", false, false},
        {"b", "i", "", "VungleAdsManager REWARD_ID is blank.", true, false},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(row);
        network_testing::ResetSdks();
        log.lines.clear();
        // Ids of the row's own, so that loads of earlier rows do not count.
        const std::string suffix = std::to_string(++row);
        // Turns "i" and "r" into "i1" and "r1" in the first row, "i2" and "r2" in the second, and
        // so on. Blank, disabled and absent ids pass unchanged, so the adapter's checks still meet
        // them. The banner id needs no suffix because its placement is not loaded.
        const auto own = [&](const std::optional<std::string>& id) {
            return id && *id == "i"   ? std::optional<std::string>("i" + suffix)
                   : id && *id == "r" ? std::optional<std::string>("r" + suffix)
                                      : id;
        };
        auto vungle = Make(c.banner, own(c.inter), own(c.reward));
        // The line is there before the first step, so it is written during construction. It names
        // the interstitial before the banner, and an absent id appears as empty text.
        EXPECT_TRUE(log.Has("[Info] Google: VungleAdsManager SDK gameId: app - " +
                            own(c.inter).value_or("") + " - " + c.banner.value_or("") + " - " +
                            own(c.reward).value_or("")));
        t.StepSeconds(2);
        EXPECT_TRUE(log.Has("[Warning] Google: VungleAdsManager SDK onInitializeEvent Inited."));
        // Compares the whole list, so a second blank-id error in the same row would fail as well.
        EXPECT_EQ(LinesWith("is blank."),
                  c.error ? std::vector<std::string>{"[Error] Google: " + std::string(c.error)}
                          : std::vector<std::string>{});
        // Asks about the suffixed unit even in rows whose interstitial id is blank; nothing has
        // requested that unit then, and its count is 0.
        EXPECT_EQ(sim().LoadCount(Vungle::UnitOf("i" + suffix)), c.interLoads ? 1 : 0);
        EXPECT_EQ(sim().LoadCount(Vungle::UnitOf("r" + suffix)), c.rewardLoads ? 1 : 0);
        EXPECT_EQ(vungle->InterLoaded(), c.interLoads);
        EXPECT_EQ(vungle->RewardLoaded(), c.rewardLoads);
        EXPECT_FALSE(vungle->BannerLoaded()) << "the banner placement is never loaded";
    }
}

TEST_F(VungleAdsManagerTest, APlacementOnceReportedPlayableStaysLoadedForGood) {
    auto vungle = Make("b", "i", "r");
    t.StepSeconds(2);
    ASSERT_TRUE(vungle->InterLoaded());
    EXPECT_TRUE(
        log.Has("[Warning] Google: VungleAdsManager Ad's playable state has been "
                "changed! placementID i. adPlayable: True"));
    // Scripted after the first load is done and before the show, so the failure falls on the
    // reload that follows the play.
    sim().ScriptNextLoad(Vungle::UnitOf("i"), LoadOutcome::Fail("No fill"));
    ASSERT_TRUE(vungle->ShowInter(journal.Close()));
    EXPECT_TRUE(vungle->InterLoaded()) << "also while it plays";
    t.StepSeconds(7);  // watched, finished, the reload fails
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"close true"}));
    EXPECT_TRUE(
        log.Has("[Warning] Google: VungleAdsManager Ad's playable state has been "
                "changed! placementID i. adPlayable: False"));
    EXPECT_TRUE(vungle->InterLoaded());
    // One load from initialisation and one after the play; the failed reload counts too.
    EXPECT_EQ(sim().LoadCount(Vungle::UnitOf("i")), 2) << "the finished placement reloads";

    // Nothing is there to play now: the SDK finishes the play at once, and the show ends.
    journal.calls.clear();
    // The show is accepted because the adapter goes by its own flag, which the "adPlayable: False"
    // report did not clear.
    ASSERT_TRUE(vungle->ShowInter(journal.Close()));
    // Two frames are enough here, as no ad runs. The close still reports true although the view
    // was not completed.
    t.Step();
    t.Step();
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"close true"}));
    EXPECT_TRUE(
        log.Has("[Info] Google: VungleAdsManager Ad finished - placementID i, was call to "
                "action clicked:False, is completed view:False"));
}

// The reward hangs on the finish event and not on its "is completed view" value: the CloseEarly
// row logs False there and still expects "reward true".
TEST_F(VungleAdsManagerTest, AFinishedRewardedPlacementEarnsEvenWhenClosedEarly) {
    struct Case {
        UserAction action;
        const char* finished;
    };
    const Case cases[] = {
        {UserAction::WatchToEnd,
         "[Info] Google: VungleAdsManager Ad finished - placementID r, was call to action "
         "clicked:False, is completed view:True"},
        {UserAction::CloseEarly,
         "[Info] Google: VungleAdsManager Ad finished - placementID r, was call to action "
         "clicked:False, is completed view:False"},
        {UserAction::Click,
         "[Info] Google: VungleAdsManager Ad finished - placementID r, was call to action "
         "clicked:True, is completed view:True"},
    };
    for (const Case& c : cases) {
        network_testing::ResetSdks();
        journal.calls.clear();
        auto vungle = Make("b", "i", "r");
        t.StepSeconds(2);
        // Has to come before ShowReward, since it settles how the simulated viewer treats the next
        // show of this placement.
        sim().ScriptNextShow(Vungle::UnitOf("r"), c.action);
        ASSERT_TRUE(vungle->ShowReward(journal.Close(), journal.Reward()));
        t.StepSeconds(6);
        // The reward carries an empty type and the amount 0, and it arrives before the close.
        EXPECT_EQ(journal.calls, (std::vector<std::string>{"reward true '' 0", "close true"}));
        EXPECT_TRUE(log.Has(c.finished));
        EXPECT_TRUE(
            log.Has("[Info] Google: VungleAdsManager Ad r is starting!  Pause your game  "
                    "animation or sound here."));
    }
}

TEST_F(VungleAdsManagerTest,
       PlaysTheInterstitialInOrientationModeAndTheVideoWithTheEarlyCloseDialog) {
    auto vungle = Make("b", "i", "r");
    t.StepSeconds(2);
    // Null callbacks are accepted: both this ad and the video below play without anyone to notify.
    ASSERT_TRUE(vungle->ShowInter(nullptr));
    EXPECT_EQ(Vungle::LastPlayOptions(), (platform::vungle::PlayOptions{{"orientation", true}}));
    // Lets the interstitial finish before the video starts. The play options have to be read after
    // each show, as the next one replaces them.
    t.StepSeconds(6);
    ASSERT_TRUE(vungle->ShowReward(nullptr, nullptr));
    EXPECT_EQ(Vungle::LastPlayOptions(),
              (platform::vungle::PlayOptions{
                  {"alertTitle", std::string("Vungle Ads!")},
                  {"alertText", std::string("If the video isn't completed you won't get your "
                                            "reward! Are you sure you want to close early?")},
                  {"closeText", std::string("Close")},
                  {"continueText", std::string("Keep Watching")}}));
}

TEST_F(VungleAdsManagerTest, APlayableReportSetsTheFlagOfTheFirstMatchingPlacement) {
    // The banner and the interstitial share a placement: its report marks the banner only.
    auto vungle = Make("p", "p", "r");
    t.StepSeconds(2);
    // The banner has no load of its own. The load made for the interstitial id "p" brings the
    // report, and the banner is compared first, so it takes the flag and the interstitial stays
    // unloaded. The reward id differs and is marked as usual.
    EXPECT_TRUE(vungle->BannerLoaded());
    EXPECT_FALSE(vungle->InterLoaded());
    EXPECT_TRUE(vungle->RewardLoaded());
}

TEST_F(VungleAdsManagerTest, TheSdksOwnMessagesGoToTheKitLogAsErrors) {
    auto vungle = Make("b", "i", "r");
    t.StepSeconds(1);
    // Good news is logged as an error too: the adapter does not grade the SDK's messages. The
    // final "app" is the app id given by Make.
    EXPECT_TRUE(
        log.Has("[Error] Google: VungleAdsManager SDK message: SDK initialised for app app"));
}

}  // namespace
