// GoogleAnalytics: the measurement-protocol (version 1) client. Events, screen views, timings
// and exceptions become hits with custom dimensions and metrics, session markers and, when
// asked, the device's screen and language; each is posted at once to `UA_COLLECT_URL` or, with
// `queueLogs` on, handed to the hit queue (LogQueue.h) that resends failed hits.
//
//     GoogleAnalytics::InitSDK("UA-123456789-1");   // the first hit: the start event, sc=start
//     GoogleAnalytics::AddDimension(3, "garage");    // the next hit only
//     GoogleAnalytics::LogEvent("Game", "Win", "12", 0);
//
// All state is process-wide; one component (`Instance()`, on the surviving object
// "GoogleAnalyticsManager") runs the posts and hears the application's quit, which sends a
// timing and the end event once the client has started. Every hit operation does nothing before a
// successful `InitSDK`; invalid input (a negative event value, an index outside 1-200, an over-long
// exception text) is reported only in the debug log, which follows `IsLogger`. The field order of a
// hit:
//
//     t and the fields of its kind, then
//     v tid cid an av [sr vp ul] [cdN... cmN... per hit] [cdN... cmN... persistent] [uid] [sc]
//
// A per-hit dimension or metric wins over a persistent one of the same index: the hit carries
// the index once.
//
// On a web build (the WebGLPlayer platform) nothing is posted: every operation becomes a call
// of the hosting page's analytics script, recorded in `pageScriptCalls()`; the persistent
// dimensions and metrics and the user id set before initialisation go to the page's tracker
// when it is made. Texts inside the calls' quoted strings are trimmed, stripped of line breaks
// and escaped, so none can end its string or the page's script block. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "analytics/AnalyticData.h"
#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Routine.h"

namespace AnalyticsSDK {

class LogQueue;

enum class SessionControl { None = 0, Start = 1, End = 2 };
/// "None", "Start" or "End".
[[nodiscard]] const char* SessionControlName(SessionControl control) noexcept;

class GoogleAnalytics : public engine::Component {
  public:
    /// The collection endpoint, a plain-HTTP URL whose path is /collect; the build sets it.
    static inline std::string UA_COLLECT_URL = "http://127.0.0.1:47613/collect";
    /// Longest exception description sent, in characters (UTF-8 sequences are never split).
    static constexpr int EXCEPTION_MAX_LENGTH = 150;
    /// The name of the client's object.
    static inline const char* const OBJECT_NAME = "GoogleAnalyticsManager";
    /// The `User-Agent` of directly posted hits: the engine's player and its version.
    [[nodiscard]] static const std::string& UserAgent();

    /// The client's component: the one in use, else one found among the loaded objects, else
    /// a new one on a new object "GoogleAnalyticsManager" kept across scene loads.
    [[nodiscard]] static GoogleAnalytics& Instance();

    // Initialisation, once per process. An empty tracking id is refused with a warning and
    // leaves the client uninitialised; a later call changes nothing.
    /// The product name, exception logging and system information on, logger off.
    static void InitSDK(const std::string& trackingId);
    static void InitSDK(const std::string& trackingId, bool _IsLogger);
    static void InitSDK(const std::string& trackingId, const std::string& applicationName,
                        bool logExceptions, bool gatherSystemInfo, bool _IsLogger);

    // Hits.
    /// An event; a negative `value` sends nothing. The category travels as category "-"
    /// seconds since start.
    static void LogEvent(const std::string& category, const std::string& action,
                         const std::string& label, std::int32_t value);
    static void LogEvent(const std::string& category);
    static void LogEvent(const std::string& category, const std::string& action,
                         std::int32_t value);
    /// The event "Ads" with action `message`.
    static void LogAdsEvent(const std::string& message);
    /// The event "Game" / "Win" with the level as label.
    static void Win(int level);
    /// The event "Game" / "Die" with the level as label.
    static void Die(int level);
    static void LogScreenView(const std::string& screenName);
    /// A timing of `timeInMS` milliseconds.
    static void LogTiming(const std::string& category, const std::string& variableName,
                          const std::string& label, std::int32_t timeInMS);
    static void LogTiming(const std::string& category, const std::string& variableName,
                          std::int32_t timeInMS);
    /// An exception; a description over EXCEPTION_MAX_LENGTH characters is cut to that length.
    static void LogException(const std::string& desc, bool isFatal);

    // Custom dimensions and metrics, indexes 1 to 200.
    /// Adds or replaces a dimension of every following hit.
    static void SetDimension(int index, const std::string& value);
    static void UnsetDimension(int index);
    /// Adds or replaces a dimension of the next hit only.
    static void AddDimension(int index, const std::string& value);
    static void SetMetric(int index, int value);
    static void UnsetMetric(int index);
    static void AddMetric(int index, int value);

    /// Once initialised, marks the next hit sc=start.
    static void StartSessionOnNextHit();
    /// Marks the next hit sc=end.
    static void EndSessionOnNextHit();

    // Switches.
    [[nodiscard]] static const std::string& userId();
    /// The user id (uid) of the following hits; empty sends none.
    static void SetUserId(const std::string& userId);
    [[nodiscard]] static bool queueLogs();
    /// Routes the following hits through the hit queue.
    static void SetQueueLogs(bool queue);
    [[nodiscard]] static bool IsLogger();
    static void SetIsLogger(bool logger);
    [[nodiscard]] static bool gatherSystemInformation();
    /// Stores the flag; turned on once initialised, it captures the window size, the display's
    /// resolution and the device language for every following hit.
    static void SetGatherSystemInformation(bool gather);
    /// Once initialised: on subscribes to the engine log, whose exception lines then become
    /// exception hits; off unsubscribes.
    static void SetAutoHandleExceptionLogging(bool handle);
    [[nodiscard]] static bool initialized();
    [[nodiscard]] static SessionControl sessionControl();

    /// What the engine log stream hands over: exception lines become exception hits (the text
    /// followed by the stack trace, not fatal); other levels are ignored.
    static void OnLogMessage(const std::string& condition, const std::string& stackTrace,
                             engine::LogType type);

    /// Completes a hit with the common fields, the dimensions, metrics, user id and session
    /// marker, then posts or queues it.
    static void SendHit(AnalyticData data);
    /// Posts `data` to the collection endpoint and logs the outcome; no retry.
    engine::Routine PostHit(AnalyticData data);

    /// The page-script calls of a web build, in order.
    [[nodiscard]] static const std::vector<std::string>& pageScriptCalls();

    /// Puts the client back as a fresh process has it (for a host that starts a new engine,
    /// and for tests); the collection endpoint is kept.
    static void ResetState();

    /// Once started: logs a timing of the run's length and posts the end event.
    void OnApplicationQuit() override;

    /// What a finished post reports; the log line of each case is fixed.
    struct HitResponse {
        /// Why the request failed; empty when an answer came with a status below 400.
        std::string error;
        /// The answer's status line ("HTTP/1.1 200 OK"); empty when the answer had none.
        std::string status;
        std::string body;
    };
    /// Logs the outcome of a post (when IsLogger is on).
    static void LogHitResponse(const HitResponse& response);

  private:
    static void Initialize(const std::string& trackingId, const std::string& applicationName,
                           bool logExceptions, bool gatherSystemInfo, bool logger);
    [[nodiscard]] static LogQueue& Queue();
};

}  // namespace AnalyticsSDK
