// A generated level as the template file the game loads: the engine's template reader takes
// it, with the objects the game and the car's contact sensing look for, and the two folders
// differ only in colour.
#include "levelgen/LevelWriter.h"

#include <gtest/gtest.h>

#include <regex>

#include "LevelgenFixture.h"
#include "engine/Template.h"

namespace {

using levelgen::FormatNumber;
using namespace levelgen_testing;

TEST(LevelWriter, NumbersAreWrittenToTheMillimetreWithoutTrailingZeros) {
    // Whole numbers lose the point too. A value that rounds to zero must also lose its sign, so
    // -0.0004 gives "0" and not "-0", while 0.0005 rounds up to "0.001".
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {0.6, 3, "0.6"},      {12.0, 3, "12"},       {-3.25, 3, "-3.25"},    {5.7799999, 3, "5.78"},
        {-0.0004, 3, "0"},    {-0.0, 3, "0"},        {238.234, 2, "238.23"}, {1e-12, 3, "0"},
        {0.0005, 3, "0.001"}, {-120.5, 3, "-120.5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatNumber(c.value, c.decimals), c.text) << c.value;
}

// Looks at direct children only and returns the first of that name, or null. The pointer refers
// into the parsed template and is valid only as long as that is.
const engine::TemplateNode* Child(const engine::TemplateNode& n, const std::string& name) {
    for (const auto& c : n.children)
        if (c.name == name) return &c;
    return nullptr;
}

bool HasComponent(const engine::TemplateNode& n, const std::string& type) {
    for (const auto& c : n.components)
        if (c.type == type) return true;
    return false;
}

// Writes a level and reads it back through the engine's parser, then compares with the Level in
// memory, so writer and reader must agree on names, units and axes.
TEST(LevelWriter, TheFileReadsAsALevelTemplateWithEveryObjectTheGameLooksFor) {
    const levelgen::Level level = ShippedLevel(77);
    auto parsed = engine::ParseTemplate(WriteLevel(level, levelgen::Folder::V1), "Level_77");
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    EXPECT_EQ(parsed->name, "Level_77");
    ASSERT_NE(Child(*parsed, "Terrain"), nullptr);
    const auto* start = Child(*parsed, "Player_Position");
    ASSERT_NE(start, nullptr);
    EXPECT_NEAR(start->position.x, level.start.position.x, 1e-3);
    // The level's ground y is written as the template's z.
    EXPECT_NEAR(start->position.z, level.start.position.y, 1e-3);
    // Headings a whole turn apart count as equal: -90 against 270 gives -360 + 720 = 360, whose
    // remainder is 0.
    EXPECT_NEAR(std::fmod(start->rotation.y - levelgen::Degrees(level.start.yaw) + 720.0, 360.0),
                0.0, 0.01);
    const auto* finish = Child(*parsed, "Area_Finish");
    ASSERT_NE(finish, nullptr);
    // The count is asserted before the first component is read as the trigger box.
    ASSERT_EQ(finish->components.size(), 2u);
    EXPECT_TRUE(finish->components[0].fields.GetBool("isTrigger"));
    EXPECT_NEAR(finish->components[0].fields.GetVector3("size").x, level.bay.width, 1e-6);
    EXPECT_NEAR(finish->components[0].fields.GetVector3("size").z, level.bay.length, 1e-6);
    for (int i = 1; i <= 4; ++i) {
        const auto* border = Child(*finish, "Area_Finish_Model_" + std::to_string(i));
        ASSERT_NE(border, nullptr) << i;
        EXPECT_TRUE(HasComponent(*border, "MeshRenderer"));
    }
    // Each obstacle: a collider the car can hit, the size of its footprint, and a look.
    const auto names = levelgen::ObstacleNames(level);
    // The three others are the terrain, the start and the finish, so a stray object fails the
    // count.
    ASSERT_EQ(parsed->children.size(), 3 + level.obstacles.size());
    for (size_t i = 0; i < level.obstacles.size(); ++i) {
        // Names are matched to obstacles by index, so ObstacleNames must keep the level's order.
        const auto* o = Child(*parsed, names[i]);
        ASSERT_NE(o, nullptr) << names[i];
        ASSERT_TRUE(HasComponent(*o, "BoxCollider") && HasComponent(*o, "MeshRenderer"));
        // The size is read from the first component, so the collider has to be written ahead of
        // the renderer.
        const engine::Vector3 size = o->components[0].fields.GetVector3("size");
        // Footprints hold half sizes and colliders full ones, hence the factor 2.
        EXPECT_NEAR(size.x, 2 * level.obstacles[i].footprint.halfWidth, 1e-3) << names[i];
        EXPECT_NEAR(size.z, 2 * level.obstacles[i].footprint.halfLength, 1e-3) << names[i];
        EXPECT_GE(size.y, 0.6f) << names[i] << " is low enough to drive over";
    }
}

TEST(LevelWriter, TheTwoFoldersShareTheLayoutAndDifferInColour) {
    const levelgen::Level level = ShippedLevel(150);
    const std::string v1 = WriteLevel(level, levelgen::Folder::V1);
    const std::string v2 = WriteLevel(level, levelgen::Folder::V2);
    // Without this, two identical files would pass the comparison below.
    EXPECT_NE(v1, v2);
    // Matches a colour key with its list up to the first closing bracket. Once each is replaced by
    // the same letter, whatever still differs is layout.
    const std::regex colour(R"("color": \[[^\]]*\])");
    EXPECT_EQ(std::regex_replace(v1, colour, "C"), std::regex_replace(v2, colour, "C"));
}

}  // namespace
