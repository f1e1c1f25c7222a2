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
//
// Once started, the facade serves the game's requests from the registered sources:
//
//   interstitial  event allow list, removed ads and "LEVEL_ADS", the gap of "TIME_ADS" seconds
//                 since the last network interstitial, a house ad every "DFT_ADS_CFG" network
//                 ones (or always with "DFT_ADS_HIGHLV_CFG"), then a loaded source
//   rewarded      a loaded source; removed ads, the level gate and the gap do not apply
//   banner        removed ads and the level gate; every source's banner is hidden first
//
// A source is picked by the mediation mode: in order (the first loaded, or with `isNext` a
// rotation over the loaded ones) or by a draw weighted by the sources' weights. The callbacks
// of a request:
//
//   interstitial  `callback` once: false at once when nothing is shown, true when the shown ad
//                 has been closed (later, from the source)
//   rewarded      each callback at most once: the source of a shown video calls
//                 `rewardCallback` (true with the network's reward when earned; false, "" and
//                 0 for a video it reports skipped; some networks only report earned ones) and
//                 then `callback(true)` when the video closes; when nothing can be shown,
//                 `callback(false)` and then `rewardCallback(false, "", 0)`, at once
//   banner        none; the outcome is only reported
//
// In an editor a chosen interstitial or rewarded video is not shown: the interstitial's
// `callback` gets true at once; the video's `rewardCallback` gets true, "" and 0 at once and
// its `callback` is never called. Each request that reaches a source, or finds none loaded,
// is reported to the analytics listeners: "SuccessInter", "SuccessReward", "SuccessBaner" when
// the ad is handed to the source (before the user has seen it), "FailedInter", "FailedReward",
// "FailedBaner" when none is loaded; refusals by the gates above and editor answers are not.
// Main thread only; callbacks may run inside the call.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/core/AdPaidEvent.h"
#include "ads/core/AdSettings.h"
#include "ads/core/AdsCallbacks.h"
#include "ads/core/ConsentState.h"
#include "ads/core/FrequencyCaps.h"
#include "ads/core/IAdsManager.h"
#include "ads/core/IAnalyticListener.h"
#include "ads/core/IConsentListener.h"
#include "engine/Component.h"
#include "engine/Routine.h"

namespace MobileAdsSDK {

class ShowWatch;

class BaseMobileAdsSDKManager : public engine::Component {
  public:
    /// Makes the house-ads source for a manager; set by the package that holds that adapter.
    using DefaultAdsFactory = std::function<std::shared_ptr<IAdsManager>(BaseMobileAdsSDKManager&)>;

    BaseMobileAdsSDKManager();
    ~BaseMobileAdsSDKManager() override;
    /// Ends the shows whose close is overdue ("SHOW_WATCHDOG") and runs the tasks that are due.
    void Update() override;
    /// Runs `task` in the first frame at least `seconds` of the engine's monotonic clock from
    /// now (the retries of failed loads); dropped with the manager.
    void After(double seconds, std::function<void()> task);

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

    // Interstitials.
    /// Ads are not removed and the kit's level ("CURRENT_LEVEL") has reached "LEVEL_ADS" (0 or
    /// less: no level gate). A refusal logs an error line.
    [[nodiscard]] bool CanShowAds();
    /// Shows an interstitial if the policy allows one now (CanShowAds, the kit has started, the
    /// gap), the house ad when it is due, else one from a loaded source; `isNext` rotates the
    /// sources in order mediation. `callback` gets false at once when nothing is shown, true
    /// when the ad has been closed.
    void ShowInterstitial(AdsEventHandler callback, bool isNext = false);
    /// ShowInterstitial for a game event ("win", "lose") that the allow list "EVA_INTER" takes;
    /// an absent or empty name passes, another event gets false at once.
    void ActionInter(const std::optional<std::string>& eventName, AdsEventHandler callback);
    /// A source has an interstitial loaded, or the house ad has with "DFT_ADS_HIGHLV_CFG" on;
    /// the policy's gates are not consulted.
    [[nodiscard]] bool InterstitialIsReady();

    // Rewarded videos.
    /// Shows a rewarded video from a loaded source, once the kit has started; removed ads, the
    /// level gate and the gap do not apply. The source calls `rewardCallback`, then
    /// `callback(true)` when the video closes. When none can be shown, `callback` gets false
    /// and then `rewardCallback` false, "" and 0, at once.
    void ShowRewardedVideo(AdsEventHandler callback, RewardEventHandler rewardCallback,
                           bool isNext = false);
    /// ShowRewardedVideo for an event that the allow list "EVA_REWARD" takes; another event
    /// gets both false callbacks at once.
    void ActionReward(const std::optional<std::string>& eventName, AdsEventHandler callback,
                      RewardEventHandler rewardCallback);
    /// A source has a rewarded video loaded (the house ads have none).
    [[nodiscard]] bool RewardVideoIsReady();

    // Banners.
    /// If ads may be shown (CanShowAds) and the kit has started: hides every source's banner,
    /// then shows one loaded banner. There is no callback: a banner shown or not found is only
    /// reported, and a refusal is not even that.
    void ShowBanner(bool isNext = false);
    /// Hides the banner of every source (once the kit has started).
    void HideBanner();
    /// A source has a banner loaded.
    [[nodiscard]] bool BannerIsReady();

    /// Stores the removal of ads ("REMOVE_ADS_KEY"); removing also hides the banner.
    /// Interstitials and banners stop; rewarded videos stay.
    void RemoveAds(bool remove);

    // Outcome reports ("SuccessInter", "FailedReward", ...), in registration order. The same
    // listener added twice hears each report twice; removal takes its first entry; a null
    // listener is ignored. A listener may add or remove listeners while it hears a report,
    // which still reaches every listener registered when it began. A listener that throws
    // stops the report, and the exception reaches the caller of the request.
    void addAnalyticListener(std::shared_ptr<IAnalyticListener> listener);
    void removeAnalyticListener(const std::shared_ptr<IAnalyticListener>& listener);

    // Privacy. The state is stored (it survives a restart), handed to every registered source
    // and every consent listener now and at each change, and to each source made later. With
    // "CONSENT_HOLD" on (or AdKitConfig::holdUntilConsent), no source is made, so nothing is
    // loaded, until the state is known.
    static void SetConsent(const ConsentState& state);
    /// The stored state; all unknown before the game has set one.
    [[nodiscard]] static ConsentState Consent();
    /// Runs `makeSources` now, or once the consent state is known while holding is on
    /// ("CONSENT_HOLD", or the build's `holdUntilConsent`).
    void WhenConsentAllows(std::function<void()> makeSources);
    /// Whether requests are held for the consent now.
    [[nodiscard]] static bool HoldingForConsent();
    static inline bool holdUntilConsent = false;
    void addConsentListener(std::shared_ptr<IConsentListener> listener);
    void removeConsentListener(const std::shared_ptr<IConsentListener>& listener);

    // Revenue. One paid event per shown impression (an interstitial or a video that closed,
    // a banner put on screen), none for refused or failed shows; in registration order.
    void addPaidEventListener(std::shared_ptr<IAdPaidListener> listener);
    void removePaidEventListener(const std::shared_ptr<IAdPaidListener>& listener);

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

    /// True (with an error line) only while the kit has not started and no source is
    /// registered; once started, an empty list passes and the selectors find nothing.
    [[nodiscard]] bool IsAdsListEmpty();
    /// The first source loaded for `adType`, or with `isNext` the next one after the
    /// format's cursor; null when none is loaded.
    [[nodiscard]] IAdsManager* SelectByOrder(SupportedAdTypes adType, bool isNext);
    /// A source loaded for `adType`, drawn with chances in proportion to the weights.
    [[nodiscard]] IAdsManager* SelectByWeight(SupportedAdTypes adType);
    /// The selector of the mediation mode.
    [[nodiscard]] IAdsManager* Select(SupportedAdTypes adType, bool isNext);
    void ReportAdsAction(const std::string& action, const std::string& message);
    /// The kit reports outcomes only when someone listens: the message is built only then.
    [[nodiscard]] bool HasListeners() const { return !analyticListeners.empty(); }

    struct WeightCandidate {
        IAdsManager* source;
        std::int64_t cumulative;  // the weights of the candidates up to this one
    };

    friend class ShowWatch;
    /// Raises the paid event of one impression of `source`.
    void ReportPaid(IAdsManager& source, SupportedAdTypes format, const std::string& placement);
    /// Hands the consent state to every registered source and consent listener.
    void SpreadConsent(const ConsentState& state);

    static inline DefaultAdsFactory defaultAdsFactory_;
    std::vector<std::shared_ptr<IConsentListener>> consentListeners_;
    std::function<void()> heldSources_;  // WhenConsentAllows, waiting for the consent
    std::vector<std::shared_ptr<IAdPaidListener>> paidListeners_;
    std::shared_ptr<ShowWatch> showWatch_;
    struct Task {
        std::int64_t due;
        std::function<void()> run;
    };
    std::vector<Task> tasks_;  // After, in the order given
    FrequencyCaps caps_;
    /// The source picked for `adType`, past any whose loaded ad is older than "AD_TTL" (each
    /// such ad is dropped and loaded again).
    [[nodiscard]] IAdsManager* SelectFresh(SupportedAdTypes adType, bool isNext);
    /// The placement of the request under way (ActionInter, ActionReward), empty otherwise.
    std::string placement_;
    std::vector<WeightCandidate> weightCandidates_;  // SelectByWeight's list, kept for reuse
    AdsEventHandler initCallback_;
    bool starting_ = false;  // InitSDK accepted; refuses further calls until and after the end
};

}  // namespace MobileAdsSDK
