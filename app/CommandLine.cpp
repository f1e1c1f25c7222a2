#include "CommandLine.h"

#include <algorithm>
#include <charconv>
#include <set>

#include "game/GameManager.h"

namespace parking {

const char* UsageText() {
    return "usage: parking [options]\n"
           "       parking prefs dump [--data-dir DIR]\n"
           "       parking level-proof --scene V1|V2 [--from A] [--to B] [--every K] [--levels "
           "LIST]\n"
           "                           [--car NAME] [--assets DIR] [--device NAME] [--data-dir "
           "DIR]\n"
           "  --headless         run without a window, frames paced to the target frame rate\n"
           "  --unpaced          with --headless: run frames as fast as they go (game time still\n"
           "                     moves by one frame time per frame)\n"
           "  --frames N         run N frames, then quit as the application does\n"
           "  --scene NAME       the first scene\n"
           "  --device NAME      the device profile (assets/devices/NAME.json; default "
           "android-phone)\n"
           "  --data-dir DIR     where saved data lives (default: the user's data directory)\n"
           "  --assets DIR       the content folder\n"
           "  --input-script FILE\n"
           "                     play the timed input in FILE (docs/input-script.md); a script\n"
           "                     that fails quits the game with exit code 1\n"
           "  --screenshot FILE  write the last frame as a PNG before quitting (with a window)\n"
           "  --no-vsync         present frames as fast as they go, without vsync or pacing\n"
           "  --timings          print the time to the first frame and the median frame time\n"
           "  --notification-opened\n"
           "                     the player opened a push notification: the game hears of it\n"
           "                     once the garage has started push notifications\n"
           "  --level N          play level N, 0 to 219 (stored as the saved level, as the\n"
           "                     chooser does)\n"
           "  --car NAME         drive the car NAME of the scene's folder (as the garage hands "
           "it over)\n"
           "  --autopilot        with --headless and a level scene: the automated driver plays\n"
           "                     the level unpaced and prints one line (\"level 12 V1 won 14.2 s\n"
           "                     coins 30\"); exit code 0 when won. Nothing is saved without\n"
           "                     --data-dir\n"
           "  --help             this text\n"
           "prefs dump prints every saved preference, sorted: KEY<TAB>text|int<TAB>VALUE\n"
           "level-proof plays each level on a fresh world with the automated driver and prints\n"
           "  level, result, seconds of game time, the least clearance to an obstacle (m),\n"
           "  planning time (ms), path length (m), changes of direction, the planning margin\n"
           "  (m) and why a level was lost; then the totals. Levels --from (0) --to (219)\n"
           "  --every (1), and LIST (\"1-4,219\"); LIST alone plays only its levels. Exit code\n"
           "  0 when every level is won\n";
}

namespace {

// Writes `text` with the characters that would break a dump line escaped.
void AppendEscaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\0':
                out += "\\0";
                break;
            default:
                out.push_back(c);
        }
    }
}

// A whole number of at least `least`.
std::optional<int> ParseWhole(const std::string& text, int least) {
    int n = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || ptr != text.data() + text.size() || n < least) return std::nullopt;
    return n;
}

// The error of a level number past the game's levels, which have no template and would be
// saved as the level to play; none for a level of the game.
std::optional<std::string> BeyondTheLevels(const std::string& option, int level) {
    if (level <= kLastLevel) return std::nullopt;
    return option + " " + std::to_string(level) + ": the levels run 0 to " +
           std::to_string(kLastLevel);
}

// "1-4,219": levels and ranges of levels.
engine::Result<std::vector<int>> ParseLevelList(const std::string& text) {
    std::vector<int> out;
    size_t at = 0;
    while (at <= text.size()) {
        const size_t comma = std::min(text.find(',', at), text.size());
        const std::string item = text.substr(at, comma - at);
        const size_t dash = item.find('-');
        const auto first = ParseWhole(item.substr(0, dash), 0);
        const auto last = dash == std::string::npos ? first : ParseWhole(item.substr(dash + 1), 0);
        if (!first || !last || *last < *first) {
            return engine::Result<std::vector<int>>::Error(
                "--levels needs levels and ranges like 1-4,219, not \"" + text + "\"");
        }
        for (const int level : {*first, *last}) {
            if (auto beyond = BeyondTheLevels("--levels", level)) {
                return engine::Result<std::vector<int>>::Error(*beyond);
            }
        }
        for (int level = *first; level <= *last; ++level)
            out.push_back(level);
        at = comma + 1;
    }
    return out;
}

}  // namespace

std::vector<int> ProofLevels(const CommandLine& cl) {
    std::set<int> chosen(cl.levels.begin(), cl.levels.end());
    if (cl.rangeGiven || cl.levels.empty()) {
        // Counted wider than an int: a step past the last level must not run over.
        for (long long level = cl.from; level <= cl.to; level += cl.every)
            chosen.insert(static_cast<int>(level));
    }
    return {chosen.begin(), chosen.end()};
}

std::string FormatPrefsDump(const std::vector<engine::PrefEntry>& entries) {
    std::string out;
    for (const engine::PrefEntry& e : entries) {
        AppendEscaped(out, e.key);
        out += '\t';
        out += engine::PrefKindName(e.kind);
        out += '\t';
        if (e.kind == engine::PrefKind::Int) {
            out += std::to_string(e.number);
        } else {
            AppendEscaped(out, e.text);
        }
        out += '\n';
    }
    return out;
}

engine::Result<CommandLine> ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    size_t first = 0;
    if (!args.empty() && args[0] == "prefs") {
        if (args.size() < 2 || args[1] != "dump") {
            return engine::Result<CommandLine>::Error("prefs needs the action \"dump\"");
        }
        cl.command = Command::PrefsDump;
        first = 2;
    }
    if (!args.empty() && args[0] == "level-proof") {
        cl.command = Command::LevelProof;
        first = 1;
    }
    bool playOption = false;    // an option of a game run, which prefs dump does not take
    bool proofOption = false;   // an option only level-proof takes
    bool windowOption = false;  // an option of a game run that level-proof does not take
    for (size_t i = first; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a != "--data-dir" && a != "--help" && a != "-h") playOption = true;
        if (a == "--from" || a == "--to" || a == "--every" || a == "--levels") proofOption = true;
        if (a == "--frames" || a == "--input-script" || a == "--screenshot" || a == "--no-vsync" ||
            a == "--timings" || a == "--autopilot" || a == "--level")
            windowOption = true;
        auto whole = [&](const char* option, int least) -> engine::Result<int> {
            if (i + 1 >= args.size()) {
                return engine::Result<int>::Error(std::string(option) + " needs a value");
            }
            const std::string& v = args[++i];
            if (auto n = ParseWhole(v, least)) return *n;
            return engine::Result<int>::Error(std::string(option) + " needs a whole number" +
                                              (least > 0 ? " above 0" : "") + ", not \"" + v +
                                              "\"");
        };
        auto value = [&](const char* option) -> engine::Result<std::string> {
            if (i + 1 >= args.size()) {
                return engine::Result<std::string>::Error(std::string(option) + " needs a value");
            }
            return args[++i];
        };
        if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--unpaced") {
            cl.unpaced = true;
        } else if (a == "--help" || a == "-h") {
            cl.help = true;
        } else if (a == "--frames") {
            auto v = value("--frames");
            if (!v) return v.status();
            std::int64_t n = 0;
            const auto [ptr, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
            if (ec != std::errc() || ptr != v->data() + v->size() || n <= 0) {
                return engine::Result<CommandLine>::Error(
                    "--frames needs a positive whole number, not \"" + *v + "\"");
            }
            cl.frames = n;
        } else if (a == "--scene") {
            auto v = value("--scene");
            if (!v) return v.status();
            cl.scene = *v;
        } else if (a == "--device") {
            auto v = value("--device");
            if (!v) return v.status();
            cl.device = *v;
        } else if (a == "--data-dir") {
            auto v = value("--data-dir");
            if (!v) return v.status();
            cl.dataDir = *v;
        } else if (a == "--assets") {
            auto v = value("--assets");
            if (!v) return v.status();
            cl.assetsDir = *v;
        } else if (a == "--input-script") {
            auto v = value("--input-script");
            if (!v) return v.status();
            cl.inputScript = *v;
        } else if (a == "--screenshot") {
            auto v = value("--screenshot");
            if (!v) return v.status();
            cl.screenshot = *v;
        } else if (a == "--no-vsync") {
            cl.noVsync = true;
        } else if (a == "--timings") {
            cl.timings = true;
        } else if (a == "--notification-opened") {
            cl.notificationOpened = true;
        } else if (a == "--autopilot") {
            cl.autopilot = true;
        } else if (a == "--level") {
            auto v = whole("--level", 0);
            if (!v) return v.status();
            if (auto beyond = BeyondTheLevels(a, *v)) {
                return engine::Result<CommandLine>::Error(*beyond);
            }
            cl.level = *v;
        } else if (a == "--car") {
            auto v = value("--car");
            if (!v) return v.status();
            // The name of a car template of the scene's folder: a file name, not a path.
            if (v->empty() || *v == "." || *v == ".." ||
                v->find_first_of("/\\") != std::string::npos) {
                return engine::Result<CommandLine>::Error("--car needs the name of a car, not \"" +
                                                          *v + "\"");
            }
            cl.car = *v;
        } else if (a == "--from" || a == "--to" || a == "--every") {
            auto v = whole(a.c_str(), a == "--every" ? 1 : 0);
            if (!v) return v.status();
            if (a != "--every") {
                if (auto beyond = BeyondTheLevels(a, *v)) {
                    return engine::Result<CommandLine>::Error(*beyond);
                }
            }
            (a == "--from" ? cl.from : (a == "--to" ? cl.to : cl.every)) = *v;
            cl.rangeGiven = true;
        } else if (a == "--levels") {
            auto v = value("--levels");
            if (!v) return v.status();
            auto list = ParseLevelList(*v);
            if (!list) return list.status();
            cl.levels.insert(cl.levels.end(), list->begin(), list->end());
        } else {
            return engine::Result<CommandLine>::Error("unknown option \"" + a + "\"");
        }
    }
    if (cl.command == Command::PrefsDump) {
        if (playOption) {
            return engine::Result<CommandLine>::Error("prefs dump takes only --data-dir");
        }
    }
    if (cl.headless && (cl.screenshot || cl.noVsync || cl.timings)) {
        return engine::Result<CommandLine>::Error(
            "--screenshot, --no-vsync and --timings need a window (not --headless)");
    }
    if (cl.unpaced && !cl.headless) {
        return engine::Result<CommandLine>::Error("--unpaced goes with --headless");
    }
    if (cl.command == Command::LevelProof) {
        if (windowOption) {
            return engine::Result<CommandLine>::Error(
                "level-proof takes --scene, --from, --to, --every, --levels, --car, --assets, "
                "--device and --data-dir");
        }
        if (!cl.scene) return engine::Result<CommandLine>::Error("level-proof needs --scene");
        if (cl.to < cl.from) {
            return engine::Result<CommandLine>::Error("level-proof: --to comes before --from");
        }
    } else if (proofOption) {
        return engine::Result<CommandLine>::Error(
            "--from, --to, --every and --levels go with level-proof");
    }
    if (cl.autopilot) {
        if (!cl.headless) return engine::Result<CommandLine>::Error("--autopilot needs --headless");
        if (!cl.scene) {
            return engine::Result<CommandLine>::Error("--autopilot needs a level --scene");
        }
        if (cl.inputScript) {
            return engine::Result<CommandLine>::Error(
                "--autopilot drives alone: no --input-script");
        }
    }
    return cl;
}

}  // namespace parking
