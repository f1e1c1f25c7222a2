// CommandLine: the options of the `parking` program, and its subcommands:
//
//     parking prefs dump [--data-dir DIR]    prints the saved preferences, one per line, as
//                                            KEY<TAB>text|int<TAB>VALUE, sorted by key
//     parking level-proof --scene V1 [--from A] [--to B] [--every K] [--levels LIST]
//                                            plays levels with the automated driver and prints
//                                            a table of the results
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/PlayerPrefs.h"
#include "engine/Result.h"

namespace parking {

/// What the program is asked to do.
enum class Command { Play, PrefsDump, LevelProof };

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
    /// Where the run's mix is written as a WAV file, on the game clock.
    std::optional<std::string> audioOut;
    /// Present frames without waiting for the display, and without pacing (for measurements).
    bool noVsync = false;
    /// Print the start-up and frame times when the game quits (windowed runs).
    bool timings = false;
    /// `--msaa N`: samples a pixel of the window's picture (0: no anti-aliasing).
    int msaa = 0;
    /// `--fxaa`: the world's edges smoothed by a post-process pass.
    bool fxaa = false;
    /// The push service reports that the player opened a notification.
    bool notificationOpened = false;
    bool help = false;
    /// The automated driver plays the level (with --headless and a level scene).
    bool autopilot = false;
    /// The level to play (0 to kLastLevel), stored as the saved level before the first scene
    /// loads.
    std::optional<int> level;
    /// The car the garage would hand over (`GameManager::carName`).
    std::optional<std::string> car;
    /// level-proof: the levels from `from` to `to` every `every`, and those of `levels`
    /// ("1-4,219"); only those of `levels` when it is given alone. Every level 0 to kLastLevel.
    int from = 0;
    int to = 219;
    int every = 1;
    bool rangeGiven = false;
    std::vector<int> levels;
};

/// The levels a level-proof plays, in order, each once.
std::vector<int> ProofLevels(const CommandLine& cl);

/// Parses the arguments after the program name.
engine::Result<CommandLine> ParseCommandLine(const std::vector<std::string>& args);

/// The lines of `parking prefs dump`: KEY<TAB>text|int<TAB>VALUE for each entry, in the order
/// given. A backslash, tab, line feed, carriage return or NUL inside a key or a text is written
/// as \\, \t, \n, \r or \0, so every entry stays on one line of three fields.
std::string FormatPrefsDump(const std::vector<engine::PrefEntry>& entries);

}  // namespace parking
