// pref_keys_table: prints the guides' tables of the ad kit's preference keys, or with --write
// puts them between the marker lines of each file named (see PrefKeysTable.h).
//
//     build/default/tools/pref_keys_table
//     build/default/tools/pref_keys_table --write docs/integrating.md docs/operating.md
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "PrefKeysTable.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const std::string table = parking::tools::PrefKeysMarkdown();
    if (args.empty()) {
        std::fwrite(table.data(), 1, table.size(), stdout);
        return 0;
    }
    if (args[0] != "--write" || args.size() < 2) {
        std::fprintf(stderr, "usage: pref_keys_table [--write FILE...]\n");
        return 2;
    }
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& file = args[i];
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        if (!in) {
            std::fprintf(stderr, "pref_keys_table: cannot read %s\n", file.c_str());
            return 1;
        }
        const auto updated = parking::tools::ReplaceMarkedSection(text.str(), table);
        if (!updated) {
            std::fprintf(stderr, "pref_keys_table: %s has no \"%.*s\" and \"%.*s\" lines\n",
                         file.c_str(), static_cast<int>(parking::tools::kPrefKeysBegin.size() - 1),
                         parking::tools::kPrefKeysBegin.data(),
                         static_cast<int>(parking::tools::kPrefKeysEnd.size() - 1),
                         parking::tools::kPrefKeysEnd.data());
            return 1;
        }
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << *updated;
        if (!out) {
            std::fprintf(stderr, "pref_keys_table: cannot write %s\n", file.c_str());
            return 1;
        }
        if (*updated != text.str()) std::printf("updated %s\n", file.c_str());
    }
    return 0;
}
