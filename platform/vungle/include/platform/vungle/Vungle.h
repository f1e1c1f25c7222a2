// Vungle: our stand-in for the Vungle SDK, over the shared ad-network simulator. Ads are
// addressed by placement id; the SDK reports everything through process-wide events
// (VungleEvents), raised on the main thread from the simulator's per-frame pump.
//
//     auto sub = VungleEvents::Initialized.Subscribe([] { Vungle::LoadAd(placement); });
//     Vungle::Init(appId);                          // later: Initialized
//     // later: AdPlayableStateChanged(placement, true)
//     Vungle::PlayAd(placement, {{"orientation", true}});
//     // AdStarted(placement) ... AdFinished(placement, {clicked, completed})
//
// Playing a placement that is not playable finishes it in the next frame as not completed (the
// SDK logs why), so an adapter that waits for the finish is always answered. What a placement
// is comes from the app's dashboard (platform/events/Dashboard.h): an interstitial unless it says
// otherwise; a banner placement plays as a strip at the bottom until closed.
#pragma once

#include <map>
#include <string>
#include <variant>

#include "platform/adsim/Simulator.h"
#include "platform/events/Event.h"

namespace platform::vungle {

/// Play options: text keys to booleans, numbers or texts.
using PlayOptions = std::map<std::string, std::variant<bool, int, std::string>>;

struct AdFinishedEventArgs {
    bool wasCallToActionClicked = false;
    bool isCompletedView = false;
};

class VungleEvents {
  public:
    static inline events::Event<> Initialized;
    /// The SDK's own log lines, while its logging is on.
    static inline events::Event<std::string> Log;
    static inline events::Event<std::string> AdStarted;
    static inline events::Event<std::string, bool> AdPlayableStateChanged;
    static inline events::Event<std::string, AdFinishedEventArgs> AdFinished;
};

class Vungle {
  public:
    /// Switches the SDK's own log lines (VungleEvents::Log) on or off.
    static void SetLogEnable(bool enable);
    /// Starts the SDK with the app's id; Initialized follows. Later calls change nothing.
    static void Init(const std::string& appId);
    /// Fetches an ad for `placement`; AdPlayableStateChanged reports when it is playable.
    static void LoadAd(const std::string& placement);
    static void PlayAd(const std::string& placement);
    static void PlayAd(const std::string& placement, const PlayOptions& options);
    /// Closes the ad of `placement` if one is on screen (a banner, or a full-screen ad).
    static void CloseAd(const std::string& placement);

    // The dashboard, and tests.
    /// What `placement` serves, over what the dashboard file (platform/events/Dashboard.h) says.
    static void SetPlacementFormat(const std::string& placement, adsim::Format format);
    /// The simulator's unit of `placement`.
    [[nodiscard]] static adsim::UnitKey UnitOf(const std::string& placement);
    [[nodiscard]] static bool Initialized();
    [[nodiscard]] static const std::string& AppId();
    /// The options of the last play call.
    [[nodiscard]] static const PlayOptions& LastPlayOptions();
    /// Forgets the SDK's state and every subscriber, as a fresh process has it.
    static void Reset();

    /// The player's privacy as the app last told it: honoured by every later load.
    static void SetPrivacy(const adsim::Privacy& privacy) {
        adsim::PrivacyTable::Set("Vungle", privacy);
    }
    [[nodiscard]] static adsim::Privacy Privacy() { return adsim::PrivacyTable::Of("Vungle"); }
    /// Ads priced below `micros` (of a US dollar) are not taken; 0: no floor.
    static void SetPriceFloor(std::int64_t micros) { adsim::PriceFloors::Set("Vungle", micros); }
};

}  // namespace platform::vungle
