// AdsTest: the controller of the kit's manual test screen (the scene "AdsTest"). When it starts
// it starts the kit with the test configuration, relaxes the interstitial policy so that every
// request may show, and starts the analytics client and the app-metrics bridge:
//
//   1. MobileAdsSDKManager::InitSDK(test configuration URL, callback, logger off); the callback
//      logs "========InitSDK Callback done=============" whatever the result
//   2. "TIME_ADS" 1 s, "LEVEL_ADS" 0, "DISABLE_BANNER_ADS" false, written while the fetch is
//      under way; a configuration that carries these keys overwrites them when it arrives
//   3. GoogleAnalytics::InitSDK(tracking id)
//   4. BriskKit::MetricaUtils::Init(app-metrics key)
//
// Each button fires one request at the kit's facade and logs its callbacks through the kit's
// logger, so the lines show only while the configuration's "DEBUG" has the logger on:
//
//   ShowBanner            ShowBanner(false)
//   ShowNextBanner        ShowBanner(true)
//   HideBannerButton      HideBanner()
//   ShowInterButton       ActionInter("show", close)
//   ShowNextInterButton   ShowInterstitial(close, true)
//   ShowRewardButton      ActionReward("show", close, no reward callback)
//   ShowNextRewardButton  ShowRewardedVideo(close, reward, true)
//   Quit                  the application quits (its quit notification runs)
//
// The banners log nothing. The lines, with the success flag as "True" or "False":
//
//   interstitial close    "======== Inter Ads Close callback True============="
//   ShowRewardButton      "======== Reward Ads Close callback True============="
//   ShowNextRewardButton  "======== Reward Ads Close callback: True============="
//                         "======== Reward Ads success: True  |type T  |amount 1============="
//
// The screen is not part of the game's flow; `parking --scene AdsTest` opens it. AdsTestPanel.h
// is the live view beside the buttons.
#pragma once

#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/ui/UiEvent.h"

namespace MobileAdsSDK {

class AdsTest : public engine::Component {
  public:
    /// What the build hands the test screen.
    struct Settings {
        /// The test configuration endpoint; absent starts the kit without a request.
        std::optional<std::string> testConfigUrl;
        /// The analytics property's tracking id ("UA-" nine digits "-" one digit).
        std::string trackingId;
        /// The app-metrics API key.
        std::string metricaApiKey;
    };
    /// Set by the program before the scene loads.
    static inline Settings settings;

    /// The start sequence above.
    void Start() override;

    // The buttons' operations.
    void ShowBanner();
    void ShowNextBanner();
    void HideBannerButton();
    void ShowInterButton();
    void ShowNextInterButton();
    void ShowRewardButton();
    void ShowNextRewardButton();
    void Quit();
};

/// Registers "AdsTest" and "AdsTestPanel" and the operations the test screen's buttons name
/// ("AdsTest.ShowBanner", ...).
void RegisterAdsTest(engine::ComponentRegistry& registry, engine::ui::MethodRegistry& methods);
/// Gives the test screen what the build decides (`AdsTest::settings`), before the scene loads.
void ConfigureAdsTest(AdsTest::Settings settings);

}  // namespace MobileAdsSDK
