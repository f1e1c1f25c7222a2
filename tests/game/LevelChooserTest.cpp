// The level scene's text chooser: it takes a level from 0 to 219 and refuses anything else on
// its panel, storing nothing and loading nothing; while its field is empty it names the range.
#include <gtest/gtest.h>

#include <string>

#include "GameFixture.h"
#include "engine/PlayerPrefs.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "game/GameManager.h"
#include "game/StaticVariables.h"

namespace {

using game_testing::LevelScene;
using parking::StaticVariables;

TEST(LevelChooser, RefusesWhatIsNoLevelOnItsPanelAndStoresNothing) {
    LevelScene s("V1", [] { StaticVariables::SetCurrentLevel(3); });
    s.t.Step();
    s.Click("ButtonPause");
    s.Click("ButtonLevels");
    auto* field = s.Find("LevelInput")->GetComponent<engine::ui::InputField>();
    auto* hint = s.Find("LevelInputPlaceholder")->GetComponent<engine::ui::Text>();
    EXPECT_EQ(hint->text(), "0 to 219");
    EXPECT_TRUE(hint->enabled());
    const int loads = s.t.engine.scenes().loadCount();
    for (const char* typed : {"abc", "-3", "500", "220", ""}) {
        SCOPED_TRACE(std::string("'") + typed + "'");
        field->SetText(typed);
        s.t.Step();
        EXPECT_EQ(hint->enabled(), std::string(typed).empty());
        s.Click("ButtonPlayLevel");
        s.t.Step();
        EXPECT_TRUE(s.Shown("PanelLevel"));
        EXPECT_EQ(s.TextOf("LevelMessage"), "Enter a level from 0 to 219");
        EXPECT_EQ(engine::PlayerPrefs::GetInt("CURENT_LEVEL_CAR", -1), 3);
        EXPECT_EQ(s.t.engine.scenes().loadCount(), loads);
    }
    // Opened again, the chooser starts without the message; a level is taken.
    s.gm().ShowPannelLevel();
    EXPECT_EQ(s.TextOf("LevelMessage"), "");
    field->SetText("0");
    s.Click("ButtonPlayLevel");
    s.t.Step();
    EXPECT_EQ(StaticVariables::currentLevel(), 0);
    EXPECT_EQ(s.t.engine.scenes().loadCount(), loads + 1);
}

}  // namespace
