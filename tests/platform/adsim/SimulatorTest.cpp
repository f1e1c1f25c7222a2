// The ad networks that the SDK stand-ins talk to: loads answered after their latency, shown
// ads and what the simulated user does with them, expiry, banners on screen, the scripts, and
// the defaults read from the content file.
#include "platform/adsim/Simulator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

using platform::adsim::Format;
using platform::adsim::LoadHandlers;
using platform::adsim::LoadOutcome;
using platform::adsim::Placement;
using platform::adsim::ShowHandlers;
using platform::adsim::Simulator;
using platform::adsim::UnitBehaviour;
using platform::adsim::UnitKey;
using platform::adsim::UserAction;
using testing_support::TestEngine;

namespace {

// All three units belong to the network "AdMob", so one SetNetworkDefaults("AdMob", ...) covers
// each of them, while scripts and SetUnitBehaviour address a single unit by its whole key.
const UnitKey kInter{"AdMob", Format::Interstitial, "inter-1"};
const UnitKey kVideo{"AdMob", Format::Rewarded, "video-1"};
const UnitKey kBanner{"AdMob", Format::Banner, "banner-1"};

// The tests' waits are built on these numbers: 0.6 s passes the load latency, 1.0 s falls inside
// the dwell time and 2.1 s beyond it, 9 s is short of expiry. Change one here and those waits must
// change too. The fill rate stays at its built-in 1, so an unscripted load is filled.
UnitBehaviour Quick() {
    UnitBehaviour b;
    b.loadLatency = 0.5;
    b.dwell = 2.0;
    b.expiry = 10.0;
    b.rewardName = "Gems";
    b.rewardAmount = 3;
    return b;
}

// Each test makes a request, lets simulated time pass with t.StepSeconds, and compares `events`,
// to which the handlers append one string per report. Comparing the whole vector checks the order
// of the reports and that there are no extra ones.
class SimulatorTest : public ::testing::Test {
  protected:
    SimulatorTest() : sim(Simulator::Current()) { sim.SetNetworkDefaults("AdMob", Quick()); }

    // Requests an ad and records its answer as "loaded" or "failed: message".
    std::uint64_t Load(const UnitKey& unit) {
        return sim.Load(unit, LoadHandlers{[this](std::uint64_t) { events.push_back("loaded"); },
                                           [this](const std::string& message) {
                                               events.push_back("failed: " + message);
                                           }});
    }
    // Shows a ready ad and records what it reports.
    bool Show(std::uint64_t ad) {
        ShowHandlers h;
        h.opened = [this] { events.push_back("opened"); };
        h.clicked = [this] { events.push_back("clicked"); };
        h.leftApplication = [this] { events.push_back("left"); };
        h.rewarded = [this](const std::string& name, int amount) {
            // Plain "rewarded" needs both the name and the amount set in Quick(). Anything else
            // gets the name appended, so 5 Gems would read "rewarded Gems" and fail the
            // comparison.
            events.push_back(name == "Gems" && amount == 3 ? "rewarded" : "rewarded " + name);
        };
        h.failed = [this](const std::string& m) { events.push_back("show failed: " + m); };
        h.closed = [this](bool completed) {
            events.push_back(completed ? "closed completed" : "closed early");
        };
        return sim.Show(ad, std::move(h));
    }
    // Waits 0.6 s against a latency of 0.5 s, then drops all events recorded so far, so the caller
    // sees only what the show reports. The check is an EXPECT because gtest's ASSERT macros cannot
    // be used in a function that returns a value.
    std::uint64_t LoadReady(const UnitKey& unit) {
        const std::uint64_t ad = Load(unit);
        t.StepSeconds(0.6);
        EXPECT_TRUE(sim.IsReady(ad));
        events.clear();
        return ad;
    }

    // Members are initialised in the order of declaration: the engine has to exist before the
    // constructor asks for Simulator::Current(), so `t` stays above `sim`.
    TestEngine t;
    Simulator& sim;
    std::vector<std::string> events;
};

TEST_F(SimulatorTest, ALoadIsAnsweredByAPumpOnceItsLatencyHasPassed) {
    const std::uint64_t ad = Load(kInter);
    EXPECT_TRUE(events.empty()) << "nothing is answered inside the request";
    // 0.4 s is short of the 0.5 s latency; the next 0.2 s brings the total to 0.6 s and the answer
    // with it.
    t.StepSeconds(0.4);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(sim.IsReady(ad));
    t.StepSeconds(0.2);
    EXPECT_EQ(events, std::vector<std::string>{"loaded"});
    EXPECT_TRUE(sim.IsReady(ad));
    EXPECT_EQ(sim.LoadCount(kInter), 1);
}

TEST_F(SimulatorTest, ScriptedLoadsAreUsedInOrderByTheirUnitOnly) {
    // Scripts queue up per unit and each load of that unit takes one, so the video's request in
    // between must leave both failures for the interstitial.
    sim.ScriptNextLoad(kInter, LoadOutcome::Fail("No fill"));
    sim.ScriptNextLoad(kInter, LoadOutcome::Fail("Network error"));
    Load(kVideo);  // another unit: not scripted
    Load(kInter);
    Load(kInter);
    Load(kInter);  // the scripts are used up: the fill rate of 1 fills it
    // All four requests share one latency and fall due together, so the events come in the order
    // of the requests.
    t.StepSeconds(0.6);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "failed: No fill",
                                                "failed: Network error", "loaded"}));
}

TEST_F(SimulatorTest, FillsAreDrawnFromTheSeedAndRepeatWithIt) {
    UnitBehaviour half = Quick();
    half.fillRate = 0.5;
    half.failureMessage = "No ads";
    sim.SetUnitBehaviour(kInter, half);
    auto draw = [&] {
        // Reseeding at the start of each draw restarts the random sequence; without it the second
        // draw would go on where the first stopped and differ.
        sim.Seed(42);
        events.clear();
        for (int i = 0; i < 40; ++i)
            Load(kInter);
        t.StepSeconds(0.6);
        return events;
    };
    const std::vector<std::string> first = draw();
    EXPECT_EQ(draw(), first);
    const auto fills = std::count(first.begin(), first.end(), "loaded");
    // About 20 of the 40 loads should fill at a rate of 0.5. The bounds accept 9 to 31, nearly
    // four standard deviations either way, and rule out a rate that is ignored.
    EXPECT_GT(fills, 8);
    EXPECT_LT(fills, 32);
    EXPECT_EQ(std::count(first.begin(), first.end(), "failed: No ads"), 40 - fills);
}

TEST_F(SimulatorTest, TheSimulatedUserActsOnAShownAdAfterItsDwellTime) {
    struct Case {
        UnitKey unit;
        UserAction action;
        std::vector<std::string> events;
    };
    // A click on a video still earns the reward and counts as completed, whereas closing early
    // earns nothing. An interstitial never reports a reward.
    const std::vector<Case> cases = {
        {kVideo, UserAction::WatchToEnd, {"opened", "rewarded", "closed completed"}},
        {kVideo, UserAction::CloseEarly, {"opened", "closed early"}},
        {kVideo, UserAction::Click, {"opened", "clicked", "left", "rewarded", "closed completed"}},
        {kInter, UserAction::WatchToEnd, {"opened", "closed completed"}},
        {kInter, UserAction::Click, {"opened", "clicked", "left", "closed completed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(platform::adsim::FormatName(c.unit.format)) + " " +
                     std::to_string(static_cast<int>(c.action)));
        const std::uint64_t ad = LoadReady(c.unit);
        sim.ScriptNextShow(c.unit, c.action);
        ASSERT_TRUE(Show(ad));
        EXPECT_FALSE(sim.IsReady(ad)) << "a shown ad is used up";
        // The refused second show must also stay silent: the check a second later still finds a
        // single "opened".
        EXPECT_FALSE(Show(ad));
        ASSERT_TRUE(sim.FullScreen().has_value());
        EXPECT_EQ(sim.FullScreen()->unit, c.unit);
        // One second is half the dwell time, so even a scripted click has not been reported yet.
        // Another 1.1 s makes 2.1 s and passes it.
        t.StepSeconds(1.0);
        EXPECT_EQ(events, std::vector<std::string>{"opened"});
        t.StepSeconds(1.1);
        EXPECT_EQ(events, c.events);
        EXPECT_FALSE(sim.FullScreen().has_value());
        events.clear();
    }
}

TEST_F(SimulatorTest, AnAdTheUserStaysOnClosesByItsCloseControl) {
    // Before the dwell time a video closed by its control has not been watched; after it, it has.
    for (const double wait : {1.0, 2.5}) {
        const std::uint64_t ad = LoadReady(kVideo);
        sim.ScriptNextShow(kVideo, UserAction::Stay);
        ASSERT_TRUE(Show(ad));
        // With a dwell time of 2 s, the 1.0 s wait closes the video early and the 2.5 s wait
        // closes it as watched. In both cases Stay keeps the ad up until the control is pressed.
        t.StepSeconds(wait);
        EXPECT_TRUE(sim.FullScreen().has_value());
        EXPECT_TRUE(sim.CloseFullScreen());
        t.Step();
        EXPECT_EQ(events, wait < 2.0 ? (std::vector<std::string>{"opened", "closed early"})
                                     : (std::vector<std::string>{"opened", "rewarded",
                                                                 "closed completed"}));
        EXPECT_FALSE(sim.CloseFullScreen()) << "nothing is left on screen";
        // In the 1.0 s case this runs past the moment the dwell time would have ended, so a
        // leftover timer would show up as a second close.
        t.StepSeconds(3.0);
        EXPECT_EQ(events.size(), wait < 2.0 ? 2u : 3u) << "one close per show";
        events.clear();
    }
}

TEST_F(SimulatorTest, AScriptedShowFailureReportsItsMessageAndNoClose) {
    const std::uint64_t ad = LoadReady(kVideo);
    sim.FailNextShow(kVideo, "Video playback error");
    // The show is still accepted; the failure arrives later through the `failed` handler, in place
    // of "opened". Three seconds outlast the dwell time, so a stray close would be caught.
    ASSERT_TRUE(Show(ad));
    t.StepSeconds(3.0);
    EXPECT_EQ(events, std::vector<std::string>{"show failed: Video playback error"});
    EXPECT_FALSE(sim.FullScreen().has_value());
}

TEST_F(SimulatorTest, ALoadedAdExpiresAfterItsTimeOrWhenTold) {
    const std::uint64_t late = LoadReady(kInter);
    // The ad was answered about 0.1 s before LoadReady returned, so it is now roughly 9.1 s old,
    // under the expiry of 10 s. The next 1.5 s takes it to about 10.6 s.
    t.StepSeconds(9.0);
    EXPECT_TRUE(sim.IsReady(late));
    t.StepSeconds(1.5);
    EXPECT_FALSE(sim.IsReady(late));
    EXPECT_TRUE(sim.IsExpired(late));
    EXPECT_FALSE(Show(late));

    const std::uint64_t now = LoadReady(kInter);
    // Expiry is requested by unit, not by ad, and holds at once without a frame in between.
    sim.ExpireNow(kInter);
    EXPECT_TRUE(sim.IsExpired(now));
    EXPECT_FALSE(Show(now));
}

TEST_F(SimulatorTest, ABannerIsAStripOnScreenUntilHiddenAndStaysLoaded) {
    const std::uint64_t ad = LoadReady(kBanner);
    ASSERT_TRUE(sim.ShowBanner(ad, Placement::Top));
    // No frame is run between the calls and these checks: showing, moving and hiding a banner take
    // effect inside the call.
    ASSERT_EQ(sim.OnScreen().size(), 1u);
    EXPECT_EQ(sim.OnScreen()[0].placement, Placement::Top);
    EXPECT_FALSE(sim.FullScreen().has_value()) << "a banner is no full-screen ad";
    ASSERT_TRUE(sim.ShowBanner(ad, Placement::Bottom));
    ASSERT_EQ(sim.OnScreen().size(), 1u) << "showing again moves it";
    EXPECT_EQ(sim.OnScreen()[0].placement, Placement::Bottom);
    sim.HideBanner(ad);
    EXPECT_TRUE(sim.OnScreen().empty());
    // Twice the expiry time of 10 s, spent hidden.
    t.StepSeconds(20.0);
    EXPECT_TRUE(sim.ShowBanner(ad, Placement::Bottom)) << "a banner that was shown does not expire";
}

TEST_F(SimulatorTest, ADestroyedAdReportsNothingMore) {
    const std::uint64_t loading = Load(kInter);
    sim.Destroy(loading);
    const std::uint64_t shown = LoadReady(kVideo);
    ASSERT_TRUE(Show(shown));
    // No frame has run since Show, so even "opened" is still waiting; destroying the ad drops that
    // report together with the later ones.
    sim.Destroy(shown);
    EXPECT_FALSE(sim.FullScreen().has_value());
    t.StepSeconds(5.0);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(sim.PendingEvents(), 0u);
}

TEST_F(SimulatorTest, AHandlerMayRequestTheNextAdFromItsClose) {
    UnitBehaviour instant = Quick();
    instant.loadLatency = 0.0;
    sim.SetUnitBehaviour(kInter, instant);
    std::uint64_t next = 0;
    const std::uint64_t ad = LoadReady(kInter);
    ShowHandlers h;
    // The request is made while the simulator is delivering the close, so its queue must accept
    // new entries during delivery. Only `closed` is set here, which leaves the new load's answer
    // as the sole event.
    h.closed = [&](bool) { next = Load(kInter); };
    ASSERT_TRUE(sim.Show(ad, std::move(h)));
    t.StepSeconds(2.1);
    ASSERT_NE(next, 0u);
    EXPECT_EQ(events, std::vector<std::string>{"loaded"})
        << "an answer due now comes in the same pump";
    EXPECT_TRUE(sim.IsReady(next));
}

// The defaults per network come from the content file "adsim.json".
class SimulatorDataFileTest : public ::testing::Test {
  protected:
    SimulatorDataFileTest() {
        // The temp folder replaces the whole assets folder for the engine, so the device data has
        // to be there beside "adsim.json".
        std::filesystem::copy(testing_support::AssetsDir() / "devices", dir.path() / "devices",
                              std::filesystem::copy_options::recursive);
    }
    // A content folder with `file` as "adsim.json" (none for null; the loop's first case).
    testing_support::TestEngineOptions With(const std::string* file) {
        // The folder is shared by all calls in a test and a null removes nothing, so a null after
        // another case would still find that case's file.
        if (file) dir.Write("adsim.json", *file);
        return testing_support::WithAssets(dir.path());
    }
    testing_support::TempDir dir;
};

TEST_F(SimulatorDataFileTest, TheShippedFileNamesAllSixNetworks) {
    TestEngine t;
    Simulator& sim = Simulator::Current();
    for (const char* network :
         {"AdMob", "Facebook", "ironSource", "Vungle", "AdColony", "Nimbus"}) {
        // The unit "x" has no behaviour of its own, so the answer is the network's default.
        const UnitBehaviour b = sim.Behaviour(UnitKey{network, Format::Interstitial, "x"});
        EXPECT_GT(b.loadLatency, 0.0) << network;
        EXPECT_GT(b.fillRate, 0.5) << network;
        EXPECT_GT(b.dwell, 0.0) << network;
    }
}

TEST_F(SimulatorDataFileTest, AMissingOrBrokenFileIsLoggedAndTheBuiltInDefaultsHold) {
    const std::string broken = R"({"networks": {"AdMob": {"fillRate": "high"}}})";
    const std::string outOfRange = R"({"networks": {"AdMob": {"fillRate": 2}}})";
    const std::string truncated = R"({"networks": {"AdMob": )";
    // In order: no file, a value of the wrong type, a rate above 1, and JSON that breaks off. The
    // cast gives the null the same type as the other entries, which the braced list needs to
    // deduce its element type.
    for (const std::string* file :
         {static_cast<const std::string*>(nullptr), &broken, &outOfRange, &truncated}) {
        std::vector<std::string> lines;
        // Subscribed before the engine is built, since the message is logged during start-up.
        auto sub = engine::Log::Subscribe([&](const std::string& line, const std::string&,
                                              engine::LogType) { lines.push_back(line); });
        TestEngine t(With(file));
        Simulator& sim = Simulator::Current();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("AdSim: "), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("built-in defaults"), std::string::npos) << lines[0];
        const UnitBehaviour b = sim.Behaviour(kInter);
        EXPECT_EQ(b.fillRate, UnitBehaviour{}.fillRate);
        EXPECT_EQ(b.loadLatency, UnitBehaviour{}.loadLatency);
    }
}

TEST_F(SimulatorDataFileTest, AFileSetsEachNetworksDefaultsAndLeavesOthersBuiltIn) {
    const std::string file = R"({"seed": 3, "networks": {"AdMob": {"loadLatency": 2,
        "fillRate": 0.25, "failureMessage": "Nothing", "dwell": 7, "action": "CloseEarly"}}})";
    TestEngine t(With(&file));
    Simulator& sim = Simulator::Current();
    const UnitBehaviour admob = sim.Behaviour(kInter);
    EXPECT_EQ(admob.loadLatency, 2.0);
    EXPECT_EQ(admob.fillRate, 0.25);
    EXPECT_EQ(admob.failureMessage, "Nothing");
    EXPECT_EQ(admob.dwell, 7.0);
    EXPECT_EQ(admob.action, UserAction::CloseEarly);
    // Keys the file leaves out keep their built-in values, and so does a network it does not name,
    // as Vungle shows.
    EXPECT_EQ(admob.expiry, UnitBehaviour{}.expiry);
    EXPECT_EQ(sim.Behaviour(UnitKey{"Vungle", Format::Banner, "b"}).fillRate, 1.0);
    EXPECT_EQ(&Simulator::Current(), &sim) << "one simulator per engine";
}

}  // namespace

namespace {

// An eCPM is the price of a thousand impressions: 6 dollars gives 0.006 a show, or 6000 micros,
// and 50 % either way gives 3000 to 9000. Halving for privacy gives 1500 to 4500. The floor of
// 10'000 lies above the highest possible price, so that load cannot fill.
TEST_F(SimulatorTest, PricesFollowTheFormatsEcpmAndThePrivacyAndFloorsOfTheNetwork) {
    struct Case {
        platform::adsim::Privacy privacy;
        bool servesChildren;
        std::int64_t floor;
        const char* answer;        // the load's event
        std::int64_t least, most;  // the impression's value, micros
    };
    platform::adsim::Privacy nonPersonalised;
    nonPersonalised.nonPersonalised = true;
    platform::adsim::Privacy child;
    child.childDirected = true;
    const Case cases[] = {
        {{}, true, 0, "loaded", 3000, 9000},               // ecpm 6: $0.006 a shown ad, +-50 %
        {nonPersonalised, true, 0, "loaded", 1500, 4500},  // half for ads without personal data
        {child, true, 0, "loaded", 1500, 4500},            // a network that serves children
        {child, false, 0, "failed: No fill: the network serves no child-directed apps", 0, 0},
        {{}, true, 10'000, "failed: No fill: no ad priced above the floor", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        UnitBehaviour b = Quick();
        b.ecpm = {0.5, 6.0, 12.0};
        b.servesChildren = c.servesChildren;
        sim.SetNetworkDefaults("AdMob", b);
        // Privacy and floor are set anew for each case, replacing the previous case's values, and
        // before the load, which is where they can refuse a fill.
        platform::adsim::PrivacyTable::Set("AdMob", c.privacy);
        platform::adsim::PriceFloors::Set("AdMob", c.floor);
        events.clear();
        const std::uint64_t ad = Load(kInter);
        t.StepSeconds(1);
        ASSERT_EQ(events, std::vector<std::string>{c.answer});
        // A refused load has no ad to show, which the table marks with a least value of 0.
        if (c.least == 0) continue;
        ASSERT_TRUE(Show(ad));
        // Read straight after Show with no frame between: the impression is recorded by the show
        // itself, not at the close.
        const auto shown = sim.LastImpression("AdMob", Format::Interstitial);
        ASSERT_TRUE(shown.has_value());
        EXPECT_EQ(shown->ad, ad);
        EXPECT_GE(shown->valueMicros, c.least);
        EXPECT_LE(shown->valueMicros, c.most);
        // Takes the ad off the screen before the next case; the step delivers its close report,
        // which the next round clears.
        sim.CloseFullScreen();
        t.StepSeconds(1);
    }
    // Both tables are set through static calls rather than through `sim`, so they are emptied here
    // to keep these values from other tests.
    platform::adsim::PrivacyTable::Reset();
    platform::adsim::PriceFloors::Reset();
    // A negative price makes Configure return an error.
    EXPECT_FALSE(sim.Configure(R"({"networks": {"AdMob": {"ecpm": {"Banner": -1}}}})").ok());
}

}  // namespace
