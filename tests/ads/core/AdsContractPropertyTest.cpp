// The kit's promise to the game, over seeded random runs: every interstitial request ends in
// exactly one close callback, every rewarded request in at most one close and one reward with
// the reward first, whatever the sources and the settings do (see support/AdsContractRun.h).
#include <gtest/gtest.h>

#include "KitFixture.h"
#include "support/AdsContractRun.h"

namespace {

class AdsContract : public kit_testing::KitTest {};

TEST_F(AdsContract, HoldsOverSeededRandomRuns) {
    struct Case {
        const char* device;
        std::uint64_t seed;
        int steps;
    };
    // 10,000 steps on a phone, and a shorter run in an editor, whose short-cuts answer for
    // the ads.
    const Case cases[] = {{"android-phone", 1, 4000},
                          {"android-phone", 2, 3000},
                          {"ios-phone", 3, 3000},
                          {"linux-editor", 4, 2000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.device) + " seed " + std::to_string(c.seed));
        const testing_support::AdsContractResult r =
            testing_support::RunAdsContract({.seed = c.seed, .steps = c.steps, .device = c.device});
        EXPECT_EQ(r.steps, c.steps);
        EXPECT_EQ(r.violationCount, 0);
        for (const std::string& v : r.violations)
            ADD_FAILURE() << v;
        // The run reached the paths it is meant to: ads shown and refused, rewards granted,
        // requests from inside callbacks.
        EXPECT_GT(r.interShown, 0);
        EXPECT_LT(r.interShown, r.interRequests);
        EXPECT_GT(r.rewardsGranted, 0);
        EXPECT_GT(r.nestedRequests, 0);
        EXPECT_GT(r.reports, 0);
    }
}

TEST_F(AdsContract, HoldsWhenSourcesGoSilentCallBackTwiceOrCallBackLate) {
    // The kit's show watchdog ends the silent shows and drops what comes twice or after it.
    for (const std::uint64_t seed : {5u, 6u}) {
        SCOPED_TRACE(seed);
        const testing_support::AdsContractResult r =
            testing_support::RunAdsContract({.seed = seed, .steps = 3000, .faults = true});
        EXPECT_EQ(r.violationCount, 0);
        for (const std::string& v : r.violations)
            ADD_FAILURE() << v;
        EXPECT_GT(r.silentCloses, 0);
        EXPECT_GT(r.doubledCloses, 0);
        EXPECT_GT(r.lateCloses, 0);
        EXPECT_GT(r.interShown, 0);
        EXPECT_GT(r.rewardsGranted, 0);
    }
}

}  // namespace
