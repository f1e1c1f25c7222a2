// Every network adapter in the kit, with the simulator behind its SDK: the consent state that
// the game sets reaches the network's SDK, and a later change does too; each shown impression
// raises one paid event with the network's price, and a refused show raises none, nor does a
// show that fails after it was started, which still closes once.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "AdapterContract.h"
#include "ads/core/AdPaidEvent.h"
#include "ads/core/BaseMobileAdsSDKManager.h"
#include "ads/core/ConsentState.h"
#include "ads/core/StorePref.h"
#include "ads/networks/SdkSignals.h"

namespace adapter_contract {
namespace {

using MobileAdsSDK::AdPaidEvent;
using MobileAdsSDK::BaseMobileAdsSDKManager;
using MobileAdsSDK::ConsentState;
using MobileAdsSDK::GdprApplies;
using MobileAdsSDK::GDPRConsent;
using MobileAdsSDK::SupportedAdTypes;
using platform::adsim::PrivacyTable;

// Keeps a copy of each paid event in the order raised. The tests hold their own shared pointer to
// it, so they can read the events after handing the listener to the kit.
struct PaidRecorder : MobileAdsSDK::IAdPaidListener {
    void OnAdPaid(const AdPaidEvent& paid) override { events.push_back(paid); }
    std::vector<AdPaidEvent> events;
};

// A started kit that serves from the case's adapter alone.
BaseMobileAdsSDKManager& KitWith(const std::shared_ptr<MobileAdsSDK::IAdsManager>& adapter) {
    // The tests make and load the adapter before calling this, so the kit can show from it at
    // once. Starting the kit comes before the adapter is added to its list.
    BaseMobileAdsSDKManager::InitSDK(std::nullopt, nullptr, true);
    BaseMobileAdsSDKManager& kit = BaseMobileAdsSDKManager::Instance();
    MobileAdsSDK::StorePref::SetTimeShowAds(0);
    kit.adsManagers.push_back(adapter);
    return kit;
}

TEST_P(AdapterContractTest, TheConsentReachesTheNetworksSdkAndSoDoesALaterChange) {
    MakeLoaded();
    KitWith(adapter);
    ConsentState refused;
    refused.gdprApplies = GdprApplies::Yes;
    refused.gdprConsent = GDPRConsent::Deny;
    refused.tcfString = "CP-tcf";
    BaseMobileAdsSDKManager::SetConsent(refused);
    // Read straight after SetConsent with no round pumped, so the state has to reach the SDK
    // within that call.
    platform::adsim::Privacy told = PrivacyTable::Of(GetParam().network);
    EXPECT_TRUE(told.nonPersonalised);
    EXPECT_FALSE(told.childDirected);
    EXPECT_EQ(told.consentString, "CP-tcf");

    // A new object rather than an edit of the refusal: fields not set here are back at their
    // defaults, so the network has to be told the whole new state and keep nothing of the old one.
    ConsentState child;
    child.gdprApplies = GdprApplies::No;
    child.childDirected = true;
    child.usPrivacy = "1YYN";
    BaseMobileAdsSDKManager::SetConsent(child);
    told = PrivacyTable::Of(GetParam().network);
    EXPECT_TRUE(told.childDirected);
    EXPECT_EQ(told.usPrivacy, "1YYN");
    EXPECT_EQ(told.consentString, "");
    EXPECT_EQ(BaseMobileAdsSDKManager::Consent(), child) << "the state is stored";
}

TEST_P(AdapterContractTest, EachShownImpressionRaisesOnePaidEvent) {
    MakeLoaded();
    BaseMobileAdsSDKManager& kit = KitWith(adapter);
    auto paid = std::make_shared<PaidRecorder>();
    // The listener is added before the first show, so that no impression can be missed.
    kit.addPaidEventListener(paid);

    kit.ActionInter("win", CloseRecorder());
    Pump();
    ASSERT_TRUE(Watch());
    ASSERT_TRUE(PumpUntil([&] { return !calls.empty(); }));
    // The extra second gives a duplicate event time to arrive before the count is checked.
    PumpFor(1.0);
    ASSERT_EQ(paid->events.size(), 1u);
    // This refers into the recorder's vector, which may move its elements when the video's event
    // is added. It must not be read after the second show.
    const AdPaidEvent& inter = paid->events[0];
    EXPECT_EQ(inter.network, GetParam().type);
    EXPECT_EQ(inter.format, SupportedAdTypes::Interstitial);
    EXPECT_EQ(inter.placement, "win");
    EXPECT_FALSE(inter.adUnit.empty());
    EXPECT_GT(inter.valueMicros, 0);
    EXPECT_EQ(inter.currency, "USD");

    ASSERT_TRUE(PumpUntil([&] { return adapter->RewardLoaded(); }));
    kit.ActionReward("skip", CloseRecorder(), RewardRecorder());
    Pump();
    ASSERT_TRUE(Watch());
    // The calls are not cleared between the shows, so three are expected in all: the
    // interstitial's close, then the video's reward and close.
    ASSERT_TRUE(PumpUntil([&] { return calls.size() >= 3; }));
    PumpFor(1.0);
    ASSERT_EQ(paid->events.size(), 2u);
    EXPECT_EQ(paid->events[1].format, SupportedAdTypes::Rewarded);
    EXPECT_EQ(paid->events[1].placement, "skip");
}

TEST_P(AdapterContractTest, AShowWithNothingLoadedRaisesNoPaidEvent) {
    Make(Fill::Never);
    PumpFor(1.0);
    BaseMobileAdsSDKManager& kit = KitWith(adapter);
    auto paid = std::make_shared<PaidRecorder>();
    kit.addPaidEventListener(paid);
    kit.ActionInter("win", CloseRecorder());
    kit.ActionReward("skip", CloseRecorder(), RewardRecorder());
    PumpFor(1.0);
    // One close for the interstitial, then the close and the failed reward of the video, in the
    // order an adapter uses when it refuses a show directly. The second pumped before this would
    // reveal late extras.
    EXPECT_EQ(calls, (std::vector<std::string>{"close false", "close false", "reward"}));
    EXPECT_TRUE(paid->events.empty());
}

TEST_P(AdapterContractTest, AShowThatFailsAfterItStartedRaisesNoPaidEventAndClosesOnce) {
    MakeLoaded();
    BaseMobileAdsSDKManager& kit = KitWith(adapter);
    auto paid = std::make_shared<PaidRecorder>();
    kit.addPaidEventListener(paid);
    // Counts closes whatever their flag, since the contract here is that a failed show closes
    // once, not whether the network reports it as true or false.
    const auto closes = [&] {
        return std::count_if(calls.begin(), calls.end(),
                             [](const std::string& call) { return call.starts_with("close"); });
    };

    // A shown interstitial first, so that a failed show has an earlier impression to reuse.
    kit.ActionInter("win", CloseRecorder());
    Pump();
    ASSERT_TRUE(Watch());
    ASSERT_TRUE(PumpUntil([&] { return closes() == 1; }));
    ASSERT_EQ(paid->events.size(), 1u);
    // The next interstitial must be loaded before failures are switched on, otherwise the show
    // would be refused for lack of an ad and never reach the failure being tested.
    ASSERT_TRUE(PumpUntil([&] { return adapter->InterLoaded(); }));

    // This changes the network's defaults and is not undone, so it also breaks the video shown
    // further down.
    FailShows("Video playback error");
    calls.clear();
    kit.ActionInter("win", CloseRecorder());
    // A refusal calls back at once, so an empty list right after the call shows that the ad was
    // really started.
    EXPECT_TRUE(calls.empty()) << "the show was refused instead of started";
    ASSERT_TRUE(PumpUntil([&] { return closes() > 0; }));
    PumpFor(1.0);
    EXPECT_EQ(closes(), 1);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_FALSE(sim().FullScreen().has_value());
    // The one event is from the interstitial watched earlier; the failed show must not add to it.
    EXPECT_EQ(paid->events.size(), 1u)
        << "the failed interstitial raised a paid event, calls " << ::testing::PrintToString(calls);

    // A video that fails before any video of the network was on screen.
    calls.clear();
    kit.ActionReward("skip", CloseRecorder(), RewardRecorder());
    EXPECT_TRUE(calls.empty()) << "the show was refused instead of started";
    ASSERT_TRUE(PumpUntil([&] { return closes() > 0; }));
    PumpFor(1.0);
    EXPECT_EQ(closes(), 1);
    EXPECT_LE(rewards.size(), 1u);
    // Whether a failed video also makes a reward call is left to the network. With one there are 1
    // + 1 = 2 calls, without it just the close. No earlier video ran in this test, so the reward
    // list started empty.
    EXPECT_EQ(calls.size(), 1u + rewards.size());
    EXPECT_FALSE(sim().FullScreen().has_value());
    EXPECT_EQ(paid->events.size(), 1u)
        << "the failed video raised a paid event, calls " << ::testing::PrintToString(calls);
}

TEST_P(AdapterContractTest, APriceFloorAboveEveryPriceLeavesTheNetworkWithoutFill) {
    struct Case {
        const char* floor;
        bool fills;
    };
    // The floor of 1 is the control: it shows that ads still load with a floor set. Make fills
    // every request by default, so missing ads in the second case can only come from the height of
    // the floor.
    for (const Case c : {Case{"1", true}, Case{"100000000", false}}) {
        SCOPED_TRACE(c.floor);
        // The previous pass's adapter is released first, and the new floor is stored before Make
        // builds the next one, so that its loads start with the floor in place.
        adapter.reset();
        engine::PlayerPrefs::SetString(
            "Android_" + MobileAdsSDK::AdvertiserTypeName(GetParam().type) + "_PriceFloor",
            c.floor);
        Make();
        (void)adapter->InterLoaded();  // the Nimbus SDK prepares what it is asked for
        (void)adapter->RewardLoaded();
        PumpFor(1.0);
        EXPECT_EQ(adapter->InterLoaded(), c.fills);
        EXPECT_EQ(adapter->RewardLoaded(), c.fills);
    }
    // TearDown does not reset the price floors, so the test clears the high one itself before
    // other tests run.
    platform::adsim::PriceFloors::Reset();
}

}  // namespace
}  // namespace adapter_contract
