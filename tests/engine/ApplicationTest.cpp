/*
 * Loads device profiles from the shipped assets and checks the platform, name and version each
 * yields, then checks that a running engine answers from the profile it was given. The time tests
 * build a TestEngine first, since engine::Time is read through static calls, and move its clock
 * only by stepping frames or by Advance. Expected times thus follow from frame counts and do not
 * depend on how fast the machine runs.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/DeviceProfile.h"
#include "engine/Time.h"
#include "support/EngineFixture.h"

using engine::RuntimePlatform;
using testing_support::AssetsDir;
using testing_support::TestEngine;

namespace {

TEST(DeviceProfiles, EachShippedProfileGivesItsEnginePlatformCode) {
    struct Case {
        const char* name;
        int code;
        bool editor;
    };
    const Case cases[] = {
        {"android-phone", 11, false}, {"ios-phone", 8, false},       {"macos-player", 1, false},
        {"windows-player", 2, false}, {"linux-player", 13, false},   {"macos-editor", 0, true},
        {"windows-editor", 7, true},  {"linux-editor", 16, true},    {"webgl", 17, false},
        {"tvos", 31, false},          {"android-tablet", 11, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = engine::DeviceProfile::Load(AssetsDir(), c.name);
        ASSERT_TRUE(p.ok()) << p.error();
        EXPECT_EQ(static_cast<int>(p->platform), c.code);
        EXPECT_EQ(p->isEditor(), c.editor);
        EXPECT_EQ(p->name, c.name);
        EXPECT_FALSE(p->packageId.empty());
        EXPECT_FALSE(p->version.empty());
        EXPECT_GT(p->screenWidth, 0);
    }
    // Ties the table to the assets: a profile added there without a row here fails on the count.
    EXPECT_EQ(engine::DeviceProfile::List(AssetsDir()).size(), std::size(cases));
}

TEST(DeviceProfiles, AnUnknownOrBrokenProfileIsAnError) {
    auto missing = engine::DeviceProfile::Load(AssetsDir(), "nokia-3310");
    ASSERT_FALSE(missing.ok());
    EXPECT_THAT(missing.error(), testing::HasSubstr("known: android-phone"));
    // The name is not a path: one that climbs out of the folder is refused even though it ends in
    // a shipped profile's name.
    EXPECT_FALSE(engine::DeviceProfile::Load(AssetsDir(), "../devices/android-phone").ok());
    EXPECT_FALSE(engine::DeviceProfile::Parse(R"({"name": "x"})", "x").ok());  // no platform
    EXPECT_FALSE(
        engine::DeviceProfile::Parse(R"({"platform": 11, "orientation": "Diagonal"})", "x").ok());
}

TEST(Application, AnswersComeFromTheDeviceProfile) {
    TestEngine t(testing_support::OnDevice("ios-phone"));
    const engine::Application& app = t.engine.application();
    EXPECT_EQ(app.platform(), RuntimePlatform::IPhonePlayer);
    EXPECT_EQ(app.identifier(), "com.brisk.carparking.ios");
    EXPECT_TRUE(app.isMobilePlatform());
    EXPECT_EQ(app.screenWidth(), 1170);
}

TEST(Time, EveryReadingComesFromTheInjectedClock) {
    TestEngine t;
    const std::int64_t local0 = engine::Time::LocalNowTicks();
    t.Steps(60);
    EXPECT_EQ(engine::Time::frameCount(), 60);
    EXPECT_DOUBLE_EQ(engine::Time::time(), 1.0);  // 60 frames are exactly one second
    EXPECT_NEAR(engine::Time::deltaTime(), 1.0f / 60.0f, 1e-6f);
    EXPECT_EQ(engine::Time::LocalNowTicks() - local0, engine::kTicksPerSecond);
    t.clock->Advance(2.5);
    EXPECT_DOUBLE_EQ(engine::Time::realtimeSinceStartup(), 3.5);
    EXPECT_DOUBLE_EQ(engine::Time::time(), 1.0);  // game time moves with frames
    // The 2.5 s gap lands whole in the next frame: its delta is 2.5 plus the usual 1/60, not
    // capped.
    t.Step();
    EXPECT_NEAR(engine::Time::deltaTime(), 2.5f + 1.0f / 60.0f, 1e-5f);
}

TEST(Time, TheTargetFrameRateSetsTheHeadlessFrameTime) {
    TestEngine t;
    t.engine.application().SetTargetFrameRate(30);
    // At 30 a second each frame is 1/30 s, so 30 frames make 1 s; at 60 they would make 0.5.
    t.Steps(30);
    EXPECT_DOUBLE_EQ(engine::Time::time(), 1.0);
}

}  // namespace
