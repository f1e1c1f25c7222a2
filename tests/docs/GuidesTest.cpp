// The guides in docs/: they carry the ad kit's key tables exactly as the kit's key list prints
// them.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "PrefKeysTable.h"

namespace {

using parking::tools::MarkedSection;
using parking::tools::PrefKeysMarkdown;

TEST(Guides, CarryTheKitsKeyTablesAsTheKitListsThem) {
    for (const char* guide : {"docs/integrating.md", "docs/operating.md"}) {
        SCOPED_TRACE(guide);
        std::ifstream in(std::string(PARKING_SOURCE_DIR) + "/" + guide, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        ASSERT_TRUE(in) << "cannot read it";
        const std::optional<std::string> section = MarkedSection(text.str());
        ASSERT_TRUE(section) << "it has no marker lines for the key tables";
        EXPECT_EQ(*section, PrefKeysMarkdown())
            << "the key tables differ from the kit's key list; run\n"
               "  build/default/tools/pref_keys_table --write docs/integrating.md "
               "docs/operating.md";
    }
}

}  // namespace
