// Runs the real `parking` program and reads what it prints.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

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

TEST(Program, RefusesWhatItCannotRun) {
    testing_support::TempDir data;
    const std::string dir = " --data-dir " + data.path().string();
    struct Case {
        std::string args;
        int code;
        const char* message;
    };
    const Case cases[] = {
        {"--headless --frames 1 --scene Nowhere" + dir, 2, "Scene 'Nowhere' couldn't be loaded"},
        {"--headless --frames 1 --device toaster" + dir, 2, "no device profile \"toaster\""},
        {"--bogus", 2, "unknown option \"--bogus\""},
    };
    for (const Case& c : cases) {
        const ProgramRun run = RunParking(c.args);
        EXPECT_EQ(run.exitCode, c.code) << c.args;
        EXPECT_THAT(run.output, HasSubstr(c.message)) << c.args;
    }
}

}  // namespace
