// Options: every option of the `parking` program, each declared once in one table: its name,
// its argument, what it means (the --help lines and the README's table cell), the commands that
// take it, an example of what a run with it prints, and how its value goes into the command
// line. The parser and its checks of which command takes which option (CommandLine.cpp), --help
// and the README's option table (OptionsText.cpp) all read it.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "CommandLine.h"
#include "engine/Result.h"

namespace parking {

/// The commands an option goes with, as bits of `Option::commands`.
enum CommandBit : unsigned {
    kPlayCommand = 1u << 0,        // the game itself (no subcommand)
    kPrefsDumpCommand = 1u << 1,   // prefs dump
    kLevelProofCommand = 1u << 2,  // level-proof
};

/// A run of the program and the line it prints.
struct OptionExample {
    /// The arguments of the run, separated by single spaces.
    std::string_view args;
    /// The line it prints on standard output.
    std::string_view output;
};

struct Option {
    /// "--frames".
    std::string_view name;
    /// Another spelling ("-h"); empty when there is none.
    std::string_view alias = {};
    /// What follows the option ("N"); empty for a switch.
    std::string_view argument = {};
    /// The --help lines after the name, '\n' between them; "{example}" stands for the example's
    /// output. Empty: the option is told with its command, after the list.
    std::string_view usage = {};
    /// The README's table cell (Markdown); "{example}" as in `usage`.
    std::string_view meaning;
    /// The commands that take it (CommandBit).
    unsigned commands;
    /// A run with the option and what it prints; an empty output when there is none.
    OptionExample example = {};
    /// Puts the option's value (empty for a switch) into `cl`, or says what is wrong with it.
    engine::Status (*read)(CommandLine& cl, std::string_view name, const std::string& value);
};

/// Every option, in the order --help and the README list them.
[[nodiscard]] std::span<const Option> Options();

/// The option spelled `arg` (its name or its alias); null when there is none.
[[nodiscard]] const Option* FindOption(std::string_view arg);

}  // namespace parking
