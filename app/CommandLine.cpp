/*
 * Turns the program's arguments into a checked CommandLine, and formats what two of the
 * subcommands need. ParseCommandLine picks the subcommand from the first argument, lets each
 * option's reader from the options table store its value, and then checks the combinations, since
 * options may come in any order. The first problem found ends the parse with an error. ProofLevels
 * expects a CommandLine that passed these checks.
 */
#include "CommandLine.h"

#include <set>

#include "Options.h"

namespace parking {

namespace {

// Writes `text` with the characters that would break a dump line escaped.
void AppendEscaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        switch (c) {
            // The escape character is escaped too; otherwise a backslash followed by t in a value
            // would read the same as a real tab.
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

std::vector<int> ProofLevels(const CommandLine& cl) {
    // The set sorts and drops duplicates: a list of 5,3,5 with a range of 0 to 3 gives 0, 1, 2, 3,
    // 5.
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
        // A number's digits and sign need no escaping, so only keys and texts go through
        // AppendEscaped.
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
    // A subcommand counts only as the very first argument; later on, its name fails as an unknown
    // option.
    if (!args.empty() && args[0] == "level-proof") {
        cl.command = Command::LevelProof;
        first = 1;
    }
    // The commands that take every option given so far.
    unsigned takenBy = kPlayCommand | kPrefsDumpCommand | kLevelProofCommand;
    for (size_t i = first; i < args.size(); ++i) {
        const std::string& a = args[i];
        const Option* option = FindOption(a);
        if (!option) return engine::Result<CommandLine>::Error("unknown option \"" + a + "\"");
        std::string value;
        if (!option->argument.empty()) {
            if (i + 1 >= args.size()) {
                return engine::Result<CommandLine>::Error(std::string(option->name) +
                                                          " needs a value");
            }
            // The next argument is taken whatever it looks like, so "--scene --headless" names a
            // scene "--headless". The extra step of `i` keeps it from being parsed as an option.
            value = args[++i];
        }
        if (engine::Status s = option->read(cl, option->name, value); !s) return s;
        // Each option clears the bits of the commands that refuse it. "--headless" leaves play and
        // level-proof; a following "--from 3" leaves level-proof alone, so a play run is refused
        // below.
        takenBy &= option->commands;
    }
    if (cl.command == Command::PrefsDump) {
        if (!(takenBy & kPrefsDumpCommand)) {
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
        if (!(takenBy & kLevelProofCommand)) {
            return engine::Result<CommandLine>::Error(
                "level-proof takes --scene, --from, --to, --every, --levels, --car, --assets, "
                "--device and --data-dir");
        }
        if (!cl.scene) return engine::Result<CommandLine>::Error("level-proof needs --scene");
        // Passes when only --levels is given, since the default range is in order.
        if (cl.to < cl.from) {
            return engine::Result<CommandLine>::Error("level-proof: --to comes before --from");
        }
    } else if (!(takenBy & kPlayCommand)) {
        return engine::Result<CommandLine>::Error(
            "--from, --to, --every and --levels go with level-proof");
    }
    // level-proof has already refused --autopilot by its command bits, so these checks concern
    // play runs.
    if (cl.autopilot) {
        if (!cl.headless) return engine::Result<CommandLine>::Error("--autopilot needs --headless");
        if (!cl.scene) {
            return engine::Result<CommandLine>::Error("--autopilot needs a level --scene");
        }
        if (cl.inputScript) {
            return engine::Result<CommandLine>::Error(
                "--autopilot drives alone: no --input-script");
        }
        if (cl.audioOut) {
            return engine::Result<CommandLine>::Error("--autopilot plays no sound: no --audio-out");
        }
    }
    return cl;
}

}  // namespace parking
