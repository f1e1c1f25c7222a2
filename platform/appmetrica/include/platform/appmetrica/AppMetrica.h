// AppMetrica: the app-metrics SDK that the game's analytics bridge talks to, in the vendor
// plug-in's shapes: a host component on a scene object that activates the SDK with an API key
// and its activation settings, and a process-wide SDK that reports named events (with or
// without a map of text parameters) into a buffer and sends the buffer on request.
//
//     auto& host = world.CreateObject("AppMetrica").AddComponent<AppMetricaHost>();
//     host.ActivateWithKey(apiKey);
//     AppMetrica::ReportEvent("Ads", {{"action", "SuccessInter"}, {"message", "..."}});
//     AppMetrica::SendEventsBuffer();
//
// "Sending" here keeps every event in memory (`reportedEvents()`, `sentEvents()`) and appends
// each sent event as one JSON line to `appmetrica_events.jsonl` in the running engine's data
// folder (none when the run keeps nothing on disk). Events reported before activation are
// dropped with a warning, as the vendor's SDK drops them. Main thread only.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace platform::appmetrica {

/// An event's parameters: name to text value.
using EventParameters = std::map<std::string, std::string>;

/// The activation settings of the SDK.
struct AppMetricaConfig {
    std::string apiKey;
    bool crashReporting = true;
    /// Seconds without events after which a new session begins.
    int sessionTimeout = 10;
    bool locationTracking = false;
    bool logs = true;
    bool statisticsSending = true;
    bool handleFirstActivationAsUpdate = false;
};

struct ReportedEvent {
    std::string name;
    /// Absent for an event reported without a parameter map.
    std::optional<EventParameters> parameters;
    /// Seconds since the engine's start when it was reported.
    double time = 0.0;
};

class AppMetrica {
  public:
    /// Starts the SDK with `config`; a second activation is ignored with a warning, as the
    /// vendor ignores it. An empty key is refused with an error line.
    static void Activate(const AppMetricaConfig& config);
    [[nodiscard]] static bool activated();
    /// The settings of the activation; empty before it.
    [[nodiscard]] static const AppMetricaConfig& config();

    static void ReportEvent(const std::string& name);
    static void ReportEvent(const std::string& name, const EventParameters& parameters);
    /// Sends what is buffered now.
    static void SendEventsBuffer();

    /// Every event accepted since activation, in order.
    [[nodiscard]] static const std::vector<ReportedEvent>& reportedEvents();
    /// The events sent so far, in order (a prefix of `reportedEvents()`).
    [[nodiscard]] static std::vector<ReportedEvent> sentEvents();
    /// Events waiting in the buffer.
    [[nodiscard]] static std::size_t bufferedCount();
    /// Calls of SendEventsBuffer so far.
    [[nodiscard]] static int sendCount();

    /// Forgets the activation and every event, as a new process has it.
    static void Reset();
};

/// The plug-in's host component. Its fields are the activation settings, with the vendor's
/// defaults.
class AppMetricaHost : public engine::Component {
  public:
    bool exceptionsReporting = true;
    int sessionTimeoutSec = 10;
    bool locationTracking = false;
    bool logs = true;
    bool statisticsSending = true;
    bool handleFirstActivationAsUpdate = false;

    /// Activates the SDK with `apiKey` and this component's settings.
    void ActivateWithKey(const std::string& apiKey);
};

}  // namespace platform::appmetrica
