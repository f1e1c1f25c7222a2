#include "ads/testscene/AdsTest.h"

#include <string>
#include <utility>

#include "ads/core/BaseMobileAdsSDKManager.h"
#include "ads/core/LogUtils.h"
#include "ads/core/StorePref.h"
#include "ads/networks/MobileAdsSDKManager.h"
#include "ads/testscene/AdsRevenuePanel.h"
#include "ads/testscene/AdsTestPanel.h"
#include "ads/testscene/AdsTestStore.h"
#include "analytics/GoogleAnalytics.h"
#include "analytics/MetricaUtils.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Text.h"
#include "engine/World.h"

namespace MobileAdsSDK {

namespace {

constexpr const char* kLineEnd = "=============";

BaseMobileAdsSDKManager& Kit() {
    return BaseMobileAdsSDKManager::Instance();
}

void LogInterClose(bool success) {
    LogUtils::LogError("======== Inter Ads Close callback ", success, kLineEnd);
}

}  // namespace

void AdsTest::Start() {
    MobileAdsSDKManager::InitSDK(
        settings.testConfigUrl,
        [](bool) { LogUtils::LogError("========InitSDK Callback done============="); }, false);
    // While the fetch is under way: what the configuration carries overwrites these when it
    // arrives, and a failed fetch leaves them.
    StorePref::SetTimeShowAds(1);
    StorePref::SetLevelShowAds(0);
    StorePref::SetDisableBannerAds(false);
    AnalyticsSDK::GoogleAnalytics::InitSDK(settings.trackingId);
    BriskKit::MetricaUtils::Init(settings.metricaApiKey);
}

void AdsTest::ShowBanner() {
    Kit().ShowBanner(false);
}

void AdsTest::ShowNextBanner() {
    Kit().ShowBanner(true);
}

void AdsTest::HideBannerButton() {
    Kit().HideBanner();
}

void AdsTest::ShowInterButton() {
    Kit().ActionInter("show", &LogInterClose);
}

void AdsTest::ShowNextInterButton() {
    Kit().ShowInterstitial(&LogInterClose, true);
}

void AdsTest::ShowRewardButton() {
    Kit().ActionReward(
        "show",
        [](bool success) {
            LogUtils::LogError("======== Reward Ads Close callback ", success, kLineEnd);
        },
        nullptr);
}

void AdsTest::ShowNextRewardButton() {
    Kit().ShowRewardedVideo(
        [](bool success) {
            LogUtils::LogError("======== Reward Ads Close callback: ", success, kLineEnd);
        },
        [](bool success, const std::string& type, float amount) {
            LogUtils::LogError("======== Reward Ads success: ", success, "  |type ", type,
                               "  |amount ", engine::FloatText(amount), kLineEnd);
        },
        true);
}

void AdsTest::Quit() {
    world().engine().application().Quit();
}

void RegisterAdsTest(engine::ComponentRegistry& registry, engine::ui::MethodRegistry& methods) {
    registry.Register<AdsTest>("AdsTest");
    registry.Register<AdsTestPanel>("AdsTestPanel");
    registry.Register<AdsRevenuePanel>("AdsRevenuePanel");
    const char* type = "AdsTest";
    methods.RegisterMethod<AdsTest>(type, "ShowBanner", &AdsTest::ShowBanner);
    methods.RegisterMethod<AdsTest>(type, "ShowNextBanner", &AdsTest::ShowNextBanner);
    methods.RegisterMethod<AdsTest>(type, "HideBannerButton", &AdsTest::HideBannerButton);
    methods.RegisterMethod<AdsTest>(type, "ShowInterButton", &AdsTest::ShowInterButton);
    methods.RegisterMethod<AdsTest>(type, "ShowNextInterButton", &AdsTest::ShowNextInterButton);
    methods.RegisterMethod<AdsTest>(type, "ShowRewardButton", &AdsTest::ShowRewardButton);
    methods.RegisterMethod<AdsTest>(type, "ShowNextRewardButton", &AdsTest::ShowNextRewardButton);
    methods.RegisterMethod<AdsTest>(type, "Quit", &AdsTest::Quit);
    registry.Register<AdsTestStore>("AdsTestStore");
    const char* store = "AdsTestStore";
    methods.RegisterMethod<AdsTestStore>(store, "BuyCoinsButton", &AdsTestStore::BuyCoinsButton);
    methods.RegisterMethod<AdsTestStore>(store, "BuyRemoveAdsButton",
                                         &AdsTestStore::BuyRemoveAdsButton);
    methods.RegisterMethod<AdsTestStore>(store, "RestoreButton", &AdsTestStore::RestoreButton);
}

void ConfigureAdsTest(AdsTest::Settings settings) {
    AdsTest::settings = std::move(settings);
}

}  // namespace MobileAdsSDK
