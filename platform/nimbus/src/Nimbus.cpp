/*
 * Keeps one ad per placement id and moves it through a cycle: load, ready, show, load again. The
 * public calls and the simulator's handlers meet in one shared State, where a placement's
 * `loading` flag and ad id say where it stands. IsReady starts a load when it finds nothing to
 * show, Show takes the ad out of its placement, and Finish tells the listener before it prepares
 * the next one. Banners skip that cycle: their ad stays in the placement while on screen and after
 * hiding. Initialize has to come first, since until then nothing loads and shows fail.
 */
#include "platform/nimbus/Nimbus.h"

#include <cstdint>
#include <map>
#include <optional>
#include <utility>

#include "platform/events/Dashboard.h"
#include "platform/events/Defer.h"
#include "platform/events/SdkState.h"

namespace platform::nimbus {

namespace {

using adsim::Simulator;

constexpr const char* kNetwork = "Nimbus";

// A nonzero `ad` does not prove readiness, as a kept ad can expire; Prepare, IsReady and Show
// therefore ask the simulator as well.
struct Placement {
    std::uint64_t ad = 0;  // the simulator's ad; 0: none
    bool loading = false;
};

struct State {
    bool initialized = false;
    std::string gameId;
    bool testMode = false;
    Listener* listener = nullptr;
    BannerPosition bannerPosition = BannerPosition::BottomCenter;
    std::map<std::string, Placement> placements;
    std::uint64_t banner = 0;  // the banner on screen; 0: none
    events::Dashboard dashboard{kNetwork};
};

using Sdk = events::SdkState<State>;

State& S() {
    return Sdk::Get();
}

// Tells the listener, if there is one.
template <typename F>
void Tell(F f) {
    // The pointer is read at each notification, so a listener whose registration has ended is not
    // called by handlers set up earlier.
    if (Listener* listener = S().listener) f(*listener);
}

// Starts a load unless one is running or a ready ad is held, so repeated calls are harmless. A
// failed load clears `loading` without trying again; the next IsReady or finished show does that.
void Prepare(const std::string& placementId) {
    State& s = S();
    if (!s.initialized || placementId.empty()) return;
    Placement& p = s.placements[placementId];
    if (p.loading || (p.ad && Simulator::Current().IsReady(p.ad))) return;
    // Set before Load, so that further calls for this placement cannot start a second load.
    p.loading = true;
    adsim::LoadHandlers handlers;
    handlers.loaded = Sdk::Guarded([placementId](std::uint64_t ad) {
        Placement& placement = S().placements[placementId];
        placement.loading = false;
        placement.ad = ad;
        Tell([&](Listener& l) { l.OnNimbusAdsReady(placementId); });
    });
    handlers.failed = Sdk::Guarded([placementId](const std::string& message) {
        S().placements[placementId].loading = false;
        Tell([&](Listener& l) { l.OnNimbusAdsDidError(placementId + ": " + message); });
    });
    Simulator::Current().Load(Nimbus::UnitOf(placementId), std::move(handlers));
}

void Finish(const std::string& placementId, ShowResult result) {
    // The listener may call IsReady from here and so start the load itself; Prepare then sees
    // `loading` and returns.
    Tell([&](Listener& l) { l.OnNimbusAdsDidFinish(placementId, result); });
    Prepare(placementId);
}

adsim::Placement ScreenPlace(BannerPosition position) {
    return position == BannerPosition::TopCenter ? adsim::Placement::Top : adsim::Placement::Bottom;
}

}  // namespace

// The listener is not owned. Ending a registration clears the pointer only if it is still its own:
// with A registered and then B, dropping A's registration leaves B in place.
events::Subscription Nimbus::AddListener(Listener* listener) {
    S().listener = listener;
    return events::Subscription(Sdk::Guarded([listener] {
        if (S().listener == listener) S().listener = nullptr;
    }));
}

void Nimbus::Initialize(const std::string& gameId, bool testMode) {
    State& s = S();
    if (s.initialized) return;
    s.initialized = true;
    s.gameId = gameId;
    s.testMode = testMode;
}

bool Nimbus::IsReady(const std::string& placementId) {
    State& s = S();
    if (!s.initialized) return false;
    const auto it = s.placements.find(placementId);
    // A banner on screen stays ready: it can be hidden and shown again.
    if (it != s.placements.end() && it->second.ad &&
        (Simulator::Current().IsReady(it->second.ad) || it->second.ad == s.banner))
        return true;
    // None yet, or the one kept has expired: a fresh one is prepared.
    Prepare(placementId);
    // False even though a load may just have begun; OnNimbusAdsReady brings the later answer.
    return false;
}

void Nimbus::Show(const std::string& placementId) {
    State& s = S();
    Placement& p = s.placements[placementId];
    if (!s.initialized || !p.ad || !Simulator::Current().IsReady(p.ad)) {
        // Deferred, so the listener hears of the failure after Show has returned, not from inside
        // it. Finish also prepares an ad for the next try.
        events::Defer(Sdk::Guarded([placementId] {
            Tell([&](Listener& l) { l.OnNimbusAdsDidError(placementId + " is not ready"); });
            Finish(placementId, ShowResult::Failed);
        }));
        return;
    }
    // Taking the ad out makes it single use: if `p.ad` was 7, it is now 0, and a second Show
    // before this one closes fails as not ready. An IsReady call meanwhile already loads the
    // successor.
    const std::uint64_t ad = std::exchange(p.ad, 0);
    adsim::ShowHandlers handlers;
    handlers.opened = Sdk::Guarded(
        [placementId] { Tell([&](Listener& l) { l.OnNimbusAdsDidStart(placementId); }); });
    handlers.failed = Sdk::Guarded([placementId](const std::string& message) {
        Tell([&](Listener& l) { l.OnNimbusAdsDidError(message); });
        Finish(placementId, ShowResult::Failed);
    });
    handlers.closed = Sdk::Guarded([placementId](bool completed) {
        Finish(placementId, completed ? ShowResult::Finished : ShowResult::Skipped);
    });
    Simulator::Current().Show(ad, std::move(handlers));
}

// Only stores the position; a banner on screen takes it up at the next ShowBanner.
void Nimbus::SetBannerPosition(BannerPosition position) {
    S().bannerPosition = position;
}

void Nimbus::ShowBanner(const std::string& placementId) {
    State& s = S();
    // A banner that is not ready is not queued: IsReady starts its load, and the app must call
    // ShowBanner again later.
    if (!IsReady(placementId)) return;
    const std::uint64_t ad = s.placements[placementId].ad;
    // One banner at a time: a different one is hidden first, while the same ad is simply shown
    // again at the current position.
    if (s.banner && s.banner != ad) HideBanner();
    s.banner = ad;
    Simulator::Current().ShowBanner(ad, ScreenPlace(s.bannerPosition));
}

void Nimbus::HideBanner() {
    State& s = S();
    if (const std::uint64_t ad = std::exchange(s.banner, 0)) Simulator::Current().HideBanner(ad);
}

void Nimbus::SetPlacementFormat(const std::string& placementId, adsim::Format format) {
    S().dashboard.Set(placementId, format);
}

adsim::UnitKey Nimbus::UnitOf(const std::string& placementId) {
    return S().dashboard.UnitOf(placementId);
}

bool Nimbus::Initialized() {
    return S().initialized;
}

const std::string& Nimbus::GameId() {
    return S().gameId;
}

bool Nimbus::TestMode() {
    return S().testMode;
}

BannerPosition Nimbus::CurrentBannerPosition() {
    return S().bannerPosition;
}

bool Nimbus::BannerVisible() {
    return S().banner != 0;
}

void Nimbus::Reset() {
    Sdk::Reset();
}

}  // namespace platform::nimbus
