// The kit's start-up with the shipped settings asset and holding for the consent on: over random
// orders of the start, the consent answers and the frames between them, no network makes a
// load request before the consent is known, and once it is known (and the kit has started) the
// networks load.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "NetworkFixture.h"
#include "ads/core/BaseMobileAdsSDKManager.h"
#include "ads/core/ConsentState.h"
#include "ads/networks/MobileAdsSDKManager.h"

namespace {

using MobileAdsSDK::BaseMobileAdsSDKManager;
using MobileAdsSDK::ConsentState;
using MobileAdsSDK::GdprApplies;
using MobileAdsSDK::GDPRConsent;

class ConsentHold : public kit_testing::KitTest {};

TEST_F(ConsentHold, NoLoadGoesOutBeforeTheConsentIsKnownWhateverTheOrderOfTheStart) {
    // Each seed replays one random order of at most twelve steps. The trace names the seed, so a
    // failing order can be run again by itself with the same standard library.
    for (std::uint64_t seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // The checks below compare the total load count with zero, so every seed has to begin with
        // a fresh kit and fresh simulated SDKs. Loads or consent left from the seed before would
        // fail them.
        kit_testing::ResetKitStatics();
        network_testing::ResetSdks();
        std::mt19937_64 rng(seed);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        testing_support::TestEngine t;
        auto& sim = platform::adsim::Simulator::Current();
        // The switch from the build or from the stored configuration.
        if (seed % 2)
            BaseMobileAdsSDKManager::holdUntilConsent = true;
        else
            engine::PlayerPrefs::SetString("CONSENT_HOLD", "true");

        // The flag known follows the latest answer, not the first. It can fall back to false only
        // before the start, because the loop ends once both flags are true; that is why a total of
        // zero stays the right expectation inside the loop.
        bool started = false, known = false;
        for (int step = 0; step < 12 && !(started && known); ++step) {
            switch (pick(0, 3)) {
                case 0:
                    if (!started) MobileAdsSDK::MobileAdsSDKManager::InitSDK(nullptr, false);
                    started = true;
                    break;
                case 1: {  // an answer that leaves the consent unknown
                    ConsentState partial;
                    // With Yes the user's own answer is still missing, and with Unknown even the
                    // question is open. The child flag varies to show that it does not release the
                    // hold by itself.
                    partial.gdprApplies = pick(0, 1) ? GdprApplies::Yes : GdprApplies::Unknown;
                    partial.childDirected = pick(0, 1) != 0;
                    BaseMobileAdsSDKManager::SetConsent(partial);
                    known = false;
                    break;
                }
                case 2: {
                    ConsentState answered;
                    answered.gdprApplies = pick(0, 1) ? GdprApplies::Yes : GdprApplies::No;
                    // A denial ends the hold just as an acceptance does: the kit waits for an
                    // answer, not for a yes.
                    answered.gdprConsent = pick(0, 1) ? GDPRConsent::Accept : GDPRConsent::Deny;
                    BaseMobileAdsSDKManager::SetConsent(answered);
                    known = true;
                    break;
                }
                default:
                    t.StepSeconds(pick(1, 30) / 10.0);
            }
            if (!known) {
                ASSERT_EQ(sim.TotalLoadCount(), 0) << "a load before the consent, step " << step;
                ASSERT_TRUE(BaseMobileAdsSDKManager::Instance().adsManagers.empty());
            }
        }
        // Twelve steps can pass without a start or without a full answer, so whichever is missing
        // is supplied here. If the consent is what is missing, the started kit first runs one more
        // second and must still have loaded nothing.
        if (!started) MobileAdsSDK::MobileAdsSDKManager::InitSDK(nullptr, false);
        if (!known) {
            t.StepSeconds(1);
            EXPECT_EQ(sim.TotalLoadCount(), 0);
            ConsentState answered;
            answered.gdprApplies = GdprApplies::No;
            BaseMobileAdsSDKManager::SetConsent(answered);
        }
        t.StepSeconds(2);
        EXPECT_FALSE(BaseMobileAdsSDKManager::Instance().adsManagers.empty());
        EXPECT_GT(sim.TotalLoadCount(), 0) << "the networks load once the consent is known";
    }
    network_testing::ResetSdks();
}

TEST_F(ConsentHold, OffByDefaultTheNetworksLoadAtStartWithTheConsentUnknown) {
    network_testing::ResetSdks();
    testing_support::TestEngine t;
    MobileAdsSDK::MobileAdsSDKManager::InitSDK(nullptr, false);
    // With the hold off the adapters exist as soon as InitSDK returns, while their loads are
    // counted only after a second of frames.
    EXPECT_FALSE(BaseMobileAdsSDKManager::Instance().adsManagers.empty());
    t.StepSeconds(1);
    EXPECT_GT(platform::adsim::Simulator::Current().TotalLoadCount(), 0);
    network_testing::ResetSdks();
}

TEST_F(ConsentHold, AConsentSetBeforeTheStartGoesWithEveryNetworksFirstLoad) {
    network_testing::ResetSdks();
    testing_support::TestEngine t;
    auto& sim = platform::adsim::Simulator::Current();
    // No network serves children here: a child-directed first load fills nothing.
    for (const char* network :
         {"AdMob", "Facebook", "ironSource", "Vungle", "AdColony", "Nimbus"}) {
        // These defaults make the child flag visible in the result. Loads take 0.1 seconds, so
        // after two seconds an unflagged request would have filled; nothing being ready means the
        // flag went out with the first loads. The load count above zero rules out a pass in which
        // no request was made.
        platform::adsim::UnitBehaviour b;
        b.loadLatency = 0.1;
        b.servesChildren = false;
        sim.SetNetworkDefaults(network, b);
    }
    ConsentState child;
    child.gdprApplies = GdprApplies::No;
    child.childDirected = true;
    BaseMobileAdsSDKManager::SetConsent(child);
    MobileAdsSDK::MobileAdsSDKManager::InitSDK(nullptr, false);
    auto& kit = BaseMobileAdsSDKManager::Instance();
    ASSERT_FALSE(kit.adsManagers.empty());
    t.StepSeconds(2);
    EXPECT_GT(sim.TotalLoadCount(), 0);
    EXPECT_FALSE(kit.InterstitialIsReady());
    EXPECT_FALSE(kit.RewardVideoIsReady());
    network_testing::ResetSdks();
}

}  // namespace
