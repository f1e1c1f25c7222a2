// options_table: prints the README's table of the `parking` program's options, or with --write
// puts it between the marker lines of each file named (see app/OptionsText.h).
//
//     build/default/tools/options_table
//     build/default/tools/options_table --write README.md
#include <string>
#include <vector>

#include "MarkedSection.h"
#include "OptionsText.h"

int main(int argc, char** argv) {
    return parking::tools::PrintOrWriteSection(
        "options_table", std::vector<std::string>(argv + 1, argv + argc),
        parking::OptionsMarkdown(), {parking::kOptionsBegin, parking::kOptionsEnd});
}
