// The guides in docs/ and the README: they carry the ad kit's key tables exactly as the kit's
// key list prints them, the program's options exactly as its option table prints them, and the
// README's first session does what the README says it does.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "MarkedSection.h"
#include "OptionsText.h"
#include "PrefKeysTable.h"
#include "support/LoopbackServer.h"
#include "support/Process.h"
#include "support/TempDir.h"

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

// The README's timed input that wins level 0 without a window: the text of its `printf` line
// into `script`, with the escaped line ends made real. Nothing when the README has no such line.
std::optional<std::string> ReadmeWinScript(const std::string& readme, const std::string& script) {
    const std::string end = "' > " + script;
    const size_t close = readme.find(end);
    const size_t open = readme.rfind("printf '", close);
    if (close == std::string::npos || open == std::string::npos) return std::nullopt;
    const size_t from = open + std::string("printf '").size();
    std::string text = readme.substr(from, close - from);
    for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at))
        text.replace(at, 2, "\n");
    return text;
}

// A newcomer plays the README's first session as it is written: the timed input wins level 0,
// and the saved coins and level are the ones the README names.
TEST(Guides, TheReadmesFirstSessionWinsLevelZeroAndSavesWhatItSays) {
    const std::optional<std::string> readme = SourceFile("README.md");
    ASSERT_TRUE(readme) << "cannot read it";
    const std::optional<std::string> script = ReadmeWinScript(*readme, "/tmp/win.script");
    ASSERT_TRUE(script) << "the README has no printf line writing /tmp/win.script";
    EXPECT_THAT(*readme, testing::HasSubstr("# COIN 30, CURENT_LEVEL_CAR 1"));

    testing_support::TempDir data;
    const std::string scriptFile = data.Write("win.script", *script).string();
    const std::string nowhere =
        "http://127.0.0.1:" + std::to_string(testing_support::RefusingPort());
    const std::vector<std::string> offline = {
        "PARKING_CONFIG_URL=" + nowhere + "/mobileads/config", "PARKING_UPDATE_SERVER=" + nowhere,
        "PARKING_GA_COLLECT_URL=" + nowhere + "/collect", "PARKING_GRAPH_URL=" + nowhere};
    const testing_support::ProcessRun play = testing_support::RunProcess(
        PARKING_EXE,
        {"--headless", "--unpaced", "--scene", "V1", "--level", "0", "--data-dir",
         data.path().string(), "--input-script", scriptFile},
        offline);
    ASSERT_EQ(play.exitCode, 0) << play.output;
    const testing_support::ProcessRun dump = testing_support::RunProcess(
        PARKING_EXE, {"prefs", "dump", "--data-dir", data.path().string()});
    ASSERT_EQ(dump.exitCode, 0) << dump.output;
    EXPECT_THAT(dump.output, testing::HasSubstr("COIN\tint\t30\n"));
    EXPECT_THAT(dump.output, testing::HasSubstr("CURENT_LEVEL_CAR\tint\t1\n"));
}

}  // namespace
