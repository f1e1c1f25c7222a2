// The generator makes the committed levels: the same seed gives the same bytes, and what it
// makes is what the content folder holds.
#include "levelgen/Generator.h"

#include <gtest/gtest.h>

#include "LevelgenFixture.h"
#include "levelgen/LevelWriter.h"

namespace {

using levelgen::Folder;
using levelgen::WriteLevel;
using namespace levelgen_testing;

TEST(Generator, TheShippedSeedMakesTheCommittedLevelFilesByteForByte) {
    // Only the levels this list names are made again; the other committed files are not compared
    // here.
    for (const int n : OneLevelOfEachFamily()) {
        SCOPED_TRACE("level " + std::to_string(n));
        const levelgen::Level level = ShippedLevel(n);
        for (const Folder folder : {Folder::V1, Folder::V2}) {
            const auto file = testing_support::AssetsDir() / levelgen::FolderName(folder) /
                              ("Level_" + std::to_string(n) + ".json");
            // Whole texts are compared, so a change in number format or key order fails just as a
            // moved obstacle does.
            EXPECT_EQ(WriteLevel(level, folder), ReadFile(file))
                << file << " is not what the generator makes: run levelgen --out assets --seed "
                << levelgen::kShippedSeed;
        }
    }
}

TEST(Generator, TheSameSeedGivesTheSameLevelAndAnotherSeedAnother) {
    // All three levels share one plan, so the difference expected of the third comes from the seed
    // passed to GenerateLevel.
    const levelgen::LevelPlan plan = ShippedPlan(120);
    const auto& car = ShippedCar();
    auto a = levelgen::GenerateLevel(plan, car, levelgen::kShippedSeed);
    auto b = levelgen::GenerateLevel(plan, car, levelgen::kShippedSeed);
    auto c = levelgen::GenerateLevel(plan, car, levelgen::kShippedSeed + 1);
    // The results are dereferenced below, so a failed generation must stop the test here.
    ASSERT_TRUE(a.ok() && b.ok() && c.ok());
    EXPECT_EQ(WriteLevel(*a, Folder::V1), WriteLevel(*b, Folder::V1));
    EXPECT_NE(WriteLevel(*a, Folder::V1), WriteLevel(*c, Folder::V1));
}

TEST(Generator, LevelsOutsideTheGeneratedRangeAreRefused) {
    // One range starts too early, one runs past the last level, 219, and one is backwards. The
    // first pair gives the list its type, which lets the others be bare braces.
    for (const auto& [first, last] : {std::pair{4, 10}, {200, 220}, {50, 40}}) {
        auto levels = levelgen::GenerateLevels(levelgen::kShippedSeed, ShippedCar(), first, last);
        EXPECT_FALSE(levels.ok()) << first << ".." << last;
    }
}

}  // namespace
