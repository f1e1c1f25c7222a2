// Simulator: the ad networks that the six SDK stand-ins talk to. It carries what every network
// has in common, so that each SDK stays a thin layer of its own shapes over it:
//
//   load      a request for an ad unit (network, format, unit id) answers after the unit's
//             latency: filled (an ad that is ready until it expires or is shown) or failed with
//             a message, drawn from the fill rate by a seeded generator
//   show      a ready ad goes on screen (full screen, or a strip at the top or the bottom for a
//             banner); after the unit's dwell time the simulated user does what the script says
//             (watch to the end, close early, click, or stay until a close action)
//   events    every answer is delivered by `Pump()`, once per frame, on the engine's thread,
//             in the order it fell due; the simulator has no thread of its own
//
// Its defaults per network come from the content file "adsim.json" (a missing or broken file
// is logged and the built-in defaults hold). Tests script single events instead of drawing:
//
//     auto& sim = platform::adsim::Simulator::Current();
//     sim.ScriptNextLoad({"AdMob", Format::Interstitial, "unit"}, LoadOutcome::Fail("No fill"));
//     sim.ScriptNextShow({"AdMob", Format::Rewarded, "unit"}, UserAction::CloseEarly);
//     sim.CloseFullScreen();   // the close control of the ad on screen, pressed now
//
// The simulator is a component on a surviving object "AdNetworkSimulator" of the running
// engine, so each engine has its own and it goes with it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"

namespace platform::adsim {

enum class Format { Banner, Interstitial, Rewarded };

/// "Banner", "Interstitial" or "Rewarded".
[[nodiscard]] const char* FormatName(Format format) noexcept;

/// One ad unit of one network: what a load asks for and what a script names.
struct UnitKey {
    std::string network;
    Format format = Format::Interstitial;
    std::string unitId;

    friend auto operator<=>(const UnitKey&, const UnitKey&) = default;
};

/// What the simulated user does with a shown full-screen ad once its dwell time has passed.
enum class UserAction {
    WatchToEnd,  // watches it all (a video earns its reward), then closes it
    CloseEarly,  // closes it before the end: a video earns nothing
    Click,       // clicks it (the app is left), comes back, watches to the end and closes it
    Stay,        // does nothing: the ad stays until a close action on it
};

/// How a unit behaves; the defaults of its network unless set for the unit.
struct UnitBehaviour {
    /// Seconds from a load request to its answer.
    double loadLatency = 0.5;
    /// Chance of a load being filled, 0 to 1.
    double fillRate = 1.0;
    /// Message of a load that is not filled.
    std::string failureMessage = "No fill";
    /// Seconds a filled ad stays ready before it expires; 0 never expires.
    double expiry = 3600.0;
    /// Seconds a shown full-screen ad stays before the simulated user acts.
    double dwell = 5.0;
    /// What the simulated user does then.
    UserAction action = UserAction::WatchToEnd;
    /// When not empty, every show of the unit breaks off with this message instead of opening,
    /// as one scripted by `FailNextShow` does; empty: shows open.
    std::string showFailure;
    /// The reward that a rewarded video of the unit gives when watched to the end.
    std::string rewardName = "Coins";
    int rewardAmount = 10;
    /// What a thousand impressions earn, in US dollars, by format (banner, interstitial,
    /// rewarded); each filled ad draws its price from half to one and a half times this.
    std::array<double, 3> ecpm{0.5, 6.0, 12.0};
    /// The network serves apps directed to children; when false a child-directed request is
    /// not filled.
    bool servesChildren = true;
};

/// What an SDK was told of the player's privacy, sent with each of its loads.
struct Privacy {
    /// Only ads that use no personal data (GDPR without consent, children): half the price.
    bool nonPersonalised = false;
    /// The app is directed to children, or the player is under the age of consent.
    bool childDirected = false;
    std::string consentString;
    std::string usPrivacy;
    std::string gppString;

    bool operator==(const Privacy&) const = default;
};

/// What each SDK stand-in was told of the player's privacy, by network name ("AdMob"); kept
/// for the process, as the SDKs keep theirs.
class PrivacyTable {
  public:
    static void Set(const std::string& network, Privacy privacy);
    [[nodiscard]] static Privacy Of(std::string_view network);
    /// Forgets every network's, as a fresh process has it.
    static void Reset();
};

/// The price floor each SDK stand-in was told, by network name, in micros of a US dollar; a
/// filled ad priced below it is not taken. Kept for the process.
class PriceFloors {
  public:
    static void Set(const std::string& network, std::int64_t micros);
    [[nodiscard]] static std::int64_t Of(std::string_view network);
    static void Reset();
};

/// One ad put on screen, with what it earned.
struct Impression {
    UnitKey unit;
    std::uint64_t ad = 0;
    /// Millionths of a US dollar.
    std::int64_t valueMicros = 0;
    bool personalised = true;
};

/// The scripted answer of one load.
struct LoadOutcome {
    bool filled = true;
    std::string message;
    [[nodiscard]] static LoadOutcome Fill() { return LoadOutcome{}; }
    [[nodiscard]] static LoadOutcome Fail(std::string message) {
        return LoadOutcome{false, std::move(message)};
    }
};

/// Where an ad on screen is drawn.
enum class Placement { FullScreen, Top, Bottom };

/// An ad on screen, as a renderer draws it.
struct ShownAd {
    std::uint64_t ad = 0;
    UnitKey unit;
    Placement placement = Placement::FullScreen;
    /// Game time at which it came on screen, seconds.
    double shownAt = 0.0;
    /// Game time from which a close action counts as watched to the end, seconds.
    double completesAt = 0.0;
};

/// What a load reports, from a later `Pump()`.
struct LoadHandlers {
    std::function<void(std::uint64_t ad)> loaded;
    std::function<void(const std::string& message)> failed;
};

/// What a shown full-screen ad reports, from a later `Pump()`. Banners report nothing.
struct ShowHandlers {
    std::function<void()> opened;
    std::function<void()> clicked;
    /// The user left the app through a click.
    std::function<void()> leftApplication;
    /// A rewarded video was watched to the end, with the unit's reward; comes before `closed`.
    std::function<void(const std::string& rewardName, int amount)> rewarded;
    /// The ad broke off with an error; no `closed` follows.
    std::function<void(const std::string& message)> failed;
    /// The ad left the screen; `completed` when it was watched to the end.
    std::function<void(bool completed)> closed;
};

class Simulator : public engine::Component {
  public:
    /// The simulator of the running engine, made on first use from "adsim.json".
    [[nodiscard]] static Simulator& Current();
    /// The same, as a shared handle that an SDK object keeps weakly.
    [[nodiscard]] static std::shared_ptr<Simulator> CurrentShared();

    void Awake() override;
    void Update() override { Pump(); }

    /// Delivers every event due by the game time now, in order; the frame loop calls it.
    void Pump();

    // Configuration.
    /// Reads the per-network defaults from JSON text; a bad text is an error and changes
    /// nothing.
    engine::Status Configure(std::string_view json);
    /// The behaviour of every unit of `network` without one of its own.
    void SetNetworkDefaults(const std::string& network, UnitBehaviour behaviour);
    void SetUnitBehaviour(const UnitKey& unit, UnitBehaviour behaviour);
    [[nodiscard]] UnitBehaviour Behaviour(const UnitKey& unit) const;
    /// Restarts the generator that draws fills.
    void Seed(std::uint64_t seed);

    // Scripts: each is used by the next matching request, in the order given.
    void ScriptNextLoad(const UnitKey& unit, LoadOutcome outcome);
    void ScriptNextShow(const UnitKey& unit, UserAction action);
    /// The next show of `unit` breaks off with `message` instead of opening.
    void FailNextShow(const UnitKey& unit, std::string message);

    // What an SDK asks for.
    /// Requests an ad; the answer comes from a later Pump. Returns the request's ad id, which
    /// names the ad once loaded.
    /// The load honours what the network's SDK was told of the player's privacy
    /// (PrivacyTable): half-price ads that use no personal data, and no fill from a network
    /// that serves no children for a child-directed app.
    std::uint64_t Load(const UnitKey& unit, LoadHandlers handlers);
    /// The last ad of `network` and `format` that went on screen.
    [[nodiscard]] std::optional<Impression> LastImpression(std::string_view network,
                                                           Format format) const;
    /// Ads of `network` and `format` put on screen so far (a banner each time it comes on);
    /// a show that breaks off adds none.
    [[nodiscard]] std::uint64_t ImpressionCount(std::string_view network, Format format) const;
    /// Seconds since the oldest ready ad of `unit` was filled; none when none is ready.
    [[nodiscard]] std::optional<double> ReadyAge(const UnitKey& unit) const;
    /// Loaded, not expired, not shown and not destroyed.
    [[nodiscard]] bool IsReady(std::uint64_t ad) const;
    /// Loaded once and expired since (a shown ad has not expired).
    [[nodiscard]] bool IsExpired(std::uint64_t ad) const;
    /// Shows a ready full-screen ad; false (and nothing reported) when it is not ready.
    bool Show(std::uint64_t ad, ShowHandlers handlers);
    /// Puts a loaded banner on screen at the top or the bottom, or moves it there.
    bool ShowBanner(std::uint64_t ad, Placement placement);
    /// Takes a banner off the screen; it stays loaded.
    void HideBanner(std::uint64_t ad);
    /// Forgets the ad: nothing more is reported for it and it leaves the screen.
    void Destroy(std::uint64_t ad);

    // What the user does, and what a renderer reads.
    /// The ads on screen, banners included, in the order they came.
    [[nodiscard]] const std::vector<ShownAd>& OnScreen() const { return onScreen_; }
    [[nodiscard]] std::optional<ShownAd> FullScreen() const;
    /// The close control of the full-screen ad: it closes now, completed when its dwell time
    /// has passed. False when none is on screen.
    bool CloseFullScreen();
    /// The user does `action` with the full-screen ad now. False when none is on screen.
    bool Act(UserAction action);
    /// A loaded ad of `unit` expires now.
    void ExpireNow(const UnitKey& unit);

    /// Loads requested so far of every unit, answered or not.
    [[nodiscard]] int TotalLoadCount() const;
    /// Loads requested so far of `unit`, answered or not.
    [[nodiscard]] int LoadCount(const UnitKey& unit) const;
    /// Events waiting for a later Pump.
    [[nodiscard]] std::size_t PendingEvents() const { return events_.size(); }

  private:
    enum class AdState { Loading, Ready, Shown, Gone };
    struct Ad {
        UnitKey unit;
        AdState state = AdState::Loading;
        double expiresAt = 0.0;  // game time; infinity: never
        ShowHandlers show;
        double loadedAt = 0.0;
        std::int64_t valueMicros = 0;
        bool personalised = true;
    };
    struct Event {
        double due;
        std::uint64_t order;
        std::uint64_t ad;
        std::function<void()> fire;
    };
    struct Scripts {
        std::vector<LoadOutcome> loads;
        std::vector<UserAction> shows;
        std::vector<std::string> showFailures;
    };

    [[nodiscard]] double Now() const;
    void Post(double due, std::uint64_t ad, std::function<void()> fire);
    [[nodiscard]] bool DrawFill(double fillRate);
    void NoteImpression(std::uint64_t id, const Ad& ad);
    [[nodiscard]] Ad* Find(std::uint64_t ad);
    [[nodiscard]] const Ad* Find(std::uint64_t ad) const;
    void RemoveFromScreen(std::uint64_t ad);
    /// The user's `action` on shown `ad`, with the events it gives from `at` on.
    void PlayAction(std::uint64_t ad, UserAction action, double at);
    void Close(std::uint64_t ad, bool completed, double at);

    std::map<std::string, UnitBehaviour, std::less<>> networkDefaults_;
    std::map<UnitKey, UnitBehaviour> unitBehaviours_;
    std::map<UnitKey, Scripts> scripts_;
    std::map<UnitKey, int> loadCounts_;
    std::map<std::uint64_t, Ad> ads_;
    std::vector<Event> events_;  // kept sorted by (due, order)
    std::vector<ShownAd> onScreen_;
    std::mt19937_64 random_{1};
    std::mt19937_64 priceRandom_{
        7};  // apart from the fills, so prices leave the draws as they were
    struct Impressions {
        Impression last;
        std::uint64_t count = 0;
    };
    std::vector<Impressions> impressions_;  // per network and format
    std::uint64_t nextAd_ = 1;
    std::uint64_t nextOrder_ = 1;
};

}  // namespace platform::adsim
