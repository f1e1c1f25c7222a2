/*
 * Builds the Markdown for two tables of preference keys, one of whole keys and one of per-network
 * suffixes. The rows come from the lists in StorePref, and for each suffix the registered networks
 * are searched for those that use it. The networks must therefore be registered before the second
 * table is built.
 */
#include "PrefKeysTable.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ads/core/NetworkRegistry.h"
#include "ads/core/StorePref.h"
#include "ads/networks/ShippedNetworks.h"

namespace parking::tools {

namespace {

using MobileAdsSDK::NetworkDescription;
using MobileAdsSDK::NetworkRegistry;
using MobileAdsSDK::PrefKeyInfo;
using MobileAdsSDK::PrefStorage;
using MobileAdsSDK::StorePref;

// A value in code type; a default told in words (it has blanks) as it is.
std::string DefaultCell(std::string_view value) {
    // An empty pair of backticks would not show as code, so an empty default is spelled out.
    if (value.empty()) return "*empty*";
    if (value.find(' ') != std::string_view::npos) return std::string(value);
    return "`" + std::string(value) + "`";
}

// Every storage other than Int is shown as text.
const char* StorageCell(PrefStorage storage) {
    return storage == PrefStorage::Int ? "integer" : "text";
}

// The networks whose per-network keys end in `suffix`, in the guides' order.
std::string NetworksReading(const std::string* suffix) {
    // The pointers are used after this loop, so they rely on the registry keeping its descriptions
    // in place.
    std::vector<const NetworkDescription*> networks;
    for (const NetworkDescription& network : NetworkRegistry::All())
        networks.push_back(&network);
    // Stable, so networks with equal `guideOrder` keep the registry's order.
    std::stable_sort(networks.begin(), networks.end(),
                     [](const auto* a, const auto* b) { return a->guideOrder < b->guideOrder; });
    std::vector<std::string> names;
    for (const NetworkDescription* network : networks) {
        for (const std::string* s : StorePref::AdvertiserKeySuffixes(network->type)) {
            // Compares the text, not the pointers; the break lists a network once even if its
            // suffix occurs twice.
            if (*s == *suffix) {
                names.push_back(network->name);
                break;
            }
        }
    }
    // Comparing counts works because each network adds at most one name. A suffix that no network
    // uses gives an empty cell.
    if (names.size() == networks.size()) return "every network";
    std::string cell;
    for (const std::string& name : names)
        cell += (cell.empty() ? "" : ", ") + name;
    return cell;
}

}  // namespace

std::string PrefKeysMarkdown() {
    MobileAdsSDK::RegisterShippedNetworks();
    std::string out =
        "<!-- Printed from StorePref::Keys() and StorePref::AdvertiserKeys() by "
        "`build/default/tools/pref_keys_table --write docs/integrating.md docs/operating.md`; "
        "change the rows in ads/core/include/ads/core/PrefKeyTable.h, not this table. -->\n\n"
        "| Key | Stored as | Default | How it is read |\n"
        "| --- | --- | --- | --- |\n";
    for (const PrefKeyInfo& k : StorePref::Keys()) {
        // Meanings are inserted unescaped, so a `|` in one would split its cell.
        out += "| `" + *k.key + "` | " + StorageCell(k.storage) + " | " +
               DefaultCell(k.defaultValue) + " | " + std::string(k.meaning) + " |\n";
    }
    out +=
        "\nPer-network keys are the platform's name, the network's name and a suffix joined "
        "by \"_\" (`Android_Admob_InterId`, `IOS_Vungle_AppId`); the ids are read only for a "
        "network that is used.\n\n"
        "| Suffix | Read for | Default | How it is read |\n"
        "| --- | --- | --- | --- |\n";
    // Here `key` holds just the suffix, which is also what the networks are matched against.
    for (const PrefKeyInfo& k : StorePref::AdvertiserKeys()) {
        out += "| `" + *k.key + "` | " + NetworksReading(k.key) + " | " +
               DefaultCell(k.defaultValue) + " | " + std::string(k.meaning) + " |\n";
    }
    return out;
}

}  // namespace parking::tools
