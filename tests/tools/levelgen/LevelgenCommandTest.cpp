// The levelgen program as it is run to make the levels: it writes what the library makes into
// both folders, and refuses what it cannot do with a reason and an exit code.
#include <gtest/gtest.h>

#include "LevelgenFixture.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace {

using namespace levelgen_testing;

TEST(LevelgenCommand, WritesTheCommittedFilesOfTheLevelsAsked) {
    testing_support::TempDir out;
    const std::string assets = testing_support::AssetsDir().string();
    // Runs the real executable on the last two levels, with output going to a temporary folder so
    // that the committed files are only read.
    const auto run = testing_support::RunProcess(
        LEVELGEN_EXE, {"--out", out.path().string(), "--assets", assets, "--seed",
                       std::to_string(levelgen::kShippedSeed), "--from", "218", "--to", "219"});
    // The program's output is shown on failure, and the files are not compared after a failed run.
    ASSERT_EQ(run.exitCode, 0) << run.output;
    for (const char* folder : {"levelsv1", "levelsv2"}) {
        for (const char* file : {"Level_218.json", "Level_219.json"}) {
            EXPECT_EQ(ReadFile(out.path() / folder / file),
                      ReadFile(testing_support::AssetsDir() / folder / file))
                << folder << "/" << file;
        }
        // The level just before the range must not appear, which shows that --from is respected.
        EXPECT_FALSE(std::filesystem::exists(out.path() / folder / "Level_217.json"));
    }
}

TEST(LevelgenCommand, RefusesWhatItCannotDoWithTheReason) {
    testing_support::TempDir out;
    const std::string dir = out.path().string();
    const std::string assets = testing_support::AssetsDir().string();
    // In these cases exit code 2 goes with arguments that cannot be accepted, and 1 with
    // well-formed ones whose work fails, such as a level that is not generated or a car that is
    // missing. The big level numbers are 2^32 + 218 and 2^32 + 219, and the twenty-digit seed is
    // beyond 64 bits.
    const struct {
        std::vector<std::string> args;
        int exitCode;
        const char* says;
    } cases[] = {
        {{"--seed", "13"}, 2, "--out is needed"},
        {{"--out", dir}, 2, "--seed is needed"},
        {{"--out", dir, "--seed", "x13"}, 2, "takes a whole number"},
        {{"--out", dir, "--seed", "13", "--fast"}, 2, "unknown option --fast"},
        // Past the levels, and past what a level number holds (these once wrapped to 218, 219).
        {{"--out", dir, "--assets", assets, "--seed", "13", "--from", "4294967514", "--to",
          "4294967515"},
         2,
         "--from takes a level from 0 to 219, not \"4294967514\""},
        {{"--out", dir, "--seed", "99999999999999999999"}, 2, "takes a whole number"},
        {{"--out", dir, "--seed"}, 2, "--seed needs a value"},
        {{"--out", dir, "--assets", assets, "--seed", "13", "--from", "3"},
         1,
         "are not all generated ones"},
        {{"--out", dir, "--assets", assets, "--seed", "13", "--car", "cars/none"},
         1,
         "cannot read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        const auto run = testing_support::RunProcess(LEVELGEN_EXE, c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        // Only part of the message is compared, so the wording around it may change.
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    }
    // All the cases share one folder, so this single check shows that no refused run left a file
    // or subfolder behind.
    EXPECT_TRUE(std::filesystem::is_empty(out.path()));
}

}  // namespace
