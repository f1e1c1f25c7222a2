#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CommandLine.h"

using parking::ParseCommandLine;

namespace {

TEST(CommandLine, TakesEveryOption) {
    auto cl =
        ParseCommandLine({"--headless", "--unpaced", "--frames", "60", "--scene", "V1", "--device",
                          "ios-phone", "--data-dir", "/tmp/x", "--input-script", "drive.script"});
    ASSERT_TRUE(cl.ok()) << cl.error();
    EXPECT_TRUE(cl->headless);
    EXPECT_TRUE(cl->unpaced);
    EXPECT_EQ(cl->frames, 60);
    EXPECT_EQ(cl->scene, "V1");
    EXPECT_EQ(cl->device, "ios-phone");
    EXPECT_EQ(cl->dataDir, "/tmp/x");
    EXPECT_EQ(cl->inputScript, "drive.script");
    auto defaults = ParseCommandLine({});
    ASSERT_TRUE(defaults.ok());
    EXPECT_EQ(defaults->device, "android-phone");
    EXPECT_FALSE(defaults->scene.has_value());
}

TEST(CommandLine, MistakesAreNamed) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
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
        ASSERT_FALSE(cl.ok());
        EXPECT_THAT(cl.error(), testing::HasSubstr(c.message));
    }
}

}  // namespace
