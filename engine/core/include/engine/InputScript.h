// InputScript: timed input for tests and automated play, written as text (docs/input-script.md
// has the whole format). One command a line; a line that starts with `#` is a comment (a `#`
// later in a line is part of the command's text):
//
//     # until a log line holds this text
//     wait-log InitSDK Callback done
//     # a driving action, for seconds of game time
//     hold throttle 2.5
//     # held until released; the script goes on
//     press left
//     wait 0.5
//     release left
//     # a UI control by its object's name
//     click ButtonPause
//     # a finger from one point to another in half a second
//     drag 100 400 300 400 0.5
//     quit
//
// An `InputScriptRunner` plays a script as an input source of the engine's InputSystem: at the
// start of every frame it pushes the events whose time has come, on the engine's game time,
// so a script plays the same way at any speed and under a ManualClock.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Result.h"

namespace engine {

class Engine;

struct ScriptCommand {
    enum class Kind {
        Press,
        Release,
        Hold,
        Click,
        Tap,
        Touch,
        Drag,
        Move,
        Scroll,
        Type,
        Wait,
        WaitLog,
        Timeout,
        Quit,
    };
    /// What press, release and hold act on.
    enum class Target { Key, MouseButton, Action };

    Kind kind = Kind::Wait;
    /// Line in the script, from 1.
    int line = 0;
    Target target = Target::Key;
    KeyCode key = KeyCode::None;
    int button = 0;
    DriveAction action = DriveAction::Throttle;
    /// The object name (click, tap), the text (type, wait-log).
    std::string text;
    /// Pixels, origin bottom left (touch, move: `from`; drag: both).
    Vector2 from;
    Vector2 to;
    /// Seconds (hold, drag, wait, timeout).
    double seconds = 0.0;
    /// Wheel notches (scroll).
    float notches = 0.0f;
};

struct InputScript {
    /// Names the script in messages (its file).
    std::string source;
    std::vector<ScriptCommand> commands;
};

/// Parses a script; a mistake is an error naming `source` and the line.
[[nodiscard]] Result<InputScript> ParseInputScript(std::string_view text, std::string source);
/// Reads and parses a script file (a regular file of at most 1 MiB).
[[nodiscard]] Result<InputScript> LoadInputScript(const std::filesystem::path& path);

class InputScriptRunner final : public InputSource {
  public:
    /// Starts listening to the log at once (for wait-log) and plays from the next frame on.
    /// It adds itself to the engine's input sources and removes itself when destroyed, so the
    /// engine must outlive it.
    InputScriptRunner(Engine& engine, InputScript script);
    InputScriptRunner(const InputScriptRunner&) = delete;
    InputScriptRunner& operator=(const InputScriptRunner&) = delete;
    ~InputScriptRunner() override;

    /// Every command has run, or the script failed.
    [[nodiscard]] bool finished() const { return next_ >= script_.commands.size() || failed(); }
    [[nodiscard]] bool failed() const { return !error_.empty(); }
    /// What made the script fail, with its line; empty otherwise.
    [[nodiscard]] const std::string& error() const { return error_; }
    /// Asks the application to quit when the script fails (the program's automated runs).
    void SetQuitOnFailure(bool quit) { quitOnFailure_ = quit; }

    /// Seconds a wait-log, click or tap waits before the script fails, unless a `timeout`
    /// command says otherwise.
    static constexpr double kDefaultTimeout = 10.0;

    void Poll(double time, InputSystem& input) override;

  private:
    // Runs the current command; false while it waits for a later frame.
    bool Step(const ScriptCommand& c, double time, InputSystem& input);
    void Send(InputSystem& input, InputEvent event);
    void Press(const ScriptCommand& c, InputSystem& input, bool down);
    // The screen point where a click on `name` lands, when its control can take it now.
    bool ClickPoint(const std::string& name, Vector2& point, std::string& why) const;
    bool TakeLogLine(std::string_view text);
    void Fail(const ScriptCommand& c, const std::string& message);
    void Finish(double time);

    Engine& engine_;
    InputScript script_;
    size_t next_ = 0;  // the command running
    int phase_ = 0;    // how far the running command has got
    bool started_ = false;
    double at_ = 0.0;  // script time: when the running command is due, seconds
    double deadline_ = 0.0;
    double timeout_ = kDefaultTimeout;
    Vector2 point_;               // where the running click or touch presses
    Vector2 mouse_;               // where the mouse is once this frame's pushed events apply
    bool sentThisFrame_ = false;  // events pushed in this frame's poll
    int finger_ = 0;
    int nextFinger_ = 100;  // clear of the fingers a window would report
    bool quitOnFailure_ = false;
    bool reportedEnd_ = false;
    std::string error_;
    std::mutex linesMutex_;          // lines may be logged from any thread
    std::deque<std::string> lines_;  // logged since the last wait-log matched
    size_t checked_ = 0;             // lines at the front the running wait-log has searched
    LogSubscription subscription_;
};

}  // namespace engine
