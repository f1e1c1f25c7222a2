// Log: the engine log. Every line has a level and an optional tag, is handed to the
// subscribers (the log stream) and written to the sinks: standard error, and a file in the data
// folder once one is set. The standard-error form is exactly
//     [Level] tag: message      or      [Level] message
// with Level one of Info, Warning, Error, Exception, so scripts can read what was logged.
//
// Safe to call from any thread; subscribers are called on the thread that logs. A line logged
// from inside a subscriber still reaches the sinks but not the subscribers again. Logging never
// throws: a subscriber that throws is reported to the sinks and the others still hear the line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogType { Log, Warning, Error, Exception };

/// "Info", "Warning", "Error" or "Exception".
[[nodiscard]] const char* LogTypeName(LogType type) noexcept;

class LogSubscription;

class Log {
  public:
    /// A subscriber gets the line as shown (tag and message), a stack text (may be empty) and
    /// the level.
    using Handler = std::function<void(const std::string& condition, const std::string& stackTrace,
                                       LogType type)>;

    static void Info(std::string_view message) { Write(LogType::Log, {}, message); }
    static void Warning(std::string_view message) { Write(LogType::Warning, {}, message); }
    static void Error(std::string_view message) { Write(LogType::Error, {}, message); }
    static void Exception(std::string_view message) { Write(LogType::Exception, {}, message); }
    static void Write(LogType type, std::string_view tag, std::string_view message,
                      std::string_view stackTrace = {});

    /// Adds a subscriber until the returned subscription is reset or destroyed.
    [[nodiscard]] static LogSubscription Subscribe(Handler handler);

    /// Turns the standard-error sink on or off (on when the process starts).
    static void SetStderr(bool enabled);
    /// Writes every following line to `path` too (truncated first); an empty path stops it.
    /// Returns false when the file cannot be opened.
    static bool SetFile(const std::filesystem::path& path);

  private:
    friend class LogSubscription;
    static void Unsubscribe(std::uint64_t id);
};

/// Keeps a log subscriber registered for its lifetime.
class LogSubscription {
  public:
    LogSubscription() = default;
    LogSubscription(LogSubscription&& other) noexcept : id_(other.id_) { other.id_ = 0; }
    LogSubscription& operator=(LogSubscription&& other) noexcept;
    LogSubscription(const LogSubscription&) = delete;
    LogSubscription& operator=(const LogSubscription&) = delete;
    ~LogSubscription() { Reset(); }
    void Reset();

  private:
    friend class Log;
    explicit LogSubscription(std::uint64_t id) : id_(id) {}
    std::uint64_t id_ = 0;
};

}  // namespace engine
