/*
 * Implements the AdColony calls on top of the ad simulator. One State, reached through S(), holds
 * the configuration, the last ad options and the dashboard that says what format a zone serves.
 * Requests and shows pass handlers to the simulator, and these turn its answers into
 * AdColonyEvents. Configure has to come before any request can load an ad. Outcomes known at once,
 * such as a request before Configure, are put off with Defer, so that the app does not get the
 * event inside its own call.
 */
#include "platform/adcolony/AdColony.h"

#include <cstdint>
#include <map>
#include <optional>
#include <utility>

#include "platform/adsim/Simulator.h"
#include "platform/events/Dashboard.h"
#include "platform/events/Defer.h"
#include "platform/events/SdkState.h"

namespace platform::adcolony {

namespace {

using adsim::Simulator;

constexpr const char* kNetwork = "AdColony";

struct State {
    bool configured = false;
    std::string appId;
    std::vector<std::string> zoneIds;
    AdOptions lastAdOptions;
    events::Dashboard dashboard{kNetwork};
};

using Sdk = events::SdkState<State>;

State& S() {
    return Sdk::Get();
}

adsim::Placement ScreenPlace(AdPosition position) {
    return position == AdPosition::Top ? adsim::Placement::Top : adsim::Placement::Bottom;
}

}  // namespace

bool InterstitialAd::Expired() const {
    // Either source is enough: the flag set when the ad was handed to ShowAd, or the simulator's
    // own word on the ad.
    return expired_ || Simulator::Current().IsExpired(adId_);
}

void AdView::ShowAdView() {
    visible_ = true;
    Simulator::Current().ShowBanner(adId_, ScreenPlace(position_));
}

void AdView::HideAdView() {
    visible_ = false;
    Simulator::Current().HideBanner(adId_);
}

void Ads::Configure(const std::string& appId, const AppOptions* /*appOptions*/,
                    const std::vector<std::string>& zoneIds) {
    State& s = S();
    if (s.configured) return;
    // Set before the deferred event, so a request made right after Configure already goes through
    // to the simulator.
    s.configured = true;
    s.appId = appId;
    s.zoneIds = zoneIds;
    events::Defer(Sdk::Guarded([] {
        std::vector<Zone> zones;
        for (const std::string& id : S().zoneIds)
            zones.push_back(Zone{id});
        // An empty zone list is reported as a failed configuration, with no value, although
        // Configured() is true by then.
        AdColonyEvents::OnConfigurationCompleted.Raise(
            zones.empty() ? std::nullopt : std::optional<std::vector<Zone>>(std::move(zones)));
    }));
}

void Ads::RequestInterstitialAd(const std::string& zoneId, const AdOptions& adOptions) {
    State& s = S();
    // Recorded even if the request then fails; the options are not passed on to the load.
    s.lastAdOptions = adOptions;
    if (!s.configured) {
        events::Defer(Sdk::Guarded(
            [zoneId] { AdColonyEvents::OnRequestInterstitialFailedWithZone.Raise(zoneId); }));
        return;
    }
    adsim::LoadHandlers handlers;
    handlers.loaded = Sdk::Guarded([zoneId](std::uint64_t ad) {
        AdColonyEvents::OnRequestInterstitial.Raise(std::make_shared<InterstitialAd>(zoneId, ad));
    });
    handlers.failed = Sdk::Guarded([zoneId](const std::string&) {
        AdColonyEvents::OnRequestInterstitialFailedWithZone.Raise(zoneId);
    });
    Simulator::Current().Load(UnitOf(zoneId), std::move(handlers));
}

void Ads::RequestAdView(const std::string& zoneId, AdSize /*size*/, AdPosition position) {
    if (!S().configured) return;
    adsim::LoadHandlers handlers;
    handlers.loaded = Sdk::Guarded([zoneId, position](std::uint64_t ad) {
        auto view = std::make_shared<AdView>(zoneId, position, ad);
        // Shown before the event is raised, so a subscriber that hides the banner in its handler
        // has the last word.
        Simulator::Current().ShowBanner(ad, ScreenPlace(position));
        AdColonyEvents::OnAdViewLoaded.Raise(view);
    });
    handlers.failed = Sdk::Guarded([zoneId, position](const std::string&) {
        // No ad exists here, so the view carries id 0 and serves only to tell the zone and
        // position.
        AdColonyEvents::OnAdViewFailedToLoad.Raise(std::make_shared<AdView>(zoneId, position, 0));
    });
    Simulator::Current().Load(UnitOf(zoneId, true), std::move(handlers));
}

void Ads::ShowAd(const std::shared_ptr<InterstitialAd>& ad) {
    if (!ad) return;
    Simulator& sim = Simulator::Current();
    const auto id = ad->AdId();
    // Has to be worked out before MarkExpired, which makes Expired() true for this ad. Marking it
    // before Show also sends a second ShowAd of the same object down the path that only closes.
    const bool ready = !ad->Expired() && sim.IsReady(id);
    ad->MarkExpired();  // an ad object is shown once
    if (!ready) {
        events::Defer(Sdk::Guarded([ad] { AdColonyEvents::OnClosed.Raise(ad); }));
        return;
    }
    adsim::ShowHandlers handlers;
    // A failed show is reported as a close, so an app waiting for OnClosed is not left hanging.
    // The handlers hold the shared pointer, which keeps the ad object alive until they are done.
    handlers.failed =
        Sdk::Guarded([ad](const std::string&) { AdColonyEvents::OnClosed.Raise(ad); });
    // Fixed at the time of showing, so a SetZoneFormat during the ad does not change how its close
    // is reported.
    const bool rewardedZone = UnitOf(ad->ZoneId()).format == adsim::Format::Rewarded;
    handlers.rewarded = Sdk::Guarded([ad](const std::string& name, int amount) {
        AdColonyEvents::OnRewardGranted.Raise(ad->ZoneId(), true, name, amount);
    });
    handlers.closed = Sdk::Guarded([ad, rewardedZone](bool completed) {
        // Only the unsuccessful result is raised here, ahead of OnClosed; a granted reward comes
        // through the rewarded handler instead.
        if (rewardedZone && !completed)
            AdColonyEvents::OnRewardGranted.Raise(ad->ZoneId(), false, std::string(), 0);
        AdColonyEvents::OnClosed.Raise(ad);
    });
    sim.Show(id, std::move(handlers));
}

void Ads::SetZoneFormat(const std::string& zoneId, adsim::Format format) {
    S().dashboard.Set(zoneId, format);
}

adsim::UnitKey Ads::UnitOf(const std::string& zoneId, bool banner) {
    // Banners bypass the dashboard, which only decides the format of a zone's full-screen ads.
    if (banner) return adsim::UnitKey{kNetwork, adsim::Format::Banner, zoneId};
    return S().dashboard.UnitOf(zoneId);
}

bool Ads::Configured() {
    return S().configured;
}

const std::string& Ads::AppId() {
    return S().appId;
}

const std::vector<std::string>& Ads::ZoneIds() {
    return S().zoneIds;
}

const AdOptions& Ads::LastAdOptions() {
    return S().lastAdOptions;
}

void Ads::Reset() {
    Sdk::Reset();
    // Lists each event of AdColonyEvents by name; one added there must be added here too, or its
    // subscribers outlive a reset.
    events::ClearAll(AdColonyEvents::OnConfigurationCompleted,
                     AdColonyEvents::OnRequestInterstitial,
                     AdColonyEvents::OnRequestInterstitialFailedWithZone, AdColonyEvents::OnClosed,
                     AdColonyEvents::OnRewardGranted, AdColonyEvents::OnAdViewLoaded,
                     AdColonyEvents::OnAdViewClosed, AdColonyEvents::OnAdViewFailedToLoad);
}

}  // namespace platform::adcolony
