// PrefKeyTable: every preference key the ad kit reads, one row each: the constant's name, the
// key's text, how its value is stored, what an absent key reads as and how the value is read.
// StorePref's key constants, its accessors' defaults and the guides' key tables
// (tools/pref_keys_table) all come from these rows, so they cannot tell different stories.
//
// A row is X(constant, text, storage, default, meaning): `storage` is a PrefStorage member,
// `default` a value (empty: the empty text) or, when it depends on something, words.
#pragma once

#include <cstddef>
#include <string_view>

// The kit's own keys, in the order the guides list them.
#define PARKING_ADS_KIT_KEYS(X)                                                                \
    X(TEST_ADS, "TEST_ADS", Text, "the settings asset's `isTestAdsMode`",                      \
      "Test mode, which `isTestAdsMode()` answers and the Nimbus SDK starts in, when the "     \
      "trimmed text is exactly \"true\" (letter case counts).")                                \
    X(MEDIATION_MODE, "MediationMode", Text, "OrderMediation",                                 \
      "\"OrderMediation\" in any letter case, without blanks around it, takes the first "      \
      "loaded network in weight order; any other text draws one by the networks' weights. "    \
      "The asset's own mode is not the default.")                                              \
    X(EVA_INTER, "EVA_INTER", Text, "all",                                                     \
      "The events that may show an interstitial: empty or exactly \"all\" lets every event "   \
      "through; otherwise an event passes when its name is part of the text, letter case "     \
      "aside (\"winner\" lets \"win\" through).")                                              \
    X(EVA_REWARD, "EVA_REWARD", Text, "all", "The same for rewarded videos.")                  \
    X(INTER_LOC_FIRST, "INTER_LOC_FIRST", Int, "0",                                            \
      "1 once the game has stored its own \"EVA_INTER\" (`SetEventInterAccepts`), which it "   \
      "then never does again.")                                                                \
    X(REWARD_LOC_FIRST, "REWARD_LOC_FIRST", Int, "0", "The same for \"EVA_REWARD\".")          \
    X(TIME_ADS, "TIME_ADS", Text, "15",                                                        \
      "Seconds from one network interstitial to the next (house ads do not count).")           \
    X(LEVEL_ADS, "LEVEL_ADS", Text, "0",                                                       \
      "Interstitials and banners wait until \"CURRENT_LEVEL\" reaches this level; 0 or less "  \
      "means no wait.")                                                                        \
    X(CURRENT_LEVEL, "CURRENT_LEVEL", Text, "0",                                               \
      "The kit's own level counter that \"LEVEL_ADS\" is compared with; the game's progress "  \
      "does not feed it.")                                                                     \
    X(DISABLE_BANNER_ADS, "DISABLE_BANNER_ADS", Text, "true",                                  \
      "The Admob, Facebook, Ironsource and AdColony adapters load no banner when the trimmed " \
      "text is exactly \"true\", nor while ads are removed; they read it once, when the kit "  \
      "starts. The Vungle and Nimbus adapters do not read it.")                                \
    X(BANNER_POSITION, "BANNER_POSITION", Text, "1",                                           \
      "Where banners go: 0 at the top, 1 at the bottom (not checked).")                        \
    X(IS_SMART_BANNER, "IS_SMART_BANNER", Text, "true",                                        \
      "The AdMob banner adapts to the screen's width when the text is exactly \"true\".")      \
    X(DFT_ADS_CFG, "DFT_ADS_CFG", Text, "10",                                                  \
      "Network interstitials between two house ads; below 2 counts as 1.")                     \
    X(DFT_ADS_HIGHLV_CFG, "DFT_ADS_HIGHLV_CFG", Text, "false",                                 \
      "\"true\" (any letter case) shows the house ad at every interstitial while one is "      \
      "loaded, in place of the networks.")                                                     \
    X(ADS_LIST, "ADS_LIST", Text, "",                                                          \
      "The house ads: entries `target,imageUrl[,title]` separated by \";\", read when the "    \
      "kit starts. A target is a package id (its store page) or a web link.")                  \
    X(MAX_RETRY_ADS, "MAX_RETRY_ADS", Text, "0",                                               \
      "How many times in a row a network adapter asks again at once after a failed load of "   \
      "one format.")                                                                           \
    X(UNLOCK_ALL, "UNLOCK_ALL", Text, "false",                                                 \
      "\"true\" (trimmed, any letter case) makes `UnklockAll()` true and log \"Unlock all "    \
      "level\"; the kit itself does nothing more with it. The game's garage reads it "         \
      "when the kit's start-up ends and then sets the balance to 100000 coins, once per "      \
      "process.")                                                                              \
    X(REMOVE_ADS_KEY, "REMOVE_ADS_KEY", Int, "0",                                              \
      "1: ads are removed (interstitials and banners stop; rewarded videos stay). Written by " \
      "`RemoveAds`. An integer: a configuration line, which stores a text, makes it read 0.")  \
    X(ADS_PLUGIN_KEY, "ADS_PLUGIN_KEY", Int, "0",                                              \
      "1 once `SetDefaultSettingLoaded` has run; the kit itself never reads it.")              \
    X(PLAYED, "PLAYED", Text, "0",                                                             \
      "Starts of the kit, one added at each start; every 20th start asks the update check "    \
      "instead of the configuration endpoint.")                                                \
    X(CLEAR_CACHE, "CLEAR_CACHE", Text, "false",                                               \
      "\"true\" (trimmed, any letter case) deletes every stored key, the game's progress "     \
      "included, at the next start, before its request.")                                      \
    X(PACKAGE_UPDATE, "PACKAGE_UPDATE", Text, "",                                              \
      "After each successful fetch, a value other than empty or \"false\" (any letter case) "  \
      "sends the player away: a link as given, a package id to its store page.")               \
    X(DEBUG, "DEBUG", Text, "the log switch as it is",                                         \
      "After each fetch the kit's log is on exactly when the trimmed text is \"true\" "        \
      "(letter case counts).")                                                                 \
    X(ANALYTICS_ADS, "ANALYTICS_ADS", Text, "false",                                           \
      "Read only by `EnableAnalytics()`, false when the text is empty or \"true\"; the kit's " \
      "own outcome reports do not ask it.")                                                    \
    X(CONSENT_STATE, "CONSENT_STATE", Text, "",                                                \
      "The player's privacy state as the game last set it "                                    \
      "(`SetConsent`), as JSON; empty: nothing known yet.")                                    \
    X(CONSENT_HOLD, "CONSENT_HOLD", Text, "false",                                             \
      "\"true\" (trimmed, any letter case): no network adapter is "                            \
      "made, so no ad is loaded, until the consent state is known.")                           \
    X(CAP_INTER, "CAP_INTER", Text, "",                                                        \
      "Interstitial caps per placement (the event name): entries "                             \
      "`placement:count/period` separated by \",\", the period in "                            \
      "minutes, hours or days (`30m`, `2h`, `1d`); `*` caps each "                             \
      "placement without an entry of its own. A capped request is "                            \
      "refused.")                                                                              \
    X(CAP_REWARD, "CAP_REWARD", Text, "", "The same for rewarded videos.")                     \
    X(CAP_HISTORY, "CAP_HISTORY", Text, "",                                                    \
      "The kit's own record of the capped placements' shows "                                  \
      "(JSON), so that a restart does not reset the caps.")                                    \
    X(RETRY_PACING, "RETRY_PACING", Text, "false",                                             \
      "\"true\" (trimmed, any letter case): a failed load is asked "                           \
      "again after 2, 4, 8, 16, 32, then 64 seconds, each with up "                            \
      "to a fifth more at random, still at most \"MAX_RETRY_ADS\" "                            \
      "times; otherwise at once.")                                                             \
    X(AD_TTL, "AD_TTL", Text, "3600",                                                          \
      "Seconds a loaded interstitial or rewarded video may wait to "                           \
      "be shown; an older one is dropped and loaded again instead. "                           \
      "0 or less: no limit.")                                                                  \
    X(SHOW_WATCHDOG, "SHOW_WATCHDOG", Text, "120",                                             \
      "Seconds of wall time a shown interstitial or rewarded video "                           \
      "has to close; then the kit ends it (the close callback "                                \
      "false, and the reward callback false when no reward came) "                             \
      "and logs a network fault. 0 or less: no limit.")

// The suffixes of the per-network keys PlatformName_network_suffix. The first three are read
// for every network; a network's description names the id slots it reads.
#define PARKING_ADS_NETWORK_KEYS(X)                                                          \
    X(USE_SDK, "UseSDK", Text, "the asset's `useSDK`",                                       \
      "\"true\" or \"false\" in any letter case: the network is used. Any other text keeps " \
      "the asset's value.")                                                                  \
    X(WEIGHT, "Weight", Text, "the asset's `weight`",                                        \
      "A decimal integer: the network's place in order mediation (lowest first) and its "    \
      "share of the weighted draw.")                                                         \
    X(DIRECTED_CHILD, "DirectedChild", Text, "the asset's `directedForChildren`",            \
      "\"true\" or \"false\": ads directed to children; kept in the settings, passed to no " \
      "network.")                                                                            \
    X(BANNER_ID, "BannerId", Text, "the asset's id", "The banner unit id.")                  \
    X(INTER_ID, "InterId", Text, "the asset's id", "The interstitial unit id.")              \
    X(REWARD_ID, "RewardId", Text, "the asset's id", "The rewarded-video unit id.")          \
    X(SDK_DATA, "SdkData", Text, "the asset's id", "The network's app key.")                 \
    X(APP_SIGN, "AppSign", Text, "the asset's id", "The network's app signature.")           \
    X(APP_ID, "AppId", Text, "the asset's id", "The network's app or game id.")              \
    X(TEST_DEVICE_ID, "TEST_DEVICE_ID", Text, "the asset's id", "The test device's id.")     \
    X(PRICE_FLOOR, "PriceFloor", Text, "0",                                                  \
      "Micros of a US dollar: the network's ads priced below it are not taken (no "          \
      "fill). Read when the kit starts; 0 or less: no floor.")

namespace MobileAdsSDK {

/// How a key's value is kept in the preference store.
enum class PrefStorage { Text, Int };

/// One row of the table.
struct PrefKeyRow {
    // In a kit row this is the complete key, while in a network row it is only the last part:
    // "UseSDK" becomes "Android_Admob_UseSDK" once the platform and network names are put in
    // front. It need not match the constant's name, as MEDIATION_MODE has the text
    // "MediationMode". Renaming a constant therefore leaves saved values reachable, but changing
    // the text makes the kit look under a different key and read the default for players who
    // already have a value. The view points at a string literal, so a row owns nothing and can be
    // copied freely.
    std::string_view text;
    // Numbers are mostly kept as Text too: TIME_ADS holds "15" as characters, which lets a
    // configuration line, always stored as text, set it. Int is for flags the game or kit writes
    // itself, such as REMOVE_ADS_KEY, and a text stored under such a key reads as 0. Changing the
    // kind of an existing key thus also changes what values already on a device read as. The rows
    // fill the members by position, so their order here must stay that of the row macro; the two
    // views below could be swapped without a compile error.
    PrefStorage storage = PrefStorage::Text;
    /// What an absent key reads as: a value (empty: the empty text), or in words when it
    /// depends on something.
    std::string_view defaultValue;
    /// How the value is read and what it steers.
    std::string_view meaning;
};

/// The kit's keys by row.
enum class PrefKey : std::size_t {
// Keeps the first argument of a row and swallows the others through the variadic part, so
// X(TEST_ADS, "TEST_ADS", Text, ...) leaves just "TEST_ADS,". A column added to the end of the
// rows needs no change here, though it does need one in the macro that builds the rows. Commas
// inside the quoted meanings do not split arguments, because the preprocessor treats a string
// literal as one token. The helper is undefined again right after the enumeration so that its name
// does not reach the files that include this header.
#define PARKING_ADS_PREF_KEY_ID(id, ...) id,
    // Without explicit values the enumerators count up from 0 in row order: TEST_ADS is 0,
    // MEDIATION_MODE 1, EVA_INTER 2. The array of kit rows expands the same list, which is what
    // makes an enumerator's number its row's index. An enumerator written by hand before this
    // expansion, or given a value of its own, would break that match. A row inserted in the middle
    // renumbers those after it, so the number must not be saved or sent anywhere; the key's text
    // is the lasting identity. Network suffixes get no enumerator, since they come from the other
    // list.
    PARKING_ADS_KIT_KEYS(PARKING_ADS_PREF_KEY_ID)
#undef PARKING_ADS_PREF_KEY_ID
};

// Turns a row into one array element and drops the constant's name. For example, the TIME_ADS row
// becomes PrefKeyRow{"TIME_ADS", PrefStorage::Text, "15", ...}. The storage column is pasted in
// behind the enumeration's name, so rows write a bare Text or Int and a misspelt one does not
// compile. A meaning spread over several literals is joined into one by the compiler, so each
// piece needs its own blank at the seam. The default is quoted even for an Int row ("0"). Both
// arrays below use this macro, so it has to stay defined until the second is complete.
#define PARKING_ADS_PREF_KEY_ROW(id, text, storage, def, meaning) \
    PrefKeyRow{text, PrefStorage::storage, def, meaning},
/// The rows of PARKING_ADS_KIT_KEYS, indexed by PrefKey.
inline constexpr PrefKeyRow kKitKeyRows[] = {PARKING_ADS_KIT_KEYS(PARKING_ADS_PREF_KEY_ROW)};
/// The rows of PARKING_ADS_NETWORK_KEYS.
inline constexpr PrefKeyRow kNetworkKeyRows[] = {
    PARKING_ADS_NETWORK_KEYS(PARKING_ADS_PREF_KEY_ROW)};
#undef PARKING_ADS_PREF_KEY_ROW

// Looks up the description of a key, not its stored value; nothing is read from the preference
// store. The reference stays valid for the whole run because it points into a constant array at
// namespace scope, which being inline is one object shared by every file that includes this
// header. It also works at compile time: Row(PrefKey::TIME_ADS).defaultValue is "15" in a constant
// expression. That default is still text, so a caller who needs a number must convert it, and for
// keys such as TEST_ADS or DEBUG it is a phrase for readers that must not be parsed as a value.
[[nodiscard]] constexpr const PrefKeyRow& Row(PrefKey key) {
    // The cast is needed because a scoped enumeration does not turn into an index by itself; it
    // loses nothing, as std::size_t is also the underlying type. PrefKey::EVA_INTER gives 2, hence
    // the third row, whose default is "all". The index is not checked: the precondition is that
    // the key is one of the named enumerators, each of which has a row. A PrefKey cast from some
    // larger integer would reach past the end of the array, which the compiler rejects in a
    // constant expression but which is undefined behaviour at run time.
    return kKitKeyRows[static_cast<std::size_t>(key)];
}

}  // namespace MobileAdsSDK
