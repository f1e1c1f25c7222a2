/*
 * Turns game events, screen views, timings and exceptions into Google Analytics hits. A hit takes
 * one of two ways: in a web build it becomes a line of page script appended to a list, elsewhere
 * it becomes form fields that SendHit completes and passes to LogQueue or posts itself. Both ways
 * read the same process-wide ClientState, which holds the identity, the custom dimensions and
 * metrics and the pending session marker. InitSDK has to succeed first, since the logging methods
 * return silently until then. Dimensions, metrics and the user id may be set earlier and are kept
 * for the first hit.
 */
#include "analytics/GoogleAnalytics.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <limits>
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "AnalyticsLog.h"
#include "AnalyticsText.h"
#include "analytics/LogQueue.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "engine/WebRequest.h"

namespace AnalyticsSDK {

namespace {

constexpr int kMinIndex = 1;
constexpr int kMaxIndex = 200;
// The page script's tracker: every call of a web build names it.
constexpr const char* kTracker = "brisk";

// The hit maps last until a hit uses them up, while the persistent maps stay until unset. Ordered
// maps make the fields of a hit come out by ascending index.
struct ClientState {
    bool initialized = false;
    bool isLogger = false;
    std::string trackingId;
    std::string appName;
    std::string appVersion;
    bool gatherSystemInformation = false;
    std::string screenResolution;
    std::string viewportSize;
    std::string userLanguage;
    std::string userId;
    bool queueLogs = false;
    std::map<int, std::string> hitDimensions;
    std::map<int, int> hitMetrics;
    std::map<int, std::string> persistentDimensions;
    std::map<int, int> persistentMetrics;
    SessionControl sessionControl = SessionControl::None;
    engine::LogSubscription exceptionLog;
    // Append-only between resets. The order is the order in which the page has to run the calls,
    // so 'create' must come before any 'set' or 'send'.
    std::vector<std::string> scriptCalls;
    bool trackerCreated = false;  // a web build's page tracker exists
    engine::ComponentRef<GoogleAnalytics> instance;
    engine::ComponentRef<LogQueue> queue;
};

// Built on first use. ResetState assigns a new value to this same object, so a reference obtained
// earlier stays valid but then sees the cleared fields.
ClientState& State() {
    static ClientState state;
    return state;
}

engine::Application& App() {
    return engine::Engine::Current().application();
}

bool IsWebBuild() {
    return App().platform() == engine::RuntimePlatform::WebGLPlayer;
}

// The editor is tested before the platform, so a run in the editor gets "Editor-" whichever
// platform is reported. Version 1.4 on Android becomes "Android-1.4".
std::string VersionPrefix() {
    const engine::Application& app = App();
    if (app.isEditor()) return "Editor-";
    switch (app.platform()) {
        case engine::RuntimePlatform::WebGLPlayer:
            return "Web-";
        case engine::RuntimePlatform::OSXPlayer:
            return "OSX-";
        case engine::RuntimePlatform::WindowsPlayer:
            return "WIN-";
        case engine::RuntimePlatform::IPhonePlayer:
            return "IOS-";
        case engine::RuntimePlatform::Android:
            return "Android-";
        default:
            return "unknown-";
    }
}

// Seconds since start in the shortest text that reads back as the same single-precision
// number ("10.2", "0").
std::string SecondsText() {
    // The cast selects the float overload of to_chars. As a double the same moment could need up
    // to 17 digits. The 32 bytes hold any shortest float, and because to_chars writes no
    // terminating zero the string is built from both ends.
    const auto seconds = static_cast<float>(engine::Time::realtimeSinceStartup());
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, seconds).ptr;
    return std::string(buffer, end);
}

std::int32_t MillisecondsSinceStart() {
    // Fractions of a millisecond are cut off: 12.3456 s gives 12345. The limit is tested while the
    // value is still a double, because converting a double outside the int32 range is undefined.
    // The result stays at 2147483647 after about 24.8 days.
    const double ms = std::trunc(engine::Time::realtimeSinceStartup() * 1000.0);
    if (ms >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(ms);
}

constexpr const char* kDimensionIndexRefused = "UA: Dimension index has to be between 1 and 200.";
constexpr const char* kMetricIndexRefused = "UA: Metric index has to be between 1 and 200.";

// Whether `index` is a custom index; if not, `refusal` goes to the debug log.
bool IndexTaken(int index, const char* refusal) {
    // Both ends are included: 1 and 200 pass, 0 and 201 are logged and refused.
    if (index >= kMinIndex && index <= kMaxIndex) return true;
    analytics_log::Debug(refusal);
    return false;
}

// Writes a map as "{1: a, 2: b}" for the debug log. An empty map would give "{}", but LogSet
// filters that case out.
template <class Map>
std::string MapText(const Map& map) {
    std::string text = "{";
    bool first = true;
    for (const auto& [index, value] : map) {
        if (!first) text += ", ";
        first = false;
        text += std::to_string(index);
        text += ": ";
        // Has to be decided at compile time: std::to_string has no overload for std::string, so an
        // ordinary if would not compile for the dimension maps.
        if constexpr (std::is_same_v<typename Map::mapped_type, std::string>) {
            text += value;
        } else {
            text += std::to_string(value);
        }
    }
    return text + "}";
}

template <class Map>
void LogSet(const char* title, const Map& map) {
    if (!map.empty()) analytics_log::Debug(std::string(title) + MapText(map));
}

// --- The page script of a web build --------------------------------------------------------

void Script(std::string call) {
    State().scriptCalls.push_back(std::move(call));
}

// Returns an unfinished call, for example "ga('brisk.send', ". The caller adds the remaining
// arguments and the closing ");".
std::string TrackerCall(const char* command) {
    return std::string("ga('") + kTracker + "." + command + "', ";
}

// The value is inserted exactly as given, so the caller must pass a finished literal: text goes
// through ScriptString first, while numbers and null are passed bare.
void ScriptSet(const std::string& field, const std::string& valueLiteral) {
    Script(TrackerCall("set") + text::ScriptString(field) + ", " + valueLiteral + ");");
}

// The fields object of a sent hit: the hit's own, then the per-hit dimensions and metrics
// (which it uses up) and the pending session marker.
std::string ScriptHitFields(const std::string& ownFields, bool withPerHitSets) {
    // The added pieces each begin with a comma, so ownFields must hold at least one field. With
    // metric 3 set to 7 and a session start pending, ", 'metric3': 7, 'sessionControl': 'start'"
    // is appended.
    ClientState& s = State();
    std::string fields = ownFields;
    // When this is false the per-hit values are neither written nor cleared, and wait for a later
    // hit that takes them.
    if (withPerHitSets) {
        for (const auto& [index, value] : s.hitDimensions)
            fields += ", 'dimension" + std::to_string(index) + "': " + text::ScriptString(value);
        for (const auto& [index, value] : s.hitMetrics)
            fields += ", 'metric" + std::to_string(index) + "': " + std::to_string(value);
        s.hitDimensions.clear();
        s.hitMetrics.clear();
    }
    // The marker goes on whichever hit is written first after it was set, and is cleared at once
    // so that the next one does not open or close the session again.
    if (s.sessionControl != SessionControl::None) {
        fields += s.sessionControl == SessionControl::Start ? ", 'sessionControl': 'start'"
                                                            : ", 'sessionControl': 'end'";
        s.sessionControl = SessionControl::None;
    }
    return fields;
}

// Persistent dimensions and metrics are not written here: ScriptSet has already put them on the
// page's tracker, which applies them to later sends.
void ScriptSend(const char* hitType, const std::string& ownFields, bool withPerHitSets) {
    Script(TrackerCall("send") + "'" + hitType + "', {" +
           ScriptHitFields(ownFields, withPerHitSets) + "});");
}

void CaptureSystemInformation() {
    // Takes a snapshot, such as "1920x1080" for a size. Later changes go unnoticed until
    // SetGatherSystemInformation(true) is called again.
    ClientState& s = State();
    const engine::Application& app = App();
    s.screenResolution =
        std::to_string(app.screenWidth()) + "x" + std::to_string(app.screenHeight());
    s.viewportSize =
        std::to_string(app.device().screenWidth) + "x" + std::to_string(app.device().screenHeight);
    s.userLanguage = app.systemLanguage();
    // The page can take a 'set' only for a tracker that exists. Outside web builds this flag stays
    // false and SendHit adds the stored texts to each hit instead.
    if (s.trackerCreated) {
        ScriptSet("screenResolution", text::ScriptString(s.screenResolution));
        ScriptSet("viewportSize", text::ScriptString(s.viewportSize));
        ScriptSet("language", text::ScriptString(s.userLanguage));
    }
}

}  // namespace

const char* SessionControlName(SessionControl control) noexcept {
    switch (control) {
        case SessionControl::None:
            return "None";
        case SessionControl::Start:
            return "Start";
        case SessionControl::End:
            return "End";
    }
    // Reached only by a value outside the enumerators, for instance one cast from an integer.
    return "None";
}

const std::string& GoogleAnalytics::UserAgent() {
    // Built once and kept to the end of the program, so callers may hold the reference.
    static const std::string agent = std::string("ParkingEnginePlayer/") + PARKING_ENGINE_VERSION +
                                     " (parking engine; measurement protocol v1)";
    return agent;
}

GoogleAnalytics& GoogleAnalytics::Instance() {
    ClientState& s = State();
    // Looks in three places: the remembered component, one already in the world, then a newly made
    // one. An object marked for destruction can still be found for a while, so each find is
    // checked, or a routine could be started on a client about to vanish.
    if (GoogleAnalytics* live = s.instance.get(); live && !live->gameObject().beingDestroyed())
        return *live;
    engine::World& world = engine::Engine::Current().world();
    if (auto* found = world.FindObjectOfType<GoogleAnalytics>();
        found && !found->gameObject().beingDestroyed()) {
        s.instance = found;
        return *found;
    }
    engine::Object& object = world.CreateObject(OBJECT_NAME);
    // Keeps the client across scene loads, so it is still there to hear the quit.
    world.DontDestroyOnLoad(object);
    auto& client = object.AddComponent<GoogleAnalytics>();
    s.instance = &client;
    return client;
}

LogQueue& GoogleAnalytics::Queue() {
    ClientState& s = State();
    // Only the remembered reference is consulted here, the world is not searched. If its object is
    // gone or going, the next queued hit makes a new one.
    if (LogQueue* live = s.queue.get(); live && !live->gameObject().beingDestroyed()) return *live;
    auto& queue = engine::Engine::Current()
                      .world()
                      .CreateObject(LogQueue::OBJECT_NAME)
                      .AddComponent<LogQueue>();
    s.queue = &queue;
    return queue;
}

// --- Initialisation ---------------------------------------------------------------------------

void GoogleAnalytics::InitSDK(const std::string& trackingId) {
    // The empty name makes Initialize use the product name. Exception logging and system
    // information are on, the extra logger output is off.
    InitSDK(trackingId, std::string(), true, true, false);
}

void GoogleAnalytics::InitSDK(const std::string& trackingId, bool _IsLogger) {
    InitSDK(trackingId, std::string(), true, true, _IsLogger);
}

void GoogleAnalytics::InitSDK(const std::string& trackingId, const std::string& applicationName,
                              bool logExceptions, bool gatherSystemInfo, bool _IsLogger) {
    (void)Instance();  // the component hears the quit from now on
    Initialize(trackingId, applicationName, logExceptions, gatherSystemInfo, _IsLogger);
}

void GoogleAnalytics::Initialize(const std::string& trackingId, const std::string& applicationName,
                                 bool logExceptions, bool gatherSystemInfo, bool logger) {
    ClientState& s = State();
    // Returns before anything is stored, so the client stays uninitialised and a later call with a
    // tracking id can still succeed.
    if (trackingId.empty()) {
        engine::Log::Warning("No tracking code set for 'Other' platforms - hits will not be set");
        return;
    }
    // A second call changes nothing, even when it names another tracking id or other switches.
    if (s.initialized) {
        analytics_log::Warning("GoogleAnalytics inited.");
        return;
    }
    // Has to be set before the steps below: the exception switch, the system information capture,
    // the session start and LogEvent each test it and would otherwise do nothing.
    s.initialized = true;
    s.isLogger = logger;
    s.trackingId = trackingId;
    s.appName = applicationName.empty() ? App().productName() : applicationName;
    s.appVersion = VersionPrefix() + App().version();
    if (IsWebBuild()) {
        Script("ga('create', " + text::ScriptString(s.trackingId) + ", 'auto', '" + kTracker +
               "');");
        // From here on the setters write to the page themselves. Setting it before the 'create'
        // line was queued would let a 'set' come ahead of its tracker.
        s.trackerCreated = true;
        ScriptSet("appName", text::ScriptString(s.appName));
        ScriptSet("appVersion", text::ScriptString(s.appVersion));
    }
    SetAutoHandleExceptionLogging(logExceptions);
    // Made after the tracker, so a web build's capture reaches the page as any later one does.
    SetGatherSystemInformation(gatherSystemInfo);
    if (s.trackerCreated) {
        // What the setters took before now came before the tracker: hand it over, as a posted
        // hit would carry it from the first one on.
        for (const auto& [index, value] : s.persistentDimensions)
            ScriptSet("dimension" + std::to_string(index), text::ScriptString(value));
        for (const auto& [index, value] : s.persistentMetrics)
            ScriptSet("metric" + std::to_string(index), std::to_string(value));
        if (!s.userId.empty()) ScriptSet("userId", text::ScriptString(s.userId));
    }
    // Must come before the event below, which is the first hit and so carries the session start.
    StartSessionOnNextHit();
    LogEvent("Game", "Start", "GStart", 0);
}

// --- Hits ---------------------------------------------------------------------------------------

void GoogleAnalytics::LogEvent(const std::string& category, const std::string& action,
                               const std::string& label, std::int32_t value) {
    // Calls made before initialisation are dropped, not kept for later.
    if (!State().initialized) return;
    if (value < 0) {
        analytics_log::Warning("UA: Event value must be non-negative for logging events.");
        return;
    }
    // The category carries the time since start, so "Game" logged at 10.2 seconds is sent as
    // "Game-10.2". Reports that group by category see the suffixed text.
    const std::string timedCategory = category + "-" + SecondsText();
    analytics_log::Debug("UA: Event (" + timedCategory + ", " + action + ", " + label + ", " +
                         std::to_string(value) + ")");
    if (IsWebBuild()) {
        ScriptSend("event",
                   "'eventCategory': " + text::ScriptString(timedCategory) + ", 'eventAction': " +
                       text::ScriptString(action) + ", 'eventLabel': " + text::ScriptString(label) +
                       ", 'eventValue': " + std::to_string(value),
                   true);
        return;
    }
    // From here to SendHit only the fields particular to an event are set; SendHit adds the ones
    // common to every hit it sends.
    AnalyticData data;
    data.AddField("t", "event");
    data.AddField("ec", timedCategory);
    data.AddField("ea", action);
    data.AddField("el", label);
    data.AddField("ev", value);
    SendHit(std::move(data));
}

void GoogleAnalytics::LogEvent(const std::string& category) {
    LogEvent(category, "", "", 0);
}

void GoogleAnalytics::LogEvent(const std::string& category, const std::string& action,
                               std::int32_t value) {
    LogEvent(category, action, "", value);
}

void GoogleAnalytics::LogAdsEvent(const std::string& message) {
    // The message travels as the event's action. As with any LogEvent, the category gets the time
    // suffix.
    LogEvent("Ads", message, "", 0);
}

void GoogleAnalytics::Win(int level) {
    // The level goes into the label as text and the event value stays 0. Level 7 at 10.2 seconds
    // gives category "Game-10.2", action "Win" and label "7".
    LogEvent("Game", "Win", std::to_string(level), 0);
}

void GoogleAnalytics::Die(int level) {
    LogEvent("Game", "Die", std::to_string(level), 0);
}

void GoogleAnalytics::LogScreenView(const std::string& screenName) {
    if (!State().initialized) return;
    analytics_log::Debug("UA: ScreenView (" + screenName + ")");
    if (IsWebBuild()) {
        // The false leaves per-hit dimensions and metrics in place for a later hit of another
        // type.
        ScriptSend("screenview", "'screenName': " + text::ScriptString(screenName), false);
        return;
    }
    AnalyticData data;
    data.AddField("t", "screenview");
    // Without a number, "cd" is the screen name. Custom dimensions use "cd1" to "cd200", so the
    // two cannot collide.
    data.AddField("cd", screenName);
    SendHit(std::move(data));
}

void GoogleAnalytics::LogTiming(const std::string& category, const std::string& variableName,
                                const std::string& label, std::int32_t timeInMS) {
    // Unlike LogEvent, this sends the category as given, without the seconds, so timings of one
    // category stay together.
    if (!State().initialized) return;
    analytics_log::Debug("UA: Timing (" + category + ", " + variableName + ", " + label + ", " +
                         std::to_string(timeInMS) + ")");
    if (IsWebBuild()) {
        ScriptSend("timing",
                   "'timingCategory': " + text::ScriptString(category) +
                       ", 'timingVar': " + text::ScriptString(variableName) + ", 'timingValue': " +
                       std::to_string(timeInMS) + ", 'timingLabel': " + text::ScriptString(label),
                   true);
        return;
    }
    AnalyticData data;
    data.AddField("t", "timing");
    data.AddField("utc", category);
    data.AddField("utv", variableName);
    data.AddField("utl", label);
    data.AddField("utt", timeInMS);
    SendHit(std::move(data));
}

void GoogleAnalytics::LogTiming(const std::string& category, const std::string& variableName,
                                std::int32_t timeInMS) {
    LogTiming(category, variableName, "", timeInMS);
}

void GoogleAnalytics::LogException(const std::string& desc, bool isFatal) {
    if (!State().initialized) return;
    std::string description = desc;
    // The limit counts characters, not bytes, so it is compared with CharacterCount and not with
    // size(). The shortened text is used for the debug line as well as for the hit.
    if (text::CharacterCount(description) > static_cast<std::size_t>(EXCEPTION_MAX_LENGTH)) {
        analytics_log::Warning("UA: Exception description surpasses 150 in length, truncating.");
        description = text::FirstCharacters(description, EXCEPTION_MAX_LENGTH);
    }
    analytics_log::Debug("UA: Exception (" + description + ", " + engine::BoolText(isFatal) + ")");
    if (IsWebBuild()) {
        ScriptSend("exception",
                   "'exDescription': " + text::ScriptString(description) +
                       ", 'exFatal': " + (isFatal ? "true" : "false"),
                   true);
        return;
    }
    AnalyticData data;
    data.AddField("t", "exception");
    data.AddField("exd", description);
    // The posted form carries the flag as "1" or "0", whereas the page script above takes a bare
    // true or false.
    data.AddField("exf", isFatal ? "1" : "0");
    SendHit(std::move(data));
}

// Completes a hit with the common fields and consumes the one-time state: per-hit dimensions,
// per-hit metrics and the session marker. The caller must already have added the hit type and its
// own fields.
void GoogleAnalytics::SendHit(AnalyticData data) {
    ClientState& s = State();
    // These lines show what is about to be attached, so they have to run before the maps and the
    // marker are cleared below.
    if (s.isLogger) {
        LogSet("UA: Adding Dimensions: ", s.hitDimensions);
        LogSet("UA: Adding Metrics: ", s.hitMetrics);
        LogSet("UA: Adding Persistent Dimensions: ", s.persistentDimensions);
        LogSet("UA: Adding Persistent Metrics: ", s.persistentMetrics);
        if (s.sessionControl == SessionControl::Start) analytics_log::Debug("UA: Starting Session");
        if (s.sessionControl == SessionControl::End) analytics_log::Debug("UA: Ending Session");
    }

    data.AddField("v", "1");
    data.AddField("tid", s.trackingId);
    data.AddField("cid", App().deviceUniqueIdentifier());
    data.AddField("an", s.appName);
    data.AddField("av", s.appVersion);
    // The three texts were captured when the switch was turned on; they are not measured again for
    // each hit.
    if (s.gatherSystemInformation) {
        data.AddField("sr", s.screenResolution);
        data.AddField("vp", s.viewportSize);
        data.AddField("ul", s.userLanguage);
    }
    for (const auto& [index, value] : s.hitDimensions)
        data.AddField("cd" + std::to_string(index), value);
    // Cleared once copied into this hit, otherwise the next hit would repeat them.
    s.hitDimensions.clear();
    for (const auto& [index, value] : s.hitMetrics)
        data.AddField("cm" + std::to_string(index), value);
    s.hitMetrics.clear();
    // A per-hit value of the same index has been added above and wins.
    for (const auto& [index, value] : s.persistentDimensions) {
        // With AddDimension(3, "a") and SetDimension(3, "b"), this hit carries cd3 as "a". The
        // per-hit value is then gone, so the next hit carries "b".
        const std::string name = "cd" + std::to_string(index);
        if (!data.Has(name)) data.AddField(name, value);
    }
    for (const auto& [index, value] : s.persistentMetrics) {
        const std::string name = "cm" + std::to_string(index);
        if (!data.Has(name)) data.AddField(name, value);
    }
    if (!s.userId.empty()) data.AddField("uid", s.userId);
    if (s.sessionControl == SessionControl::Start) data.AddField("sc", "start");
    if (s.sessionControl == SessionControl::End) data.AddField("sc", "end");
    // The one-time state is used up before sending is attempted, so a hit that fails does not hand
    // its marker or per-hit values to the next one.
    s.sessionControl = SessionControl::None;

    // A standard exception thrown while the hit is handed over ends as a debug line, so the game
    // code that logged the event carries on.
    try {
        // Read for each hit, so a change through SetQueueLogs applies from the next hit on.
        if (s.queueLogs) {
            Queue().SendData(std::move(data));
        } else {
            GoogleAnalytics& client = Instance();
            client.StartRoutine(client.PostHit(std::move(data)));
        }
    } catch (const std::exception& e) {
        analytics_log::Debug(std::string("UA: Google Analytics send error ") + e.what());
    }
}

// Takes the data by value, so the routine owns it and does not depend on the caller's object,
// which is gone by the time the answer arrives.
engine::Routine GoogleAnalytics::PostHit(AnalyticData data) {
    auto request = engine::WebRequest::Post(UA_COLLECT_URL, data.GetWWForm());
    request.SetRequestHeader("User-Agent", UserAgent());
    request.Send();
    co_await request;
    HitResponse response;
    // The error text is filled only for a failed request, because LogHitResponse takes any
    // non-empty error as failure before it looks at the status.
    if (request.result() != engine::WebResult::Success) response.error = request.error();
    response.status = request.statusLine();
    response.body = request.text();
    LogHitResponse(response);
}

void GoogleAnalytics::LogHitResponse(const HitResponse& response) {
    // The cases are tested in order: a transport error first, then a status line, then neither.
    if (!response.error.empty()) {
        analytics_log::Error("UA: Google Analytics hit request failed with error " +
                             response.error);
    } else if (!response.status.empty()) {
        // Looks for the text inside the whole status line, so "HTTP/1.1 200 OK" counts as success
        // and "HTTP/1.1 404 Not Found" is reported as rejected.
        if (engine::Contains(response.status, "200 OK")) {
            analytics_log::Debug("UA: Successfully sent Google Analytics hit.");
        } else {
            analytics_log::Warning("UA: Google Analytics hit request rejected with status code " +
                                   response.status);
        }
    } else {
        analytics_log::Error("UA:  Successfully sent Google Analytics hit: " + response.body);
    }
}

// --- Dimensions and metrics -------------------------------------------------------------------

void GoogleAnalytics::SetDimension(int index, const std::string& value) {
    // Works before initialisation too: the value is kept in the map and Initialize hands it to the
    // page once the tracker exists. Setting an index again replaces its value.
    if (!IndexTaken(index, kDimensionIndexRefused)) return;
    State().persistentDimensions[index] = value;
    if (State().trackerCreated)
        ScriptSet("dimension" + std::to_string(index), text::ScriptString(value));
}

void GoogleAnalytics::UnsetDimension(int index) {
    // No range check is needed, since an index outside 1 to 200 can never have been stored and
    // ends in this branch.
    if (State().persistentDimensions.erase(index) == 0) {
        analytics_log::Debug("UA: Set dimensions does not contain an index " +
                             std::to_string(index) + " to unset.");
        return;
    }
    // The page's tracker remembers what was set on it, so erasing the map entry is not enough
    // there; null takes the value back.
    if (State().trackerCreated) ScriptSet("dimension" + std::to_string(index), "null");
}

void GoogleAnalytics::AddDimension(int index, const std::string& value) {
    if (!IndexTaken(index, kDimensionIndexRefused)) return;
    // Stored without a script call, even in a web build: the value is written into the next hit
    // that takes per-hit values. Adding the same index twice before that keeps the later value.
    State().hitDimensions[index] = value;
}

void GoogleAnalytics::SetMetric(int index, int value) {
    if (!IndexTaken(index, kMetricIndexRefused)) return;
    State().persistentMetrics[index] = value;
    // The number is passed as a bare literal, without the quoting that dimension values get.
    if (State().trackerCreated) ScriptSet("metric" + std::to_string(index), std::to_string(value));
}

void GoogleAnalytics::UnsetMetric(int index) {
    if (State().persistentMetrics.erase(index) == 0) {
        analytics_log::Debug("UA: Set metric does not contain an index " + std::to_string(index) +
                             " to unset.");
        return;
    }
    // As with dimensions, the page's own copy has to be overwritten with null.
    if (State().trackerCreated) ScriptSet("metric" + std::to_string(index), "null");
}

void GoogleAnalytics::AddMetric(int index, int value) {
    if (!IndexTaken(index, kMetricIndexRefused)) return;
    State().hitMetrics[index] = value;
}

// --- Session markers and switches ---------------------------------------------------------------

void GoogleAnalytics::StartSessionOnNextHit() {
    // Ignored before initialisation. There is a single marker, so of a start and an end requested
    // before the same hit, the later request wins.
    if (State().initialized) State().sessionControl = SessionControl::Start;
}

void GoogleAnalytics::EndSessionOnNextHit() {
    // Accepted before initialisation as well, but Initialize then replaces it with a session
    // start.
    State().sessionControl = SessionControl::End;
}

const std::string& GoogleAnalytics::userId() {
    return State().userId;
}

void GoogleAnalytics::SetUserId(const std::string& userId) {
    // Setting an empty id makes SendHit leave out the "uid" field.
    State().userId = userId;
    if (State().trackerCreated) ScriptSet("userId", text::ScriptString(userId));
}

bool GoogleAnalytics::queueLogs() {
    return State().queueLogs;
}

void GoogleAnalytics::SetQueueLogs(bool queue) {
    State().queueLogs = queue;
}

bool GoogleAnalytics::IsLogger() {
    return State().isLogger;
}

void GoogleAnalytics::SetIsLogger(bool logger) {
    State().isLogger = logger;
}

bool GoogleAnalytics::gatherSystemInformation() {
    return State().gatherSystemInformation;
}

void GoogleAnalytics::SetGatherSystemInformation(bool gather) {
    // Before initialisation only the flag changes and nothing is captured. Initialize then applies
    // its own argument, which overrides a choice made here earlier.
    State().gatherSystemInformation = gather;
    if (gather && State().initialized) CaptureSystemInformation();
}

void GoogleAnalytics::SetAutoHandleExceptionLogging(bool handle) {
    ClientState& s = State();
    // Has no effect before initialisation; Initialize makes the choice from its own argument.
    if (!s.initialized) return;
    if (handle) {
        // The subscription lives in ClientState, so it lasts until it is reset here or ResetState
        // replaces the whole state.
        s.exceptionLog = engine::Log::Subscribe(&GoogleAnalytics::OnLogMessage);
    } else {
        s.exceptionLog.Reset();
    }
}

bool GoogleAnalytics::initialized() {
    return State().initialized;
}

SessionControl GoogleAnalytics::sessionControl() {
    return State().sessionControl;
}

void GoogleAnalytics::OnLogMessage(const std::string& condition, const std::string& stackTrace,
                                   engine::LogType type) {
    // Ordinary log lines and warnings stop here; only lines of the Exception type become hits.
    if (type != engine::LogType::Exception) return;
    // A line logged while no engine runs (after a test's engine, say) has nowhere to go.
    if (!engine::Engine::TryCurrent()) return;
    // The condition comes first, so when LogException shortens the joined text it is the end of
    // the stack trace that is lost. The hit is marked non-fatal.
    LogException(condition + stackTrace, false);
}

const std::vector<std::string>& GoogleAnalytics::pageScriptCalls() {
    // Refers to the live list, which later calls extend and ResetState empties; copy it to keep a
    // fixed view.
    return State().scriptCalls;
}

void GoogleAnalytics::ResetState() {
    // Clears identity, switches, maps and script calls together. The component's object in the
    // world is not destroyed, and Instance() can find it again by its search.
    State() = ClientState{};
}

// --- Quit -----------------------------------------------------------------------------------

void GoogleAnalytics::OnApplicationQuit() {
    ClientState& s = State();
    // An uninitialised client promised to send nothing ("hits will not be set").
    if (!s.initialized) return;
    // Read once, so the timing and the closing event report the same number.
    const std::int32_t ms = MillisecondsSinceStart();
    // Goes through the normal path first, so it takes along any per-hit values and session marker
    // still pending.
    LogTiming("Game", "TimeSinceStartup", "GEnd", ms);
    if (IsWebBuild()) {
        Script(TrackerCall("send") +
               "'event', {'eventCategory': 'Game', 'eventAction': 'End', 'eventLabel': 'GEnd', "
               "'eventValue': " +
               std::to_string(ms) + ", 'sessionControl': 'end'});");
        return;
    }
    // Built by hand instead of through SendHit: the category stays plain "Game", no custom
    // dimensions are attached, and the session end is always present.
    AnalyticData data;
    data.AddField("sc", "end");
    data.AddField("v", "1");
    data.AddField("tid", s.trackingId);
    data.AddField("cid", App().deviceUniqueIdentifier());
    data.AddField("t", "event");
    data.AddField("ec", "Game");
    data.AddField("ea", "End");
    data.AddField("el", "GEnd");
    data.AddField("ev", ms);
    // Posted directly, even when queueLogs is on.
    StartRoutine(PostHit(std::move(data)));
}

}  // namespace AnalyticsSDK
