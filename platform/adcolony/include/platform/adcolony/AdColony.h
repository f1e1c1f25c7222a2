// AdColony: our stand-in for the AdColony SDK, over the shared ad-network simulator. Ads are
// addressed by zone id: the app configures the SDK with its app id and zones, requests an ad
// for a zone, and receives an ad object (InterstitialAd) that it shows once. Rewarded zones use
// the same request. An ad object expires once it can no longer be shown (it has been shown, or
// it was kept past its lifetime); its `Expired()` flag says so. Everything the SDK has to say
// arrives as process-wide events (AdColonyEvents), raised on the main thread from the
// simulator's per-frame pump. What a zone serves comes from the app's dashboard
// (platform/events/Dashboard.h): interstitials unless it says otherwise. A view of a rewarded zone
// that closes first reports the reward (OnRewardGranted: watched to the end, success with the
// unit's reward name and amount from the simulator; closed early, no success, "" and 0).
//
//     auto sub = AdColonyEvents::OnRequestInterstitial.Subscribe([](auto ad) { kept = ad; });
//     Ads::Configure(appId, nullptr, {bannerZone, interZone, rewardZone});
//     Ads::RequestInterstitialAd(interZone, AdOptions{});
//     Ads::ShowAd(kept);                        // later: OnClosed(kept), and for a rewarded
//                                               // zone OnRewardGranted first
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/adsim/Simulator.h"
#include "platform/events/Event.h"

namespace platform::adcolony {

/// A configured zone.
struct Zone {
    std::string identifier;
};

/// App options; the stand-in reads none.
struct AppOptions {};

/// Options of an ad request: the SDK's own dialogs before and after the ad.
struct AdOptions {
    bool showPrePopup = false;
    bool showPostPopup = false;
};

enum class AdSize { Banner, MediumRectangle, Leaderboard, SkyScraper };
enum class AdPosition { Top, Bottom };

/// A filled ad of one zone, shown at most once.
class InterstitialAd {
  public:
    InterstitialAd(std::string zoneId, std::uint64_t adId)
        : zoneId_(std::move(zoneId)), adId_(adId) {}
    [[nodiscard]] const std::string& ZoneId() const { return zoneId_; }
    /// True once the ad can no longer be shown: shown, or kept past its lifetime.
    [[nodiscard]] bool Expired() const;
    /// The simulator's ad.
    [[nodiscard]] std::uint64_t AdId() const { return adId_; }
    void MarkExpired() { expired_ = true; }

  private:
    std::string zoneId_;
    std::uint64_t adId_;
    bool expired_ = false;
};

/// A loaded banner of one zone.
class AdView {
  public:
    AdView(std::string zoneId, AdPosition position, std::uint64_t adId)
        : zoneId_(std::move(zoneId)), position_(position), adId_(adId) {}
    [[nodiscard]] const std::string& ZoneId() const { return zoneId_; }
    [[nodiscard]] AdPosition Position() const { return position_; }
    [[nodiscard]] bool Visible() const { return visible_; }
    void ShowAdView();
    void HideAdView();

  private:
    std::string zoneId_;
    AdPosition position_;
    std::uint64_t adId_;
    bool visible_ = true;  // the SDK shows a banner as soon as it has loaded
};

class AdColonyEvents {
  public:
    /// The zones the SDK knows after Configure; absent when it could not configure.
    static inline events::Event<std::optional<std::vector<Zone>>> OnConfigurationCompleted;
    static inline events::Event<std::shared_ptr<InterstitialAd>> OnRequestInterstitial;
    static inline events::Event<std::string> OnRequestInterstitialFailedWithZone;
    static inline events::Event<std::shared_ptr<InterstitialAd>> OnClosed;
    /// Zone id, success, reward name, amount.
    static inline events::Event<std::string, bool, std::string, int> OnRewardGranted;
    static inline events::Event<std::shared_ptr<AdView>> OnAdViewLoaded;
    static inline events::Event<std::shared_ptr<AdView>> OnAdViewClosed;
    static inline events::Event<std::shared_ptr<AdView>> OnAdViewFailedToLoad;
};

class Ads {
  public:
    /// Starts the SDK; OnConfigurationCompleted follows. Later calls change nothing.
    static void Configure(const std::string& appId, const AppOptions* appOptions,
                          const std::vector<std::string>& zoneIds);
    /// Fetches an ad for `zoneId`: OnRequestInterstitial or OnRequestInterstitialFailedWithZone.
    static void RequestInterstitialAd(const std::string& zoneId, const AdOptions& adOptions);
    /// Fetches a banner for `zoneId`: OnAdViewLoaded or OnAdViewFailedToLoad.
    static void RequestAdView(const std::string& zoneId, AdSize size, AdPosition position);
    /// Shows `ad`; an expired ad closes at once without being seen.
    static void ShowAd(const std::shared_ptr<InterstitialAd>& ad);

    // The app's dashboard, and tests.
    /// What the full-screen ads of `zoneId` are, over what the dashboard file
    /// (platform/events/Dashboard.h) says.
    static void SetZoneFormat(const std::string& zoneId, adsim::Format format);
    /// The simulator's unit of a zone's full-screen ads, or of its banners.
    [[nodiscard]] static adsim::UnitKey UnitOf(const std::string& zoneId, bool banner = false);
    [[nodiscard]] static bool Configured();
    [[nodiscard]] static const std::string& AppId();
    [[nodiscard]] static const std::vector<std::string>& ZoneIds();
    /// The options of the last ad request.
    [[nodiscard]] static const AdOptions& LastAdOptions();
    /// Forgets the SDK's state and every subscriber, as a fresh process has it.
    static void Reset();

    /// The player's privacy as the app last told it: honoured by every later load.
    static void SetPrivacy(const adsim::Privacy& privacy) {
        adsim::PrivacyTable::Set("AdColony", privacy);
    }
    [[nodiscard]] static adsim::Privacy Privacy() { return adsim::PrivacyTable::Of("AdColony"); }
    /// Ads priced below `micros` (of a US dollar) are not taken; 0: no floor.
    static void SetPriceFloor(std::int64_t micros) { adsim::PriceFloors::Set("AdColony", micros); }
};

}  // namespace platform::adcolony
