/*
 * Finds the text between two marker lines of a document, returns or replaces it, and runs the
 * command line that does this to files. Reading and replacing share one search, so they agree on
 * where a section lies. The command prints the section, or handles the files in turn and stops at
 * the first failure, leaving earlier files already written.
 */
#include "MarkedSection.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace parking::tools {

namespace {

// A match in the middle of a line, such as an indented marker, is passed over. As `line` carries
// its line feed, a last line without one does not match either.
std::size_t LineStart(std::string_view text, std::string_view line, std::size_t from) {
    for (std::size_t at = text.find(line, from); at != std::string_view::npos;
         at = text.find(line, at + 1)) {
        if (at == 0 || text[at - 1] == '\n') return at;
    }
    return std::string_view::npos;
}

struct Section {
    std::size_t begin;  // first character after the begin marker's line
    std::size_t end;    // first character of the end marker's line
};

// The end marker is sought from just after the begin marker, so one standing earlier is ignored.
// When the two are adjacent the section is empty, not missing.
std::optional<Section> FindSection(std::string_view document, Markers markers) {
    const std::size_t begin = LineStart(document, markers.begin, 0);
    if (begin == std::string_view::npos) return std::nullopt;
    const std::size_t inside = begin + markers.begin.size();
    const std::size_t end = LineStart(document, markers.end, inside);
    if (end == std::string_view::npos) return std::nullopt;
    return Section{inside, end};
}

// A marker line without its line feed, for messages.
int Shown(std::string_view marker) {
    // An int, as printf's `%.*s` requires; the marker must not be empty.
    return static_cast<int>(marker.size() - 1);
}

}  // namespace

std::optional<std::string> MarkedSection(std::string_view document, Markers markers) {
    const std::optional<Section> s = FindSection(document, markers);
    if (!s) return std::nullopt;
    return std::string(document.substr(s->begin, s->end - s->begin));
}

std::optional<std::string> ReplaceMarkedSection(std::string_view document, std::string_view section,
                                                Markers markers) {
    const std::optional<Section> s = FindSection(document, markers);
    if (!s) return std::nullopt;
    // Both marker lines are kept. `section` goes in as it is, so unless empty it must end in a
    // line feed, or the end marker would no longer start a line and the next run would miss it.
    std::string out(document.substr(0, s->begin));
    out += section;
    out += document.substr(s->end);
    return out;
}

int PrintOrWriteSection(std::string_view tool, const std::vector<std::string>& args,
                        const std::string& section, Markers markers) {
    const int toolLength = static_cast<int>(tool.size());
    if (args.empty()) {
        std::fwrite(section.data(), 1, section.size(), stdout);
        return 0;
    }
    if (args[0] != "--write" || args.size() < 2) {
        std::fprintf(stderr, "usage: %.*s [--write FILE...]\n", toolLength, tool.data());
        return 2;
    }
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& file = args[i];
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // An empty file gets past this test and is reported below as lacking the markers.
        if (!in) {
            std::fprintf(stderr, "%.*s: cannot read %s\n", toolLength, tool.data(), file.c_str());
            return 1;
        }
        const auto updated = ReplaceMarkedSection(text.str(), section, markers);
        if (!updated) {
            std::fprintf(stderr, "%.*s: %s has no \"%.*s\" and \"%.*s\" lines\n", toolLength,
                         tool.data(), file.c_str(), Shown(markers.begin), markers.begin.data(),
                         Shown(markers.end), markers.end.data());
            return 1;
        }
        // Opening truncates the file, so it waits until the replacement has succeeded; a file
        // without markers stays untouched.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << *updated;
        if (!out) {
            std::fprintf(stderr, "%.*s: cannot write %s\n", toolLength, tool.data(), file.c_str());
            return 1;
        }
        // The file is rewritten even when nothing differs, but just a real change is reported.
        if (*updated != text.str()) std::printf("updated %s\n", file.c_str());
    }
    return 0;
}

}  // namespace parking::tools
