// CommandLine: the options of the `parking` program.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Result.h"

namespace parking {

struct CommandLine {
    bool headless = false;
    bool unpaced = false;
    std::int64_t frames = 0;  // 0: until the game quits
    std::optional<std::string> scene;
    std::string device = "android-phone";
    std::optional<std::string> dataDir;
    std::optional<std::string> assetsDir;
    /// A file of timed input to play (docs/input-script.md).
    std::optional<std::string> inputScript;
    bool help = false;
};

/// Parses the arguments after the program name.
engine::Result<CommandLine> ParseCommandLine(const std::vector<std::string>& args);

/// The usage text printed by --help and after a mistake.
const char* UsageText();

}  // namespace parking
