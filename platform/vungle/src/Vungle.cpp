/*
 * Turns the simulator's load and show handlers into process-wide events, with one entry per
 * placement id holding its loaded ad, its last full-screen ad and whether that was clicked. Init
 * comes first, then LoadAd, then PlayAd once the placement is reported playable. A full-screen ad
 * is used up by playing and the app must call LoadAd for another, while a banner keeps its ad and
 * can be played again. Full-screen plays, and plays of a placement with nothing ready, end in
 * Finish, which raises AdFinished.
 */
#include "platform/vungle/Vungle.h"

#include <cstdint>
#include <map>
#include <optional>
#include <utility>

#include "platform/events/Dashboard.h"
#include "platform/events/Defer.h"
#include "platform/events/SdkState.h"

namespace platform::vungle {

namespace {

using adsim::Simulator;

constexpr const char* kNetwork = "Vungle";

// `ad` and `shown` are separate so that a new ad can load while the last one is still on screen,
// where CloseAd must recognise it.
struct Placement {
    std::uint64_t ad = 0;  // the simulator's ad; 0: none
    bool loading = false;
    std::uint64_t shown = 0;  // the full-screen ad last played
    bool clicked = false;     // its call to action was clicked
};

struct State {
    bool initialized = false;
    bool logEnabled = false;
    std::string appId;
    std::map<std::string, Placement> placements;
    events::Dashboard dashboard{kNetwork};
    PlayOptions lastPlayOptions;
};

using Sdk = events::SdkState<State>;

State& S() {
    return Sdk::Get();
}

void SdkLog(const std::string& message) {
    if (S().logEnabled) VungleEvents::Log.Raise(message);
}

// Looks up with find, so asking about an unknown placement adds no entry. The simulator is asked
// too, because a held ad may no longer be ready.
bool Playable(const std::string& placement) {
    const auto it = S().placements.find(placement);
    return it != S().placements.end() && it->second.ad &&
           Simulator::Current().IsReady(it->second.ad);
}

// The format is looked up at each play and close, not stored with the loaded ad.
bool IsBanner(const std::string& placement) {
    return Vungle::UnitOf(placement).format == adsim::Format::Banner;
}

void Finish(const std::string& placement, bool completed) {
    // Reads and clears the click in one step, so it is reported with one finish and does not carry
    // over to the next.
    const bool clicked = std::exchange(S().placements[placement].clicked, false);
    VungleEvents::AdFinished.Raise(placement, AdFinishedEventArgs{clicked, completed});
}

}  // namespace

void Vungle::SetLogEnable(bool enable) {
    S().logEnabled = enable;
}

void Vungle::Init(const std::string& appId) {
    State& s = S();
    if (s.initialized) return;
    s.initialized = true;
    s.appId = appId;
    // Deferred, so code that subscribes to Initialized just after calling Init still hears it.
    events::Defer(Sdk::Guarded([] {
        SdkLog("SDK initialised for app " + S().appId);
        VungleEvents::Initialized.Raise();
    }));
}

void Vungle::LoadAd(const std::string& placement) {
    State& s = S();
    if (!s.initialized) return;
    Placement& entry = s.placements[placement];
    // Neither a running load nor a playable ad is doubled, and no event follows in either case.
    if (entry.loading || Playable(placement)) return;
    entry.loading = true;
    adsim::LoadHandlers handlers;
    handlers.loaded = Sdk::Guarded([placement](std::uint64_t ad) {
        Placement& p = S().placements[placement];
        p.loading = false;
        p.ad = ad;
        VungleEvents::AdPlayableStateChanged.Raise(placement, true);
    });
    handlers.failed = Sdk::Guarded([placement](const std::string& message) {
        S().placements[placement].loading = false;
        SdkLog("load of " + placement + " failed: " + message);
        // Subscribers learn of a failed load only as "not playable"; the reason goes to the log
        // event, if logging is on.
        VungleEvents::AdPlayableStateChanged.Raise(placement, false);
    });
    Simulator::Current().Load(UnitOf(placement), std::move(handlers));
}

void Vungle::PlayAd(const std::string& placement) {
    PlayAd(placement, PlayOptions{});
}

void Vungle::PlayAd(const std::string& placement, const PlayOptions& options) {
    State& s = S();
    // Recorded before the check, so LastPlayOptions also shows the options of a play that was
    // refused.
    s.lastPlayOptions = options;
    if (!Playable(placement)) {
        SdkLog("placement " + placement + " is not playable");
        events::Defer(Sdk::Guarded([placement] { Finish(placement, false); }));
        return;
    }
    const std::uint64_t ad = s.placements[placement].ad;
    if (IsBanner(placement)) {
        // The ad stays in `ad`, where CloseAd finds it to hide. No handlers are passed, so this
        // path raises neither AdStarted nor AdFinished.
        Simulator::Current().ShowBanner(ad, adsim::Placement::Bottom);
        return;
    }
    // Moves the id over: with `ad` 5, `shown` becomes 5 and `ad` 0, so the placement is no longer
    // playable and LoadAd can fetch the next.
    s.placements[placement].shown = std::exchange(s.placements[placement].ad, 0);
    s.placements[placement].clicked = false;
    adsim::ShowHandlers handlers;
    handlers.opened = Sdk::Guarded([placement] {
        VungleEvents::AdStarted.Raise(placement);
        // Raised once the ad has opened, to tell subscribers that this placement's ad is used up.
        VungleEvents::AdPlayableStateChanged.Raise(placement, false);
    });
    handlers.failed = Sdk::Guarded([placement](const std::string& message) {
        SdkLog("play of " + placement + " failed: " + message);
        Finish(placement, false);
    });
    handlers.clicked = Sdk::Guarded([placement] { S().placements[placement].clicked = true; });
    handlers.closed = Sdk::Guarded([placement](bool completed) { Finish(placement, completed); });
    Simulator::Current().Show(ad, std::move(handlers));
}

void Vungle::CloseAd(const std::string& placement) {
    const auto it = S().placements.find(placement);
    if (it == S().placements.end()) return;
    Simulator& sim = Simulator::Current();
    if (IsBanner(placement)) {
        if (it->second.ad) sim.HideBanner(it->second.ad);
    } else if (auto shown = sim.FullScreen(); shown && shown->ad == it->second.shown) {
        sim.CloseFullScreen();
    }
}

void Vungle::SetPlacementFormat(const std::string& placement, adsim::Format format) {
    S().dashboard.Set(placement, format);
}

adsim::UnitKey Vungle::UnitOf(const std::string& placement) {
    return S().dashboard.UnitOf(placement);
}

bool Vungle::Initialized() {
    return S().initialized;
}

const std::string& Vungle::AppId() {
    return S().appId;
}

const PlayOptions& Vungle::LastPlayOptions() {
    return S().lastPlayOptions;
}

void Vungle::Reset() {
    Sdk::Reset();
    // The events are static members outside State, so resetting the state does not drop their
    // subscribers.
    events::ClearAll(VungleEvents::Initialized, VungleEvents::Log, VungleEvents::AdStarted,
                     VungleEvents::AdPlayableStateChanged, VungleEvents::AdFinished);
}

}  // namespace platform::vungle
