// The levels a car cannot do: marked on its level template, said by the garage under the car on
// the stand.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "engine/ui/Graphic.h"
#include "game/CarLevels.h"

namespace {

// Find's result is dereferenced unchecked, so CarNote has to exist in the scene even when its text
// is empty.
std::string Note(game_testing::GarageScene& g) {
    return g.Find("CarNote")->GetComponent<engine::ui::Text>()->text();
}

TEST(CarLevels, TheGarageSaysWhichLevelsTheCarOnTheStandIsNotFor) {
    game_testing::GarageScene g("Menu1");
    g.t.Step();
    EXPECT_EQ(Note(g), "") << "the default car does every level";
    g.Click("ButtonBack");  // from the first car to the last, the van
    g.t.Step();
    EXPECT_EQ(Note(g), "Not for levels 206, 217, 219");
    // Stepping on from the last car wraps round to the first, so this also proves the van's note
    // is cleared, not left standing.
    g.Click("ButtonNext");
    g.t.Step();
    EXPECT_EQ(Note(g), "");
}

TEST(CarLevels, ReadsNumbersAndRangesAndRefusesAnythingElse) {
    struct Case {
        const char* list;
        bool loads;
        std::vector<int> levels;
    };
    // Expected levels are ascending without repeats: "10-12,11" names 11 twice but yields it once.
    // A reversed range or one bad entry refuses the whole list, even with a good 7 before it.
    const Case cases[] = {{"", true, {}},
                          {"219,206,208", true, {206, 208, 219}},
                          {"10-12,11", true, {10, 11, 12}},
                          {"12-10", false, {}},
                          {"7,x", false, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        game_testing::GameEngine e;
        // The list is pasted in unescaped, so a case must hold no quotes or backslashes.
        auto node = engine::ParseTemplate(std::string(R"({"name": "Car", "components": [)") +
                                              R"({"type": "CarLevels", "notForLevels": ")" +
                                              c.list + R"("}]})",
                                          "car");
        // Bad lists parse too, being plain strings here; the refusal comes from Instantiate.
        ASSERT_TRUE(node.ok()) << node.error();
        auto made = e.t.engine.world().Instantiate(*node, {}, {});
        ASSERT_EQ(made.ok(), c.loads) << (made.ok() ? "" : made.error());
        if (!c.loads) continue;
        const auto* levels = (*made)->GetComponent<parking::CarLevels>();
        EXPECT_EQ(levels->notForLevels(), c.levels);
        // Only "10-12,11" contains 11, so IsFor(11) must be false there and true for the other two
        // lists that load.
        EXPECT_EQ(levels->IsFor(11), !std::count(c.levels.begin(), c.levels.end(), 11));
    }
}

}  // namespace
