// CommandLine: the options of the `parking` program, and its one subcommand:
//
//     parking prefs dump [--data-dir DIR]    prints the saved preferences, one per line, as
//                                            KEY<TAB>text|int<TAB>VALUE, sorted by key
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/PlayerPrefs.h"
#include "engine/Result.h"

namespace parking {

/// What the program is asked to do.
enum class Command { Play, PrefsDump };

struct CommandLine {
    Command command = Command::Play;
    bool headless = false;
    bool unpaced = false;
    std::int64_t frames = 0;  // 0: until the game quits
    std::optional<std::string> scene;
    std::string device = "android-phone";
    std::optional<std::string> dataDir;
    std::optional<std::string> assetsDir;
    /// A file of timed input to play (docs/input-script.md).
    std::optional<std::string> inputScript;
    /// Where the last frame is written as a PNG (windowed runs).
    std::optional<std::string> screenshot;
    /// Present frames without waiting for the display, and without pacing (for measurements).
    bool noVsync = false;
    /// Print the start-up and frame times when the game quits (windowed runs).
    bool timings = false;
    /// The push service reports that the player opened a notification.
    bool notificationOpened = false;
    bool help = false;
};

/// Parses the arguments after the program name.
engine::Result<CommandLine> ParseCommandLine(const std::vector<std::string>& args);

/// The usage text printed by --help and after a mistake.
const char* UsageText();

/// The lines of `parking prefs dump`: KEY<TAB>text|int<TAB>VALUE for each entry, in the order
/// given. A backslash, tab, line feed, carriage return or NUL inside a key or a text is written
/// as \\, \t, \n, \r or \0, so every entry stays on one line of three fields.
std::string FormatPrefsDump(const std::vector<engine::PrefEntry>& entries);

}  // namespace parking
