/*
 * Simulates ad networks on the engine's clock. Load settles an ad's outcome and price at once,
 * stores a record under a new id and posts an event; Pump fires due events in time order, and
 * these move the ad on and call the app's handlers. Show and ShowBanner put a loaded ad on screen
 * and note its impression, and a posted close takes a full-screen ad off again. The id links the
 * records, the queued events and the screen list, so Destroy clears all three. Privacy and price
 * floors sit in process-wide tables that are read during Load, so they must be set before it.
 */
#include "platform/adsim/Simulator.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "platform/adsim/AdOverlay.h"

namespace platform::adsim {

namespace {

constexpr const char* kObjectName = "AdNetworkSimulator";
constexpr const char* kDataFile = "adsim.json";
constexpr const char* kTag = "AdSim";
// Infinity lets an ad without expiry go through the same `now < expiresAt` comparisons as the
// others, with no special case.
constexpr double kNever = std::numeric_limits<double>::infinity();

// A number field of `from`, or `fallback` when it is missing; a field of another type throws,
// which Configure turns into an error.
double NumberOr(const nlohmann::json& from, const char* key, double fallback) {
    if (!from.contains(key)) return fallback;
    return from.at(key).get<double>();
}

// Matching is case-sensitive. The exception for an unknown name is caught in Configure and becomes
// its error status.
UserAction ParseAction(const std::string& name) {
    if (name == "WatchToEnd") return UserAction::WatchToEnd;
    if (name == "CloseEarly") return UserAction::CloseEarly;
    if (name == "Click") return UserAction::Click;
    if (name == "Stay") return UserAction::Stay;
    throw std::invalid_argument("unknown user action \"" + name + "\"");
}

// Scripted outcomes are used up in the order they were added; nullopt tells the caller to fall
// back to the unit's behaviour.
template <typename T>
std::optional<T> TakeFirst(std::vector<T>& list) {
    if (list.empty()) return std::nullopt;
    T first = std::move(list.front());
    list.erase(list.begin());
    return first;
}

}  // namespace

// These names are also the keys Configure looks up inside "ecpm", so changing one changes the data
// file's format.
const char* FormatName(Format format) noexcept {
    switch (format) {
        case Format::Banner:
            return "Banner";
        case Format::Interstitial:
            return "Interstitial";
        case Format::Rewarded:
            return "Rewarded";
    }
    return "?";
}

Simulator& Simulator::Current() {
    // The overlay beside it draws what goes on screen (in a window) and gives tests its objects
    // to find.
    return engine::Engine::Current().world().FindOrCreateSurviving<Simulator, AdOverlay>(
        kObjectName);
}

std::shared_ptr<Simulator> Simulator::CurrentShared() {
    return std::static_pointer_cast<Simulator>(Current().shared_from_this());
}

// A missing or refused file is only a warning, because Configure stores nothing until the whole
// text has been accepted.
void Simulator::Awake() {
    engine::Resources& resources = engine::Engine::Current().resources();
    engine::Result<std::string> text = resources.ReadText(kDataFile);
    if (!text) {
        engine::Log::Write(engine::LogType::Warning, kTag,
                           std::string("no ") + kDataFile + " (" + text.error() +
                               "): every network uses the built-in defaults");
        return;
    }
    if (engine::Status status = Configure(*text); !status) {
        engine::Log::Write(engine::LogType::Warning, kTag,
                           std::string(kDataFile) + " is not usable (" + status.error() +
                               "): every network uses the built-in defaults");
    }
}

// Builds the new defaults in a local map and commits them at the end, so an error at any point
// leaves the current defaults and the random sequence as they were. Success replaces the whole
// map, including entries made by SetNetworkDefaults, but leaves unit behaviours alone.
engine::Status Simulator::Configure(std::string_view json) {
    try {
        const nlohmann::json root = nlohmann::json::parse(json);
        std::map<std::string, UnitBehaviour, std::less<>> defaults;
        const UnitBehaviour builtIn;
        // `networks` is a reference, so the fallback for a missing key has to be an object that
        // outlives the expression.
        static const nlohmann::json kNone = nlohmann::json::object();
        const nlohmann::json& networks = root.contains("networks") ? root.at("networks") : kNone;
        if (!networks.is_object()) return engine::Status::Error("\"networks\" is no object");
        for (auto it = networks.begin(); it != networks.end(); ++it) {
            const std::string& network = it.key();
            const nlohmann::json& entry = it.value();
            UnitBehaviour b;
            b.loadLatency = NumberOr(entry, "loadLatency", builtIn.loadLatency);
            b.fillRate = NumberOr(entry, "fillRate", builtIn.fillRate);
            b.expiry = NumberOr(entry, "expiry", builtIn.expiry);
            b.dwell = NumberOr(entry, "dwell", builtIn.dwell);
            // value() falls back only for a missing key; a wrong type, or an entry that is no
            // object, throws and ends in the catch below.
            b.failureMessage = entry.value("failureMessage", builtIn.failureMessage);
            b.action = ParseAction(entry.value("action", std::string("WatchToEnd")));
            b.rewardName = entry.value("rewardName", builtIn.rewardName);
            b.rewardAmount = entry.value("rewardAmount", builtIn.rewardAmount);
            b.servesChildren = entry.value("servesChildren", builtIn.servesChildren);
            if (entry.contains("ecpm")) {
                const nlohmann::json& ecpm = entry.at("ecpm");
                for (Format f : {Format::Banner, Format::Interstitial, Format::Rewarded}) {
                    double& price = b.ecpm[static_cast<std::size_t>(f)];
                    // The built-in price is the fallback, so an "ecpm" holding only "Rewarded"
                    // leaves the other two formats unchanged.
                    price = NumberOr(ecpm, FormatName(f), price);
                    if (price < 0)
                        return engine::Status::Error("network \"" + network +
                                                     "\" has a negative price");
                }
            }
            if (b.loadLatency < 0 || b.dwell < 0 || b.expiry < 0 || b.fillRate < 0 ||
                b.fillRate > 1)
                return engine::Status::Error("network \"" + network +
                                             "\" has a value out of range");
            defaults[network] = b;
        }
        // Read before the commit because a seed of the wrong type throws, and by then nothing may
        // have changed.
        const std::uint64_t seed = root.value("seed", std::uint64_t{1});
        networkDefaults_ = std::move(defaults);
        Seed(seed);
        return engine::Status::Ok();
    } catch (const std::exception& e) {
        return engine::Status::Error(e.what());
    }
}

void Simulator::SetNetworkDefaults(const std::string& network, UnitBehaviour behaviour) {
    networkDefaults_[network] = std::move(behaviour);
}

void Simulator::SetUnitBehaviour(const UnitKey& unit, UnitBehaviour behaviour) {
    unitBehaviours_[unit] = std::move(behaviour);
}

// The first match wins as a whole: the unit's own behaviour, then its network's, then the built-in
// one. Fields are not merged, so a unit behaviour that sets only the fill rate does not pick up
// the network's latency.
UnitBehaviour Simulator::Behaviour(const UnitKey& unit) const {
    if (auto it = unitBehaviours_.find(unit); it != unitBehaviours_.end()) return it->second;
    if (auto it = networkDefaults_.find(unit.network); it != networkDefaults_.end())
        return it->second;
    return UnitBehaviour{};
}

// Restarts the fill draws only; prices come from a separate generator, so drawing them does not
// shift the fill sequence.
void Simulator::Seed(std::uint64_t seed) {
    random_.seed(seed);
}

// Repeated calls queue up, one outcome for each later load. A scripted fill can still be turned
// down in Load by the child-directed rule or the price floor.
void Simulator::ScriptNextLoad(const UnitKey& unit, LoadOutcome outcome) {
    scripts_[unit].loads.push_back(std::move(outcome));
}

void Simulator::ScriptNextShow(const UnitKey& unit, UserAction action) {
    scripts_[unit].shows.push_back(action);
}

// A failure is taken before any scripted action, which stays queued for the next show that
// succeeds. An empty message still counts as a failure.
void Simulator::FailNextShow(const UnitKey& unit, std::string message) {
    scripts_[unit].showFailures.push_back(std::move(message));
}

double Simulator::Now() const {
    return engine::Time::time();
}

// Keeps events_ sorted by due time and, for equal times, by posting order. With events due at 5
// and 7 queued, a new one due at 5 goes between them. Show and PlayAction rely on this to deliver
// opened, clicked and closed in sequence even when the dwell is 0.
void Simulator::Post(double due, std::uint64_t ad, std::function<void()> fire) {
    Event event{due, nextOrder_++, ad, std::move(fire)};
    auto at =
        std::upper_bound(events_.begin(), events_.end(), event, [](const Event& a, const Event& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
    events_.insert(at, std::move(event));
}

bool Simulator::DrawFill(double fillRate) {
    // Certain results use up no random number, so units with a rate of 0 or 1 do not disturb the
    // draws of others.
    if (fillRate >= 1.0) return true;
    if (fillRate <= 0.0) return false;
    // 53 random bits as a fraction in [0, 1): the same on every standard library.
    const double draw = static_cast<double>(random_() >> 11) * 0x1.0p-53;
    return draw < fillRate;
}

// Null once the ad is destroyed. Events therefore capture the id and look the ad up again when
// they fire, instead of keeping a pointer.
Simulator::Ad* Simulator::Find(std::uint64_t ad) {
    auto it = ads_.find(ad);
    return it == ads_.end() ? nullptr : &it->second;
}

const Simulator::Ad* Simulator::Find(std::uint64_t ad) const {
    auto it = ads_.find(ad);
    return it == ads_.end() ? nullptr : &it->second;
}

void Simulator::Pump() {
    const double now = Now();
    // A fired event may post more; those due now run in this pump too, after the older ones.
    while (!events_.empty() && events_.front().due <= now) {
        // The event leaves the queue before it runs, because its handler may call Post or Destroy,
        // and both modify events_.
        Event event = std::move(events_.front());
        events_.erase(events_.begin());
        if (event.fire) event.fire();
    }
}

namespace {
// Built on first use and shared by the process, so the settings do not depend on a Simulator
// existing. The transparent comparator allows lookup by string_view without making a string.
std::map<std::string, Privacy, std::less<>>& Privacies() {
    static std::map<std::string, Privacy, std::less<>> table;
    return table;
}
}  // namespace

void PrivacyTable::Set(const std::string& network, Privacy privacy) {
    Privacies()[network] = std::move(privacy);
}

Privacy PrivacyTable::Of(std::string_view network) {
    auto it = Privacies().find(network);
    return it == Privacies().end() ? Privacy{} : it->second;
}

// The table outlives any one simulator, so runs sharing a process need this to start from default
// privacy again.
void PrivacyTable::Reset() {
    Privacies().clear();
}

namespace {
std::map<std::string, std::int64_t, std::less<>>& Floors() {
    static std::map<std::string, std::int64_t, std::less<>> table;
    return table;
}
}  // namespace

void PriceFloors::Set(const std::string& network, std::int64_t micros) {
    Floors()[network] = micros;
}

// A network without a floor gets 0, which lets through any ad whose value is not negative.
std::int64_t PriceFloors::Of(std::string_view network) {
    auto it = Floors().find(network);
    return it == Floors().end() ? 0 : it->second;
}

void PriceFloors::Reset() {
    Floors().clear();
}

// Scripts, behaviour, privacy and floor are all read now, so changing them later does not affect
// this load. The handlers run from Pump, so the caller has the id before either is called, even
// with zero latency.
std::uint64_t Simulator::Load(const UnitKey& unit, LoadHandlers handlers) {
    const Privacy privacy = PrivacyTable::Of(unit.network);
    const std::uint64_t id = nextAd_++;
    ++loadCounts_[unit];
    const UnitBehaviour behaviour = Behaviour(unit);
    std::optional<LoadOutcome> scripted = TakeFirst(scripts_[unit].loads);
    // A scripted outcome skips DrawFill and so leaves the random sequence where it was.
    LoadOutcome outcome = scripted ? *scripted
                          : DrawFill(behaviour.fillRate)
                              ? LoadOutcome::Fill()
                              : LoadOutcome::Fail(behaviour.failureMessage);
    // A network that does not serve children fills nothing for a child-directed app.
    if (privacy.childDirected && !behaviour.servesChildren)
        outcome = LoadOutcome::Fail("No fill: the network serves no child-directed apps");
    Ad entry{unit, AdState::Loading, kNever, {}};
    const double ecpm = behaviour.ecpm[static_cast<std::size_t>(unit.format)];
    // Drawn for failed loads too, so the price sequence depends on the number of loads and not on
    // which of them filled.
    const double spread = std::uniform_real_distribution<double>(0.5, 1.5)(priceRandom_);
    entry.personalised = !privacy.nonPersonalised && !privacy.childDirected;
    // eCPM is the price of a thousand impressions, so one impression is worth ecpm / 1000, or ecpm
    // * 1000 in millionths. An ecpm of 4 with a spread of 1.25 gives 5000, or 2500 when not
    // personalised.
    entry.valueMicros =
        static_cast<std::int64_t>(ecpm * 1000.0 * spread * (entry.personalised ? 1.0 : 0.5));
    // A load that has already failed keeps its first message. A value equal to the floor passes.
    if (outcome.filled && entry.valueMicros < PriceFloors::Of(unit.network))
        outcome = LoadOutcome::Fail("No fill: no ad priced above the floor");
    ads_[id] = std::move(entry);
    Post(Now() + behaviour.loadLatency, id,
         [this, id, outcome, behaviour, handlers = std::move(handlers)] {
             Ad* ad = Find(id);
             if (!ad) return;
             if (!outcome.filled) {
                 // The state changes before the handler runs, so a handler that asks about this ad
                 // gets the new answer. The record itself stays until Destroy.
                 ad->state = AdState::Gone;
                 if (handlers.failed) handlers.failed(outcome.message);
                 return;
             }
             ad->state = AdState::Ready;
             ad->loadedAt = Now();
             // The lifetime starts when the ad becomes ready, not when it was requested: ready at
             // 10.5 with an expiry of 60, it lapses at 70.5. An expiry of 0 means it does not
             // lapse.
             ad->expiresAt = behaviour.expiry > 0 ? Now() + behaviour.expiry : kNever;
             if (handlers.loaded) handlers.loaded(id);
         });
    return id;
}

// Expiry posts no event: the state stays Ready and the clock decides. At exactly expiresAt the ad
// is no longer ready, and IsExpired turns true.
bool Simulator::IsReady(std::uint64_t id) const {
    const Ad* ad = Find(id);
    return ad && ad->state == AdState::Ready && Now() < ad->expiresAt;
}

bool Simulator::IsExpired(std::uint64_t id) const {
    const Ad* ad = Find(id);
    return ad && ad->state == AdState::Ready && Now() >= ad->expiresAt;
}

// True means the show was accepted, not that it succeeded: a failure arrives later through the
// failed handler. On false the handlers are dropped uncalled.
bool Simulator::Show(std::uint64_t id, ShowHandlers handlers) {
    if (!IsReady(id)) return false;
    Ad& ad = ads_[id];
    ad.state = AdState::Shown;
    ad.show = std::move(handlers);
    const double now = Now();
    Scripts& script = scripts_[ad.unit];
    const UnitBehaviour behaviour = Behaviour(ad.unit);
    std::optional<std::string> failure = TakeFirst(script.showFailures);
    if (!failure && !behaviour.showFailure.empty()) failure = behaviour.showFailure;
    if (failure) {
        // Posted for now instead of called directly, so the app's handler runs from Pump and not
        // inside its own call to Show. A failed show reaches neither the screen list nor the
        // impression count.
        Post(now, id, [this, id, message = *failure] {
            Ad* shown = Find(id);
            if (!shown) return;
            shown->state = AdState::Gone;
            if (shown->show.failed) shown->show.failed(message);
        });
        return true;
    }
    onScreen_.push_back(ShownAd{id, ad.unit, Placement::FullScreen, now, now + behaviour.dwell});
    NoteImpression(id, ad);
    Post(now, id, [this, id] {
        if (Ad* shown = Find(id); shown && shown->show.opened) shown->show.opened();
    });
    const UserAction action = TakeFirst(script.shows).value_or(behaviour.action);
    // With Stay nothing is scheduled, and the ad remains on screen until CloseFullScreen, Act or
    // Destroy ends it.
    if (action != UserAction::Stay) PlayAction(id, action, now + behaviour.dwell);
    return true;
}

void Simulator::PlayAction(std::uint64_t id, UserAction action, double at) {
    switch (action) {
        case UserAction::Stay:
            return;
        case UserAction::CloseEarly:
            // The close comes at `at`, which is the full dwell when called from Show; what marks
            // it as early is the false flag, which withholds the reward.
            Close(id, false, at);
            return;
        case UserAction::Click:
            Post(at, id, [this, id] {
                if (Ad* ad = Find(id); ad && ad->show.clicked) ad->show.clicked();
            });
            Post(at, id, [this, id] {
                if (Ad* ad = Find(id); ad && ad->show.leftApplication) ad->show.leftApplication();
            });
            // A click also ends the ad as completed, so a rewarded ad still pays out. The close is
            // posted last and so fires after both click events.
            [[fallthrough]];
        case UserAction::WatchToEnd:
            Close(id, true, at);
            return;
    }
}

void Simulator::Close(std::uint64_t id, bool completed, double at) {
    Post(at, id, [this, id, completed] {
        Ad* ad = Find(id);
        // Several closes may be queued for one ad, such as the scheduled one and one from
        // CloseFullScreen. The first to fire sets Gone and the rest stop here, so the reward is
        // paid once.
        if (!ad || ad->state != AdState::Shown) return;
        ad->state = AdState::Gone;
        RemoveFromScreen(id);
        // The handlers are taken out first: a handler may load the next ad, which must not
        // find this one's handlers in its way.
        ShowHandlers handlers = std::move(ad->show);
        if (completed && ad->unit.format == Format::Rewarded && handlers.rewarded) {
            const UnitBehaviour behaviour = Behaviour(ad->unit);
            // The reward comes before closed. From here on only locals are used, because this
            // handler may destroy the ad.
            handlers.rewarded(behaviour.rewardName, behaviour.rewardAmount);
        }
        if (handlers.closed) handlers.closed(completed);
    });
}

// A banner already on screen is only moved and counts no new impression; one shown again after
// HideBanner does count. Expiry is not checked here.
bool Simulator::ShowBanner(std::uint64_t id, Placement placement) {
    Ad* ad = Find(id);
    if (!ad || (ad->state != AdState::Ready && ad->state != AdState::Shown)) return false;
    ad->state = AdState::Shown;
    for (ShownAd& shown : onScreen_) {
        if (shown.ad == id) {
            shown.placement = placement;
            return true;
        }
    }
    onScreen_.push_back(ShownAd{id, ad->unit, placement, Now(), Now()});
    NoteImpression(id, *ad);
    return true;
}

// Keeps one entry per network and format, so units that share both are counted together and `last`
// is the newest of them.
void Simulator::NoteImpression(std::uint64_t id, const Ad& ad) {
    Impression impression{ad.unit, id, ad.valueMicros, ad.personalised};
    for (Impressions& kept : impressions_) {
        if (kept.last.unit.network == ad.unit.network && kept.last.unit.format == ad.unit.format) {
            kept.last = std::move(impression);
            ++kept.count;
            return;
        }
    }
    impressions_.push_back(Impressions{std::move(impression), 1});
}

std::optional<Impression> Simulator::LastImpression(std::string_view network, Format format) const {
    for (const Impressions& kept : impressions_)
        if (kept.last.unit.network == network && kept.last.unit.format == format) return kept.last;
    return std::nullopt;
}

std::uint64_t Simulator::ImpressionCount(std::string_view network, Format format) const {
    for (const Impressions& kept : impressions_)
        if (kept.last.unit.network == network && kept.last.unit.format == format) return kept.count;
    return 0;
}

// Age of the oldest usable ad: loaded at 10 and 14, at time 20 the answer is 10. Nullopt when none
// is ready and unexpired.
std::optional<double> Simulator::ReadyAge(const UnitKey& unit) const {
    std::optional<double> oldest;
    const double now = Now();
    for (const auto& [id, ad] : ads_) {
        if (ad.unit != unit || ad.state != AdState::Ready || now >= ad.expiresAt) continue;
        if (!oldest || now - ad.loadedAt > *oldest) oldest = now - ad.loadedAt;
    }
    return oldest;
}

// Returning to Ready is what lets ShowBanner put the same ad up again without a new load.
void Simulator::HideBanner(std::uint64_t id) {
    Ad* ad = Find(id);
    if (!ad || ad->state != AdState::Shown) return;
    ad->state = AdState::Ready;
    ad->expiresAt = kNever;  // a banner that was on screen stays usable
    RemoveFromScreen(id);
}

// Dropping the queued events as well silences the ad's pending callbacks, including a scheduled
// close. An unknown id changes nothing.
void Simulator::Destroy(std::uint64_t id) {
    ads_.erase(id);
    RemoveFromScreen(id);
    std::erase_if(events_, [id](const Event& e) { return e.ad == id; });
}

void Simulator::RemoveFromScreen(std::uint64_t id) {
    std::erase_if(onScreen_, [id](const ShownAd& s) { return s.ad == id; });
}

std::optional<ShownAd> Simulator::FullScreen() const {
    for (const ShownAd& shown : onScreen_)
        if (shown.placement == Placement::FullScreen) return shown;
    return std::nullopt;
}

bool Simulator::CloseFullScreen() {
    std::optional<ShownAd> shown = FullScreen();
    if (!shown) return false;
    // Whether it counts as completed depends on the dwell: shown at 10 with a dwell of 5, a close
    // at 12 is early and one at 15 is complete. The ad leaves the screen when Pump fires the
    // event.
    Close(shown->ad, Now() >= shown->completesAt, Now());
    return true;
}

// Acts now without regard to the dwell, so WatchToEnd completes the ad immediately. Stay returns
// true but posts nothing.
bool Simulator::Act(UserAction action) {
    std::optional<ShownAd> shown = FullScreen();
    if (!shown) return false;
    PlayAction(shown->ad, action, Now());
    return true;
}

// Setting the limit to the present is enough, since IsReady needs a time strictly before it. Ads
// still loading are unaffected and get their expiry when they arrive.
void Simulator::ExpireNow(const UnitKey& unit) {
    const double now = Now();
    for (auto& [id, ad] : ads_)
        if (ad.unit == unit && ad.state == AdState::Ready) ad.expiresAt = now;
}

// Counts calls of Load, whether they filled or failed.
int Simulator::TotalLoadCount() const {
    int total = 0;
    for (const auto& [unit, count] : loadCounts_)
        total += count;
    return total;
}

int Simulator::LoadCount(const UnitKey& unit) const {
    auto it = loadCounts_.find(unit);
    return it == loadCounts_.end() ? 0 : it->second;
}

}  // namespace platform::adsim
