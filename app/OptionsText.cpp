/*
 * Renders the option table twice: as the plain text of --help and as Markdown rows for the README.
 * Both walk Options() in its order, spell each option the same way and fill its example into the
 * description. They differ in the field they print, `usage` or `meaning`, and the help text alone
 * skips an option whose field is empty. The help text is kept after the first call; the Markdown
 * is built afresh each time.
 */
#include "OptionsText.h"

#include <cstddef>
#include <vector>

#include "Options.h"

namespace parking {

namespace {

// Where the meaning of an option starts in the usage text; a longer name and argument go on a
// line of their own.
constexpr std::size_t kUsageColumn = 21;

constexpr std::string_view kExample = "{example}";

// `text` with its "{example}" replaced by `example`.
std::string WithExample(std::string_view text, std::string_view example) {
    std::string out(text);
    // Only the first placeholder is replaced; a text without one comes back unchanged.
    if (const std::size_t at = out.find(kExample); at != std::string::npos) {
        out.replace(at, kExample.size(), example);
    }
    return out;
}

// Leaves the alias out: OptionsMarkdown() adds it to its cell, UsageLines() does not.
std::string Spelled(const Option& option) {
    std::string out(option.name);
    if (!option.argument.empty()) out += " " + std::string(option.argument);
    return out;
}

// The option's lines of the usage text.
std::string UsageLines(const Option& option) {
    const std::string indent(kUsageColumn, ' ');
    std::string out = "  " + Spelled(option);
    // At least two spaces must part the name from its meaning. "  --frames N" has 12 characters
    // and 12 + 2 fits in 21, so 9 spaces follow; a spelling of more than 17 characters sends the
    // meaning to the next line.
    out += out.size() + 2 <= kUsageColumn ? std::string(kUsageColumn - out.size(), ' ')
                                          : "\n" + indent;
    const std::string meaning =
        WithExample(option.usage, "\"" + std::string(option.example.output) + "\"");
    // The example is already filled in, so a line break inside it is indented too.
    for (const char c : meaning) {
        out += c;
        if (c == '\n') out += indent;
    }
    return out + "\n";
}

// "the game, `level-proof`": the commands of `bits`.
std::string CommandsCell(unsigned bits) {
    // This order is the order within the cell. A bit with no entry here is dropped silently, so a
    // new CommandBit needs one.
    const std::pair<unsigned, const char*> names[] = {{kPlayCommand, "the game"},
                                                      {kPrefsDumpCommand, "`prefs dump`"},
                                                      {kLevelProofCommand, "`level-proof`"}};
    std::string out;
    for (const auto& [bit, name] : names) {
        if (!(bits & bit)) continue;
        if (!out.empty()) out += ", ";
        out += name;
    }
    return out;
}

std::string BuildUsageText() {
    std::string out =
        "usage: parking [options]\n"
        "       parking prefs dump [--data-dir DIR]\n"
        "       parking level-proof --scene V1|V2 [--from A] [--to B] [--every K] [--levels "
        "LIST]\n"
        "                           [--car NAME] [--assets DIR] [--device NAME] [--data-dir "
        "DIR]\n";
    for (const Option& option : Options()) {
        if (!option.usage.empty()) out += UsageLines(option);
    }
    out +=
        "prefs dump prints every saved preference, sorted: KEY<TAB>text|int<TAB>VALUE\n"
        "level-proof plays each level on a fresh world with the automated driver and prints\n"
        "  level, result, seconds of game time, the least clearance to an obstacle (m),\n"
        "  planning time (ms), path length (m), changes of direction, the planning margin\n"
        "  (m) and why a level was lost; then the totals. Levels --from (0) --to (219)\n"
        "  --every (1), and LIST (\"1-4,219\"); LIST alone plays only its levels. Exit code\n"
        "  0 when every level is won\n";
    return out;
}

}  // namespace

const std::string& UsageText() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::string text = BuildUsageText();
    return text;
}

std::string OptionsMarkdown() {
    std::string out =
        "<!-- Printed from the option table in app/Options.cpp by "
        "`build/default/tools/options_table --write README.md`; change the table, not these "
        "rows. -->\n\n"
        "| option | taken by | meaning |\n"
        "| --- | --- | --- |\n";
    for (const Option& option : Options()) {
        std::string spelled = "`" + Spelled(option) + "`";
        if (!option.alias.empty()) spelled += ", `" + std::string(option.alias) + "`";
        // The texts go in unescaped: a line break in a meaning would end the table row early.
        out += "| " + spelled + " | " + CommandsCell(option.commands) + " | " +
               WithExample(option.meaning, "`" + std::string(option.example.output) + "`") + " |\n";
    }
    return out;
}

}  // namespace parking
