#include "PrefKeysTable.h"

#include <iterator>
#include <string>
#include <vector>

#include "ads/core/AdTypes.h"
#include "ads/core/StorePref.h"

namespace parking::tools {

namespace {

using MobileAdsSDK::AdvertiserType;
using MobileAdsSDK::PrefKeyInfo;
using MobileAdsSDK::PrefStorage;
using MobileAdsSDK::StorePref;

// A value in code type; a default told in words (it has blanks) as it is.
std::string DefaultCell(std::string_view value) {
    if (value.empty()) return "*empty*";
    if (value.find(' ') != std::string_view::npos) return std::string(value);
    return "`" + std::string(value) + "`";
}

const char* StorageCell(PrefStorage storage) {
    return storage == PrefStorage::Int ? "integer" : "text";
}

// The networks whose per-network keys end in `suffix`.
std::string NetworksReading(const std::string* suffix) {
    using T = AdvertiserType;
    const T networks[] = {T::Admob,  T::Facebook,   T::Ironsource, T::Vungle,  T::AdColony,
                          T::Nimbus, T::Chartboost, T::Heyzap,     T::AppLovin};
    std::vector<std::string> names;
    for (T network : networks) {
        for (const std::string* s : StorePref::AdvertiserKeySuffixes(network)) {
            if (*s == *suffix) {
                names.push_back(MobileAdsSDK::AdvertiserTypeName(network));
                break;
            }
        }
    }
    if (names.size() == std::size(networks)) return "every network";
    std::string cell;
    for (const std::string& name : names)
        cell += (cell.empty() ? "" : ", ") + name;
    return cell;
}

}  // namespace

std::string PrefKeysMarkdown() {
    std::string out =
        "<!-- Printed from StorePref::Keys() and StorePref::AdvertiserKeys() by "
        "`build/default/tools/pref_keys_table --write docs/integrating.md docs/operating.md`; "
        "change the list in ads/core/src/StorePref.cpp, not this table. -->\n\n"
        "| Key | Stored as | Default | How it is read |\n"
        "| --- | --- | --- | --- |\n";
    for (const PrefKeyInfo& k : StorePref::Keys()) {
        out += "| `" + *k.key + "` | " + StorageCell(k.storage) + " | " +
               DefaultCell(k.defaultValue) + " | " + std::string(k.meaning) + " |\n";
    }
    out +=
        "\nPer-network keys are the platform's name, the network's name and a suffix joined "
        "by \"_\" (`Android_Admob_InterId`, `IOS_Vungle_AppId`); the ids are read only for a "
        "network that is used.\n\n"
        "| Suffix | Read for | Default | How it is read |\n"
        "| --- | --- | --- | --- |\n";
    for (const PrefKeyInfo& k : StorePref::AdvertiserKeys()) {
        out += "| `" + *k.key + "` | " + NetworksReading(k.key) + " | " +
               DefaultCell(k.defaultValue) + " | " + std::string(k.meaning) + " |\n";
    }
    return out;
}

}  // namespace parking::tools
