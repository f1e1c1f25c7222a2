// Nimbus: our stand-in for the Nimbus ads SDK, over the shared ad-network simulator. Ads are
// addressed by placement id, and the SDK prepares every placement by itself once initialised:
// the app asks whether one is ready and shows it. What happens is told to one registered
// listener, on the main thread from the simulator's per-frame pump.
//
//     auto registration = Nimbus::AddListener(&myListener);
//     Nimbus::Initialize(gameId, testMode);
//     // later: myListener.OnNimbusAdsReady(placement)
//     if (Nimbus::IsReady(placement)) Nimbus::Show(placement);
//     // OnNimbusAdsDidStart(placement) ... OnNimbusAdsDidFinish(placement, ShowResult::Finished)
//
// Placements are prepared on first use: a placement the app asks about, shows or shows as a
// banner starts loading, and again after each show. A banner shown stays on screen until
// hidden; hiding keeps it loaded.
#pragma once

#include <string>

#include "platform/adsim/Simulator.h"
#include "platform/events/Event.h"

namespace platform::nimbus {

enum class ShowResult { Failed, Skipped, Finished };
enum class BannerPosition { TopCenter, BottomCenter };

/// The SDK's listener: one object receives every notification.
class Listener {
  public:
    virtual ~Listener() = default;
    virtual void OnNimbusAdsReady(const std::string& placementId) = 0;
    virtual void OnNimbusAdsDidError(const std::string& message) = 0;
    virtual void OnNimbusAdsDidStart(const std::string& placementId) = 0;
    virtual void OnNimbusAdsDidFinish(const std::string& placementId, ShowResult result) = 0;
};

class Nimbus {
  public:
    /// Registers `listener` for as long as the returned registration lives; the latest
    /// registered listener is the one told.
    [[nodiscard]] static events::Subscription AddListener(Listener* listener);
    /// Starts the SDK with the game's id; later calls change nothing.
    static void Initialize(const std::string& gameId, bool testMode);
    /// Whether `placementId` has an ad to show now; asking starts preparing one.
    [[nodiscard]] static bool IsReady(const std::string& placementId);
    /// Shows the full-screen ad of `placementId`; one that is not ready finishes as failed.
    static void Show(const std::string& placementId);
    static void SetBannerPosition(BannerPosition position);
    /// Shows the banner of `placementId` at the set position.
    static void ShowBanner(const std::string& placementId);
    /// Takes the banner off screen, keeping it loaded.
    static void HideBanner();

    // The app's dashboard, and tests.
    /// What `placementId` serves, over what the dashboard file (platform/events/Dashboard.h) says.
    static void SetPlacementFormat(const std::string& placementId, adsim::Format format);
    /// The simulator's unit of `placementId`.
    [[nodiscard]] static adsim::UnitKey UnitOf(const std::string& placementId);
    [[nodiscard]] static bool Initialized();
    [[nodiscard]] static const std::string& GameId();
    [[nodiscard]] static bool TestMode();
    [[nodiscard]] static BannerPosition CurrentBannerPosition();
    /// Whether a banner is on screen.
    [[nodiscard]] static bool BannerVisible();
    /// Forgets the SDK's state and the listener, as a fresh process has it.
    static void Reset();

    /// The player's privacy as the app last told it: honoured by every later load.
    static void SetPrivacy(const adsim::Privacy& privacy) {
        adsim::PrivacyTable::Set("Nimbus", privacy);
    }
    [[nodiscard]] static adsim::Privacy Privacy() { return adsim::PrivacyTable::Of("Nimbus"); }
    /// Ads priced below `micros` (of a US dollar) are not taken; 0: no floor.
    static void SetPriceFloor(std::int64_t micros) { adsim::PriceFloors::Set("Nimbus", micros); }
};

}  // namespace platform::nimbus
