// MarkedSection: a part of a document that a program prints, kept between two marker lines of
// their own, and the small command that prints it or writes it into documents:
//
//     <!-- BEGIN name -->
//     ...what the program prints...
//     <!-- END name -->
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace parking::tools {

/// The two marker lines, each with its line feed.
struct Markers {
    std::string_view begin;
    std::string_view end;
};

/// The text between the marker lines of `document`; nothing when it lacks them (each on a line
/// of its own, the begin before the end).
[[nodiscard]] std::optional<std::string> MarkedSection(std::string_view document, Markers markers);
/// `document` with the text between its marker lines replaced by `section`; nothing when it
/// lacks them.
[[nodiscard]] std::optional<std::string> ReplaceMarkedSection(std::string_view document,
                                                              std::string_view section,
                                                              Markers markers);

/// A tool's main: without arguments prints `section`; with `--write FILE...` puts it between
/// the marker lines of each file, saying which it changed. Returns the exit code: 0, 1 when a
/// file cannot be read, lacks the markers or cannot be written, 2 for other arguments.
int PrintOrWriteSection(std::string_view tool, const std::vector<std::string>& args,
                        const std::string& section, Markers markers);

}  // namespace parking::tools
