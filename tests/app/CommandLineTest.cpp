/*
 * Checks how a list of arguments becomes a command with its options, and how a wrong list is
 * turned down with a message naming the mistake. Parsing returns a result that holds either the
 * options or an error, so the tests look at ok() before reading one or the other. The level
 * numbers of a proof are worked out in a second step from the parsed options. The remaining tests
 * cover the text side: the dump of saved preferences, and the help text and Markdown checked
 * against the table of options. Nothing here starts the game.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CommandLine.h"
#include "Options.h"
#include "OptionsText.h"

using parking::ParseCommandLine;

namespace {

// Options with a value take the argument after them, and the switches take none, so the two kinds
// can be mixed in one list. An empty list is valid too and shows the defaults.
TEST(CommandLine, TakesEveryOption) {
    auto cl = ParseCommandLine({"--headless", "--unpaced", "--frames", "60", "--scene", "V1",
                                "--device", "ios-phone", "--data-dir", "/tmp/x", "--input-script",
                                "drive.script", "--notification-opened"});
    ASSERT_TRUE(cl.ok()) << cl.error();
    EXPECT_TRUE(cl->headless);
    EXPECT_TRUE(cl->unpaced);
    EXPECT_EQ(cl->frames, 60);
    EXPECT_EQ(cl->scene, "V1");
    EXPECT_EQ(cl->device, "ios-phone");
    EXPECT_EQ(cl->dataDir, "/tmp/x");
    EXPECT_EQ(cl->inputScript, "drive.script");
    EXPECT_TRUE(cl->notificationOpened);
    auto defaults = ParseCommandLine({});
    ASSERT_TRUE(defaults.ok());
    EXPECT_EQ(defaults->device, "android-phone");
    // The scene is optional: leaving it out gives no value, which differs from an empty name.
    EXPECT_FALSE(defaults->scene.has_value());
    EXPECT_FALSE(defaults->notificationOpened);
}

TEST(CommandLine, MistakesAreNamed) {
    struct Case {
        std::vector<std::string> args;
        // Only a part of the expected error, so the wording around it may change without breaking
        // the case.
        const char* message;
    };
    // "12x" is there because a number followed by other characters must be refused, not read as
    // 12.
    const Case cases[] = {
        {{"--frames"}, "--frames needs a value"},
        {{"--input-script"}, "--input-script needs a value"},
        {{"--frames", "0"}, "positive whole number"},
        {{"--frames", "12x"}, "positive whole number"},
        {{"--fast"}, "unknown option \"--fast\""},
        {{"--unpaced"}, "--unpaced goes with --headless"},
    };
    for (const Case& c : cases) {
        auto cl = ParseCommandLine(c.args);
        // Ends the test at a list that parses by mistake, before its error is read.
        ASSERT_FALSE(cl.ok());
        EXPECT_THAT(cl.error(), testing::HasSubstr(c.message));
    }
}

}  // namespace

namespace {

TEST(CommandLine, PrefsDumpIsASubcommandTakingOnlyTheDataFolder) {
    auto cl = ParseCommandLine({"prefs", "dump", "--data-dir", "/tmp/saves"});
    ASSERT_TRUE(cl.ok()) << cl.error();
    EXPECT_EQ(cl->command, parking::Command::PrefsDump);
    EXPECT_EQ(cl->dataDir, "/tmp/saves");
    // Without a subcommand the program plays the game.
    EXPECT_EQ(ParseCommandLine({})->command, parking::Command::Play);
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // --headless, --device and --input-script are valid when playing, so these cases show that the
    // subcommand narrows the list. The last case shows that a permitted option still needs its
    // value.
    const Case cases[] = {
        {{"prefs"}, "prefs needs the action \"dump\""},
        {{"prefs", "show"}, "prefs needs the action \"dump\""},
        {{"prefs", "dump", "--headless"}, "prefs dump takes only --data-dir"},
        {{"prefs", "dump", "--device", "ios-phone"}, "prefs dump takes only --data-dir"},
        {{"prefs", "dump", "--input-script", "play.script"}, "prefs dump takes only --data-dir"},
        {{"prefs", "dump", "--data-dir"}, "--data-dir needs a value"},
    };
    for (const Case& c : cases) {
        auto bad = ParseCommandLine(c.args);
        ASSERT_FALSE(bad.ok());
        EXPECT_THAT(bad.error(), testing::HasSubstr(c.message));
    }
}

TEST(PrefsDump, PrintsOneLinePerEntryWithItsKindKeepingEachOnOneLine) {
    // Fills text and number alike, whatever the kind, so that the dump has to choose by kind which
    // of the two it prints.
    auto entry = [](std::string key, engine::PrefKind kind, std::string text, int number) {
        engine::PrefEntry e;
        e.key = std::move(key);
        e.kind = kind;
        e.text = std::move(text);
        e.number = number;
        return e;
    };
    // The last value ends in a NUL character. It is added as a counted string because one written
    // inside the literal would cut the text short there.
    const std::vector<engine::PrefEntry> entries = {
        entry("ADS_LIST", engine::PrefKind::Text, "a,b,c;d,e", 0),
        entry("COIN", engine::PrefKind::Int, "", -250),
        entry("empty", engine::PrefKind::Text, "", 0),
        entry("tab\tkey", engine::PrefKind::Text, "two\nlines\\ and\r" + std::string(1, '\0'), 0),
    };
    // Raw tabs only separate the three fields, and a raw newline only ends an entry. Inside a key
    // or a value they become a backslash and a letter, and the backslash itself is doubled, so an
    // escaped newline differs from a backslash followed by "n".
    EXPECT_EQ(parking::FormatPrefsDump(entries),
              "ADS_LIST\ttext\ta,b,c;d,e\n"
              "COIN\tint\t-250\n"
              "empty\ttext\t\n"
              "tab\\tkey\ttext\ttwo\\nlines\\\\ and\\r\\0\n");
    EXPECT_EQ(parking::FormatPrefsDump({}), "");
}

}  // namespace

namespace {

TEST(CommandLine, TheAutopilotPlaysOneLevelAndLevelProofAChoiceOfThem) {
    auto one = ParseCommandLine(
        {"--headless", "--autopilot", "--scene", "V2", "--level", "12", "--car", "sedan"});
    ASSERT_TRUE(one.ok()) << one.error();
    EXPECT_TRUE(one->autopilot);
    EXPECT_EQ(one->level, 12);
    EXPECT_EQ(one->car, "sedan");
    // The autopilot is a way of playing, not a command of its own, unlike level-proof below.
    EXPECT_EQ(one->command, parking::Command::Play);

    struct Case {
        std::vector<std::string> args;
        std::vector<int> levels;
    };
    // Both ends are included when the step lands on them: range(5, 9, 1) gives 5, 6, 7, 8, 9.
    auto range = [](int from, int to, int every) {
        std::vector<int> out;
        for (int l = from; l <= to; l += every)
            out.push_back(l);
        return out;
    };
    // The expected union of --every 10 and --levels 1-4,219,0: first 0, 10, 20 up to 210, then 1
    // to 4 put in right after the 0, and 219 at the end. Level 0 is asked for twice and appears
    // once.
    std::vector<int> sample = range(0, 210, 10);
    sample.insert(sample.begin() + 1, {1, 2, 3, 4});
    sample.push_back(219);
    // With no choice given, all 220 levels are played. --levels alone replaces that full range,
    // and its numbers come out in rising order: "7,3-4" gives 3, 4, 7.
    const Case cases[] = {
        {{"level-proof", "--scene", "V1"}, range(0, 219, 1)},
        {{"level-proof", "--scene", "V1", "--from", "5", "--to", "9"}, range(5, 9, 1)},
        {{"level-proof", "--scene", "V1", "--levels", "7,3-4"}, {3, 4, 7}},
        {{"level-proof", "--scene", "V1", "--every", "10", "--levels", "1-4,219,0"}, sample},
        // A step past the last level ends the range without running past the largest number.
        {{"level-proof", "--scene", "V1", "--from", "5", "--every", "2147483647"}, {5}},
    };
    for (const Case& c : cases) {
        auto cl = ParseCommandLine(c.args);
        ASSERT_TRUE(cl.ok()) << cl.error();
        EXPECT_EQ(cl->command, parking::Command::LevelProof);
        // The parsed options keep the request as given; ProofLevels turns it into the list of
        // levels.
        EXPECT_EQ(parking::ProofLevels(*cl), c.levels);
    }
}

TEST(CommandLine, AutopilotAndLevelProofMistakesAreNamed) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Every list breaks one rule. "-1" is read as the value of --level, not as another option, and
    // "1,,2" fails on its empty piece. In "5,200-2147483647" the first piece is fine, and the
    // message names the upper end of the second.
    const Case cases[] = {
        {{"--autopilot", "--scene", "V1"}, "--autopilot needs --headless"},
        {{"--headless", "--autopilot"}, "--autopilot needs a level --scene"},
        {{"--headless", "--autopilot", "--scene", "V1", "--input-script", "a"}, "drives alone"},
        {{"--headless", "--autopilot", "--scene", "V1", "--audio-out", "a.wav"}, "no --audio-out"},
        {{"--level", "-1"}, "--level needs a whole number, not \"-1\""},
        {{"--from", "3"}, "go with level-proof"},
        {{"level-proof"}, "level-proof needs --scene"},
        {{"level-proof", "--scene", "V1", "--every", "0"}, "--every needs a whole number above 0"},
        {{"level-proof", "--scene", "V1", "--from", "9", "--to", "3"}, "--to comes before --from"},
        {{"level-proof", "--scene", "V1", "--levels", "4-2"}, "like 1-4,219, not \"4-2\""},
        {{"level-proof", "--scene", "V1", "--levels", "1,,2"}, "like 1-4,219"},
        {{"level-proof", "--scene", "V1", "--frames", "5"}, "level-proof takes --scene"},
        {{"level-proof", "--scene", "V1", "--level", "5"}, "level-proof takes --scene"},
        // Levels run 0 to 219: a number past them has no level and would be saved as one, and
        // a range up to the largest whole number would never end.
        {{"--level", "220"}, "--level 220: the levels run 0 to 219"},
        // A car is named as its file is, in the scene's folder of cars.
        {{"--car", ""}, "--car needs the name of a car, not \"\""},
        {{"--car", "levelsv2/Van"}, "--car needs the name of a car, not \"levelsv2/Van\""},
        {{"--car", ".."}, "--car needs the name of a car"},
        {{"--car", "a\\b"}, "--car needs the name of a car"},
        {{"level-proof", "--scene", "V1", "--to", "2147483647"}, "--to 2147483647: the levels"},
        {{"level-proof", "--scene", "V1", "--from", "300"}, "--from 300: the levels run 0"},
        {{"level-proof", "--scene", "V1", "--levels", "5,200-2147483647"},
         "--levels 2147483647: the levels run 0 to 219"},
    };
    for (const Case& c : cases) {
        auto bad = ParseCommandLine(c.args);
        // The expected message is printed on failure, since it tells which list of the table was
        // accepted.
        ASSERT_FALSE(bad.ok()) << c.message;
        EXPECT_THAT(bad.error(), testing::HasSubstr(c.message));
    }
}

}  // namespace

namespace {

// Every option of the table is read under its name and alias, and --help tells of it: on a
// line of its own, or with its command after the list.
TEST(CommandLine, EveryOptionOfTheTableIsReadAndTold) {
    const std::string& usage = parking::UsageText();
    // Taken by reference because FindOption is compared by address: it has to return the table's
    // own entry, and a copy made here would never match.
    for (const parking::Option& option : parking::Options()) {
        SCOPED_TRACE(option.name);
        EXPECT_EQ(parking::FindOption(option.name), &option);
        if (!option.alias.empty()) {
            EXPECT_EQ(parking::FindOption(option.alias), &option);
        }
        EXPECT_NE(option.commands, 0u);
        EXPECT_FALSE(option.meaning.empty());
        // An option with a usage text must start a line of the help, indented by two spaces. For
        // one without, its name may stand anywhere in the text.
        EXPECT_THAT(usage,
                    testing::HasSubstr(option.usage.empty() ? std::string(option.name)
                                                            : "\n  " + std::string(option.name)));
        // Examples are optional. Where there is one, the help shows its output in double quotes
        // and the Markdown shows it in backticks.
        if (!option.example.output.empty()) {
            EXPECT_THAT(usage,
                        testing::HasSubstr("\"" + std::string(option.example.output) + "\""));
            EXPECT_THAT(parking::OptionsMarkdown(),
                        testing::HasSubstr("`" + std::string(option.example.output) + "`"));
        }
    }
    // A name outside the table gives a null pointer, so callers have to check before they use the
    // result.
    EXPECT_EQ(parking::FindOption("--fast"), nullptr);
}

}  // namespace
