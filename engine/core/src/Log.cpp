/*
 * Builds each log line and passes it to stderr, an optional file and the subscribers. All settings
 * live in one LogState behind a mutex. The two sinks are written under that mutex, which keeps
 * lines whole and in order, while handlers run after its release on a snapshot of the list, so
 * they may log or change subscriptions themselves. A LogSubscription holds the id of one handler
 * and removes it when reset.
 */
#include "engine/Log.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {

namespace {

struct Subscriber {
    std::uint64_t id;
    Log::Handler handler;
};

struct LogState {
    std::mutex mutex;
    bool toStderr = true;
    std::ofstream file;
    // Starts at 1 because a LogSubscription with id 0 holds nothing. Ids are not handed out twice.
    std::uint64_t nextId = 1;
    // Copied on change, so a line in flight keeps the list it started with.
    std::shared_ptr<const std::vector<Subscriber>> subscribers =
        std::make_shared<const std::vector<Subscriber>>();
};

LogState& State() {
    static LogState* state = new LogState();  // never destroyed: logging works during exit
    return *state;
}

// Counted per thread: while one thread is inside a handler, lines from other threads still reach
// the subscribers.
thread_local int dispatchDepth = 0;

}  // namespace

const char* LogTypeName(LogType type) noexcept {
    switch (type) {
        case LogType::Log:
            return "Info";
        case LogType::Warning:
            return "Warning";
        case LogType::Error:
            return "Error";
        case LogType::Exception:
            return "Exception";
    }
    return "Info";
}

// With the tag "Net" and the message "down", handlers get "Net: down" and the sinks get "[Warning]
// Net: down" with a newline.
void Log::Write(LogType type, std::string_view tag, std::string_view message,
                std::string_view stackTrace) {
    std::string condition;
    condition.reserve(tag.size() + message.size() + 2);
    if (!tag.empty()) {
        condition.append(tag);
        condition.append(": ");
    }
    condition.append(message);

    LogState& state = State();
    std::shared_ptr<const std::vector<Subscriber>> subscribers;
    {
        std::lock_guard lock(state.mutex);
        std::string line;
        // The longest prefix, "[Exception] ", takes 12 characters and the newline one more, so 16
        // spares a second allocation.
        line.reserve(condition.size() + 16);
        line.append("[").append(LogTypeName(type)).append("] ").append(condition).append("\n");
        if (state.toStderr) {
            std::fwrite(line.data(), 1, line.size(), stderr);
            std::fflush(stderr);
        }
        if (state.file.is_open()) {
            state.file << line;
            state.file.flush();
        }
        // Inside a handler the pointer stays null and the line ends at the sinks; otherwise a
        // handler that logs would call itself without end.
        if (dispatchDepth == 0) subscribers = state.subscribers;
    }
    if (!subscribers || subscribers->empty()) return;
    ++dispatchDepth;
    const std::string trace(stackTrace);
    for (const Subscriber& s : *subscribers) {
        // Logging never throws to its caller: a failing subscriber is reported (to the sinks
        // only, as the depth guard holds) and the others still hear the line.
        try {
            s.handler(condition, trace, type);
        } catch (const std::exception& e) {
            Write(LogType::Exception, {}, std::string("log subscriber failed: ") + e.what());
        } catch (...) {
            Write(LogType::Exception, {}, "log subscriber failed");
        }
    }
    --dispatchDepth;
}

LogSubscription Log::Subscribe(Handler handler) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    const std::uint64_t id = state.nextId++;
    auto next = std::make_shared<std::vector<Subscriber>>(*state.subscribers);
    next->push_back({id, std::move(handler)});
    state.subscribers = std::move(next);
    return LogSubscription(id);
}

void Log::Unsubscribe(std::uint64_t id) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    auto next = std::make_shared<std::vector<Subscriber>>(*state.subscribers);
    std::erase_if(*next, [id](const Subscriber& s) { return s.id == id; });
    state.subscribers = std::move(next);
}

void Log::SetStderr(bool enabled) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.toStderr = enabled;
}

// An empty path just stops file logging. The old file is closed first, so after a failed open no
// file is written at all. An existing file is emptied.
bool Log::SetFile(const std::filesystem::path& path) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.file.is_open()) state.file.close();
    if (path.empty()) return true;
    state.file.open(path, std::ios::out | std::ios::trunc);
    return state.file.is_open();
}

// Drops its own handler first, then leaves `other` with id 0, so just one of the two unsubscribes.
LogSubscription& LogSubscription::operator=(LogSubscription&& other) noexcept {
    if (this != &other) {
        Reset();
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void LogSubscription::Reset() {
    // The id is cleared as it is passed on, so a second Reset does nothing.
    if (id_ != 0) Log::Unsubscribe(std::exchange(id_, 0));
}

}  // namespace engine
