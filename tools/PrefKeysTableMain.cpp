// pref_keys_table: prints the guides' tables of the ad kit's preference keys, or with --write
// puts them between the marker lines of each file named (see PrefKeysTable.h).
//
//     build/default/tools/pref_keys_table
//     build/default/tools/pref_keys_table --write docs/integrating.md docs/operating.md
#include <string>
#include <vector>

#include "PrefKeysTable.h"

int main(int argc, char** argv) {
    return parking::tools::PrintOrWriteSection(
        "pref_keys_table", std::vector<std::string>(argv + 1, argv + argc),
        parking::tools::PrefKeysMarkdown(), parking::tools::kPrefKeysMarkers);
}
