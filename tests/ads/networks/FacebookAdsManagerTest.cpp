// The audience-network adapter over its SDK stand-in: the contract suite, and what is its own:
// test devices, blank ids, the banner's position and its destruction on hide, banners off at
// construction, the loaded flag cleared by a show, the interstitial's retry budget, rewarded
// loads never retried, and a failed reward validation.
#include "ads/networks/FacebookAdsManager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "AdapterContract.h"
#include "ads/core/AdSettings.h"

using adapter_contract::AdapterContractCase;
using adapter_contract::AdapterContractTest;
using adapter_contract::RewardCall;
using MobileAdsSDK::AdvertiserSettings;
using MobileAdsSDK::AdvertiserType;
using MobileAdsSDK::BaseMobileAdsSDKManager;
using MobileAdsSDK::FacebookAdsManager;
using platform::adsim::Format;
using platform::adsim::LoadOutcome;
using platform::adsim::Placement;
using platform::adsim::UnitKey;

namespace {

// The three ids differ so that a mix-up between units would show, and they match the keys further
// down. The test device defaults to "disable", which registers none.
AdvertiserSettings Settings(const std::string& banner = "fb-banner",
                            const std::string& inter = "fb-inter",
                            const std::string& reward = "fb-reward",
                            const std::string& testDevice = "disable") {
    return adapter_contract::NetworkSettings(AdvertiserType::Facebook,
                                             {banner, inter, reward, testDevice}, 2);
}

// Builds a new adapter on each call but hangs it on the one shared host object. The adapter starts
// its loads by itself, so anything that it reads at construction has to be stored beforehand.
std::shared_ptr<FacebookAdsManager> MakeFacebook(const AdvertiserSettings& settings = Settings()) {
    // The host is the kit's own object, as at start-up.
    return std::make_shared<FacebookAdsManager>(BaseMobileAdsSDKManager::Instance().gameObject(),
                                                settings);
}

AdapterContractCase FacebookCase() {
    AdapterContractCase c;
    c.name = "Facebook";
    c.network = "Facebook";
    c.type = AdvertiserType::Facebook;
    // The lambda is needed because a pointer to MakeFacebook would not carry its default argument,
    // and the contract suite calls make with no arguments.
    c.make = [] { return MakeFacebook(); };
    c.rewardWatched = RewardCall{true, "", 0.0f};
    // The same value as for a watched video: the grant depends on the close alone. The empty type
    // and the amount of 0 show that this network passes no reward details on.
    c.rewardClosedEarly = RewardCall{true, "", 0.0f};  // granted on every close
    return c;
}

INSTANTIATE_TEST_SUITE_P(Facebook, AdapterContractTest, ::testing::Values(FacebookCase()),
                         adapter_contract::AdapterContractName);

// The ids must equal the defaults of Settings. With any other id the scripted failures and the
// load counts would refer to a unit that the adapter never asks for.
const UnitKey kInter{"Facebook", Format::Interstitial, "fb-inter"};
const UnitKey kReward{"Facebook", Format::Rewarded, "fb-reward"};
const UnitKey kBanner{"Facebook", Format::Banner, "fb-banner"};

// Deriving from the contract fixture gives these tests its simulator access, pumping and
// recorders. It does not run the contract tests a second time, since those belong to the base
// suite and its own instantiation.
class FacebookAdsManagerTest : public AdapterContractTest {
  protected:
    // The network is set up before the adapter, whose constructor may already use it. The base
    // class keeps the adapter for its shared helpers, while the caller gets the concrete type to
    // reach members such as banner and inter.
    std::shared_ptr<FacebookAdsManager> Make(const AdvertiserSettings& settings = Settings()) {
        SetUpNetwork();
        auto facebook = MakeFacebook(settings);
        adapter = facebook;
        return facebook;
    }
    kit_testing::LogRecorder log;
};

// A parameterised suite runs only when it is instantiated. The single case makes each test below
// run once.
INSTANTIATE_TEST_SUITE_P(Facebook, FacebookAdsManagerTest, ::testing::Values(FacebookCase()),
                         adapter_contract::AdapterContractName);

TEST_P(FacebookAdsManagerTest, ATestDeviceIsRegisteredUnlessItsSlotIsBlank) {
    using platform::audience::AdSettings;
    for (const std::string device : {"disable", "", " disable ", "device-7"}) {
        SCOPED_TRACE("slot \"" + device + "\"");
        log.lines.clear();
        // The list of test devices outlives each adapter, so the check is for growth by one or by
        // none and not for a fixed size.
        const std::size_t before = AdSettings::TestDevices().size();
        Make(Settings("fb-banner", "fb-inter", "fb-reward", device));
        const bool registered = device == "device-7";
        EXPECT_EQ(AdSettings::TestDevices().size(), before + (registered ? 1 : 0));
        EXPECT_EQ(log.Has("[Warning] Google: FacebookAdsManager Added Test Device: device-7"),
                  registered);
        EXPECT_TRUE(platform::audience::AudienceNetworkAds::IsInitialized());
    }
}

TEST_P(FacebookAdsManagerTest, BlankIdsSwitchTheirUnitOff) {
    for (const std::string id : {"disable", "", "Disable"}) {
        SCOPED_TRACE("id \"" + id + "\"");
        log.lines.clear();
        auto facebook = Make(Settings(id, id, id));
        PumpFor(1.0);
        // The comparison is exact about case: "Disable" is taken as a real id, and its three units
        // load. Only "disable" and the empty string switch them off, each with its own error line.
        const bool blank = id != "Disable";
        EXPECT_EQ(facebook->BannerLoaded(), !blank);
        EXPECT_EQ(facebook->InterLoaded(), !blank);
        EXPECT_EQ(facebook->RewardLoaded(), !blank);
        for (const char* line :
             {"[Error] Google: FacebookBaner is blank.", "[Error] Google: FacebookInter is blank.",
              "[Error] Google: FacebookReward REWARD_ID is blank."})
            EXPECT_EQ(log.Has(line), blank) << line;
    }
}

TEST_P(FacebookAdsManagerTest, TheBannerIsAtTheTopForZeroAndAtTheBottomForAnyOtherValue) {
    struct Case {
        std::string position;
        Placement placement;
    };
    for (const Case& c : std::vector<Case>{
             {"0", Placement::Top}, {"1", Placement::Bottom}, {"5", Placement::Bottom}}) {
        SCOPED_TRACE("BANNER_POSITION " + c.position);
        engine::PlayerPrefs::SetString("BANNER_POSITION", c.position);
        auto facebook = Make();
        ASSERT_TRUE(PumpUntil([&] { return facebook->BannerLoaded(); }));
        EXPECT_TRUE(sim().OnScreen().empty()) << "this SDK shows a banner only when asked";
        EXPECT_TRUE(facebook->ShowBanner());
        ASSERT_EQ(sim().OnScreen().size(), 1u);
        EXPECT_EQ(sim().OnScreen()[0].placement, c.placement);
        // Hiding takes the banner off the screen, which the next case needs because it expects an
        // empty screen before its own show.
        facebook->HideBanner();
    }
}

TEST_P(FacebookAdsManagerTest, HidingAShownBannerDestroysItForTheRestOfTheRun) {
    auto facebook = Make();
    EXPECT_FALSE(facebook->ShowBanner()) << "not loaded yet";
    ASSERT_TRUE(PumpUntil([&] { return facebook->BannerLoaded(); }));
    EXPECT_TRUE(log.Has("[Warning] Google: FacebookBaner loaded and is valid."));
    // Only a banner on screen is destroyed by a hide. This early call leaves the loaded banner
    // usable, as the show right after it proves.
    facebook->HideBanner();  // not on screen: nothing happens
    EXPECT_TRUE(facebook->BannerLoaded());
    EXPECT_TRUE(facebook->ShowBanner());
    EXPECT_TRUE(log.Has("[Info] Google: FacebookBanner are showing"));
    Pump();
    EXPECT_TRUE(log.Has("[Info] Google: FacebookBaner logged impression."));
    facebook->HideBanner();
    EXPECT_TRUE(sim().OnScreen().empty());
    EXPECT_EQ(facebook->banner->bannerView, nullptr);
    log.lines.clear();
    PumpFor(2.0);
    EXPECT_FALSE(facebook->BannerLoaded());
    EXPECT_FALSE(facebook->ShowBanner());
    EXPECT_TRUE(log.Has("[Error] Google: FacebookBanner not loaded. Click load to request an ad."));
    // The one load is the one made at construction. Two seconds after the hide no other has
    // followed, so later shows keep failing.
    EXPECT_EQ(sim().LoadCount(kBanner), 1) << "no other banner is requested";
}

TEST_P(FacebookAdsManagerTest, BannersSwitchedOffAtConstructionStayOff) {
    engine::PlayerPrefs::SetString("DISABLE_BANNER_ADS", "true");
    auto facebook = Make();
    // The switch is turned back before any frame runs. If the adapter read it again later the
    // banner would load, so this shows that only the value at construction counts. The
    // interstitial still loads, which limits the switch to banners.
    engine::PlayerPrefs::SetString("DISABLE_BANNER_ADS", "false");
    PumpFor(1.0);
    EXPECT_FALSE(facebook->BannerLoaded());
    EXPECT_FALSE(facebook->ShowBanner());
    EXPECT_EQ(sim().LoadCount(kBanner), 0);
    EXPECT_TRUE(facebook->InterLoaded());
}

TEST_P(FacebookAdsManagerTest, AShownInterstitialIsNoLongerLoadedAndIsDestroyedOnClose) {
    auto facebook = Make();
    ASSERT_TRUE(PumpUntil([&] { return facebook->InterLoaded(); }));
    EXPECT_TRUE(log.Has(
        "[Warning] Google: Facebook Interstitial Ad loaded and is valid. Click show to present!"));
    // This copy keeps the old ad object reachable after the adapter has let go of it, so that it
    // can be compared with its replacement and asked whether it is still valid.
    auto shown = facebook->inter->interstitial;
    EXPECT_TRUE(facebook->ShowInter(nullptr));
    EXPECT_FALSE(facebook->InterLoaded()) << "cleared at the show, before the close";
    Pump();
    ASSERT_TRUE(Click());
    PumpFor(0.5);
    EXPECT_TRUE(log.Has("[Info] Google: Facebook Interstitial ad clicked."));
    EXPECT_TRUE(log.Has("[Info] Google: FacebookInter did close."));
    EXPECT_FALSE(log.HasSubstring("activity destroyed")) << "it came after a close";
    EXPECT_NE(facebook->inter->interstitial, shown) << "a new one is requested";
    EXPECT_FALSE(shown->IsValid());
    EXPECT_TRUE(facebook->InterLoaded());
}

TEST_P(FacebookAdsManagerTest, InterstitialLoadsAreRetriedWithinTheBudgetAndRewardedOnesNever) {
    for (const int budget : {0, 2, 3}) {
        SCOPED_TRACE("MAX_RETRY_ADS " + std::to_string(budget));
        log.lines.clear();
        engine::PlayerPrefs::SetString("MAX_RETRY_ADS", std::to_string(budget));
        SetUpNetwork();
        // The simulator's counts run on through all three budgets, so each pass measures from its
        // own starting point.
        const int inters = sim().LoadCount(kInter);
        const int rewards = sim().LoadCount(kReward);
        // One failure is scripted for the first load and one for each retry. With a budget of 2
        // that makes three failed loads: the first two log Retry 1 and Retry 2, and the third logs
        // the final error. With 0 the first failure is already final.
        for (int i = 0; i <= budget; ++i)
            sim().ScriptNextLoad(kInter, LoadOutcome::Fail("No fill"));
        sim().ScriptNextLoad(kReward, LoadOutcome::Fail("No fill"));
        auto facebook = Make();
        PumpFor(2.0);
        for (int n = 1; n <= budget; ++n)
            EXPECT_TRUE(log.Has("[Error] Google: Facebook Interstitial Failed->Retry " +
                                std::to_string(n) + "event received with message: No fill"));
        EXPECT_TRUE(
            log.Has("[Error] Google: Facebook Interstitial Failed to load with error: No fill"));
        EXPECT_EQ(sim().LoadCount(kInter) - inters, budget + 1);
        EXPECT_TRUE(
            log.Has("[Error] Google: FacebookRewardVideo ad failed to load with error: No fill"));
        EXPECT_EQ(sim().LoadCount(kReward) - rewards, 1) << "a rewarded load error is final";
        EXPECT_FALSE(facebook->RewardLoaded());
    }
}

TEST_P(FacebookAdsManagerTest, ALoadedInterstitialStartsTheRetryCountAgain) {
    engine::PlayerPrefs::SetString("MAX_RETRY_ADS", "3");
    SetUpNetwork();
    // Two failures use up two of the three retries before the third load succeeds and sets the
    // counter back to 0. Without that reset, the two failures after the close would read Retry 3
    // and then the final error, and nothing would be loaded at the end.
    for (int i = 0; i < 2; ++i)
        sim().ScriptNextLoad(kInter, LoadOutcome::Fail("No fill"));
    auto facebook = Make();
    ASSERT_TRUE(PumpUntil([&] { return facebook->InterLoaded(); }));
    EXPECT_EQ(facebook->inter->currentRetry, 0);
    // After the close two more failures read 1 and 2, not 3 and a final one.
    for (int i = 0; i < 2; ++i)
        sim().ScriptNextLoad(kInter, LoadOutcome::Fail("Again"));
    log.lines.clear();
    ASSERT_TRUE(facebook->ShowInter(nullptr));
    Pump();
    ASSERT_TRUE(CloseNow());
    ASSERT_TRUE(PumpUntil([&] { return facebook->InterLoaded(); }));
    for (const char* n : {"1", "2"})
        EXPECT_TRUE(log.Has(std::string("[Error] Google: Facebook Interstitial Failed->Retry ") +
                            n + "event received with message: Again"));
    EXPECT_FALSE(log.HasSubstring("Failed->Retry 3"));
    EXPECT_FALSE(log.HasSubstring("Failed to load with error"));
}

TEST_P(FacebookAdsManagerTest,
       AFailedValidationRequestsANewVideoWithinTheBudgetAndTheCloseStillGrants) {
    struct Case {
        int budget;
        const char* line;
    };
    for (const Case& c : std::vector<Case>{
             {0,
              "[Error] Google: FacebookRewardVideo ad not validated, or no response from server"},
             {2, "[Error] Google: FacebookRewardVideo Failed->Retry 1"}}) {
        SCOPED_TRACE("MAX_RETRY_ADS " + std::to_string(c.budget));
        log.lines.clear();
        calls.clear();
        rewards.clear();
        engine::PlayerPrefs::SetString("MAX_RETRY_ADS", std::to_string(c.budget));
        auto facebook = Make();
        ASSERT_TRUE(PumpUntil([&] { return facebook->RewardLoaded(); }));
        const int loads = sim().LoadCount(kReward);
        sim().FailNextShow(kReward, "Server did not answer");
        EXPECT_TRUE(facebook->ShowReward(CloseRecorder(), RewardRecorder()));
        PumpFor(0.5);
        EXPECT_TRUE(log.Has(c.line));
        EXPECT_EQ(calls, (std::vector<std::string>{"reward", "close true"}));
        EXPECT_EQ(rewards, (std::vector<RewardCall>{{true, "", 0.0f}}));
        // With no budget the failed validation only logs its line and the close makes the one new
        // request. With a budget of 2 the validation failure asks for a video first and the close
        // asks for another, which makes two.
        EXPECT_EQ(sim().LoadCount(kReward) - loads, c.budget > 0 ? 2 : 1)
            << "the retry's request, then the close's";
    }
}

}  // namespace
