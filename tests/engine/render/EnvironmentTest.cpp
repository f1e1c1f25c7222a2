// The scene data of a look: an Environment and a UiStyle as scene files give them, with the
// fallbacks for what a file gets wrong.
#include "engine/Environment.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "engine/ui/UiStyle.h"
#include "support/EngineFixture.h"

namespace {

using testing::HasSubstr;

// The fields text is spliced in right after the type's closing quote, so it must be empty or start
// with a comma: "UiStyle" with `, "shadow": 2` makes the component {"type": "UiStyle", "shadow":
// 2}.
engine::Result<engine::Object*> Build(testing_support::TestEngine& t, const std::string& type,
                                      const std::string& fields) {
    auto node = engine::ParseTemplate(
        R"({"name": "Look", "components": [{"type": ")" + type + "\"" + fields + "}]}", "test");
    // Text that does not parse fails through the same Result as a component that refuses its
    // fields, so a test expecting a refusal has to look at the message too.
    if (!node) return node.status();
    return t.engine.world().Instantiate(*node, {}, {});
}

TEST(Environment, NamesSurfacesByMaterialAndDrawsAnUnknownOneFlatWithAWarning) {
    testing_support::TestEngine t;
    std::vector<std::string> warnings;
    // Subscribed before the build so that warnings from loading are caught. The callback writes to
    // the list by reference, so the list is declared first and outlives the subscription.
    auto sub =
        engine::Log::Subscribe([&](const std::string& m, const std::string&, engine::LogType type) {
            if (type == engine::LogType::Warning) warnings.push_back(m);
        });
    auto made = Build(t, "Environment",
                      R"(, "shadows": true, "fogStart": 40, "fogEnd": 160,
                         "surfaces": {"Ground": "asphalt", "Crate": "wood", "Cone": "marble"})");
    ASSERT_TRUE(made.ok()) << made.error();
    const engine::Environment* env = engine::Environment::MainIn(t.engine.world());
    ASSERT_NE(env, nullptr);
    EXPECT_TRUE(env->shadows);
    // The template leaves the sky out, so this is its default.
    EXPECT_FALSE(env->sky);
    EXPECT_EQ(env->SurfaceOf("Ground"), engine::Surface::Asphalt);
    EXPECT_EQ(env->SurfaceOf("Crate"), engine::Surface::Wood);
    EXPECT_EQ(env->SurfaceOf("Cone"), engine::Surface::Flat);
    // A material the scene never lists is flat as well, but without a warning: the count below
    // stays at one, for the marble cone.
    EXPECT_EQ(env->SurfaceOf("Paint"), engine::Surface::Flat);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0], HasSubstr("no surface \"marble\" for the material \"Cone\""));
}

// A style names some of its palette's colours and text sizes; the rest keep the defaults, which
// are what a graphic has of its own.
TEST(UiStyle, TakesThePaletteColoursAndTextSizesItNamesAndKeepsTheRest) {
    testing_support::TestEngine t;
    auto made = Build(t, "UiStyle",
                      R"(, "palette": {"primary": [0.2, 0.5, 0.9], "danger": [0.8, 0.1, 0.1]},
                         "typeScale": {"title": 40})");
    ASSERT_TRUE(made.ok()) << made.error();
    const auto* style = (*made)->GetComponent<engine::ui::UiStyle>();
    ASSERT_NE(style, nullptr);
    const engine::ui::UiTheme& theme = style->theme;
    EXPECT_EQ(*theme.Colour("primary"), engine::Color(0.2f, 0.5f, 0.9f));
    EXPECT_EQ(*theme.Colour("danger"), engine::Color(0.8f, 0.1f, 0.1f));
    EXPECT_EQ(*theme.Colour("surface"), engine::Color::white());
    // An unknown name gives null, so the dereferences above hold only for names the palette has.
    EXPECT_EQ(theme.Colour("mauve"), nullptr);
    EXPECT_EQ(theme.Size("title"), 40);
    EXPECT_EQ(theme.Size("body"), 14);
    // Zero stands for an unknown size and cannot be mistaken for a loaded one, since loading
    // refuses sizes below 1.
    EXPECT_EQ(theme.Size("huge"), 0);
}

// Unlike an unknown surface, which only warns, an unknown palette colour or text size fails the
// whole build, as an out-of-range number does.
TEST(Environment, RefusesValuesOutsideTheirRange) {
    const struct {
        const char* type;
        const char* fields;
        const char* error;
    } cases[] = {
        {"Environment", R"(, "shadowStrength": 1.5)", "shadowStrength must be between 0 and 1"},
        {"Environment", R"(, "shadowDistance": 0)", "shadowDistance must be above 0"},
        {"UiStyle", R"(, "cornerRadius": -2)", "must not be negative"},
        {"UiStyle", R"(, "fadeSeconds": -0.2)", "must not be negative"},
        {"UiStyle", R"(, "shadow": 2)", "shadow must be between 0 and 1"},
        {"UiStyle", R"(, "palette": {"mauve": [1, 0, 1]})", "no palette colour \"mauve\""},
        {"UiStyle", R"(, "typeScale": {"huge": 80})", "no text size \"huge\""},
        {"UiStyle", R"(, "typeScale": {"caption": 0})", "must be at least 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields);
        // A new engine for each row, so no row sees objects left by another.
        testing_support::TestEngine t;
        auto made = Build(t, c.type, c.fields);
        // Stops the test at the first row that builds, as there is then no error to read.
        ASSERT_FALSE(made.ok());
        EXPECT_THAT(made.error(), HasSubstr(c.error));
    }
}

}  // namespace
