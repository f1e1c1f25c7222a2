// The guides in docs/ and the README: they carry the ad kit's key tables exactly as the kit's
// key list prints them, and the program's options exactly as its option table prints them.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "MarkedSection.h"
#include "OptionsText.h"
#include "PrefKeysTable.h"

namespace {

using parking::tools::MarkedSection;
using parking::tools::PrefKeysMarkdown;

// The text of a file of the source tree; nothing when it cannot be read.
std::optional<std::string> SourceFile(const std::string& relative) {
    std::ifstream in(std::string(PARKING_SOURCE_DIR) + "/" + relative, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) return std::nullopt;
    return text.str();
}

TEST(Guides, CarryTheKitsKeyTablesAsTheKitListsThem) {
    for (const char* guide : {"docs/integrating.md", "docs/operating.md"}) {
        SCOPED_TRACE(guide);
        const std::optional<std::string> text = SourceFile(guide);
        ASSERT_TRUE(text) << "cannot read it";
        const std::optional<std::string> section = MarkedSection(*text);
        ASSERT_TRUE(section) << "it has no marker lines for the key tables";
        EXPECT_EQ(*section, PrefKeysMarkdown())
            << "the key tables differ from the kit's key list; run\n"
               "  build/default/tools/pref_keys_table --write docs/integrating.md "
               "docs/operating.md";
    }
}

TEST(Guides, TheReadmeCarriesTheProgramsOptionsAsItsOptionTablePrintsThem) {
    const std::optional<std::string> text = SourceFile("README.md");
    ASSERT_TRUE(text) << "cannot read it";
    const std::optional<std::string> section =
        MarkedSection(*text, {parking::kOptionsBegin, parking::kOptionsEnd});
    ASSERT_TRUE(section) << "the README has no marker lines for the option table";
    EXPECT_EQ(*section, parking::OptionsMarkdown())
        << "the README's option table differs from the program's; run\n"
           "  build/default/tools/options_table --write README.md";
}

}  // namespace
