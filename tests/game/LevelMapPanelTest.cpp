// The level map on the shipped scenes: opened from a level's pause panel and from the garage,
// it shows each folder's best stars from LevelRecords, the level reached and the locks, and a
// press on an open level plays it the way the level chooser does.
#include "game/LevelMapPanel.h"

#include <gtest/gtest.h>

#include <string>

#include "GameFixture.h"
#include "controls/FreeArea.h"
#include "engine/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "game/LevelRecords.h"
#include "game/StaticVariables.h"

namespace {

using engine::Color;
using game_testing::GarageScene;
using game_testing::LevelScene;
using parking::LevelFolder;
using parking::LevelMapPanel;
using parking::LevelRecords;
using parking::StaticVariables;

// Both code points lie in Unicode's private use area, so they need a font that defines them to be
// drawn. The tests compare them as text only.
constexpr const char* kStar = "\uf005";
constexpr const char* kLock = "\uf023";

// A count of 0 gives an empty string, which is what a level without a recorded win shows.
std::string Stars(int count) {
    std::string s;
    for (int i = 0; i < count; ++i)
        s += kStar;
    return s;
}

// A missing cell is recorded as a failure and a default colour returned, so the test carries on.
// An ASSERT cannot be used here because it needs a function returning void.
Color CellColor(game_testing::GameEngine& g, int level) {
    engine::Object* cell = g.Find("MapLevel_" + std::to_string(level));
    EXPECT_NE(cell, nullptr) << level;
    return cell ? cell->GetComponent<engine::ui::Image>()->color() : Color();
}

// Takes the player's own way to the map, through the pause panel, so the level is paused while the
// map is open.
void OpenFromPause(LevelScene& s) {
    s.t.Step();
    s.Click("ButtonPause");
    s.Click("ButtonLevelMap");
    ASSERT_TRUE(s.Shown("PanelLevelMap"));
}

TEST(LevelMapPanel, ShowsTheScenesFolderTheLevelReachedInViewAndTheLocksAbove) {
    struct Case {
        const char* scene;
        int best0, best1, best2;  // the stars shown on levels 0 to 2
    };
    // The same four wins are recorded for both scenes, yet each shows only the stars of its own
    // folder: level 2 has none in V1 and one in V2.
    for (const Case c : {Case{"V1", 3, 2, 0}, Case{"V2", 0, 0, 1}}) {
        SCOPED_TRACE(c.scene);
        LevelScene s(c.scene, [] {
            LevelRecords::RecordWin(LevelFolder::V1, 0, 3);
            LevelRecords::RecordWin(LevelFolder::V1, 1, 2);
            LevelRecords::RecordWin(LevelFolder::V2, 2, 1);
            LevelRecords::RecordWin(LevelFolder::V1, 150, 3);  // level 151 is reached
        });
        OpenFromPause(s);
        EXPECT_EQ(s.TextOf("MapLevel_0_Best"), Stars(c.best0));
        EXPECT_EQ(s.TextOf("MapLevel_1_Best"), Stars(c.best1));
        EXPECT_EQ(s.TextOf("MapLevel_2_Best"), Stars(c.best2));
        // The row of three is there for an open level whatever its best result; the stars won are
        // a separate text over it.
        EXPECT_EQ(s.TextOf("MapLevel_2_Stars"), Stars(3)) << "the grey row under the gold one";
        EXPECT_EQ(s.TextOf("MapLevel_151_Stars"), Stars(3));
        EXPECT_EQ(s.TextOf("MapLevel_152_Stars"), kLock);
        EXPECT_EQ(s.TextOf("MapLevel_219_Best"), "");

        // The win that reached 151 was in V1, but V2 expects the same colour: progress is shared
        // by the folders, unlike the stars.
        EXPECT_EQ(CellColor(s, 151), LevelMapPanel::kReachedColor);
        // Level 2 has no win in V1 and is open all the same, since what counts is being below the
        // level reached.
        for (int level : {0, 2, 150})
            EXPECT_EQ(CellColor(s, level), LevelMapPanel::kOpenColor);
        for (int level : {152, 219})
            EXPECT_EQ(CellColor(s, level), LevelMapPanel::kLockedColor);

        // Row 30 of 44 is scrolled into the view.
        const engine::Rect view = engine::ui::CanvasRectOf(*s.Find("LevelMapView"));
        // With five cells to a row, 151 / 5 gives row 30 counted from 0, and the 220 levels fill
        // 44 rows.
        const engine::Rect reached = engine::ui::CanvasRectOf(*s.Find("MapLevel_151"));
        // The intersection equals the cell only when the whole cell is in view; a cell cut by the
        // edge would come out smaller.
        EXPECT_EQ(engine::ui::Intersection(reached, view), reached);
        EXPECT_GT(s.t.engine.world().FindObjectOfType<LevelMapPanel>()->view()->scrollPosition(),
                  0.0f);
    }
}

TEST(LevelMapPanel, InALevelPlaysAnOpenLevelAndRefusesALockedOne) {
    // With level 5 current and no wins recorded, 9 is locked and 2 is open.
    LevelScene s("V1", [] { StaticVariables::SetCurrentLevel(5); });
    OpenFromPause(s);
    const int loads = s.t.engine.scenes().loadCount();
    s.Click("MapLevel_9");
    // A frame is run before the checks so that a load wrongly asked for by the press would show in
    // the count.
    s.t.Step();
    EXPECT_EQ(s.TextOf("LevelMapMessage"), "Level 9 is locked");
    EXPECT_TRUE(s.Shown("PanelLevelMap"));
    EXPECT_EQ(StaticVariables::currentLevel(), 5);
    EXPECT_EQ(s.t.engine.scenes().loadCount(), loads);

    s.Click("MapLevel_2");
    s.t.Step();
    EXPECT_EQ(StaticVariables::currentLevel(), 2);
    // One more than before both presses, so the refused level added none and the open one was
    // loaded once.
    EXPECT_EQ(s.t.engine.scenes().loadCount(), loads + 1);
    EXPECT_EQ(s.t.engine.scenes().activeSceneName(), "V1");
    EXPECT_NE(s.Find("Level_2"), nullptr) << "the level built is the one chosen";
}

TEST(LevelMapPanel, InALevelWithABannerTheMapLiesInTheFreeArea) {
    for (const auto edge :
         {parking::controls::BannerEdge::Top, parking::controls::BannerEdge::Bottom}) {
        LevelScene s("V2");
        s.t.Step();
        // Called before the map opens, to check that a panel hidden when the banner is placed
        // still appears in the free area.
        parking::controls::KeepClearOfBanner(s.t.engine.world(), edge);  // the map is hidden now
        OpenFromPause(s);
        const engine::Rect free = engine::ui::ScreenRectOf(*s.Find("UIControls"));
        for (const char* name : {"PanelLevelMap", "ButtonCloseLevelMap", "LevelMapTitle"}) {
            const engine::Rect r = engine::ui::ScreenRectOf(*s.Find(name));
            // Only the vertical extent matters, as the banner takes the top or the bottom; half a
            // pixel is allowed for rounding.
            EXPECT_TRUE(r.y >= free.y - 0.5f && r.yMax() <= free.yMax() + 0.5f)
                << name << " at edge " << int(edge);
        }
    }
}

TEST(LevelMapPanel, TheBackKeyClosesTheMapOverThePausePanel) {
    LevelScene s("V1");
    OpenFromPause(s);
    // The key is queued and handled in the next step. One press may close only the topmost panel,
    // so the pause panel stays.
    s.t.engine.input().Push(engine::InputEvent::Key(engine::KeyCode::Escape, true));
    s.t.Step();
    EXPECT_FALSE(s.Shown("PanelLevelMap"));
    EXPECT_TRUE(s.Shown("PanelPause"));
}

TEST(LevelMapPanel, InTheGarageStartsTheLevelWithAnOwnedCarAndOnlyStoresItForALockedOne) {
    // Winning level 0 in V2 makes level 1 the one reached, so both cells pressed below are open.
    GarageScene g("Menu2", [] { LevelRecords::RecordWin(LevelFolder::V2, 0, 2); });
    const int loads = g.t.engine.scenes().loadCount();
    g.Click("ButtonNext");  // "Mini", not owned
    g.Click("ButtonLevelMap");
    EXPECT_EQ(g.TextOf("MapLevel_0_Best"), Stars(2)) << "the garage's level scene is V2";
    EXPECT_EQ(CellColor(g, 1), LevelMapPanel::kReachedColor);
    g.Click("MapLevel_1");
    g.t.Step();
    // With a car not owned, the press stores the level and closes the map, leaving the unlock
    // button in sight and no scene loaded.
    EXPECT_EQ(StaticVariables::currentLevel(), 1);
    EXPECT_FALSE(g.Shown("PanelLevelMap"));
    EXPECT_TRUE(g.Shown("ButtonUnlock"));
    EXPECT_EQ(g.t.engine.scenes().loadCount(), loads);

    g.Click("ButtonBack");  // "default", always owned
    g.Click("ButtonLevelMap");
    g.Click("MapLevel_0");
    // The loading panel shows right after the press, while the scene itself changes only in the
    // following step, so the order of these checks matters.
    EXPECT_TRUE(g.Shown("PanelLoading"));
    g.t.Step();
    EXPECT_EQ(g.t.engine.scenes().activeSceneName(), "V2");
    // Level 1 was stored by the earlier press, so 0 shows that this press replaced it.
    EXPECT_EQ(StaticVariables::currentLevel(), 0);
    EXPECT_EQ(parking::GameManager::carName, "default");
}

}  // namespace
