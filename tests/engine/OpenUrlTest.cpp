// Opening URLs: recorded always; handed to the system opener only in a windowed run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "engine/Engine.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

using testing::ElementsAre;
using testing_support::TestEngine;

namespace {

TEST(Application, HeadlessRunsOnlyRecordTheUrlsOpened) {
    TestEngine t;
    engine::Application& app = t.engine.application();
    app.OpenURL("market://details?id=com.brisk.other");
    app.OpenURL("https://example.com/app");
    EXPECT_THAT(app.openedUrls(),
                ElementsAre("market://details?id=com.brisk.other", "https://example.com/app"));
    EXPECT_EQ(app.runningOpeners(), 0u);
}

engine::EngineOptions Windowed(std::shared_ptr<engine::ManualClock> clock) {
    engine::EngineOptions options;
    options.assetsDir = testing_support::AssetsDir();
    options.device = engine::DeviceProfile::Load(options.assetsDir, "linux-player").value();
    options.clock = std::move(clock);
    options.headless = false;
    return options;
}

// Runs frames until every opener started has exited and been reaped.
void RunUntilOpenersAreReaped(engine::Engine& game, engine::ManualClock& clock) {
    engine::Application& app = game.application();
    for (int frame = 0; frame < 20'000'000 && app.runningOpeners() > 0; ++frame) {
        clock.Advance(1.0 / 60);
        game.RunFrame();
    }
    EXPECT_EQ(app.runningOpeners(), 0u) << "the opener was not reaped";
}

// A windowed engine with the opener replaced by `mkdir -p --` run in a folder of the test's: the
// URL arrives as one argument, untouched by any shell, as the path of the folder made.
TEST(Application, AWindowedRunHandsTheUrlToTheOpenerAsOneArgumentAndReapsIt) {
    testing_support::TempDir dir;
    auto clock = std::make_shared<engine::ManualClock>();
    engine::Engine game(Windowed(clock));
    engine::Application& app = game.application();
    app.SetUrlOpener({"env", "-C", dir.path().string(), "mkdir", "-p", "--"});

    const std::string url = "https://example.com/a;b$(touch x)'c";
    app.OpenURL(url);
    app.OpenURL("file:///etc/passwd");  // recorded, never handed over
    EXPECT_THAT(app.openedUrls(), ElementsAre(url, "file:///etc/passwd"));
    ASSERT_EQ(app.runningOpeners(), 1u);
    RunUntilOpenersAreReaped(game, *clock);
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "https:/example.com/a;b$(touch x)'c"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "x"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "file:"));
}

// The engine ignores SIGPIPE for its sockets; the opener, and the browser it starts, must not
// inherit that. The opener here copies its own process status into the test's folder.
TEST(Application, TheOpenerStartsWithSigpipeAtItsDefault) {
    testing_support::TempDir dir;
    auto clock = std::make_shared<engine::ManualClock>();
    engine::Engine game(Windowed(clock));
    ASSERT_EQ(std::signal(SIGPIPE, SIG_IGN), SIG_IGN) << "the engine ignores SIGPIPE";
    engine::Application& app = game.application();
    app.SetUrlOpener({"env", "-C", dir.path().string(), "cp", "/proc/self/status", "--"});
    app.OpenURL("https:opener-status");
    RunUntilOpenersAreReaped(game, *clock);

    std::ifstream status(dir.path() / "https:opener-status");
    std::string line;
    unsigned long long ignored = ~0ull;
    while (std::getline(status, line))
        if (line.starts_with("SigIgn:")) ignored = std::stoull(line.substr(7), nullptr, 16);
    ASSERT_NE(ignored, ~0ull) << "no SigIgn line from the opener";
    EXPECT_EQ(ignored & (1ull << (SIGPIPE - 1)), 0u) << "the opener ignores SIGPIPE";
}

TEST(Application, TheDefaultDataFolderFollowsXdgAndIgnoresARelativeSetting) {
    const auto saved = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    const auto xdg = saved("XDG_DATA_HOME"), home = saved("HOME");
    struct Case {
        const char* xdg;  // null: unset
        const char* expected;
    };
    const Case cases[] = {
        {"/srv/data", "/srv/data/parking"},
        {nullptr, "/home/player/.local/share/parking"},
        {"", "/home/player/.local/share/parking"},
        {"relative/data", "/home/player/.local/share/parking"},
    };
    setenv("HOME", "/home/player", 1);
    for (const Case& c : cases) {
        if (c.xdg) {
            setenv("XDG_DATA_HOME", c.xdg, 1);
        } else {
            unsetenv("XDG_DATA_HOME");
        }
        EXPECT_EQ(engine::DefaultDataDir(), c.expected) << (c.xdg ? c.xdg : "unset");
    }
    for (const auto& [name, value] : {std::pair{"XDG_DATA_HOME", xdg}, std::pair{"HOME", home}}) {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
}

}  // namespace
