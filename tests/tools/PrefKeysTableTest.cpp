// The guides' tables of the ad kit's preference keys, printed from the kit's key list.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "PrefKeysTable.h"
#include "ads/core/StorePref.h"

namespace {

using MobileAdsSDK::PrefKeyInfo;
using MobileAdsSDK::StorePref;
using parking::tools::MarkedSection;
using parking::tools::PrefKeysMarkdown;
using parking::tools::ReplaceMarkedSection;
using testing::HasSubstr;

// Walks the kit's own key list, so a key that gets listed there without a row in the table fails
// here.
TEST(PrefKeysTable, HasARowForEveryKeyOfTheKitAndNamesTheNetworksThatReadASuffix) {
    const std::string table = PrefKeysMarkdown();
    std::set<std::string> seen;
    for (const PrefKeyInfo& k : StorePref::Keys()) {
        // The set compares the key texts, not the pointers, so two entries with equal text are
        // caught.
        EXPECT_TRUE(seen.insert(*k.key).second) << *k.key << " is listed twice";
        EXPECT_FALSE(k.meaning.empty()) << *k.key;
        EXPECT_THAT(table, HasSubstr("| `" + *k.key + "` |"));
    }
    // The loop above sees only what Keys() returns. Naming these keys directly catches one that
    // has dropped out of the list.
    for (const std::string* key :
         {&StorePref::TIME_ADS, &StorePref::CLEAR_CACHE, &StorePref::PACKAGE_UPDATE,
          &StorePref::DEBUG, &StorePref::ADS_LIST, &StorePref::REMOVE_ADS_KEY})
        EXPECT_TRUE(seen.contains(*key)) << *key;
    // Values in code type, defaults told in words as they are, the empty text as such.
    EXPECT_THAT(table, HasSubstr("| `TIME_ADS` | text | `15` |"));
    // Each expected piece runs from the opening bar to the closing one, which fixes the key, type
    // and default cells together.
    EXPECT_THAT(table, HasSubstr("| `REMOVE_ADS_KEY` | integer | `0` |"));
    EXPECT_THAT(table, HasSubstr("| `DEBUG` | text | the log switch as it is |"));
    EXPECT_THAT(table, HasSubstr("| `ADS_LIST` | text | *empty* |"));
    // A suffix that every network reads, and ids that only some do.
    EXPECT_THAT(table, HasSubstr("| `UseSDK` | every network |"));
    // The closing bar pins the end of the list: a network added, lost or moved changes the cell
    // and fails the match.
    EXPECT_THAT(table, HasSubstr("| `BannerId` | Admob, Facebook, Vungle, AdColony, Nimbus |"));
    EXPECT_THAT(table, HasSubstr("| `SdkData` | Ironsource, Chartboost, Heyzap, AppLovin |"));
    EXPECT_THAT(table, HasSubstr("| `TEST_DEVICE_ID` | Facebook |"));
}

// A missing replacement is nullopt rather than the unchanged document, so callers can tell that
// nothing was replaced.
TEST(PrefKeysTable, ReplacesOnlyWhatLiesBetweenMarkerLinesOfTheirOwn) {
    struct Case {
        const char* document;
        std::optional<std::string> replaced;
    };
    // The accepted cases are a section with old rows and an empty one. The refused ones lack both
    // markers, lack the end, have them in the wrong order, or have them within other text.
    const Case cases[] = {
        {"intro\n<!-- BEGIN pref-keys -->\nold\nrows\n<!-- END pref-keys -->\nafter\n",
         "intro\n<!-- BEGIN pref-keys -->\nNEW\n<!-- END pref-keys -->\nafter\n"},
        {"<!-- BEGIN pref-keys -->\n<!-- END pref-keys -->\n",
         "<!-- BEGIN pref-keys -->\nNEW\n<!-- END pref-keys -->\n"},
        {"no markers\n", std::nullopt},
        {"<!-- BEGIN pref-keys -->\nno end\n", std::nullopt},
        {"<!-- END pref-keys -->\n<!-- BEGIN pref-keys -->\n", std::nullopt},
        // Quoted inside a sentence, a marker does not count.
        {"see `<!-- BEGIN pref-keys -->\n` and <!-- END pref-keys -->\n", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        // The new text brings its own newline, which puts the end marker back on a line of its
        // own.
        EXPECT_EQ(ReplaceMarkedSection(c.document, "NEW\n"), c.replaced);
        if (c.replaced) {
            // Reading the section back must give exactly what was put in, without the marker
            // lines.
            EXPECT_EQ(MarkedSection(*c.replaced), "NEW\n");
        }
    }
}

}  // namespace
