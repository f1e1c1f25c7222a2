// Opening URLs: recorded always; handed to the system opener only in a windowed run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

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

// A windowed engine with the opener replaced by `mkdir -p --` run in a folder of the test's: the
// URL arrives as one argument, untouched by any shell, as the path of the folder made.
TEST(Application, AWindowedRunHandsTheUrlToTheOpenerAsOneArgumentAndReapsIt) {
    testing_support::TempDir dir;
    engine::EngineOptions options;
    options.assetsDir = testing_support::AssetsDir();
    options.device = engine::DeviceProfile::Load(options.assetsDir, "linux-player").value();
    auto clock = std::make_shared<engine::ManualClock>();
    options.clock = clock;
    options.headless = false;
    engine::Engine game(std::move(options));
    engine::Application& app = game.application();
    app.SetUrlOpener({"env", "-C", dir.path().string(), "mkdir", "-p", "--"});

    const std::string url = "https://example.com/a;b$(touch x)'c";
    app.OpenURL(url);
    app.OpenURL("file:///etc/passwd");  // recorded, never handed over
    EXPECT_THAT(app.openedUrls(), ElementsAre(url, "file:///etc/passwd"));
    ASSERT_EQ(app.runningOpeners(), 1u);
    for (int frame = 0; frame < 20'000'000 && app.runningOpeners() > 0; ++frame) {
        clock->Advance(1.0 / 60);
        game.RunFrame();
    }
    EXPECT_EQ(app.runningOpeners(), 0u) << "the opener was not reaped";
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "https:/example.com/a;b$(touch x)'c"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "x"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "file:"));
}

}  // namespace
