#include "CommandLine.h"

#include <charconv>

namespace parking {

const char* UsageText() {
    return "usage: parking [options]\n"
           "       parking prefs dump [--data-dir DIR]\n"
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
           "  --help             this text\n"
           "prefs dump prints every saved preference, sorted: KEY<TAB>text|int<TAB>VALUE\n";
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

}  // namespace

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
    bool playOption = false;  // an option of a game run, which prefs dump does not take
    for (size_t i = first; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a != "--data-dir" && a != "--help" && a != "-h") playOption = true;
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
    return cl;
}

}  // namespace parking
