// IronSource: our stand-in for the ironSource SDK, over the shared ad-network simulator. The
// app starts it once with its app key and the ad units it uses; there is one slot per format,
// not ad unit ids. Everything the SDK has to say arrives as process-wide events (IronSourceEvents),
// raised on the main thread from the simulator's per-frame pump.
//
//     IronSource::Init(appKey, {AdUnit::RewardedVideo, AdUnit::Interstitial, AdUnit::Banner});
//     auto sub = IronSourceEvents::InterstitialAdReady.Subscribe([] { ... });
//     IronSource::LoadInterstitial();         // later: InterstitialAdReady or ...LoadFailed
//     if (IronSource::IsInterstitialReady()) IronSource::ShowInterstitial();
//
// As the SDK does, it fetches rewarded videos by itself once initialised with that unit (and
// again after each one closes or is found expired, giving up after three failed fetches in a
// row until the next show), reporting each change through RewardedVideoAvailabilityChanged;
// and a banner it has loaded goes on screen at once until hidden. A watched video's reward is
// the one the simulator gives for the rewarded unit.
#pragma once

#include <string>
#include <vector>

#include "platform/adsim/Simulator.h"
#include "platform/events/Event.h"

namespace platform::ironsource {

enum class AdUnit { RewardedVideo, Interstitial, Banner };
enum class BannerSize { Smart };
enum class BannerPosition { Top, Bottom };

/// What the SDK says went wrong.
struct IronSourceError {
    int code = 0;
    std::string description;
};

/// The placement of an earned reward.
struct IronSourcePlacement {
    std::string placementName;
    std::string rewardName;
    int rewardAmount = 0;
};

class IronSourceEvents {
  public:
    static inline events::Event<> InterstitialAdReady;
    static inline events::Event<IronSourceError> InterstitialAdLoadFailed;
    static inline events::Event<> InterstitialAdClosed;
    static inline events::Event<IronSourcePlacement> RewardedVideoAdRewarded;
    static inline events::Event<> RewardedVideoAdClosed;
    static inline events::Event<IronSourceError> RewardedVideoAdShowFailed;
    static inline events::Event<bool> RewardedVideoAvailabilityChanged;
    static inline events::Event<> BannerAdLoaded;
    static inline events::Event<IronSourceError> BannerAdLoadFailed;
};

class IronSource {
  public:
    /// Starts the SDK with the app's key for the given units; later calls change nothing.
    static void Init(const std::string& appKey, const std::vector<AdUnit>& adUnits);

    static void LoadInterstitial();
    [[nodiscard]] static bool IsInterstitialReady();
    static void ShowInterstitial();

    /// Whether a video is at hand; one found expired is replaced by a fresh fetch.
    [[nodiscard]] static bool IsRewardedVideoAvailable();
    static void ShowRewardedVideo();

    /// Loads a banner, which the SDK puts on screen at `position` as soon as it has loaded.
    static void LoadBanner(BannerSize size, BannerPosition position);
    static void DisplayBanner();
    static void HideBanner();

    // For tests and the stand-in's own use.
    /// The simulator's unit of each format: the app key and the format's name.
    [[nodiscard]] static adsim::UnitKey UnitOf(AdUnit unit);
    /// Whether Init has run, and with which key.
    [[nodiscard]] static bool Initialized();
    [[nodiscard]] static const std::string& AppKey();
    /// Forgets the SDK's state and every subscriber, as a fresh process has it.
    static void Reset();

    /// The player's privacy as the app last told it: honoured by every later load.
    static void SetPrivacy(const adsim::Privacy& privacy) {
        adsim::PrivacyTable::Set("ironSource", privacy);
    }
    [[nodiscard]] static adsim::Privacy Privacy() { return adsim::PrivacyTable::Of("ironSource"); }
    /// Ads priced below `micros` (of a US dollar) are not taken; 0: no floor.
    static void SetPriceFloor(std::int64_t micros) {
        adsim::PriceFloors::Set("ironSource", micros);
    }
};

}  // namespace platform::ironsource
