// The level's HUD on the shipped level scenes: the information strip after a scripted drive and
// its place clear of the banner and of every control, the arrow to a bay off the screen, the
// bay's outline, and the tutorial of level 0.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "GameFixture.h"
#include "controls/FreeArea.h"
#include "engine/InputScript.h"
#include "engine/Physics.h"
#include "engine/PlayerPrefs.h"
#include "engine/Render.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/BayArrow.h"
#include "game/BayOutline.h"
#include "game/CameraRotate.h"
#include "game/CameraViews.h"
#include "game/LevelHudInfo.h"
#include "game/StaticVariables.h"
#include "game/Tutorial.h"
#include "support/TempDir.h"

namespace {

using engine::Rect;
using engine::Vector2;
using engine::Vector3;
using game_testing::LevelScene;
using parking::StaticVariables;

// The level is captured by value, so the returned function stays valid after this call has ended.
// LevelScene takes it as its setup argument.
std::function<void()> AtLevel(int level) {
    return [level] { StaticVariables::SetCurrentLevel(level); };
}

// Gives a borrowed pointer for comparing sprites by identity, not by their pixels. The object must
// exist and carry an Image, since neither lookup is checked here.
const engine::Sprite* SpriteOf(LevelScene& s, const char* name) {
    return s.Find(name)->GetComponent<engine::ui::Image>()->sprite().get();
}

// The comparisons are strict on both axes, so rectangles that only touch do not overlap: spans 0
// to 10 and 10 to 20 fail on 10 < 10.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

// Each side has 0.01 of slack for float rounding, so a rectangle counts as inside itself and a
// part flush with its parent's edge passes.
bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - 0.01f && inner.y >= outer.y - 0.01f &&
           inner.x + inner.width <= outer.x + outer.width + 0.01f &&
           inner.y + inner.height <= outer.y + outer.height + 0.01f;
}

// --- The information strip ----------------------------------------------------------------------

TEST(LevelHud, AfterAScriptedDriveTheStripShowsTheLevelItsClockAndTheGradeAsTheTimeRuns) {
    LevelScene s("V1", AtLevel(0));
    // The throttle is held for 3 s and the handbrake for 1.5 s, so the script runs for about 4.5
    // s. The handbrake brings the car to rest, which the speed check of 0 km/h below needs.
    auto script = engine::ParseInputScript(
        "press throttle\nwait 3\nrelease throttle\nhold handbrake 1.5\n", "drive.script");
    ASSERT_TRUE(script.ok()) << script.error();
    engine::InputScriptRunner runner(s.t.engine, std::move(script).value());
    // The cap of 360 steps keeps a script that never finishes from hanging the test; a run that
    // hits it fails here.
    ASSERT_TRUE(s.t.StepUntil([&] { return runner.finished(); }, 60 * 6));
    s.t.Step();
    ASSERT_FALSE(runner.failed()) << runner.error();
    // The checks below are about a level still being played, so the drive must not have ended it.
    ASSERT_FALSE(s.gm().egpEnded);
    EXPECT_EQ(s.TextOf("LevelInfo_Level"), "LEVEL 0");
    // About 4.5 s have run and the text shows whole seconds rounded down, hence 0:04. The half
    // second left over carries into the steps below.
    EXPECT_EQ(s.TextOf("LevelInfo_Timer"), "0:04");
    EXPECT_EQ(s.TextOf("LevelInfo_Speed"), "0 km/h");
    EXPECT_EQ(SpriteOf(s, "LevelInfo_Stars"), s.gm().star3.get());
    EXPECT_EQ(s.TextOf("LevelInfo_Grade"), "until 1:00");

    // The grade falls as the level's clock passes the steps; a pause is not counted.
    struct Step {
        // Seconds to add to the clock after the row before, not the level's total time, so the
        // rows work only in this order.
        double seconds;
        const char* timer;
        int stars;
        const char* grade;
    };
    // From about 4.5 s the clock goes to 59.5, 60.5, 119.5 and 120.5 s. Each pair of rows stands
    // just before and just after a grade step, and the half second keeps the few frames stepped
    // here from tipping a reading into the next second.
    for (const Step step : {Step{55, "0:59", 3, "until 1:00"}, Step{1, "1:00", 2, "until 2:00"},
                            Step{59, "1:59", 2, "until 2:00"}, Step{1, "2:00", 1, ""}}) {
        SCOPED_TRACE(step.timer);
        s.t.clock->Advance(step.seconds);
        s.t.Step();
        EXPECT_EQ(s.TextOf("LevelInfo_Timer"), step.timer);
        const engine::SpritePtr& stars = step.stars == 3   ? s.gm().star3
                                         : step.stars == 2 ? s.gm().star2
                                                           : s.gm().star1;
        EXPECT_EQ(SpriteOf(s, "LevelInfo_Stars"), stars.get());
        EXPECT_EQ(s.TextOf("LevelInfo_Grade"), step.grade);
    }
    // The step inside the pause makes the 30 s fall into a held frame, and the step after it
    // refreshes the strip. Had they been counted, the timer would read 2:30.
    s.gm().ShowPause(true);
    s.t.clock->Advance(30);
    s.t.Step();
    s.gm().ShowPause(false);
    s.t.Step();
    EXPECT_EQ(s.TextOf("LevelInfo_Timer"), "2:00");
}

// Level 137 has three digits and is far from the default, so a strip with a fixed or shortened
// number would fail in either scene.
TEST(LevelHud, TheStripNamesTheSavedLevelInBothScenes) {
    for (const char* scene : {"V1", "V2"}) {
        SCOPED_TRACE(scene);
        LevelScene s(scene, AtLevel(137));
        s.t.Step();
        EXPECT_EQ(s.TextOf("LevelInfo_Level"), "LEVEL 137");
        EXPECT_EQ(s.TextOf("LevelInfo_Timer"), "0:00");
    }
}

// Checks the two functions directly, without a scene. The third value is the second at which the
// present grade is lost, or -1 once no lower grade is left.
TEST(LevelHud, TheClockTextAndTheGradeStepsFollowTheGame) {
    struct Case {
        long long seconds;
        const char* text;
        long long drops;
    };
    // A limit belongs to the next grade: at 59 the drop is at 60, while at 60 it is already 120.
    // Minutes are not padded but seconds are, as 754 = 12 * 60 + 34 gives 12:34.
    for (const Case c : {Case{0, "0:00", 60}, Case{59, "0:59", 60}, Case{60, "1:00", 120},
                         Case{119, "1:59", 120}, Case{120, "2:00", -1}, Case{754, "12:34", -1}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parking::ClockText(c.seconds), c.text);
        EXPECT_EQ(parking::GradeDropsAt(c.seconds), c.drops);
    }
}

// At the reference size and on the phone's taller screen, with no banner and with one at either
// edge, the strip lies in the banner-free area and covers no control of the level.
TEST(LevelHud, TheStripLiesInTheBannerFreeAreaAndCoversNoControl) {
    for (const Vector2 screen : {Vector2(1080, 1920), Vector2(1080, 2340)}) {
        SCOPED_TRACE(testing::Message() << screen.x << " x " << screen.y);
        LevelScene s("V1", AtLevel(3));
        // The new size needs a frame before the canvas is measured, so the step comes ahead of
        // reading the scale factor.
        s.t.engine.application().SetScreenSize(static_cast<int>(screen.x),
                                               static_cast<int>(screen.y));
        s.t.Step();
        // Screen pixels per canvas unit. Dividing the screen size by it below gives the canvas
        // rectangle in the units that CanvasRectOf uses.
        const float scale = engine::ui::RootCanvasOf(*s.Find("UIControls"))->scaleFactor();
        engine::Object* controls = s.Find("UIControls");
        const engine::Object* strip = s.Find("LevelInfo");
        ASSERT_NE(strip, nullptr);
        // The loop over the controls visits direct children of UIControls and leaves the strip out
        // by its address, so the strip has to be one of them.
        ASSERT_EQ(&strip->transform().parent()->gameObject(), controls);
        using parking::controls::BannerEdge;
        // An empty optional stands for no banner. The three cases run on the same scene, so each
        // Apply also has to undo the layout of the case before it.
        for (const std::optional<BannerEdge> edge :
             {std::optional<BannerEdge>(), std::optional<BannerEdge>(BannerEdge::Top),
              std::optional<BannerEdge>(BannerEdge::Bottom)}) {
            SCOPED_TRACE(edge ? (*edge == BannerEdge::Top ? "banner at the top" : "at the bottom")
                              : "no banner");
            controls->GetComponent<parking::controls::BannerFreeArea>()->Apply(edge);
            const Rect canvas(0, 0, screen.x / scale, screen.y / scale);
            // Without a banner the whole canvas is free; with one, the expected area is worked out
            // by FreeArea rather than read back from the laid-out object.
            const Rect free = edge ? parking::controls::FreeArea(canvas, *edge) : canvas;
            const Rect hud = engine::ui::CanvasRectOf(*strip);
            EXPECT_TRUE(Inside(hud, free));
            for (size_t i = 0; i < strip->transform().childCount(); ++i) {
                const engine::Object& part = strip->transform().GetChild(i).gameObject();
                EXPECT_TRUE(Inside(engine::ui::CanvasRectOf(part), hud)) << part.name();
            }
            int controlsSeen = 0;
            for (size_t i = 0; i < controls->transform().childCount(); ++i) {
                const engine::Object& control = controls->transform().GetChild(i).gameObject();
                // BayGuide is left out because its rectangle is the area the bay's arrow moves in,
                // not a control, so it may lie under the strip.
                if (&control == strip || control.name() == "BayGuide") continue;
                ++controlsSeen;
                EXPECT_FALSE(Overlap(engine::ui::CanvasRectOf(control), hud)) << control.name();
            }
            // Keeps the overlap check from passing on an empty or nearly empty list of children.
            EXPECT_GE(controlsSeen, 9);
        }
    }
}

// --- The guide to the bay -----------------------------------------------------------------------

// The level's camera held still 14 m from the bay, 6 m up, looking at it or turned from it: the
// arrow shows only while the bay's centre is off the screen, at the edge on the bay's side.
TEST(BayArrow, ShowsWhileTheBayIsOffTheScreenPointingToItsSide) {
    struct Case {
        float turn;  // degrees the camera turns from the bay, clockwise seen from above
        bool shown;
        int side;  // where the arrow stands: -1 left of the middle, 1 right, 0 below
    };
    LevelScene s("V1", AtLevel(30));
    s.t.Step();
    engine::Camera* camera = engine::Camera::MainIn(s.t.engine.world());
    ASSERT_NE(camera, nullptr);
    engine::Object& eye = camera->gameObject();
    // The level's camera views would move it back each frame.
    eye.GetComponent<parking::CameraViews>()->SetEnabled(false);
    eye.GetComponent<parking::CameraRotate>()->SetEnabled(false);
    const Vector3 bay = s.Find("Area_Finish")->transform().position();
    // From here the bay lies atan(6 / 14), about 23 degrees, below the horizon. The pitch of 20
    // degrees set below therefore puts it close to the middle of the picture when the turn is 0.
    const Vector3 at = bay + Vector3(0, 6, -14);
    // Turning the camera clockwise moves the bay to the left in the picture, so 70 expects the
    // left side and -70 the right. At 10 the bay is still in view, and at 180 it is straight
    // behind, which is shown as below.
    for (const Case c : {Case{0, false, 0}, Case{10, false, 0}, Case{70, true, -1},
                         Case{-70, true, 1}, Case{180, true, 0}}) {
        SCOPED_TRACE(c.turn);
        eye.transform().SetPosition(at);
        eye.transform().SetRotation(engine::Quaternion::Euler({20, c.turn, 0}));
        // The arrow is placed during a frame, so the new pose must be stepped once before anything
        // is read.
        s.t.Step();
        const Vector3 p = camera->WorldToScreenPoint(bay);
        const Rect screen = engine::ui::ScreenRectOf(*s.Find("BayGuide"));
        ASSERT_EQ(s.Shown("BayGuide_Arrow"), c.shown) << p.x << ", " << p.y << ", " << p.z;
        if (!c.shown) continue;
        const Rect arrow = engine::ui::ScreenRectOf(*s.Find("BayGuide_Arrow"));
        EXPECT_TRUE(Inside(arrow, screen));
        // Offsets of the arrow's middle from the screen's middle, with y growing upwards.
        const float x = arrow.x + arrow.width / 2 - (screen.x + screen.width / 2);
        const float y = arrow.y + arrow.height / 2 - (screen.y + screen.height / 2);
        if (c.side == 0) {
            // The arrow must be in the lower of the four wedges cut by the diagonals: 100 to
            // either side requires more than 100 down.
            EXPECT_LT(y, -std::abs(x)) << "below the middle";
        } else {
            // Multiplying by the side turns left into a positive distance, so one check serves
            // both sides: the arrow is further out sideways than it is up or down.
            EXPECT_GT(x * static_cast<float>(c.side), std::abs(y)) << "at the side";
        }
        EXPECT_NE(SpriteOf(s, "BayGuide_Arrow"), nullptr);
    }
}

// Calls Place with screen points directly, so no scene or camera is needed. A point's z is its
// depth, negative when the bay is behind the camera.
TEST(BayArrow, StandsAtTheBandsEdgeTowardsTheBay) {
    const Vector2 size(1080, 1920);
    const float right = size.x - parking::kArrowSideMargin;
    const float top = size.y - parking::kArrowTopMargin;
    const float bottom = parking::kArrowBottomMargin;
    // The middle of the band between the margins, not of the screen. Directions are measured from
    // it, which is why a point far right at this height gives an angle of exactly 0.
    const float middleY = (bottom + top) / 2;
    constexpr float kPi = std::numbers::pi_v<float>;
    struct Case {
        const char* where;
        Vector3 screen;
        bool shown;
        Vector2 at;
        float radians;
    };
    // A point on the border still counts as on the screen. Behind the camera the projection is
    // mirrored, so the direction is reversed: 10 above the middle leads to the bottom edge, and x
    // = 2000 to the left one. That left edge is written as the number 80, while the other edges
    // come from the margin constants.
    for (const Case c : {
             Case{"on the screen", {500, 900, 10}, false, {}, 0},
             Case{"at the screen's corner", {0, 0, 10}, false, {}, 0},
             Case{"far right", {5000, middleY, 10}, true, {right, middleY}, 0},
             Case{"far above", {540, 9000, 10}, true, {540, top}, kPi / 2},
             Case{"behind, mid-screen", {540, middleY + 10, -5}, true, {540, bottom}, -kPi / 2},
             Case{"behind, on the right", {2000, middleY, -5}, true, {80, middleY}, kPi},
         }) {
        SCOPED_TRACE(c.where);
        const auto place = parking::BayArrow::Place(c.screen, size);
        ASSERT_EQ(place.has_value(), c.shown);
        if (!place) continue;
        EXPECT_NEAR(place->position.x, c.at.x, 0.5f);
        EXPECT_NEAR(place->position.y, c.at.y, 0.5f);
        // The difference is wrapped to a full turn, so an arrow pointing left passes whether its
        // angle comes out as pi or -pi.
        EXPECT_NEAR(std::remainder(place->radians - c.radians, 2 * kPi), 0.0f, 1e-3f);
    }
}

TEST(BayOutline, FourFaintOverlayStripsAlongTheBaysEdgesWithoutColliders) {
    for (const char* scene : {"V1", "V2"}) {
        SCOPED_TRACE(scene);
        LevelScene s(scene, AtLevel(30));
        s.t.Step();
        const engine::Object* bay = s.Find("Area_Finish");
        const Vector3 floor = bay->GetComponent<engine::MeshRenderer>()->size();
        for (int i = 1; i <= 4; ++i) {
            SCOPED_TRACE(i);
            const engine::Object* strip = s.Find("BayOutline_" + std::to_string(i));
            ASSERT_NE(strip, nullptr);
            // As a child of the bay the strip moves and turns with it, and its local position
            // below is measured from the bay's centre.
            EXPECT_EQ(strip->transform().parent(), &bay->transform());
            const auto* renderer = strip->GetComponent<engine::MeshRenderer>();
            ASSERT_NE(renderer, nullptr);
            const engine::Material& m = *renderer->material();
            EXPECT_TRUE(m.overlay);
            EXPECT_LT(m.color.a, 0.6f);
            // A collider here would put an obstacle around the very bay the car has to drive into.
            EXPECT_EQ(strip->GetComponent<engine::BoxCollider>(), nullptr);
            // Along an edge: its middle half the floor's width or depth from the bay's centre.
            const Vector3 at = strip->transform().localPosition();
            // The absolute values accept either of two opposite edges. A floor 3 wide and 6 deep
            // would need x at 1.5 or -1.5, or z at 3 or -3.
            EXPECT_TRUE(std::abs(std::abs(at.x) - floor.x / 2) < 1e-3f ||
                        std::abs(std::abs(at.z) - floor.z / 2) < 1e-3f);
            // The smaller side is the strip's thickness whichever way it runs, so one limit fits
            // all four.
            EXPECT_LT(std::min(renderer->size().x, renderer->size().z), 0.2f);
        }
    }
}

// --- The tutorial -------------------------------------------------------------------------------

testing_support::TestEngineOptions OnScreen(const std::filesystem::path& data) {
    // Options for a run that counts as having a player at a screen, with saved data in the given
    // directory. Two scenes given the same directory share their saved preferences.
    testing_support::TestEngineOptions o;
    o.dataDir = data;
    o.headless = false;
    return o;
}

TEST(Tutorial, ShowsOnLevelZeroToAPlayerAtAScreenUntilDismissed) {
    struct Case {
        int level;
        bool headless;
        bool seen;
        bool shown;
    };
    // The first row meets every condition for the tutorial; each of the others breaks just one: a
    // headless run, another level, or the seen mark already stored.
    for (const Case c : {Case{0, false, false, true}, Case{0, true, false, false},
                         Case{1, false, false, false}, Case{0, false, true, false}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << (c.headless ? " headless" : "")
                                        << (c.seen ? " seen" : ""));
        // A new directory for each case, so that a seen mark stored by one cannot hide the
        // tutorial in the next.
        testing_support::TempDir data;
        auto options = OnScreen(data.path());
        options.headless = c.headless;
        LevelScene s(
            "V1",
            [&] {
                StaticVariables::SetCurrentLevel(c.level);
                if (c.seen) engine::PlayerPrefs::SetInt(parking::kTutorialSeenKey, 1);
            },
            options);
        s.t.Step();
        EXPECT_EQ(s.Shown("PanelTutorial"), c.shown);
        // The hold must match the panel: a level without the tutorial starts running at once.
        EXPECT_EQ(s.gm().paused(), c.shown);
    }
}

TEST(Tutorial, HoldsTheLevelAsThePauseDoesAndIsShownOnce) {
    // Declared outside the block so that it outlives the first scene and hands its saved
    // preferences to the second.
    testing_support::TempDir data;
    {
        LevelScene s("V1", AtLevel(0), OnScreen(data.path()));
        s.t.Step();
        ASSERT_TRUE(s.Shown("PanelTutorial"));
        EXPECT_TRUE(s.t.engine.physics().paused());
        // The end waits, and the pause panel closing leaves the tutorial's hold on.
        StaticVariables::parked = true;
        s.gm().ShowPause(true);
        s.gm().ShowPause(false);
        // The car is marked as parked, so this poll would end the level if the tutorial's hold had
        // been lost with the pause panel.
        s.Poll();
        EXPECT_FALSE(s.gm().egpEnded);
        EXPECT_TRUE(s.gm().paused());
        s.Click("ButtonTutorialOk");
        EXPECT_FALSE(s.Shown("PanelTutorial"));
        EXPECT_FALSE(s.gm().paused());
        EXPECT_FALSE(s.t.engine.physics().paused());
        EXPECT_EQ(engine::PlayerPrefs::GetInt(parking::kTutorialSeenKey), 1);
        // The same poll with the same parked mark now ends the level, which shows that only the
        // hold had kept it back.
        s.Poll();
        EXPECT_TRUE(s.gm().egpEnded) << "the level runs on";
    }
    // A second start on the same saved data, after the first scene is gone, so the seen mark has
    // to come from storage.
    LevelScene again("V1", AtLevel(0), OnScreen(data.path()));
    again.t.Step();
    EXPECT_FALSE(again.Shown("PanelTutorial"));
    EXPECT_FALSE(again.gm().paused());
}

}  // namespace
