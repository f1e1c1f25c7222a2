/*
 * Holds the table of command-line options and the readers that check each value and store it in a
 * CommandLine. The parser looks an argument up with FindOption, takes a value when the row names
 * an argument, and calls the row's reader. A reader judges its own value only and reports a bad
 * one as an error Status; rules between options are left to the parser, which uses each row's
 * command bits for some of them. Level numbers are held to kLastLevel here, so later code gets
 * levels within the game.
 */
#include "Options.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <vector>

#include "game/GameManager.h"

namespace parking {

namespace {

using engine::Status;

// A whole number of at least `least`.
std::optional<int> ParseWhole(const std::string& text, int least) {
    int n = 0;
    // from_chars takes no leading space or plus sign and reports a number too big for an int as an
    // error. It stops at the first character that is not a digit, so comparing `ptr` with the end
    // is what refuses "12x". An empty text fails as well.
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || ptr != text.data() + text.size() || n < least) return std::nullopt;
    return n;
}

// The error of a level number past the game's levels, which have no template and would be
// saved as the level to play; none for a level of the game.
std::optional<std::string> BeyondTheLevels(std::string_view option, int level) {
    // Only the upper end is checked; callers have already refused negative numbers through
    // ParseWhole.
    if (level <= kLastLevel) return std::nullopt;
    return std::string(option) + " " + std::to_string(level) + ": the levels run 0 to " +
           std::to_string(kLastLevel);
}

// The value of `option` as a whole number of at least `least`.
engine::Result<int> Whole(std::string_view option, const std::string& value, int least) {
    // Zero is a valid result, so the test is on whether the optional holds a number, not on the
    // number itself.
    if (auto n = ParseWhole(value, least)) return *n;
    return engine::Result<int>::Error(std::string(option) + " needs a whole number" +
                                      (least > 0 ? " above 0" : "") + ", not \"" + value + "\"");
}

// "1-4,219": levels and ranges of levels.
engine::Result<std::vector<int>> ParseLevelList(const std::string& text) {
    std::vector<int> out;
    size_t at = 0;
    // The end itself is still a valid start, so an empty text or a trailing comma, as in "1,",
    // yields one empty item and is refused rather than ignored.
    while (at <= text.size()) {
        // Without a further comma, find gives npos, which min cuts to the text's length. For
        // "1-4,219" the items are cut at 3 and then at 7, the end.
        const size_t comma = std::min(text.find(',', at), text.size());
        const std::string item = text.substr(at, comma - at);
        const size_t dash = item.find('-');
        const auto first = ParseWhole(item.substr(0, dash), 0);
        // A single level is a range of one. Only the first dash splits, so "1-2-3" leaves "2-3" as
        // the last level and fails, as does "-5", whose first part is empty.
        const auto last = dash == std::string::npos ? first : ParseWhole(item.substr(dash + 1), 0);
        if (!first || !last || *last < *first) {
            return engine::Result<std::vector<int>>::Error(
                "--levels needs levels and ranges like 1-4,219, not \"" + text + "\"");
        }
        // Both ends are checked before the range is expanded, so a huge range such as 0-2000000000
        // is refused without filling the list. The lower end goes first: "300-400" is reported for
        // 300.
        for (const int level : {*first, *last}) {
            if (auto beyond = BeyondTheLevels("--levels", level)) {
                return engine::Result<std::vector<int>>::Error(*beyond);
            }
        }
        for (int level = *first; level <= *last; ++level)
            out.push_back(level);
        // Steps past the comma. After the last item this is the length plus one, which ends the
        // loop.
        at = comma + 1;
    }
    return out;
}

// A switch that turns `field` on.
template <bool CommandLine::*field>
Status Switch(CommandLine& cl, std::string_view, const std::string&) {
    // There is no way to turn a switch off again; repeating it changes nothing.
    cl.*field = true;
    return Status::Ok();
}

// A value taken as it is.
template <auto field>
Status Text(CommandLine& cl, std::string_view, const std::string& value) {
    // Works for plain and optional text fields alike. An empty value is accepted and makes an
    // optional field present, which is not the same as leaving the option out. A repeated option
    // keeps its last value.
    cl.*field = value;
    return Status::Ok();
}

Status Msaa(CommandLine& cl, std::string_view name, const std::string& value) {
    auto n = Whole(name, value, 0);
    if (!n) return n.status();
    // Whole has refused signs and stray characters; this narrows the number to the sample counts
    // offered, so 3 or 16 is an error and not rounded.
    if (*n != 0 && *n != 2 && *n != 4 && *n != 8) {
        return Status::Error("--msaa takes 0, 2, 4 or 8 samples, not " + value);
    }
    cl.msaa = *n;
    return Status::Ok();
}

Status Frames(CommandLine& cl, std::string_view, const std::string& value) {
    // Parsed here and not through Whole because the count is 64 bits wide, beyond what an int
    // holds.
    std::int64_t n = 0;
    const auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
    // Zero is refused because a stored 0 means running until the game quits.
    if (ec != std::errc() || ptr != value.data() + value.size() || n <= 0) {
        return Status::Error("--frames needs a positive whole number, not \"" + value + "\"");
    }
    cl.frames = n;
    return Status::Ok();
}

Status Level(CommandLine& cl, std::string_view name, const std::string& value) {
    auto n = Whole(name, value, 0);
    if (!n) return n.status();
    // A number past the last level must fail before it is stored, since the level given here
    // becomes the saved one.
    if (auto beyond = BeyondTheLevels(name, *n)) return Status::Error(*beyond);
    cl.level = *n;
    return Status::Ok();
}

Status Car(CommandLine& cl, std::string_view, const std::string& value) {
    // The name of a car template of the scene's folder: a file name, not a path.
    if (value.empty() || value == "." || value == ".." ||
        value.find_first_of("/\\") != std::string::npos) {
        return Status::Error("--car needs the name of a car, not \"" + value + "\"");
    }
    // Only the form of the name is checked: "cars/Van" is refused for its separator, and so is a
    // backslash on any platform. Whether such a car exists is not looked up here.
    cl.car = value;
    return Status::Ok();
}

// --from and --to: a level; --every: a step above 0.
template <int CommandLine::*field>
Status RangeBound(CommandLine& cl, std::string_view name, const std::string& value) {
    // Known at compile time for each field, so one template serves the two bounds and the step.
    constexpr bool step = field == &CommandLine::every;
    // A step of 0 would keep the loop in ProofLevels from ever ending, hence the minimum of 1;
    // level 0 is a valid bound.
    auto n = Whole(name, value, step ? 1 : 0);
    if (!n) return n.status();
    // The step is not a level, so it has no upper limit: one larger than the range just plays the
    // first level.
    if (!step) {
        if (auto beyond = BeyondTheLevels(name, *n)) return Status::Error(*beyond);
    }
    cl.*field = *n;
    // Makes ProofLevels add the range even when --levels is given too. Without it, "--from 10 --to
    // 12 --levels 50" would play only 50. Giving --every alone sets it as well, with the default
    // bounds.
    cl.rangeGiven = true;
    return Status::Ok();
}

Status Levels(CommandLine& cl, std::string_view, const std::string& value) {
    auto list = ParseLevelList(value);
    if (!list) return list.status();
    // Appends, so a repeated --levels adds to the earlier lists. Order and duplicates do not
    // matter here, as ProofLevels sorts them out.
    cl.levels.insert(cl.levels.end(), list->begin(), list->end());
    return Status::Ok();
}

// Bit masks of the commands that accept an option. The parser intersects them over the options
// given, so a command stays allowed only if each option carries its bit.
constexpr unsigned kGameRuns = kPlayCommand | kLevelProofCommand;
constexpr unsigned kEveryCommand = kPlayCommand | kPrefsDumpCommand | kLevelProofCommand;

// A row without `.argument` is a switch: the parser takes no value for it and hands its reader an
// empty text. A row with one always consumes the next argument. The reader must match that choice,
// and `.commands` must name every command that may take the option, or the parser refuses it
// there.
const Option kOptions[] = {
    {.name = "--headless",
     .usage = "run without a window, frames paced to the target frame rate",
     .meaning = "no window; frames paced to the target frame rate, as on a device",
     .commands = kGameRuns,
     .read = &Switch<&CommandLine::headless>},
    {.name = "--unpaced",
     .usage = "with --headless: run frames as fast as they go (game time still\n"
              "moves by one frame time per frame)",
     .meaning = "with `--headless`: frames as fast as they run; game time still moves one frame "
                "time per frame",
     .commands = kGameRuns,
     .read = &Switch<&CommandLine::unpaced>},
    {.name = "--frames",
     .argument = "N",
     .usage = "run N frames, then quit as the application does",
     .meaning = "run N frames, then quit as the application does",
     .commands = kPlayCommand,
     .read = &Frames},
    {.name = "--scene",
     .argument = "NAME",
     .usage = "the first scene",
     .meaning = "the first scene; for `level-proof` the level scene (`V1` or `V2`)",
     .commands = kGameRuns,
     .read = &Text<&CommandLine::scene>},
    {.name = "--device",
     .argument = "NAME",
     .usage = "the device profile (assets/devices/NAME.json; default android-phone)",
     .meaning = "a profile from `assets/devices/` (default `android-phone`)",
     .commands = kGameRuns,
     .read = &Text<&CommandLine::device>},
    {.name = "--data-dir",
     .argument = "DIR",
     .usage = "where saved data lives (default: the user's data directory)",
     .meaning = "where saved data and the log (`parking.log`) live; default "
                "`~/.local/share/parking`",
     .commands = kEveryCommand,
     .read = &Text<&CommandLine::dataDir>},
    {.name = "--assets",
     .argument = "DIR",
     .usage = "the content folder",
     .meaning = "the content folder (default: the source tree's `assets/`)",
     .commands = kGameRuns,
     .read = &Text<&CommandLine::assetsDir>},
    {.name = "--input-script",
     .argument = "FILE",
     .usage = "play the timed input in FILE (docs/input-script.md); a script\n"
              "that fails quits the game with exit code 1",
     .meaning = "play timed input (keys, driving actions, clicks, touches, waits): the format is "
                "in [docs/input-script.md](docs/input-script.md); a script that fails quits the "
                "game with exit code 1",
     .commands = kPlayCommand,
     .read = &Text<&CommandLine::inputScript>},
    {.name = "--screenshot",
     .argument = "FILE",
     .usage = "write the last frame as a PNG before quitting (with a window)",
     .meaning = "write the last frame as a PNG before quitting (with a window; pair it with "
                "`--frames`)",
     .commands = kPlayCommand,
     .read = &Text<&CommandLine::screenshot>},
    {.name = "--audio-out",
     .argument = "FILE",
     .usage = "write the mix of the whole run to FILE as a 16-bit WAV at 48 kHz,\n"
              "on the game clock (the audio device stays closed)",
     .meaning = "write the mix of the whole run as a 16-bit WAV at 48 kHz on the game clock, "
                "headless or with a window (no audio device is opened then)",
     .commands = kPlayCommand,
     .read = &Text<&CommandLine::audioOut>},
    {.name = "--no-vsync",
     .usage = "present frames as fast as they go, without vsync or pacing",
     .meaning = "present frames as fast as they go (no vsync, no pacing): for measurements",
     .commands = kPlayCommand,
     .read = &Switch<&CommandLine::noVsync>},
    {.name = "--timings",
     .usage = "print the time to the first frame and the median frame time",
     .meaning = "print the time to the first frame and the median frame time when the game quits",
     .commands = kPlayCommand,
     .read = &Switch<&CommandLine::timings>},
    {.name = "--msaa",
     .argument = "N",
     .usage = "smooth the picture's edges with N samples a pixel (2, 4 or 8) where\n"
              "the display offers them; 0, the default, draws without",
     .meaning = "smooth the picture's edges with N samples a pixel (2, 4 or 8) where the display "
                "offers them (a line in the log when it does not); 0, the default, draws without",
     .commands = kPlayCommand,
     .read = &Msaa},
    {.name = "--fxaa",
     .usage = "smooth the world's edges with a post-process pass (FXAA) over its\n"
              "picture, the UI drawn sharp after it; --msaa falls back on it where\n"
              "the display offers no samples",
     .meaning = "smooth the world's edges with a post-process pass (FXAA) over its picture, the "
                "UI drawn sharp after it (a pass over every pixel each frame); `--msaa` falls "
                "back on it where the display offers no samples",
     .commands = kPlayCommand,
     .read = &Switch<&CommandLine::fxaa>},
    {.name = "--notification-opened",
     .usage = "the player opened a push notification: the game hears of it\n"
              "once the garage has started push notifications",
     .meaning = "the player opened a push notification: the game hears of it once the garage has "
                "started push notifications",
     .commands = kGameRuns,
     .read = &Switch<&CommandLine::notificationOpened>},
    {.name = "--level",
     .argument = "N",
     .usage = "play level N, 0 to 219 (stored as the saved level, as the\n"
              "chooser does)",
     .meaning = "play level N, 0 to 219 (stored as the saved level, as the level chooser does)",
     .commands = kPlayCommand,
     .read = &Level},
    {.name = "--car",
     .argument = "NAME",
     .usage = "drive the car NAME of the scene's folder (as the garage hands it over)",
     .meaning = "drive the car `NAME` of the level scene's folder, as the garage hands it over",
     .commands = kGameRuns,
     .read = &Car},
    {.name = "--autopilot",
     .usage = "with --headless and a level scene: the automated driver plays\n"
              "the level unpaced and prints one line\n"
              "({example}); exit code 0 when won.\n"
              "Nothing is saved without --data-dir",
     .meaning = "with `--headless` and a level scene: the automated driver plays the level "
                "unpaced and prints one line ({example}); exit code 0 when won; nothing is saved "
                "without `--data-dir`",
     .commands = kPlayCommand,
     .example = {.args = "--headless --autopilot --scene V1 --level 12",
                 .output = "level 12 V1 won 8.6 s coins 300"},
     .read = &Switch<&CommandLine::autopilot>},
    {.name = "--help",
     .alias = "-h",
     .usage = "this text",
     .meaning = "the commands and options, then quit",
     .commands = kEveryCommand,
     .read = &Switch<&CommandLine::help>},
    {.name = "--from",
     .argument = "A",
     .meaning = "the first level of the range (default 0)",
     .commands = kLevelProofCommand,
     .read = &RangeBound<&CommandLine::from>},
    {.name = "--to",
     .argument = "B",
     .meaning = "the last level of the range (default 219)",
     .commands = kLevelProofCommand,
     .read = &RangeBound<&CommandLine::to>},
    {.name = "--every",
     .argument = "K",
     .meaning = "every Kth level of the range (default 1)",
     .commands = kLevelProofCommand,
     .read = &RangeBound<&CommandLine::every>},
    {.name = "--levels",
     .argument = "LIST",
     .meaning = "these levels too (`1-4,219`); given alone, only these",
     .commands = kLevelProofCommand,
     .read = &Levels},
};

}  // namespace

// The view points at a static table, so it and the rows in it stay valid for the whole run.
std::span<const Option> Options() {
    return kOptions;
}

const Option* FindOption(std::string_view arg) {
    for (const Option& option : kOptions) {
        // The whole argument must match, so "--frames=10" is unknown and the value has to be a
        // separate argument. The test for an empty alias matters: without it an empty argument
        // would equal the missing alias of the first row and switch on --headless.
        if (arg == option.name || (!option.alias.empty() && arg == option.alias)) return &option;
    }
    // Null is the normal answer for an unknown argument, and the caller must test for it before
    // using the row.
    return nullptr;
}

}  // namespace parking
