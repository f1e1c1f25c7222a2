// OptionsText: the program's option table (Options.h) as people read it: the usage text of
// --help, and the README's option table.
//
// The README holds its table between two marker lines:
//
//     <!-- BEGIN options -->
//     ...what OptionsMarkdown() prints...
//     <!-- END options -->
//
// and `build/default/tools/options_table --write README.md` puts it there.
#pragma once

#include <string>
#include <string_view>

namespace parking {

inline constexpr std::string_view kOptionsBegin = "<!-- BEGIN options -->\n";
inline constexpr std::string_view kOptionsEnd = "<!-- END options -->\n";

/// The usage text printed by --help and after a mistake: the commands, one line per option, then
/// what the subcommands print.
[[nodiscard]] const std::string& UsageText();

/// The README's table of the options: each option with its argument, the commands that take it
/// and what it means.
[[nodiscard]] std::string OptionsMarkdown();

}  // namespace parking
