// BaseMobileAdsSDKManager: the ad kit's facade and its one long-lived object, a component on
// the engine object "MobilesAdsManager" that survives scene loads. Starting the kit
// (`InitSDK`) takes effect once per manager, that is once per process:
//
//   1. count the launch ("PLAYED"); every 20th launch asks the update-check service instead
//   2. wipe the whole preference store when "CLEAR_CACHE" says so
//   3. fetch the remote configuration (a routine on this component) and store every
//      key=value line of the answer; act on "PACKAGE_UPDATE"; take "DEBUG" as the log switch
//   4. build the effective settings (stored values over the shipped asset), sorted by weight
//   5. mark the kit initialised and call the caller back: true, or false when the fetch failed
//      at the network level (the kit still starts, from what the store held)
//
// Calls made while the first is under way, or after it, are refused with the error line
// "AdsSDK is Initialized......" and never call back. A fetch that cannot run (the manager's
// object is inactive) counts as failed; one cut off because the object was deactivated
// mid-fetch never calls back, and the next call starts the kit again.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/core/AdSettings.h"
#include "ads/core/AdsCallbacks.h"
#include "ads/core/IAdsManager.h"
#include "ads/core/IAnalyticListener.h"
#include "engine/Component.h"
#include "engine/Routine.h"

namespace MobileAdsSDK {

class BaseMobileAdsSDKManager : public engine::Component {
  public:
    /// Makes the house-ads source for a manager; set by the package that holds that adapter.
    using DefaultAdsFactory = std::function<std::shared_ptr<IAdsManager>(BaseMobileAdsSDKManager&)>;

    ~BaseMobileAdsSDKManager() override;

    /// The singleton: the one already made, else one found among the loaded objects, else a
    /// new one on a new surviving object "MobilesAdsManager". A manager that is being
    /// destroyed is passed over.
    [[nodiscard]] static BaseMobileAdsSDKManager& Instance();
    /// Starts the kit once. `url` is the configuration endpoint; absent makes no request
    /// (except on every 20th launch). `logger` sets the kit's log switch.
    static void InitSDK(std::optional<std::string> url, AdsEventHandler callback, bool logger);
    [[nodiscard]] static bool IsEnableLogger() { return loggerEnabled; }
    /// Time-out of later configuration requests in seconds (0: the engine's default); a
    /// negative value is refused with an error line.
    static void SetTimeOut(int time);
    /// Standard Base64 of the UTF-8 bytes, every "=" removed.
    [[nodiscard]] static std::string Base64Encode(std::string_view plainText);
    /// Installs the maker of the house-ads source used on Android, iOS, tvOS and the macOS
    /// player; without one those platforms have no house ads.
    static void SetDefaultAdsFactory(DefaultAdsFactory factory);

    /// The effective network list, sorted by weight. Valid once the settings are built.
    [[nodiscard]] std::vector<MobileAdsSDK::AdvertiserSettings>& AdvertiserSettings();
    [[nodiscard]] std::vector<std::shared_ptr<IAdsManager>>& AdsManagerList() {
        return adsManagers;
    }
    /// The effective test-ads switch. Valid once the settings are built.
    [[nodiscard]] bool isTestAdsMode() const;

    /// Meant for a derived manager to register adapters; this form only logs a warning, and
    /// the start-up does not call it.
    virtual void InitDone(std::vector<MobileAdsSDK::AdvertiserSettings>& advertiserSettings,
                          bool isTestAdsMode);

    static inline BaseMobileAdsSDKManager* instance = nullptr;
    /// Registered network sources, in registration order.
    std::vector<std::shared_ptr<IAdsManager>> adsManagers;
    std::vector<std::shared_ptr<IAnalyticListener>> analyticListeners;
    bool isInitialized = false;
    std::shared_ptr<AdSettings> adSettings;
    /// Time-out of the configuration request in seconds; 0 means the engine's default.
    static inline int requestTimeout = 30;
    std::shared_ptr<IAdsManager> defaultAds;
    /// The kit's log switch (LogUtils).
    static inline bool loggerEnabled = false;
    /// Network interstitials since the last house ad.
    int networkInterCount = 0;
    /// Local time of the last network interstitial, in 100-nanosecond ticks.
    std::int64_t lastInterstitialTicks = 0;
    int bannerCursor = -1;
    int interCursor = -1;
    int rewardCursor = -1;

  private:
    void StartInit(std::optional<std::string> url, AdsEventHandler callback);
    engine::Routine FetchRemoteConfig(std::string url, std::function<void(bool)> done);
    [[nodiscard]] static std::string BuildConfigQuery();
    void ApplyRemoteConfig(std::string_view content);
    void OnConfigFetched(bool success);
    void BuildSettings();

    static inline DefaultAdsFactory defaultAdsFactory_;
    AdsEventHandler initCallback_;
    bool starting_ = false;  // InitSDK accepted; refuses further calls until and after the end
};

}  // namespace MobileAdsSDK
