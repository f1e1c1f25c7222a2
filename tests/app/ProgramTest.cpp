// Runs the real `parking` program and reads what it prints.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

#include "engine/PlayerPrefs.h"
#include "support/TempDir.h"

using testing::HasSubstr;

namespace {

struct ProgramRun {
    int exitCode;
    std::string output;  // standard error and standard output together
};

ProgramRun RunParking(const std::string& args) {
    const std::string command = std::string(PARKING_EXE) + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ProgramRun run{-1, {}};
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        run.output.append(buffer.data(), n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(Program, RunsTheGivenNumberOfFramesHeadlessAndQuitsAsTheApplicationDoes) {
    testing_support::TempDir data;
    const ProgramRun run =
        RunParking("--headless --unpaced --frames 60 --data-dir " + data.path().string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("[Info] Placeholder scene running"));
    EXPECT_THAT(run.output, HasSubstr("[Info] Quit after 60 frames"));
    EXPECT_TRUE(std::filesystem::exists(data.path() / "parking.log"));
}

TEST(Program, PlaysAnInputScriptAndFailsWhenTheScriptDoes) {
    testing_support::TempDir data;
    data.Write("play.script", "wait-log Placeholder scene running\nwait 0.5\nquit\n");
    data.Write("stuck.script", "timeout 0.2\nwait-log Level won\n");
    const std::string dir = " --headless --unpaced --data-dir " + data.path().string();

    const ProgramRun played =
        RunParking("--input-script " + (data.path() / "play.script").string() + dir);
    EXPECT_EQ(played.exitCode, 0) << played.output;
    EXPECT_THAT(played.output,
                HasSubstr("[Info] Quit after 32 frames"));  // seen in frame 2, then 0.5 s
    EXPECT_THAT(played.output, HasSubstr("play.script done at 0.533333 s of game time"));

    const ProgramRun stuck =
        RunParking("--input-script " + (data.path() / "stuck.script").string() + dir);
    EXPECT_EQ(stuck.exitCode, 1) << stuck.output;
    EXPECT_THAT(stuck.output,
                HasSubstr("stuck.script line 2: no log line holding \"Level won\" within 0.2 s"));
}

TEST(Program, RefusesWhatItCannotRun) {
    testing_support::TempDir data;
    const std::string dir = " --data-dir " + data.path().string();
    data.Write("bad.script", "jump 3\n");
    struct Case {
        std::string args;
        int code;
        const char* message;
    };
    const Case cases[] = {
        {"--headless --frames 1 --scene Nowhere" + dir, 2, "Scene 'Nowhere' couldn't be loaded"},
        {"--headless --frames 1 --device toaster" + dir, 2, "no device profile \"toaster\""},
        {"--bogus", 2, "unknown option \"--bogus\""},
        {"--headless --input-script " + (data.path() / "none.script").string() + dir, 2,
         "no input script file"},
        {"--headless --input-script " + (data.path() / "bad.script").string() + dir, 2,
         "bad.script line 1: unknown command \"jump\""},
    };
    for (const Case& c : cases) {
        const ProgramRun run = RunParking(c.args);
        EXPECT_EQ(run.exitCode, c.code) << c.args;
        EXPECT_THAT(run.output, HasSubstr(c.message)) << c.args;
    }
}

TEST(Program, PrefsDumpPrintsEverySavedKeySortedAndChangesNothing) {
    testing_support::TempDir data;
    const auto file = data.path() / "prefs.sqlite";
    {
        auto store = engine::PrefsStore::Open(file);
        ASSERT_TRUE(store->SetInt("COIN", 100000).ok());
        ASSERT_TRUE(store->SetString("BANNER_POSITION", "0").ok());
        ASSERT_TRUE(store->SetString("Car-Jeep", "1").ok());
        ASSERT_TRUE(store->SetInt("CurrentIndexCar", 2).ok());
    }
    const auto before = std::filesystem::last_write_time(file);
    const ProgramRun run = RunParking("prefs dump --data-dir " + data.path().string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output,
              "BANNER_POSITION\ttext\t0\n"
              "COIN\tint\t100000\n"
              "Car-Jeep\ttext\t1\n"
              "CurrentIndexCar\tint\t2\n");
    EXPECT_EQ(std::filesystem::last_write_time(file), before);

    testing_support::TempDir bad;
    bad.Write("prefs.sqlite", "not a database");
    const ProgramRun broken = RunParking("prefs dump --data-dir " + bad.path().string());
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_THAT(broken.output, HasSubstr("cannot read the preferences"));
    EXPECT_FALSE(std::filesystem::exists(bad.path() / "parking.log"));  // nothing made or moved
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(bad.path()), {}), 1);
}

}  // namespace
