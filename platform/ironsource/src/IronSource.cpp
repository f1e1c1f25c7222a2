/*
 * Plays the ironSource SDK on top of the ad simulator, with one process-wide State. A load sets
 * its format's loading flag and hands handlers to the simulator; the answer clears the flag,
 * stores the ad id on success and raises an event. Showing a full-screen ad takes its id out of
 * the state, while a banner keeps its id until another replaces it. The handlers are wrapped in
 * Guarded, so answers from before a Reset are dropped.
 */
#include "platform/ironsource/IronSource.h"

#include <algorithm>
#include <cstdint>

#include "engine/Log.h"
#include "platform/adsim/Simulator.h"
#include "platform/events/Defer.h"
#include "platform/events/SdkState.h"

namespace platform::ironsource {

namespace {

using adsim::Format;
using adsim::Simulator;

constexpr const char* kNetwork = "ironSource";
// Fetches of a rewarded video in a row that may fail before the SDK waits for the next show.
constexpr int kRewardedFetchAttempts = 3;

// Reset assigns a new State, so these initialisers are also what the SDK returns to.
struct State {
    bool initialized = false;
    std::string appKey;
    std::vector<AdUnit> adUnits;
    std::uint64_t interstitial = 0;  // simulator ad ids; 0: none
    bool interstitialLoading = false;
    std::uint64_t rewarded = 0;
    bool rewardedLoading = false;
    int rewardedFailures = 0;
    std::uint64_t banner = 0;
    bool bannerLoading = false;
    BannerPosition bannerPosition = BannerPosition::Bottom;
};

using Sdk = events::SdkState<State>;

State& S() {
    return Sdk::Get();
}

// False before Init, which makes every load a silent no-op until then.
bool Uses(AdUnit unit) {
    const State& s = S();
    return s.initialized && std::find(s.adUnits.begin(), s.adUnits.end(), unit) != s.adUnits.end();
}

adsim::Placement ScreenPlace(BannerPosition position) {
    return position == BannerPosition::Top ? adsim::Placement::Top : adsim::Placement::Bottom;
}

// The SDK keeps a rewarded video at hand by itself.
void FetchRewarded() {
    State& s = S();
    if (!Uses(AdUnit::RewardedVideo) || s.rewardedLoading) return;
    // A video that is ready needs no fetch; an id that is no longer ready falls through and is
    // replaced when the new load succeeds.
    if (s.rewarded && Simulator::Current().IsReady(s.rewarded)) return;
    s.rewardedLoading = true;
    adsim::LoadHandlers handlers;
    handlers.loaded = Sdk::Guarded([](std::uint64_t ad) {
        State& st = S();
        st.rewardedLoading = false;
        // Any success clears the count, so only failures in a row add up.
        st.rewardedFailures = 0;
        st.rewarded = ad;
        // Raised after the id is stored, so a handler can show the video at once.
        IronSourceEvents::RewardedVideoAvailabilityChanged.Raise(true);
    });
    handlers.failed = Sdk::Guarded([](const std::string& message) {
        State& st = S();
        st.rewardedLoading = false;
        engine::Log::Write(engine::LogType::Warning, kNetwork, "rewarded video fetch: " + message);
        // The first and second failures fetch again, the third stops. The loading flag must be
        // cleared before this, or the nested call would return at once.
        if (++st.rewardedFailures < kRewardedFetchAttempts) FetchRewarded();
    });
    Simulator::Current().Load(IronSource::UnitOf(AdUnit::RewardedVideo), std::move(handlers));
}

}  // namespace

void IronSource::Init(const std::string& appKey, const std::vector<AdUnit>& adUnits) {
    State& s = S();
    if (s.initialized) return;
    s.initialized = true;
    s.appKey = appKey;
    s.adUnits = adUnits;
    // Must come last: the fetch checks initialized and adUnits, and its unit is built from appKey.
    FetchRewarded();
}

void IronSource::LoadInterstitial() {
    State& s = S();
    // One load at a time: a call during a load adds no second request, and the answer under way
    // serves both.
    if (!Uses(AdUnit::Interstitial) || s.interstitialLoading) return;
    if (IsInterstitialReady()) {  // already there: said again, from the next frame
        events::Defer(Sdk::Guarded([] { IronSourceEvents::InterstitialAdReady.Raise(); }));
        return;
    }
    s.interstitialLoading = true;
    adsim::LoadHandlers handlers;
    handlers.loaded = Sdk::Guarded([](std::uint64_t ad) {
        S().interstitialLoading = false;
        S().interstitial = ad;
        IronSourceEvents::InterstitialAdReady.Raise();
    });
    handlers.failed = Sdk::Guarded([](const std::string& message) {
        S().interstitialLoading = false;
        IronSourceEvents::InterstitialAdLoadFailed.Raise(IronSourceError{509, message});
    });
    Simulator::Current().Load(IronSource::UnitOf(AdUnit::Interstitial), std::move(handlers));
}

bool IronSource::IsInterstitialReady() {
    const State& s = S();
    return s.interstitial && Simulator::Current().IsReady(s.interstitial);
}

void IronSource::ShowInterstitial() {
    State& s = S();
    if (!IsInterstitialReady()) {
        engine::Log::Write(engine::LogType::Warning, kNetwork, "no interstitial to show");
        return;
    }
    adsim::ShowHandlers handlers;
    // An interstitial that breaks off leaves the screen like a closed one.
    handlers.failed = Sdk::Guarded([](const std::string& message) {
        engine::Log::Write(engine::LogType::Warning, kNetwork, "interstitial show: " + message);
        IronSourceEvents::InterstitialAdClosed.Raise();
    });
    handlers.closed = Sdk::Guarded([](bool) { IronSourceEvents::InterstitialAdClosed.Raise(); });
    // The id leaves the state before the show, so the same ad cannot be shown twice and a handler
    // may load the next one.
    const std::uint64_t ad = std::exchange(s.interstitial, 0);
    Simulator::Current().Show(ad, std::move(handlers));
}

bool IronSource::IsRewardedVideoAvailable() {
    State& s = S();
    if (s.rewarded && Simulator::Current().IsExpired(s.rewarded)) {
        // The video kept at hand went stale unshown: the SDK fetches a fresh one.
        s.rewarded = 0;
        FetchRewarded();
    }
    // After an expiry the id is 0, so this gives false until the new load has succeeded.
    return s.rewarded && Simulator::Current().IsReady(s.rewarded);
}

void IronSource::ShowRewardedVideo() {
    State& s = S();
    // This check can itself start a fetch when the video has expired; the caller still gets the
    // failure below, raised after this call has returned.
    if (!IsRewardedVideoAvailable()) {
        events::Defer(Sdk::Guarded([] {
            IronSourceEvents::RewardedVideoAdShowFailed.Raise(
                IronSourceError{509, "No ads to show"});
        }));
        return;
    }
    const std::uint64_t ad = std::exchange(s.rewarded, 0);
    adsim::ShowHandlers handlers;
    // The simulator supplies the reward's name and amount; the placement name is the same for
    // every video.
    handlers.rewarded = Sdk::Guarded([](const std::string& rewardName, int amount) {
        IronSourceEvents::RewardedVideoAdRewarded.Raise(
            IronSourcePlacement{"DefaultRewardedVideo", rewardName, amount});
    });
    handlers.failed = Sdk::Guarded([](const std::string& message) {
        IronSourceEvents::RewardedVideoAdShowFailed.Raise(IronSourceError{520, message});
        // Resetting the count gives the next video three fresh attempts.
        S().rewardedFailures = 0;
        FetchRewarded();
    });
    handlers.closed = Sdk::Guarded([](bool) {
        // The app hears of the close before the next fetch starts. If its handler resets the SDK,
        // FetchRewarded finds it uninitialised and does nothing.
        IronSourceEvents::RewardedVideoAdClosed.Raise();
        S().rewardedFailures = 0;
        FetchRewarded();
    });
    Simulator::Current().Show(ad, std::move(handlers));
    // The id was taken out above, so this reports that the video at hand is used up; the next
    // successful fetch raises true.
    IronSourceEvents::RewardedVideoAvailabilityChanged.Raise(false);
}

void IronSource::LoadBanner(BannerSize /*size*/, BannerPosition position) {
    State& s = S();
    // A call during a load changes nothing, not even the position.
    if (!Uses(AdUnit::Banner) || s.bannerLoading) return;
    s.bannerPosition = position;
    s.bannerLoading = true;
    adsim::LoadHandlers handlers;
    handlers.loaded = Sdk::Guarded([](std::uint64_t ad) {
        State& st = S();
        st.bannerLoading = false;
        // The old banner goes only once its replacement has loaded, so a failed load leaves it in
        // place.
        if (st.banner) Simulator::Current().Destroy(st.banner);
        st.banner = ad;
        Simulator::Current().ShowBanner(ad, ScreenPlace(st.bannerPosition));
        IronSourceEvents::BannerAdLoaded.Raise();
    });
    handlers.failed = Sdk::Guarded([](const std::string& message) {
        S().bannerLoading = false;
        IronSourceEvents::BannerAdLoadFailed.Raise(IronSourceError{606, message});
    });
    Simulator::Current().Load(IronSource::UnitOf(AdUnit::Banner), std::move(handlers));
}

// Uses the position of the latest LoadBanner that was accepted.
void IronSource::DisplayBanner() {
    const State& s = S();
    if (s.banner) Simulator::Current().ShowBanner(s.banner, ScreenPlace(s.bannerPosition));
}

// The id is kept, so DisplayBanner can bring the banner back without a new load.
void IronSource::HideBanner() {
    const State& s = S();
    if (s.banner) Simulator::Current().HideBanner(s.banner);
}

// With the app key "abc" the banner's unit id is "abc/banner". The rewarded case breaks out to the
// last return, so every path returns a key.
adsim::UnitKey IronSource::UnitOf(AdUnit unit) {
    switch (unit) {
        case AdUnit::Banner:
            return adsim::UnitKey{kNetwork, Format::Banner, S().appKey + "/banner"};
        case AdUnit::Interstitial:
            return adsim::UnitKey{kNetwork, Format::Interstitial, S().appKey + "/interstitial"};
        case AdUnit::RewardedVideo:
            break;
    }
    return adsim::UnitKey{kNetwork, Format::Rewarded, S().appKey + "/rewardedVideo"};
}

bool IronSource::Initialized() {
    return S().initialized;
}

// A reference into the shared state: after Reset it reads as the fresh state's key.
const std::string& IronSource::AppKey() {
    return S().appKey;
}

void IronSource::Reset() {
    // This silences answers still on their way but leaves subscribers alone, so each event is
    // cleared by name below; a new event has to join that list.
    Sdk::Reset();
    events::ClearAll(
        IronSourceEvents::InterstitialAdReady, IronSourceEvents::InterstitialAdLoadFailed,
        IronSourceEvents::InterstitialAdClosed, IronSourceEvents::RewardedVideoAdRewarded,
        IronSourceEvents::RewardedVideoAdClosed, IronSourceEvents::RewardedVideoAdShowFailed,
        IronSourceEvents::RewardedVideoAvailabilityChanged, IronSourceEvents::BannerAdLoaded,
        IronSourceEvents::BannerAdLoadFailed);
}

}  // namespace platform::ironsource
