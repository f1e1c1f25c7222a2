// The game's saved values and play state over the real preference store: what a fresh install
// reads, how each value is encoded, the banner rule, and a level written in one scene and read
// in the next.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "GameFixture.h"
#include "ads/core/StorePref.h"
#include "engine/PlayerPrefs.h"
#include "game/LevelRecords.h"
#include "game/Menu.h"
#include "game/StaticVariables.h"
#include "game/TextNumber.h"
#include "support/TempDir.h"

namespace {

using engine::PlayerPrefs;
using parking::Menu;
using parking::StaticVariables;

// Pins the values that outlive a scene from two sides: through the game's own accessors and
// through the raw preference keys behind them, so a change of default or of encoding shows up
// here. The table tests build a new engine for each case that touches the store, so that no case
// depends on what another one saved. The restart test instead runs two engines one after the other
// on one data directory. The number parser is tested without an engine.
TEST(SavedState, AFreshInstallReadsTheDefaults) {
    game_testing::GameEngine g;
    EXPECT_EQ(Menu::Coin(), 0);
    EXPECT_TRUE(Menu::IsSound());
    EXPECT_TRUE(Menu::IsMusic());
    EXPECT_EQ(Menu::CurrentIndexCar(), 0);
    EXPECT_TRUE(Menu::IsFirstSetup());
    EXPECT_EQ(StaticVariables::currentLevel(), 0);
    EXPECT_TRUE(Menu::HasCar("default"));
    EXPECT_FALSE(Menu::HasCar("Racer"));
    EXPECT_FALSE(StaticVariables::parked);
    EXPECT_FALSE(StaticVariables::crashed);
}

TEST(SavedState, SwitchesAndOwnershipAreOnOnlyForAStoredOne) {
    struct Case {
        const char* key;
        int stored;
        bool on;
    };
    // The 5 and 2 cases separate "equals one" from "is not zero": a stored 5 reads as off.
    for (const Case c : {Case{"SOUND", 1, true}, Case{"SOUND", 5, false}, Case{"SOUND", 0, false},
                         Case{"MUSIC", 5, false}, Case{"Is_First", 2, false},
                         Case{"Car-Racer", 1, true}, Case{"Car-Racer", 2, false}}) {
        SCOPED_TRACE(std::string(c.key) + "=" + std::to_string(c.stored));
        game_testing::GameEngine g;
        PlayerPrefs::SetInt(c.key, c.stored);
        const std::string key = c.key;
        // The key picks the accessor to read through. The last branch takes every remaining key,
        // so a new key in the table needs its own branch here or it is checked as the Racer's
        // ownership.
        const bool read = key == "SOUND"      ? Menu::IsSound()
                          : key == "MUSIC"    ? Menu::IsMusic()
                          : key == "Is_First" ? Menu::IsFirstSetup()
                                              : Menu::HasCar("Racer");
        EXPECT_EQ(read, c.on);
    }
    // The setters store 1 and 0; "default" is owned whatever is stored for it.
    game_testing::GameEngine g;
    Menu::SetIsSound(false);
    Menu::SetIsMusic(true);
    Menu::SetIsFirstSetup(false);
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(PlayerPrefs::GetInt("SOUND", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("MUSIC", -1), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Is_First", -1), 0);
    PlayerPrefs::SetInt("Car-default", 0);
    EXPECT_TRUE(Menu::HasCar("default"));
}

TEST(SavedState, TheBannerRuleComparesTheThresholdWithTheKitsStarts) {
    struct Case {
        std::optional<std::string> threshold;  // absent: the default "2"
        int played;
        bool allowed;
        std::optional<std::string> line;
    };
    // The count of starts must be strictly above the threshold: 2 against the default 2 is
    // refused, 3 is allowed. Blanks round the number are ignored, and -1 lets even 0 starts
    // through. Text that is no 32-bit number refuses the banner without a log line, even at 100
    // starts.
    const Case cases[] = {
        {std::nullopt, 2, false, "[Error] 2 Played 2"},
        {std::nullopt, 3, true, "[Error] Show banner"},
        {"  5 ", 6, true, "[Error] Show banner"},
        {"-1", 0, true, "[Error] Show banner"},
        {"abc", 100, false, std::nullopt},
        {"2147483648", 0, false, std::nullopt},
        {"", 100, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.threshold.value_or("<absent>") + " / " + std::to_string(c.played));
        game_testing::GameEngine g;
        // An absent threshold leaves the key unwritten, which is what brings the default in.
        if (c.threshold) PlayerPrefs::SetString("TOTAL_PLAYED_BANNER", *c.threshold);
        MobileAdsSDK::StorePref::SetPlayed(c.played);
        // Created after the setup, so that the exact line count below is about the banner call.
        kit_testing::LogRecorder log;
        EXPECT_EQ(Menu::IsShowBanner(), c.allowed);
        EXPECT_EQ(log.lines.size(), c.line ? 1u : 0u);
        if (c.line) {
            EXPECT_TRUE(log.Has(*c.line));
        }
    }
}

TEST(SavedState, ALevelWrittenInOneSceneIsReadInTheNextAndAfterARestart) {
    // Declared before the engines, so the directory is destroyed after both of them.
    testing_support::TempDir data;
    testing_support::TestEngineOptions options;
    options.dataDir = data.path();
    {
        // The inner scope destroys the first engine before the second one opens the same
        // directory.
        testing_support::TestEngine t(options);
        StaticVariables::SetCurrentLevel(42);
        Menu::SetCoin(1234);
        t.engine.scenes().Register("Next", [](engine::World&) { return engine::Status::Ok(); });
        ASSERT_TRUE(t.engine.scenes().LoadScene("Next").ok());
        t.Step();
        EXPECT_EQ(StaticVariables::currentLevel(), 42);
    }
    testing_support::TestEngine restarted(options);
    EXPECT_EQ(StaticVariables::currentLevel(), 42);
    EXPECT_EQ(Menu::Coin(), 1234);
}

TEST(SavedState, ANumberIsDecimalDigitsWithAnOptionalSignAndBlanksAround) {
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    // The smallest int is written as a subtraction because 2147483648 does not fit an int literal.
    // One past the largest int gives no value rather than a wrapped or clamped one.
    const Case cases[] = {
        {"12", 12},
        {" 12 ", 12},
        {"\t7\n", 7},
        {"+3", 3},
        {"-219", -219},
        {"0", 0},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"1 2", std::nullopt},
        {"12abc", std::nullopt},
        {"+", std::nullopt},
        {"0x10", std::nullopt},
        {"1.5", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "'");
        // Compares optionals, so a failed parse cannot pass for a parsed 0.
        EXPECT_EQ(parking::ParseInt32(c.text), c.value);
    }
}

TEST(SavedState, LevelRecordsKeepTheBestGradePerFolderAndOpenTheNextLevel) {
    using parking::LevelFolder;
    using parking::LevelRecords;
    game_testing::GameEngine g;
    EXPECT_EQ(LevelRecords::BestStars(LevelFolder::V1, 0), 0);
    EXPECT_EQ(LevelRecords::Reached(), 0);

    // Winning level 4 with 2 stars makes level 5 the one reached.
    const auto first = LevelRecords::RecordWin(LevelFolder::V1, 4, 2);
    EXPECT_TRUE(first.newBest());
    EXPECT_EQ(first.previousBest, 0);
    EXPECT_EQ(LevelRecords::Reached(), 5);
    const auto worse = LevelRecords::RecordWin(LevelFolder::V1, 4, 1);
    EXPECT_FALSE(worse.newBest());
    // A worse win still reports the standing best, 2, and leaves it stored.
    EXPECT_EQ(worse.previousBest, 2);
    EXPECT_EQ(LevelRecords::BestStars(LevelFolder::V1, 4), 2);
    EXPECT_TRUE(LevelRecords::RecordWin(LevelFolder::V1, 4, 3).newBest());
    EXPECT_EQ(LevelRecords::BestStars(LevelFolder::V1, 4), 3);
    EXPECT_EQ(LevelRecords::BestStars(LevelFolder::V2, 4), 0);  // folders keep their own
    LevelRecords::RecordWin(LevelFolder::V2, 219, 9);           // the last level opens no more
    // A grade of 9 is kept as 3, the most a level can hold.
    EXPECT_EQ(LevelRecords::BestStars(LevelFolder::V2, 219), 3);
    // The level reached is shared by the folders: the V2 win lifts it from 5 to 219.
    EXPECT_EQ(LevelRecords::Reached(), 219);

    // Not a level: nothing kept. A damaged packed value reads as never won where it is damaged.
    LevelRecords::RecordWin(LevelFolder::V1, 220, 3);
    LevelRecords::RecordWin(LevelFolder::V1, -1, 3);
    EXPECT_EQ(LevelRecords::BestStars(LevelFolder::V1, 220), 0);
    // The stars are packed as one character per level, and this replaces the whole string. Level 0
    // reads 3, level 1 has a letter and level 2 a digit above 3, so both read 0. Level 4 lies past
    // the end and reads 0 too, although it held 3 before.
    PlayerPrefs::SetString(LevelRecords::StarsKey(LevelFolder::V1), "3x9");
    EXPECT_EQ(LevelRecords::BestStars(LevelFolder::V1, 0), 3);
    EXPECT_EQ(LevelRecords::BestStars(LevelFolder::V1, 1), 0);
    EXPECT_EQ(LevelRecords::BestStars(LevelFolder::V1, 2), 0);
    EXPECT_EQ(LevelRecords::BestStars(LevelFolder::V1, 4), 0);
}

TEST(SavedState, TheLevelReachedIsNeverBelowTheLevelToPlayNext) {
    game_testing::GameEngine g;
    // No win is recorded here, so the 17 comes from the current level alone. Unlocking includes
    // the level reached and stops there: 17 is open, 18 is not, and a negative index never counts
    // as open.
    StaticVariables::SetCurrentLevel(17);
    EXPECT_EQ(parking::LevelRecords::Reached(), 17);
    EXPECT_TRUE(parking::LevelRecords::Unlocked(17));
    EXPECT_FALSE(parking::LevelRecords::Unlocked(18));
    EXPECT_FALSE(parking::LevelRecords::Unlocked(-1));
}

}  // namespace
