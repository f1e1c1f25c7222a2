// AdsContractRun: the promise the game builds on, checked over a seeded random run. A started
// kit with four scripted sources (and sometimes house ads) gets random requests (interstitial,
// rewarded, banner; by event name or directly; with and without callbacks, some issued from
// inside callbacks) while the sources load and lose ads, fail at once or close later, time
// passes and the kit's settings change. At the end every open ad is closed, and:
//
//   - every interstitial request with a callback got exactly one close callback;
//   - every rewarded request got at most one close and at most one reward, and no reward
//     came after a successful close (a failed one may be followed by a failed reward only);
//   - no source was told to show a format it had not just answered loaded, and at most one
//     banner was visible after any request;
//   - every outcome report is one of the six actions with its format's message, while
//     listeners come and go from inside reports.
//
//     const auto result = testing_support::RunAdsContract({.seed = 1, .steps = 10'000});
//     EXPECT_TRUE(result.violations.empty());
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

struct AdsContractOptions {
    std::uint64_t seed = 1;
    int steps = 10'000;
    std::string device = "android-phone";
    /// Sources that now and then go silent, call back twice or call back late (after the
    /// kit's show watchdog has ended the show); time then also passes in frames.
    bool faults = false;
};

struct AdsContractResult {
    int steps = 0;
    int interRequests = 0;   // with a callback
    int interShown = 0;      // closed with true
    int rewardRequests = 0;  // with at least one callback
    int rewardsGranted = 0;  // reward callbacks with true
    int rewardCloses = 0;    // close callbacks of rewarded requests
    int bannerRequests = 0;
    int nestedRequests = 0;  // issued from inside a callback
    int reports = 0;         // outcome reports, as its listeners heard them
    int silentCloses = 0;    // closes a faulty source never made
    int doubledCloses = 0;   // closes a faulty source made twice
    int lateCloses = 0;      // closes a faulty source made late
    int violationCount = 0;
    std::vector<std::string> violations;  // the first few, described
};

[[nodiscard]] AdsContractResult RunAdsContract(const AdsContractOptions& options);

}  // namespace testing_support
