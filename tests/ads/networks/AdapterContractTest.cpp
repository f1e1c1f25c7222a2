// The contract of every network adapter, as the kit relies on it: made with valid ids it loads
// each format; its loaded queries only answer; a shown ad ends in exactly one close callback;
// a video's reward comes before its close; a show of an ad that is not loaded fails at once.
// Each network instantiates the suite in a file of its own (AdapterContract.h says how).
#include "AdapterContract.h"

namespace adapter_contract {

namespace {

using platform::adsim::Format;
using platform::adsim::Placement;

}  // namespace

// Googletest fails a binary in which a parameterized suite has no instantiation. The cases come
// from the networks' own files, so this lets the suite link without one.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(AdapterContractTest);

TEST_P(AdapterContractTest, MadeWithValidIdsItLoadsEveryFormatAndNamesItself) {
    MakeLoaded();
    EXPECT_EQ(adapter->IsAdsType(), GetParam().type);
    // Loading alone must open nothing. MakeLoaded has only pumped rounds until the ads were ready,
    // so an ad on screen here would have opened without a show.
    EXPECT_TRUE(sim().OnScreen().empty()) << "nothing is on screen before a show";
}

TEST_P(AdapterContractTest, LoadedQueriesAnswerWithoutChangingAnything) {
    MakeLoaded();
    // The count of the simulator's waiting events serves as the probe. No round is pumped inside
    // the loop, so the clock stands still and a different count afterwards can only come from the
    // queries themselves.
    const std::size_t pending = sim().PendingEvents();
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(adapter->InterLoaded());
        ASSERT_TRUE(adapter->RewardLoaded());
        ASSERT_EQ(adapter->BannerLoaded(), GetParam().loadsBanner);
    }
    EXPECT_EQ(sim().PendingEvents(), pending) << "a query requested something";
    EXPECT_TRUE(sim().OnScreen().empty());
    EXPECT_TRUE(adapter->ShowInter(CloseRecorder())) << "the queries used nothing up";
}

TEST_P(AdapterContractTest, AShownInterstitialEndsInExactlyOneCloseCallback) {
    // However the user ends it: watched, clicked, or closed by its control.
    const std::vector<std::function<bool()>> ends = {
        [&] { return Watch(); }, [&] { return Click(); }, [&] { return CloseNow(); }};
    for (const auto& end : ends) {
        calls.clear();
        // Only the first pass makes the adapter. The second and third depend on the adapter
        // loading a new interstitial by itself after the previous close, which the next line waits
        // for.
        if (!adapter) MakeLoaded();
        ASSERT_TRUE(PumpUntil([&] { return adapter->InterLoaded(); })) << "no reload";
        EXPECT_TRUE(adapter->ShowInter(CloseRecorder()));
        Pump();
        const auto shown = sim().FullScreen();
        ASSERT_TRUE(shown.has_value());
        EXPECT_EQ(shown->unit.network, GetParam().network);
        EXPECT_EQ(shown->unit.format, Format::Interstitial);
        EXPECT_TRUE(calls.empty()) << "the close callback came before the close";
        ASSERT_TRUE(end());
        ASSERT_TRUE(PumpUntil([&] { return !calls.empty(); }));
        // PumpUntil stops at the first callback, so two more seconds are run to let a second close
        // show up before the exact comparison.
        PumpFor(2.0);
        EXPECT_EQ(calls, std::vector<std::string>{"close true"});
        EXPECT_FALSE(sim().FullScreen().has_value());
    }
}

TEST_P(AdapterContractTest, AWatchedVideoRewardsBeforeItsCloseEachOnce) {
    MakeLoaded();
    // Both recorders append to the same list, which is how the comparison below proves the order:
    // the reward has to stand before the close, and neither may appear twice.
    EXPECT_TRUE(adapter->ShowReward(CloseRecorder(), RewardRecorder()));
    Pump();
    ASSERT_TRUE(sim().FullScreen().has_value());
    EXPECT_EQ(sim().FullScreen()->unit.format, Format::Rewarded);
    ASSERT_TRUE(Watch());
    ASSERT_TRUE(PumpUntil([&] { return calls.size() >= 2; }));
    PumpFor(2.0);
    EXPECT_EQ(calls, (std::vector<std::string>{"reward", "close true"}));
    EXPECT_EQ(rewards, std::vector<RewardCall>{GetParam().rewardWatched});
}

TEST_P(AdapterContractTest, AVideoClosedEarlyClosesOnceAndRewardsAsTheNetworkReports) {
    MakeLoaded();
    EXPECT_TRUE(adapter->ShowReward(CloseRecorder(), RewardRecorder()));
    Pump();
    ASSERT_TRUE(CloseEarly());
    // The wait is for the close and not for a number of calls, because that number differs by
    // network: two where an early close is reported as a reward call, one where it is not.
    ASSERT_TRUE(PumpUntil(
        [&] { return std::find(calls.begin(), calls.end(), "close true") != calls.end(); }));
    PumpFor(2.0);
    const std::optional<RewardCall>& early = GetParam().rewardClosedEarly;
    EXPECT_EQ(calls, early ? (std::vector<std::string>{"reward", "close true"})
                           : (std::vector<std::string>{"close true"}));
    if (early) {
        EXPECT_EQ(rewards, std::vector<RewardCall>{*early});
    }
}

TEST_P(AdapterContractTest, AShowOfAnAdThatIsNotLoadedFailsAtOnce) {
    Make(Fill::Never);
    // Loads are answered after 0.1 s, so one second is enough for the unfilled requests to come
    // back before the adapter is asked.
    PumpFor(1.0);
    EXPECT_FALSE(adapter->InterLoaded());
    EXPECT_FALSE(adapter->RewardLoaded());
    EXPECT_FALSE(adapter->BannerLoaded());

    EXPECT_FALSE(adapter->ShowInter(CloseRecorder()));
    // No round is pumped between the show and this check, so the refusal has to call back from
    // inside ShowInter.
    EXPECT_EQ(calls, std::vector<std::string>{"close false"});
    calls.clear();
    EXPECT_FALSE(adapter->ShowReward(CloseRecorder(), RewardRecorder()));
    // A refused video calls in the opposite order to a watched one: the close comes first, then a
    // reward call that carries failure and no amount.
    EXPECT_EQ(calls, (std::vector<std::string>{"close false", "reward"}));
    EXPECT_EQ(rewards, (std::vector<RewardCall>{{false, "", 0.0f}}));
    EXPECT_FALSE(adapter->ShowBanner());
    adapter->HideBanner();  // harmless

    calls.clear();
    PumpFor(2.0);
    EXPECT_TRUE(calls.empty()) << "a refused show calls back once, at once";
    EXPECT_TRUE(sim().OnScreen().empty());
    // Absent callbacks are allowed everywhere.
    EXPECT_FALSE(adapter->ShowInter(nullptr));
    EXPECT_FALSE(adapter->ShowReward(nullptr, nullptr));
}

TEST_P(AdapterContractTest, ALoadedBannerShowsAsAStripAndHides) {
    if (!GetParam().loadsBanner) GTEST_SKIP() << "the network loads no banner of its own";
    MakeLoaded();
    EXPECT_TRUE(adapter->ShowBanner());
    Pump();
    // This asserts instead of expecting because the next lines index the first element, which must
    // exist.
    ASSERT_EQ(sim().OnScreen().size(), 1u);
    EXPECT_EQ(sim().OnScreen()[0].placement, Placement::Bottom);
    EXPECT_EQ(sim().OnScreen()[0].unit.format, Format::Banner);
    adapter->HideBanner();
    Pump();
    EXPECT_TRUE(sim().OnScreen().empty());
}

}  // namespace adapter_contract
