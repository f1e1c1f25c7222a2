/*
 * Turns a text of one command per line into ScriptCommands and plays them back as input events.
 * Parsing stops at the first bad line and returns its number. The runner registers as an input
 * source and a log subscriber: Poll pushes events, and wait-log commands search the lines gathered
 * from the log. Each Poll runs Step on command after command until one has to wait. The time at
 * which the script goes on is at_, while phase_, deadline_, point_ and finger_ carry an unfinished
 * command into later frames. Log lines can arrive from any thread, so linesMutex_ guards them.
 */
#include "engine/InputScript.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/Engine.h"
#include "engine/Text.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// Comparisons of script times tolerate the rounding of frame times to clock ticks.
constexpr double kEpsilon = 1e-6;
// 1 << 20 is 1048576 bytes, the 1 MiB named in the error; a file of exactly that size is still
// read.
constexpr std::uintmax_t kMaxScriptBytes = 1 << 20;
// The oldest line is dropped beyond this count, so a wait-log cannot find a line with 1024 newer
// ones behind it.
constexpr size_t kMaxLogLines = 1024;

// The words are views into `s`, whose characters must outlive them. Runs of spaces count as one
// gap, and trailing spaces add no empty word because of the `i > start` test.
std::vector<std::string_view> Words(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
            ++i;
        const size_t start = i;
        while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i])))
            ++i;
        if (i > start) out.push_back(s.substr(start, i - start));
    }
    return out;
}

// The cast to unsigned char matters: tolower is undefined for the negative values a plain char can
// hold.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// "2.5": a number as a person writes it.
std::string NumberText(double value) {
    char buffer[32];
    // %g keeps six significant digits and drops trailing zeros: 2.50 gives "2.5" and 1234567 gives
    // "1.23457e+06".
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

std::string SecondsText(double seconds) {
    return NumberText(seconds) + " s";
}

// The whole word must be a number: for "2.5s" from_chars stops at the s, so ptr is not the end and
// the word is refused. from_chars also reads "inf" and "nan", which isfinite turns away.
bool ParseNumber(std::string_view s, double& out) {
    const char* end = s.data() + s.size();
    const auto [ptr, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// Converts single words of one line and puts the source and line number in front of each error. It
// keeps only a view of the source name, which must outlive it.
class LineParser {
  public:
    LineParser(std::string_view source, int line) : source_(source), line_(line) {}

    Status Error(const std::string& message) const {
        return Status::Error(std::string(source_) + " line " + std::to_string(line_) + ": " +
                             message);
    }

    // `out` may already hold a refused value such as -1 when this returns an error; ParseLine then
    // drops the whole command.
    Status Seconds(std::string_view word, double& out) const {
        if (!ParseNumber(word, out) || out < 0) {
            return Error("seconds must be a number of 0 or more, not \"" + std::string(word) +
                         "\"");
        }
        return Status::Ok();
    }

    Status Coordinate(std::string_view word, float& out) const {
        double v = 0;
        // Beyond a float's range it would read as infinite, in every axis that sums it.
        if (!ParseNumber(word, v) || std::abs(v) > std::numeric_limits<float>::max()) {
            return Error("a screen coordinate must be a number, not \"" + std::string(word) + "\"");
        }
        out = static_cast<float>(v);
        return Status::Ok();
    }

    // The order of the tries decides between meanings: a word that is both a driving action and a
    // key becomes the action.
    Status Target(std::string_view word, ScriptCommand& c) const {
        if (auto a = ParseDriveAction(word)) {
            c.target = ScriptCommand::Target::Action;
            c.action = *a;
            return Status::Ok();
        }
        const std::string lower = Lower(word);
        // Only "mouse" and a single digit below kMouseButtonCount match, in any letter case; any
        // other word goes on to the key names.
        if (lower.size() == 6 && lower.starts_with("mouse") && lower[5] >= '0' &&
            lower[5] < '0' + kMouseButtonCount) {
            c.target = ScriptCommand::Target::MouseButton;
            c.button = lower[5] - '0';
            return Status::Ok();
        }
        if (auto k = ParseKeyCode(word)) {
            c.target = ScriptCommand::Target::Key;
            c.key = *k;
            return Status::Ok();
        }
        return Error("\"" + std::string(word) +
                     "\" is neither a driving action (throttle, reverse, left, right, "
                     "handbrake), a mouse button (mouse0 to mouse2) nor a key");
    }

  private:
    std::string_view source_;
    int line_;
};

// Needs a trimmed line with at least one word, as words[0] is read unchecked. Once `s` holds an
// error the `if (s)` steps are skipped, so words[1] and later are read only after count() has
// confirmed that they exist.
Result<ScriptCommand> ParseLine(std::string_view line, std::string_view source, int number) {
    using Kind = ScriptCommand::Kind;
    const LineParser p(source, number);
    const std::vector<std::string_view> words = Words(line);
    const std::string name = Lower(words[0]);
    // The rest of the line after the command, for names and texts with spaces.
    const std::string_view rest = Trim(line.substr(line.find(words[0]) + words[0].size()));

    ScriptCommand c;
    c.line = number;
    // The extra one is the command name itself. Surplus words are errors too: "wait 2 s" has three
    // words where two are allowed.
    auto count = [&](size_t values, const char* usage) -> Status {
        if (words.size() != values + 1) return p.Error("usage: " + std::string(usage));
        return Status::Ok();
    };
    Status s;
    if (name == "press" || name == "release") {
        c.kind = name == "press" ? Kind::Press : Kind::Release;
        s = count(1, name == "press" ? "press KEY|ACTION|mouseN" : "release KEY|ACTION|mouseN");
        if (s) s = p.Target(words[1], c);
    } else if (name == "hold") {
        c.kind = Kind::Hold;
        s = count(2, "hold KEY|ACTION|mouseN SECONDS");
        if (s) s = p.Target(words[1], c);
        if (s) s = p.Seconds(words[2], c.seconds);
    } else if (name == "click" || name == "tap") {
        c.kind = name == "click" ? Kind::Click : Kind::Tap;
        // Taken from the line and not from the split words, so "click Start Button" looks for the
        // name "Start Button" with its space.
        c.text = std::string(rest);
        if (c.text.empty()) s = p.Error("usage: " + name + " OBJECT-NAME");
    } else if (name == "touch" || name == "move") {
        c.kind = name == "touch" ? Kind::Touch : Kind::Move;
        s = count(2, name == "touch" ? "touch X Y" : "move X Y");
        if (s) s = p.Coordinate(words[1], c.from.x);
        if (s) s = p.Coordinate(words[2], c.from.y);
    } else if (name == "drag") {
        c.kind = Kind::Drag;
        s = count(5, "drag X1 Y1 X2 Y2 SECONDS");
        if (s) s = p.Coordinate(words[1], c.from.x);
        if (s) s = p.Coordinate(words[2], c.from.y);
        if (s) s = p.Coordinate(words[3], c.to.x);
        if (s) s = p.Coordinate(words[4], c.to.y);
        if (s) s = p.Seconds(words[5], c.seconds);
    } else if (name == "scroll") {
        c.kind = Kind::Scroll;
        s = count(1, "scroll NOTCHES");
        if (s) s = p.Coordinate(words[1], c.notches);
    } else if (name == "type") {
        c.kind = Kind::Type;
        c.text = std::string(rest);
        if (c.text.empty()) s = p.Error("usage: type TEXT");
    } else if (name == "wait" || name == "timeout") {
        c.kind = name == "wait" ? Kind::Wait : Kind::Timeout;
        s = count(1, name == "wait" ? "wait SECONDS" : "timeout SECONDS");
        if (s) s = p.Seconds(words[1], c.seconds);
    } else if (name == "wait-log") {
        c.kind = Kind::WaitLog;
        c.text = std::string(rest);
        if (c.text.empty()) s = p.Error("usage: wait-log TEXT");
    } else if (name == "quit") {
        c.kind = Kind::Quit;
        s = count(0, "quit");
    } else {
        s = p.Error("unknown command \"" + std::string(words[0]) + "\"");
    }
    if (!s) return s;
    return c;
}

}  // namespace

// Gives all commands or the first error, never a partial script. Blank lines and # lines are
// counted before they are skipped, so reported numbers match the text.
Result<InputScript> ParseInputScript(std::string_view text, std::string source) {
    InputScript script;
    script.source = source.empty() ? "input script" : std::move(source);
    int number = 0;
    size_t start = 0;
    // start passes the end by one to finish the loop. "quit\n" has size 5: the first line ends at
    // 4, an empty one then starts at 5 and sets start to 6.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = Trim(text.substr(start, end - start));
        start = end + 1;
        ++number;
        // Only a # at the start of a line makes a comment; "type a # b" keeps it as text.
        if (line.empty() || line[0] == '#') continue;
        auto command = ParseLine(line, script.source, number);
        if (!command) return command.status();
        script.commands.push_back(std::move(command).value());
    }
    return script;
}

// The size is checked before anything is read into memory. The path becomes the source name, so
// parse errors point at the file.
Result<InputScript> LoadInputScript(const std::filesystem::path& path) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::is_regular_file(status)) {
        return Result<InputScript>::Error("no input script file " + path.string());
    }
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxScriptBytes) {
        return Result<InputScript>::Error("input script " + path.string() +
                                          " is larger than 1 MiB");
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return Result<InputScript>::Error("cannot read the input script " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return ParseInputScript(text.str(), path.string());
}

// The runner.

InputScriptRunner::InputScriptRunner(Engine& engine, InputScript script)
    : engine_(engine), script_(std::move(script)) {
    // The handler runs on the thread that logs and takes linesMutex_, so nothing here may log
    // while holding that mutex. Log::Write passes the line as "tag: message" without the "[Info] "
    // prefix, and that is the form a wait-log text must match. Lines are gathered from
    // construction on, before the first command runs.
    subscription_ = Log::Subscribe([this](const std::string& line, const std::string&, LogType) {
        const std::lock_guard lock(linesMutex_);
        lines_.push_back(line);
        if (lines_.size() > kMaxLogLines) {
            lines_.pop_front();
            // Removing the front line moves the others down by one index. If 1000 lines were
            // already searched, the first unsearched one is now at 999; without this step it would
            // be skipped.
            if (checked_ > 0) --checked_;
        }
    });
    engine_.input().AddSource(*this);
}

InputScriptRunner::~InputScriptRunner() {
    engine_.input().RemoveSource(*this);
}

// Step returns false after calling this, so next_ stays on the command that failed.
void InputScriptRunner::Fail(const ScriptCommand& c, const std::string& message) {
    error_ = script_.source + " line " + std::to_string(c.line) + ": " + message;
    Log::Error(error_);
    if (quitOnFailure_) engine_.application().Quit();
}

// Poll calls this in every frame after the last command; reportedEnd_ keeps the message to a
// single one.
void InputScriptRunner::Finish(double time) {
    if (reportedEnd_ || failed()) return;
    reportedEnd_ = true;
    Log::Info("Input script " + script_.source + " done at " + SecondsText(time) + " of game time");
}

// A match uses up its line and all the lines before it. With A, B and C kept and the text in B,
// only C remains, so a second wait-log for the same text needs a later line.
bool InputScriptRunner::TakeLogLine(std::string_view text) {
    const std::lock_guard lock(linesMutex_);
    // Only the lines logged since the last frame's look: a long wait with a full buffer would
    // otherwise search every line again in every frame.
    for (size_t i = checked_; i < lines_.size(); ++i) {
        if (Contains(lines_[i], text)) {
            lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            checked_ = 0;
            return true;
        }
    }
    checked_ = lines_.size();
    return false;
}

// Finds the control by name, then asks the UI which control a pointer at its centre would reach,
// and succeeds only if that is the same object. A rect with x 100 and width 50 is clicked at x
// 125. On failure `why` holds the reason, and `point` may have been set.
bool InputScriptRunner::ClickPoint(const std::string& name, Vector2& point,
                                   std::string& why) const {
    ui::UiSystem& ui = engine_.ui();
    Object* object = ui.FindClickable(name);
    if (!object) {
        why = "no shown, interactable control named \"" + name + "\"";
        return false;
    }
    const Rect r = ui::ScreenRectOf(*object);
    point = {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    ui::Selectable* reached = ui.ControlAt(point);
    if (!reached || &reached->gameObject() != object) {
        why = "\"" + name + "\" is covered at its centre (" + NumberText(point.x) + ", " +
              NumberText(point.y) + ") by " +
              (reached ? "\"" + reached->gameObject().name() + "\"" : "something not clickable");
        return false;
    }
    return true;
}

// Every event of the script goes through here, so that sentThisFrame_ is reliable when a click or
// tap decides whether it may look for its control yet.
void InputScriptRunner::Send(InputSystem& input, InputEvent event) {
    sentThisFrame_ = true;
    input.Push(std::move(event));
}

void InputScriptRunner::Press(const ScriptCommand& c, InputSystem& input, bool down) {
    switch (c.target) {
        case ScriptCommand::Target::Key:
            Send(input, InputEvent::Key(c.key, down));
            break;
        case ScriptCommand::Target::MouseButton:
            Send(input, InputEvent::MouseButton(c.button, down, mouse_));
            break;
        case ScriptCommand::Target::Action:
            Send(input, InputEvent::Action(c.action, down));
            break;
    }
}

// The first call sets the script's clock, so times count from that frame. Commands that are due
// run one after another within one poll.
void InputScriptRunner::Poll(double time, InputSystem& input) {
    if (!started_) {
        started_ = true;
        at_ = time;
    }
    // The events pushed this frame apply only after the poll: a button pressed after a move in
    // the same frame must press where the move went, not where the mouse was.
    mouse_ = input.mousePosition();
    sentThisFrame_ = false;
    while (!finished() && time + kEpsilon >= at_) {
        // A false result leaves next_ and phase_ alone, and the next poll calls Step again for the
        // same command.
        if (!Step(script_.commands[next_], time, input)) return;
        ++next_;
        // deadline_ is not reset here: the commands that set it put it back to 0, the value that
        // means unset. A new command using it must do the same, or the next one inherits its
        // limit.
        phase_ = 0;
        const std::lock_guard lock(linesMutex_);
        checked_ = 0;  // the next wait-log looks for its own text in every line kept
    }
    if (finished()) Finish(time);
}

// Returns true when the command is done, which lets the next one run in the same poll, and false
// when it needs another poll.
bool InputScriptRunner::Step(const ScriptCommand& c, double time, InputSystem& input) {
    using Kind = ScriptCommand::Kind;
    switch (c.kind) {
        case Kind::Press:
            Press(c, input, true);
            return true;
        case Kind::Release:
            Press(c, input, false);
            return true;
        case Kind::Hold:
            if (phase_ == 0) {
                Press(c, input, true);
                // Counted from when the press was due, not from the frame that sent it. A hold of
                // 0.5 due at 2.0 but polled at 2.01 lets go in the first frame from 2.5 on. Even a
                // hold of 0 spans two polls, because the press returns false.
                at_ += c.seconds;
                phase_ = 1;
                return false;
            }
            Press(c, input, false);
            return true;
        case Kind::Click:
        case Kind::Tap:
        case Kind::Touch:
            if (phase_ == 0) {
                if (c.kind == Kind::Touch) {
                    point_ = c.from;
                } else {
                    // What the script sent before it in this frame reaches the UI only after
                    // this poll and may hide or cover the control: look once it has.
                    if (sentThisFrame_) return false;
                    // A control that is not there yet (a panel about to show) is waited for.
                    std::string why;
                    if (!ClickPoint(c.text, point_, why)) {
                        // The limit starts at the first failed look. With a timeout of 5 and a
                        // first look at 3.0, the command fails in the first frame after 8.0. Since
                        // at_ stays in the past, each poll until then looks again.
                        if (deadline_ == 0.0) deadline_ = time + timeout_;
                        if (time > deadline_ + kEpsilon) {
                            deadline_ = 0.0;
                            Fail(c, why + " within " + SecondsText(timeout_));
                        }
                        return false;
                    }
                    deadline_ = 0.0;
                }
                if (c.kind == Kind::Click) {
                    mouse_ = point_;
                    Send(input, InputEvent::MouseMove(point_));
                    Send(input, InputEvent::MouseButton(0, true, point_));
                } else {
                    // Each touch or drag takes a fresh finger number, and its later events must
                    // carry the same one.
                    finger_ = nextFinger_++;
                    Send(input, InputEvent::TouchDown(finger_, point_));
                }
                phase_ = 1;
                // Taking the later of the two drops the time spent waiting for the control: if it
                // was due at 3.0 and appeared at 4.2, the script goes on from 4.2.
                at_ = std::max(at_, time) + kEpsilon;  // lets go in the next frame
                return false;
            }
            if (c.kind == Kind::Click) {
                Send(input, InputEvent::MouseButton(0, false, point_));
            } else {
                Send(input, InputEvent::TouchUp(finger_, point_));
            }
            // What follows is timed from the frame of the release.
            at_ = time;
            return true;
        case Kind::Drag: {
            if (phase_ == 0) {
                finger_ = nextFinger_++;
                Send(input, InputEvent::TouchDown(finger_, c.from));
                at_ = std::max(at_, time);
                // Here deadline_ is the arrival time and not a limit for failing.
                deadline_ = at_ + c.seconds;  // when the finger arrives
                phase_ = 1;
                at_ += kEpsilon;
                return false;
            }
            const double start = deadline_ - c.seconds;
            // A drag of 2 s begun at 10 has t = 0.25 at 10.5, so from x 100 to x 300 the finger is
            // at 150. The clamp holds it at the end point in a late frame, and a drag of 0 s
            // avoids the division and arrives at the next poll.
            const double t = c.seconds > 0 ? std::clamp((time - start) / c.seconds, 0.0, 1.0) : 1.0;
            const Vector2 p = c.from + (c.to - c.from) * static_cast<float>(t);
            Send(input, InputEvent::TouchMove(finger_, p));
            if (time + kEpsilon < deadline_) {
                at_ = time + kEpsilon;  // every frame until it arrives
                return false;
            }
            Send(input, InputEvent::TouchUp(finger_, c.to));
            // The planned arrival, not the frame time, so a late last frame does not delay the
            // commands after it.
            at_ = deadline_;
            deadline_ = 0.0;
            return true;
        }
        case Kind::Move:
            mouse_ = c.from;
            Send(input, InputEvent::MouseMove(c.from));
            return true;
        case Kind::Scroll:
            Send(input, InputEvent::MouseWheel(c.notches));
            return true;
        case Kind::Type:
            Send(input, InputEvent::TypedText(c.text));
            return true;
        case Kind::Wait:
            // Added to the due time, so frame rounding does not pile up. With frames at 0, 0.016
            // and 0.032, two waits of 0.01 end at 0.02 on the script's clock and the next command
            // runs at 0.032.
            at_ += c.seconds;
            return true;
        case Kind::Timeout:
            // Holds for later click, tap and wait-log commands until another timeout command
            // replaces it.
            timeout_ = c.seconds;
            return true;
        case Kind::WaitLog:
            if (TakeLogLine(c.text)) {
                deadline_ = 0.0;
                // The next command counts from the frame that found the line, so time spent
                // waiting is not made up by hurrying later ones.
                at_ = std::max(at_, time);
                return true;
            }
            // Set only on the first miss; setting it again in each frame would push the limit
            // ahead forever.
            if (deadline_ == 0.0) deadline_ = std::max(at_, time) + timeout_;
            if (time > deadline_ + kEpsilon) {
                deadline_ = 0.0;
                Fail(c, "no log line holding \"" + c.text + "\" within " + SecondsText(timeout_));
            }
            return false;
        case Kind::Quit:
            engine_.application().Quit();
            return true;
    }
    return true;
}

}  // namespace engine
