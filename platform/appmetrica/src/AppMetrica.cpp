/*
 * Keeps an in-memory event log for the process and writes it out on request. Activate stores the
 * settings, and until then Accept drops events. ReportEvent appends to one list, and
 * SendEventsBuffer writes the part not yet sent and moves the `sent` mark to the end. The counts
 * and copies handed out are derived from that list and mark.
 */
#include "platform/appmetrica/AppMetrica.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace platform::appmetrica {

namespace {

constexpr const char* kTag = "AppMetrica";
constexpr const char* kEventsFile = "appmetrica_events.jsonl";

struct SdkState {
    std::optional<AppMetricaConfig> config;
    std::vector<ReportedEvent> events;
    std::size_t sent = 0;  // events[0, sent) have been sent
    int sendCalls = 0;
};

SdkState& State() {
    static SdkState state;
    return state;
}

// Both ReportEvent overloads end here, so the activation check and the time stamp apply to each
// event alike.
void Accept(ReportedEvent event) {
    SdkState& s = State();
    if (!s.config) {
        engine::Log::Write(engine::LogType::Warning, kTag,
                           "the event \"" + event.name + "\" came before activation; dropped");
        return;
    }
    event.time = engine::Time::realtimeSinceStartup();
    s.events.push_back(std::move(event));
}

// Appends the events to the data folder's file; a run without one keeps them in memory only.
void WriteLines(const std::vector<ReportedEvent>& events, std::size_t from) {
    engine::Engine* running = engine::Engine::TryCurrent();
    // TryCurrent allows reporting without a running engine; then, or with an empty data path, no
    // file is written.
    if (!running || running->application().persistentDataPath().empty()) return;
    const auto path = running->application().persistentDataPath() / kEventsFile;
    std::ofstream out(path, std::ios::app | std::ios::binary);
    if (!out) {
        engine::Log::Write(engine::LogType::Warning, kTag,
                           "cannot write " + path.string() + "; the events stay in memory");
        return;
    }
    // Starts at the first unsent event, so repeated sends append to the file without repeating
    // lines: with 5 events and 3 sent, it writes indexes 3 and 4.
    for (std::size_t i = from; i < events.size(); ++i) {
        nlohmann::json line = {{"name", events[i].name}, {"time", events[i].time}};
        if (events[i].parameters) line["parameters"] = *events[i].parameters;
        // Texts of any bytes: invalid UTF-8 is replaced rather than refused.
        out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    }
}

}  // namespace

void AppMetrica::Activate(const AppMetricaConfig& config) {
    SdkState& s = State();
    // The key is checked before the repeat, so an empty key logs an error even when the SDK is
    // already active. Neither refusal alters the stored settings.
    if (config.apiKey.empty()) {
        engine::Log::Write(engine::LogType::Error, kTag, "activation without an API key refused");
        return;
    }
    if (s.config) {
        engine::Log::Write(engine::LogType::Warning, kTag, "already activated; ignored");
        return;
    }
    s.config = config;
}

bool AppMetrica::activated() {
    return State().config.has_value();
}

const AppMetricaConfig& AppMetrica::config() {
    // Static because the function returns a reference, which must stay valid before activation
    // too.
    static const AppMetricaConfig kNone{};
    return State().config ? *State().config : kNone;
}

void AppMetrica::ReportEvent(const std::string& name) {
    ReportedEvent event;
    event.name = name;
    Accept(std::move(event));
}

void AppMetrica::ReportEvent(const std::string& name, const EventParameters& parameters) {
    ReportedEvent event;
    event.name = name;
    event.parameters = parameters;
    Accept(std::move(event));
}

void AppMetrica::SendEventsBuffer() {
    SdkState& s = State();
    // Counts every call, even one that finds nothing to send.
    ++s.sendCalls;
    if (s.sent == s.events.size()) return;
    WriteLines(s.events, s.sent);
    // Advances even if the file could not be written, so those events count as sent and are not
    // written later.
    s.sent = s.events.size();
}

const std::vector<ReportedEvent>& AppMetrica::reportedEvents() {
    return State().events;
}

std::vector<ReportedEvent> AppMetrica::sentEvents() {
    const SdkState& s = State();
    return {s.events.begin(), s.events.begin() + static_cast<std::ptrdiff_t>(s.sent)};
}

std::size_t AppMetrica::bufferedCount() {
    return State().events.size() - State().sent;
}

int AppMetrica::sendCount() {
    return State().sendCalls;
}

// Clears the memory only; lines already in the events file stay.
void AppMetrica::Reset() {
    State() = SdkState{};
}

void AppMetricaHost::ActivateWithKey(const std::string& apiKey) {
    AppMetricaConfig config;
    config.apiKey = apiKey;
    config.crashReporting = exceptionsReporting;
    config.sessionTimeout = sessionTimeoutSec;
    config.locationTracking = locationTracking;
    config.logs = logs;
    config.statisticsSending = statisticsSending;
    config.handleFirstActivationAsUpdate = handleFirstActivationAsUpdate;
    AppMetrica::Activate(config);
}

}  // namespace platform::appmetrica
