// The AdMob adapter over the AdMob SDK stand-in: the contract suite, and what is AdMob's own:
// blank ids, the retry budget and its messages, the banner's size, position and visibility,
// banners switched off at construction, and events handed over from the SDK's thread.
#include "ads/networks/AdmobManager.h"

#include <gtest/gtest.h>

#include <thread>

#include "AdapterContract.h"
#include "ads/core/AdSettings.h"
#include "ads/core/StorePref.h"
#include "platform/admob/MobileAds.h"

using adapter_contract::AdapterContractCase;
using adapter_contract::AdapterContractTest;
using adapter_contract::RewardCall;
using MobileAdsSDK::AdmobManager;
using MobileAdsSDK::AdvertiserSettings;
using MobileAdsSDK::AdvertiserType;
using platform::adsim::Format;
using platform::adsim::LoadOutcome;
using platform::adsim::Placement;
using platform::adsim::UnitKey;

namespace {

// An AdMob settings entry with these ids in the slots banner, interstitial, rewarded.
AdvertiserSettings Settings(const std::string& banner = "admob-banner",
                            const std::string& inter = "admob-inter",
                            const std::string& reward = "admob-reward") {
    return adapter_contract::NetworkSettings(AdvertiserType::Admob, {banner, inter, reward}, 4);
}

// One round: the simulator raises the events in a frame, the SDK's thread delivers them, and
// the next frame hands them to the adapter.
void PumpAdmob(testing_support::TestEngine& t) {
    t.Step();
    // The second step matters: the flush brings the events no further than the inbox, and a test
    // reading its results before another frame would miss them.
    platform::admob::FlushEvents();
    t.Step();
}

// Describes AdMob to the shared contract suite: how to make the adapter, how to run one round, and
// what a watched or an abandoned rewarded video reports.
AdapterContractCase AdmobCase() {
    AdapterContractCase c;
    c.name = "Admob";
    c.network = "AdMob";
    c.type = AdvertiserType::Admob;
    c.make = [] { return std::make_shared<AdmobManager>(Settings()); };
    c.pump = PumpAdmob;
    c.rewardWatched = RewardCall{true, "Reward", 0.0f};  // the record's kind, amount 0
    c.rewardClosedEarly = std::nullopt;                  // AdMob reports only earned rewards
    return c;
}

INSTANTIATE_TEST_SUITE_P(Admob, AdapterContractTest, ::testing::Values(AdmobCase()),
                         adapter_contract::AdapterContractName);

// The ids repeat the defaults of Settings and the network name repeats the one in AdmobCase.
// Change one without the other, and scripted failures would reach no request and the counts would
// be those of an unused unit.
const UnitKey kInter{"AdMob", Format::Interstitial, "admob-inter"};
const UnitKey kReward{"AdMob", Format::Rewarded, "admob-reward"};
const UnitKey kBanner{"AdMob", Format::Banner, "admob-banner"};

// The AdMob adapter on its own, with the kit's log recorded.
class AdmobManagerTest : public adapter_contract::AdapterContractTest {
  protected:
    // Stores the adapter in the fixture, where the inherited helpers find it, and also returns it
    // under its own type so that tests can reach its banner and inter objects. A second call
    // replaces the fixture's pointer, but the first adapter lives on as long as the test holds it.
    std::shared_ptr<AdmobManager> MakeAdmob(const AdvertiserSettings& settings = Settings()) {
        // Comes before construction so that the adapter meets a network that is ready for its
        // requests.
        SetUpNetwork();
        auto admob = std::make_shared<AdmobManager>(settings);
        adapter = admob;
        return admob;
    }
    kit_testing::LogRecorder log;
};

// The fixture's network set-up reads the case.
INSTANTIATE_TEST_SUITE_P(Admob, AdmobManagerTest, ::testing::Values(AdmobCase()),
                         adapter_contract::AdapterContractName);

// The id is trimmed but its case is kept: "  disable " switches a unit off, while "Disable" is an
// ordinary id that gets requested and filled.
TEST_P(AdmobManagerTest, BlankIdsSwitchTheirUnitOffAndOnlyExactlyDisableIsBlank) {
    struct Case {
        std::string id;
        bool blank;
    };
    for (const Case& c : std::vector<Case>{{"disable", true},
                                           {"", true},
                                           {"  disable ", true},
                                           {"Disable", false},
                                           {"DISABLE", false}}) {
        SCOPED_TRACE("id \"" + c.id + "\"");
        log.lines.clear();
        // The same id goes into all three slots, so one row checks each format's handling and its
        // own message.
        auto admob = MakeAdmob(Settings(c.id, c.id, c.id));
        PumpFor(1.0);
        EXPECT_EQ(admob->BannerLoaded(), !c.blank);
        EXPECT_EQ(admob->InterLoaded(), !c.blank);
        EXPECT_EQ(admob->RewardLoaded(), !c.blank);
        for (const char* line : {"[Error] Google: AdmobBaner is blank.",
                                 "[Error] Google: AdmobInter Interstitial is blank.",
                                 "[Error] Google: AdmobReward REWARD_ID is blank."})
            EXPECT_EQ(log.Has(line), c.blank) << line;
        if (!c.blank) continue;
        // Every show still ends in one callback, the interstitial without an object included.
        std::vector<std::string> got;
        // No round is pumped after these calls, so a refused show has to call back before it
        // returns.
        EXPECT_FALSE(admob->ShowInter([&](bool ok) { got.push_back(ok ? "true" : "false"); }));
        EXPECT_FALSE(admob->ShowReward([&](bool ok) { got.push_back(ok ? "true" : "false"); },
                                       [&](bool ok, const std::string&, float) {
                                           got.push_back(ok ? "reward true" : "reward false");
                                       }));
        // The first "false" is the interstitial's close; the rewarded show then gives its close
        // before its reward.
        EXPECT_EQ(got, (std::vector<std::string>{"false", "false", "reward false"}));
    }
}

// A budget of n allows n retries after the first request, so n + 1 loads in all. Budget 0 still
// makes one request, and its failure is final at once.
TEST_P(AdmobManagerTest, FailedLoadsAreRetriedWithinTheBudgetAndASuccessStartsTheCountAgain) {
    // Each row: "MAX_RETRY_ADS", then the failures in a row before a fill (-1: no fill at all).
    struct Case {
        int budget;
        int failuresBeforeFill;
    };
    // The last row is the one that recovers: two failures under a budget of 3 give retries 1 and
    // 2, and the third request fills.
    for (const Case& c : std::vector<Case>{{0, -1}, {2, -1}, {3, -1}, {3, 2}}) {
        SCOPED_TRACE("budget " + std::to_string(c.budget));
        log.lines.clear();
        // Removes the settings of the row before, so that each adapter is built from the values
        // written here alone.
        ASSERT_TRUE(t.engine.prefs().DeleteAll().ok());
        engine::PlayerPrefs::SetString("MAX_RETRY_ADS", std::to_string(c.budget));
        engine::PlayerPrefs::SetString("DISABLE_BANNER_ADS", "true");
        // Without a fill, one failure more than the budget is scripted, so that the last permitted
        // retry fails too. A budget of 2 needs 3 failures.
        const int failures = c.failuresBeforeFill < 0 ? c.budget + 1 : c.failuresBeforeFill;
        // Called here so that the counts and scripts below start from a network that is set up.
        // MakeAdmob calls it again, and the test relies on the scripted failures and load counts
        // outlasting that.
        SetUpNetwork();
        // Counts are compared as differences, because earlier rows have already loaded the same
        // units.
        const int interBefore = sim().LoadCount(kInter);
        const int rewardBefore = sim().LoadCount(kReward);
        for (int i = 0; i < failures; ++i) {
            sim().ScriptNextLoad(kInter, LoadOutcome::Fail("No fill"));
            sim().ScriptNextLoad(kReward, LoadOutcome::Fail("Timeout"));
        }
        auto admob = MakeAdmob(Settings());
        PumpFor(3.0);
        const int retries = std::min(failures, c.budget);
        for (int n = 1; n <= c.budget; ++n) {
            EXPECT_EQ(log.Has("[Error] Google: AdmobInter FailedToLoad -> Retry " +
                              std::to_string(n) + " event received with message: No fill"),
                      n <= retries);
            EXPECT_EQ(log.Has("[Error] Google: AdmobReward Failed -> Retry " + std::to_string(n) +
                              " event received with message: Timeout"),
                      n <= retries);
        }
        const bool exhausted = c.failuresBeforeFill < 0;
        EXPECT_EQ(log.Has("[Error] AdmobInter FailedToLoad event received with message: No fill"),
                  exhausted)
            << "the final line goes to the engine log directly";
        // Unlike the interstitial's final line, the rewarded one carries the "Google:" tag.
        EXPECT_EQ(
            log.Has("[Error] Google: AdmobReward Failed event received with message: Timeout"),
            exhausted);
        EXPECT_EQ(sim().LoadCount(kInter) - interBefore, retries + 1)
            << "no request after the last";
        EXPECT_EQ(admob->InterLoaded(), !exhausted);
        EXPECT_EQ(admob->RewardLoaded(), !exhausted);
        EXPECT_EQ(sim().LoadCount(kReward) - rewardBefore, retries + 1);
        // Rows without a fill end here, as there is no ad to show and close.
        if (exhausted) continue;
        // After the fill the count starts again: two more failures read 1 and 2, not 3 and 4.
        EXPECT_EQ(admob->inter->currentRetry, 0);
        sim().ScriptNextLoad(kInter, LoadOutcome::Fail("Again"));
        sim().ScriptNextLoad(kInter, LoadOutcome::Fail("Again"));
        log.lines.clear();
        // The show is needed just to make the adapter request again after the close; nobody waits
        // for a callback, hence the null.
        ASSERT_TRUE(admob->ShowInter(nullptr));
        // Brings the ad onto the screen, without which there would be nothing to close.
        Pump();
        ASSERT_TRUE(CloseNow());
        PumpFor(3.0);
        EXPECT_TRUE(
            log.Has("[Error] Google: AdmobInter FailedToLoad -> Retry 1 event received "
                    "with message: Again"));
        EXPECT_TRUE(
            log.Has("[Error] Google: AdmobInter FailedToLoad -> Retry 2 event received "
                    "with message: Again"));
        EXPECT_TRUE(admob->InterLoaded()) << "the third request after the close fills";
    }
}

// This value is compared as it stands, without the trimming that ad ids get, so " true" and "True"
// both give the plain banner.
TEST_P(AdmobManagerTest, OnlyExactlyTrueOrNoValueGivesTheSmartBanner) {
    struct Case {
        std::optional<std::string> value;
        platform::admob::AdSize size;
    };
    using platform::admob::AdSize;
    for (const Case& c : std::vector<Case>{{std::nullopt, AdSize::SmartBanner},
                                           {"true", AdSize::SmartBanner},
                                           {"false", AdSize::Banner},
                                           {"True", AdSize::Banner},
                                           {" true", AdSize::Banner}}) {
        SCOPED_TRACE(c.value.value_or("(none)"));
        ASSERT_TRUE(t.engine.prefs().DeleteAll().ok());
        engine::PlayerPrefs::SetString("DISABLE_BANNER_ADS", "false");
        // For the first row the key stays absent after DeleteAll, which is not the same as an
        // empty or false value.
        if (c.value) engine::PlayerPrefs::SetString("IS_SMART_BANNER", *c.value);
        auto admob = MakeAdmob();
        // No round has been pumped: the view and its size exist as soon as the adapter does, so
        // the settings must be written before MakeAdmob.
        ASSERT_NE(admob->banner->bannerView, nullptr);
        EXPECT_EQ(admob->banner->bannerView->size(), c.size);
    }
}

TEST_P(AdmobManagerTest, TheBannerPositionIsPassedAsThePositionCode) {
    struct Case {
        std::string position;
        int code;
        Placement placement;
    };
    // Code 5 shows that the number is handed on unchanged and not reduced to top or bottom; the
    // simulator places that code at the bottom.
    for (const Case& c : std::vector<Case>{
             {"0", 0, Placement::Top}, {"1", 1, Placement::Bottom}, {"5", 5, Placement::Bottom}}) {
        SCOPED_TRACE("BANNER_POSITION " + c.position);
        engine::PlayerPrefs::SetString("BANNER_POSITION", c.position);
        auto admob = MakeAdmob();
        EXPECT_EQ(admob->banner->bannerView->position(), c.code);
        ASSERT_TRUE(PumpUntil([&] { return admob->BannerLoaded(); }));
        EXPECT_TRUE(admob->ShowBanner());
        Pump();
        ASSERT_EQ(sim().OnScreen().size(), 1u);
        EXPECT_EQ(sim().OnScreen()[0].placement, c.placement);
        // Hiding clears the screen, so that the next row again finds exactly one banner. The reset
        // gives up the fixture's share of the adapter before a new one is made.
        admob->HideBanner();
        adapter.reset();
    }
}

TEST_P(AdmobManagerTest, ABannerLoadedBeforeItIsAskedForIsHiddenAndOneAskedForEarlierStays) {
    auto admob = MakeAdmob();
    // A refused show leaves no wish behind: the banner is still hidden when it loads a moment
    // later. That is why the second half of the test sets isShowing itself.
    EXPECT_FALSE(admob->ShowBanner()) << "not loaded yet";
    EXPECT_TRUE(log.Has("[Error] Google: AdmobBanner not loaded. Click load to request an ad."));
    ASSERT_TRUE(PumpUntil([&] { return admob->BannerLoaded(); }));
    Pump();
    EXPECT_TRUE(sim().OnScreen().empty()) << "the SDK showed it on load; the adapter hid it";
    EXPECT_TRUE(log.Has("[Warning] Google: AdmobBaner OnAdLoaded event received. "));
    EXPECT_TRUE(admob->ShowBanner());
    EXPECT_EQ(sim().OnScreen().size(), 1u);
    EXPECT_TRUE(log.Has("[Info] Google: AdmobBanner are showing"));

    // A banner asked for before its load (isShowing already set) stays once it loads.
    auto second = MakeAdmob(Settings("admob-banner-2"));
    second->banner->isShowing = true;
    ASSERT_TRUE(PumpUntil([&] { return second->BannerLoaded(); }));
    Pump();
    EXPECT_EQ(sim().OnScreen().size(), 2u);
}

TEST_P(AdmobManagerTest, BannersSwitchedOffAtConstructionStayOffForTheRun) {
    // The switch is read while the adapter is built. Turning it back after MakeAdmob therefore
    // changes nothing: no view exists, and no banner request goes out even though rounds are
    // pumped.
    engine::PlayerPrefs::SetString("DISABLE_BANNER_ADS", "true");
    auto admob = MakeAdmob();
    engine::PlayerPrefs::SetString("DISABLE_BANNER_ADS", "false");
    PumpFor(1.0);
    EXPECT_EQ(admob->banner->bannerView, nullptr);
    EXPECT_FALSE(admob->BannerLoaded());
    EXPECT_FALSE(admob->ShowBanner());
    EXPECT_TRUE(log.Has("[Error] Google: AdmobBanner not loaded. Click load to request an ad."));
    EXPECT_EQ(sim().LoadCount(kBanner), 0);
    EXPECT_TRUE(admob->InterLoaded()) << "the other formats load as usual";
}

TEST_P(AdmobManagerTest, EventsFromTheSdksThreadReachTheGameOnTheKitsThread) {
    auto admob = MakeAdmob();
    ASSERT_TRUE(PumpUntil([&] { return admob->RewardLoaded(); }));
    // The test drives the frames itself, so its own thread is the one on which the callbacks must
    // run.
    const std::thread::id kit = std::this_thread::get_id();
    std::vector<std::thread::id> threads;
    // Both callbacks record into a vector without a lock, which is sound just because they are
    // expected on this one thread.
    admob->ShowReward(
        [&](bool) { threads.push_back(std::this_thread::get_id()); },
        [&](bool, const std::string&, float) { threads.push_back(std::this_thread::get_id()); });
    Pump();
    ASSERT_TRUE(Watch());
    // The frame that ends the video may already drain what the delivery thread was quick to
    // hand in; whatever it missed waits in the inbox for the next frame.
    t.Step();
    platform::admob::FlushEvents();
    t.Step();
    // Two entries mean that the close and the reward each called back once; a third, or another
    // thread's id, would fail.
    EXPECT_EQ(threads, (std::vector<std::thread::id>{kit, kit}));
    EXPECT_TRUE(log.Has("[Info] Google: AdmobReward Rewarded event received."));
    EXPECT_TRUE(log.Has("[Info] Google: AdmobReward Closed event received."));
}

TEST_P(AdmobManagerTest, AClosedInterstitialCallsBackOnceAndRequestsTheNext) {
    auto admob = MakeAdmob();
    ASSERT_TRUE(PumpUntil([&] { return admob->InterLoaded(); }));
    const int loads = sim().LoadCount(kInter);
    int closes = 0;
    // A close with false would add 100, so a total of 1 can come from a single successful close
    // and from nothing else.
    EXPECT_TRUE(admob->ShowInter([&](bool ok) { closes += ok ? 1 : 100; }));
    // Logged by the show call itself, whereas the Opened line below needs a round, being an event
    // from the SDK.
    EXPECT_TRUE(log.Has("[Info] Google: AdmobInter Interstitial is showing."));
    Pump();
    EXPECT_TRUE(log.Has("[Info] AdmobInter Opened event received"));
    ASSERT_TRUE(Click());
    // The click is enough here: within this second the ad is left, closed, and followed by a new
    // load.
    PumpFor(1.0);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(log.Has("[Info] AdmobInter LeftApplication event received"));
    EXPECT_TRUE(log.Has("[Info] AdmobInter Close event received."));
    EXPECT_EQ(sim().LoadCount(kInter), loads + 1) << "the next one is requested after the close";
    EXPECT_TRUE(admob->InterLoaded());
    // A subscriber added to the slot hears the next close alongside nothing else.
    int subscribed = 0;
    admob->inter->adsEventHandler.Add([&](bool) { ++subscribed; });
    // The null callback replaces what the slot held, the subscriber added just above included. The
    // next close thus calls nobody, and both counters stay as they are.
    EXPECT_TRUE(admob->ShowInter(nullptr)) << "a show sets the slot outright";
    Pump();
    ASSERT_TRUE(CloseNow());
    PumpFor(1.0);
    EXPECT_EQ(subscribed, 0);
    EXPECT_EQ(closes, 1);
}

}  // namespace

namespace {

// Measures the waits by noting the game time at which each request appears. All loads fail, so the
// budget of 7 is used up completely.
TEST_P(AdmobManagerTest, PacedRetriesWaitTwoFourEightUpToSixtyFourSecondsWithinTheBudget) {
    engine::PlayerPrefs::SetString("MAX_RETRY_ADS", "7");
    engine::PlayerPrefs::SetString("RETRY_PACING", "true");
    Make(Fill::Never);
    std::vector<double> loads;  // game time of each interstitial request
    int seen = 0;
    // The waits add up to 190 seconds, or 228 with a fifth more on each, so 300 leaves room to
    // notice a ninth request that should not come.
    while (engine::Time::time() < 300.0) {
        if (sim().LoadCount(kInter) > seen) {
            seen = sim().LoadCount(kInter);
            loads.push_back(engine::Time::time());
        }
        Pump();
    }
    ASSERT_EQ(loads.size(), 8u) << "the first load and the seven retries of the budget";
    // Doubles from 2 and stops growing at 64, which is why the last two entries are equal.
    const double schedule[] = {2, 4, 8, 16, 32, 64, 64};
    for (std::size_t i = 0; i + 1 < loads.size(); ++i) {
        SCOPED_TRACE(i + 1);
        // The gap between two requests includes the 0.1 seconds the failing load itself takes;
        // what remains is the pause. For the third gap the bounds are 7.95 and 9.7 seconds.
        const double wait = loads[i + 1] - loads[i] - 0.1;  // less the load's latency
        EXPECT_GE(wait, schedule[i] - 0.05);
        EXPECT_LE(wait, schedule[i] * 1.2 + 0.1) << "at most a fifth more, and a round";
    }
    EXPECT_TRUE(log.HasSubstring("AdsManager load retry 7 in "));
}

TEST_P(AdmobManagerTest, AnAdOlderThanItsTimeToLiveIsDroppedAndLoadedAgainInsteadOfShown) {
    MakeLoaded();
    MobileAdsSDK::BaseMobileAdsSDKManager& kit = MobileAdsSDK::BaseMobileAdsSDKManager::Instance();
    MobileAdsSDK::BaseMobileAdsSDKManager::InitSDK(std::nullopt, nullptr, true);
    MobileAdsSDK::StorePref::SetTimeShowAds(0);
    // The adapter is added to the kit's list by hand because the age check belongs to the kit:
    // asked directly, the adapter goes on reporting an old ad as loaded.
    kit.adsManagers.push_back(adapter);

    // An hour by default: a minute's wait changes nothing.
    PumpFor(61);
    kit.ShowInterstitial(CloseRecorder());
    Pump();
    ASSERT_TRUE(sim().FullScreen().has_value());
    ASSERT_TRUE(Watch());
    // Waits for the close callback and for the next ad, since it is this second ad that is to grow
    // old.
    ASSERT_TRUE(PumpUntil([&] { return !calls.empty() && adapter->InterLoaded(); }));

    // Takes effect on an ad already loaded and an adapter already built. At 61 seconds the ad is
    // just past the limit of 60.
    engine::PlayerPrefs::SetString("AD_TTL", "60");
    PumpFor(61);
    ASSERT_TRUE(adapter->InterLoaded()) << "the SDK would still show it";
    const int loads = sim().LoadCount(kInter);
    // The first show left its own close entry, which would spoil the exact comparison below.
    calls.clear();
    kit.ShowInterstitial(CloseRecorder());
    // The caller is not kept waiting for the replacement: it hears false at once, and the new
    // request is already counted before another round is pumped.
    EXPECT_EQ(calls, std::vector<std::string>{"close false"});
    EXPECT_FALSE(sim().FullScreen().has_value());
    EXPECT_EQ(sim().LoadCount(kInter), loads + 1);
    EXPECT_TRUE(log.HasSubstring("AdsManager dropped an expired Interstitial of Admob"));

    // The replacement is far younger than 60 seconds, so the same limit lets it through.
    ASSERT_TRUE(PumpUntil([&] { return adapter->InterLoaded(); }));
    kit.ShowInterstitial(CloseRecorder());
    Pump();
    EXPECT_TRUE(sim().FullScreen().has_value()) << "the fresh one shows";
}

}  // namespace
