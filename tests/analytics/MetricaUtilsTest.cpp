// The app-metrics bridge with the real ad kit and the SDK stand-in: one listener however often
// the garage starts, one host object, the purchase events, and the kit's outcomes forwarded in
// order with its texts unchanged.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "KitFixture.h"
#include "ads/core/BaseMobileAdsSDKManager.h"
#include "ads/core/StorePref.h"
#include "analytics/AdRevenueListener.h"
#include "analytics/MetricaUtils.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "platform/appmetrica/AppMetrica.h"
#include "support/EngineFixture.h"
#include "support/ScriptedAdSource.h"
#include "support/TempDir.h"

using BriskKit::MetricaUtils;
using MobileAdsSDK::AdvertiserType;
using MobileAdsSDK::BaseMobileAdsSDKManager;
using platform::appmetrica::AppMetrica;
using platform::appmetrica::EventParameters;
using testing_support::ScriptedAdSource;
using testing_support::TestEngine;

namespace {

constexpr const char* kKey = "11111111-2222-3333-4444-555555555555";

// "name {param: value, ...}" for each event the SDK took, in order.
std::vector<std::string> Events() {
    std::vector<std::string> out;
    for (const auto& event : AppMetrica::reportedEvents()) {
        std::string line = event.name;
        // An event without parameters is its bare name, with no braces, which keeps it distinct
        // from one with an empty list.
        if (event.parameters) {
            line += " {";
            bool first = true;
            // Parameters come out in the container's own order, and the expected texts rely on it.
            for (const auto& [name, value] : *event.parameters) {
                line += (first ? "" : ", ") + name + ": " + value;
                first = false;
            }
            line += "}";
        }
        out.push_back(line);
    }
    return out;
}

int ObjectsNamed(TestEngine& t, const std::string& name) {
    int n = 0;
    // An object marked destroyed may still be in the world's list, so it is left out of the count.
    for (const auto& object : t.engine.world().objects())
        n += object->name() == name && !object->destroyed();
    return n;
}

// Writes each report in the format Events() uses for the bridge's "Ads" events, so the two lists
// can be compared directly.
struct Recorder : MobileAdsSDK::IAnalyticListener {
    void LogEvent(const std::string& action, const std::string& message) override {
        reports.push_back("Ads {action: " + action + ", message: " + message + "}");
    }
    std::vector<std::string> reports;
};

class MetricaUtilsTest : public kit_testing::KitTest {
  protected:
    void SetUp() override {
        KitTest::SetUp();
        // Clears the SDK both before and after each test, so neither an earlier activation nor
        // leftover events can reach the next one.
        AppMetrica::Reset();
    }
    void TearDown() override {
        AppMetrica::Reset();
        KitTest::TearDown();
    }
};

TEST_F(MetricaUtilsTest, FiveGarageLoadsThenOneInterstitialGiveOneAdsEvent) {
    TestEngine t;
    // The garage calls Init at every start.
    t.engine.scenes().Register("Menu1", [](engine::World&) {
        MetricaUtils::Init(kKey);
        return engine::Status::Ok();
    });
    ASSERT_TRUE(t.engine.LoadFirstScene("Menu1").ok());
    BaseMobileAdsSDKManager& kit = BaseMobileAdsSDKManager::Instance();
    BaseMobileAdsSDKManager::InitSDK(std::nullopt, nullptr, false);
    MobileAdsSDK::StorePref::SetTimeShowAds(0);
    // Four reloads after the first load make five garage starts, and so five calls of Init.
    for (int load = 0; load < 4; ++load) {
        ASSERT_TRUE(t.engine.scenes().ReloadActiveScene().ok());
        t.Step();
    }
    EXPECT_EQ(t.engine.scenes().loadCount(), 5);
    // The listener count is what matters to the event check below: five listeners would turn one
    // interstitial into five equal events.
    EXPECT_EQ(kit.analyticListeners.size(), 1u);
    EXPECT_EQ(ObjectsNamed(t, "AppMetrica"), 1) << "made once and kept across the loads";
    EXPECT_TRUE(t.engine.world().Find("AppMetrica")->surviveSceneLoads());

    auto admob = std::make_shared<ScriptedAdSource>(AdvertiserType::Admob, 1);
    admob->onShow = ScriptedAdSource::OnShow::CloseAtOnce;
    admob->interLoaded = true;
    kit.adsManagers.push_back(admob);
    kit.ShowInterstitial(nullptr);
    EXPECT_EQ(Events(),
              std::vector<std::string>{"Ads {action: SuccessInter, message: TotalInterAds: 1 "
                                       "- AdsType: Admob}"});
    EXPECT_EQ(AppMetrica::bufferedCount(), 0u) << "sent at once";
}

TEST_F(MetricaUtilsTest, InitTwiceActivatesOnceWithTheHostsDefaults) {
    TestEngine t;
    MetricaUtils::Init(kKey);
    // The different key shows that the second call is ignored as a whole: the config checked below
    // still holds the first key.
    MetricaUtils::Init("99999999-9999-9999-9999-999999999999");
    EXPECT_EQ(ObjectsNamed(t, "AppMetrica"), 1);
    EXPECT_EQ(BaseMobileAdsSDKManager::Instance().analyticListeners.size(), 1u);
    ASSERT_TRUE(AppMetrica::activated());
    const auto& config = AppMetrica::config();
    EXPECT_EQ(config.apiKey, kKey);
    EXPECT_TRUE(config.crashReporting);
    EXPECT_EQ(config.sessionTimeout, 10);
    EXPECT_FALSE(config.locationTracking);
    EXPECT_TRUE(config.logs);
    EXPECT_TRUE(config.statisticsSending);
    EXPECT_FALSE(config.handleFirstActivationAsUpdate);
}

TEST_F(MetricaUtilsTest, ThePurchaseEventsCarryTheProductIdUnderAndroid) {
    testing_support::TempDir data;
    testing_support::TestEngineOptions options;
    options.dataDir = data.path();
    TestEngine t(options);
    MetricaUtils::Init(kKey);
    // The flag alone chooses the event name, false for PurchaseFailed and true for PurchaseDone;
    // the product id is passed the same way in both.
    MetricaUtils::Purchase("coins_1000", false);
    MetricaUtils::Purchase("coins_1000", true);
    MetricaUtils::AddToCart("car \"Red\"");
    MetricaUtils::Restore();
    EXPECT_EQ(Events(), (std::vector<std::string>{"PurchaseFailed {Android: coins_1000}",
                                                  "PurchaseDone {Android: coins_1000}",
                                                  "AddToCart {Android: car \"Red\"}", "Restore"}));
    EXPECT_EQ(AppMetrica::sendCount(), 4) << "each event is sent at once";

    // The stand-in wrote what it sent, one JSON line per event.
    std::ifstream in(data.path() / "appmetrica_events.jsonl");
    std::vector<nlohmann::json> lines;
    // Parsing each line also proves the escaping: the quotes in car "Red" must survive being
    // written as JSON and read back.
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["name"], "PurchaseFailed");
    EXPECT_EQ(lines[0]["parameters"]["Android"], "coins_1000");
    EXPECT_EQ(lines[2]["parameters"]["Android"], "car \"Red\"");
    // Restore has no parameters, and its line leaves the key out entirely instead of writing an
    // empty object.
    EXPECT_FALSE(lines[3].contains("parameters"));
}

TEST_F(MetricaUtilsTest, OutcomesArriveInOrderWithTheKitsMessagesUnchanged) {
    TestEngine t;
    BaseMobileAdsSDKManager& kit = BaseMobileAdsSDKManager::Instance();
    BaseMobileAdsSDKManager::InitSDK(std::nullopt, nullptr, false);
    MobileAdsSDK::StorePref::SetTimeShowAds(0);
    // No listener is registered yet, so this outcome is lost and not kept for later; the
    // comparison below would show an extra event if Init replayed it.
    kit.ShowInterstitial(nullptr);  // before Init: reaches no event
    EXPECT_TRUE(Events().empty());

    MetricaUtils::Init(kKey);
    auto recorder = std::make_shared<Recorder>();
    // Added after Init and before the next show, so the recorder and the bridge hear exactly the
    // same five outcomes.
    kit.addAnalyticListener(recorder);  // hears what the kit says, to compare
    auto vungle = std::make_shared<ScriptedAdSource>(AdvertiserType::Vungle, 1);
    vungle->onShow = ScriptedAdSource::OnShow::CloseAtOnce;
    kit.adsManagers.push_back(vungle);

    // A show uses up the loaded ad. The first reward succeeds, the interstitial after it has
    // nothing loaded, and the last reward fails because the flag is not set again.
    vungle->rewardLoaded = true;
    kit.ShowRewardedVideo(nullptr, nullptr);
    kit.ShowInterstitial(nullptr);
    vungle->bannerLoaded = true;
    kit.ShowBanner();
    vungle->interLoaded = true;
    kit.ShowInterstitial(nullptr);
    kit.ShowRewardedVideo(nullptr, nullptr);
    ASSERT_EQ(recorder->reports.size(), 5u);
    EXPECT_EQ(Events(), recorder->reports);
    // Fixed texts for the first and last outcome, since the comparison above only shows that both
    // lists agree. The total stays at 1 in the failure: only the reward that was shown is counted.
    EXPECT_EQ(Events().at(0),
              "Ads {action: SuccessReward, message: TotalRewardAds: 1 - AdsType: "
              "Vungle}");
    EXPECT_EQ(Events().at(4), "Ads {action: FailedReward, message: TotalRewardAds: 1}");
}

}  // namespace

namespace {

// Shows the same interstitial twice, with the revenue switch off and then on, so the difference
// between the two is what the switch adds.
TEST_F(MetricaUtilsTest, PaidEventsBecomeAdRevenueEventsOnceSwitchedOn) {
    TestEngine t;
    MetricaUtils::Init(kKey);
    BaseMobileAdsSDKManager& kit = BaseMobileAdsSDKManager::Instance();
    BaseMobileAdsSDKManager::InitSDK(std::nullopt, nullptr, false);
    MobileAdsSDK::StorePref::SetTimeShowAds(0);
    auto admob = std::make_shared<ScriptedAdSource>(AdvertiserType::Admob, 1);
    admob->onShow = ScriptedAdSource::OnShow::CloseAtOnce;
    kit.adsManagers.push_back(admob);

    admob->interLoaded = true;
    kit.ActionInter("win", nullptr);
    EXPECT_EQ(Events().size(), 1u) << "off by default: the outcome alone";

    BriskKit::AdRevenueListener::enabled = true;
    // Loaded again because the first show used the ad up.
    admob->interLoaded = true;
    kit.ActionInter("win", nullptr);
    // Switched off before the checks: the flag is static, and a failing ASSERT returns at once,
    // which would leave it on for later tests.
    BriskKit::AdRevenueListener::enabled = false;
    // One event from the first show and two from the second. Index 1 is the revenue event, so it
    // comes before the outcome of its own show.
    ASSERT_EQ(Events().size(), 3u);
    // The placement is the name given to ActionInter. The scripted source supplies no payment
    // details, so unit and currency are empty, the precision is Unknown and the value 0.
    EXPECT_EQ(Events()[1],
              "AdRevenue {ad_unit: , currency: , format: Interstitial, network: Admob, "
              "placement: win, precision: Unknown, value_micros: 0}");
}

}  // namespace
