#include "CommandLine.h"

#include <charconv>

namespace parking {

const char* UsageText() {
    return "usage: parking [options]\n"
           "  --headless         run without a window, frames paced to the target frame rate\n"
           "  --unpaced          with --headless: run frames as fast as they go (game time still\n"
           "                     moves by one frame time per frame)\n"
           "  --frames N         run N frames, then quit as the application does\n"
           "  --scene NAME       the first scene\n"
           "  --device NAME      the device profile (assets/devices/NAME.json; default "
           "android-phone)\n"
           "  --data-dir DIR     where saved data lives (default: the user's data directory)\n"
           "  --assets DIR       the content folder\n"
           "  --input-script FILE  play the timed input in FILE (docs/input-script.md); a\n"
           "                     script that fails quits the game with exit code 1\n"
           "  --help             this text\n";
}

engine::Result<CommandLine> ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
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
        } else {
            return engine::Result<CommandLine>::Error("unknown option \"" + a + "\"");
        }
    }
    if (cl.unpaced && !cl.headless) {
        return engine::Result<CommandLine>::Error("--unpaced goes with --headless");
    }
    return cl;
}

}  // namespace parking
