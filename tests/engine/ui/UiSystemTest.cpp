#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "support/EngineFixture.h"
#include "ui/UiBuilder.h"

using engine::InputEvent;
using engine::Vector2;
using testing::HasSubstr;
using testing_support::MakeButton;
using testing_support::MakeCanvas;
using testing_support::MakeImage;
using testing_support::MakeRect;

namespace {

// A 1000 x 2000 screen: the game's HUD with a pause button in the top-right corner, and the
// house-ads overlay canvas (sorting order 32767) that can cover it.
struct UiSystem : testing::Test {
    testing_support::TestEngine t;
    engine::World& world = t.engine.world();
    engine::ui::UiSystem& ui = t.engine.ui();
    engine::InputSystem& input = t.engine.input();
    int pauseClicks = 0;
    engine::Object* hud = nullptr;
    engine::Object* pause = nullptr;

    void SetUp() override {
        t.engine.application().SetScreenSize(1000, 2000);
        hud = &MakeCanvas(world, "Hud", 0);
        pause = &MakeButton(world, *hud, "ButtonPause", {0.8f, 0.9f}, {1, 1}, &pauseClicks)
                     .gameObject();
    }
    // The centre of the pause button in pixels.
    static constexpr Vector2 kPausePoint{900, 1900};

    void MouseClick(Vector2 p) {
        input.Push(InputEvent::MouseButton(0, true, p));
        t.Step();
        input.Push(InputEvent::MouseButton(0, false, p));
        t.Step();
    }
};

TEST_F(UiSystem, AMouseClickAndATapBothReachAButton) {
    MouseClick(kPausePoint);
    EXPECT_EQ(pauseClicks, 1);
    input.Push(InputEvent::TouchDown(3, kPausePoint));
    t.Step();
    EXPECT_EQ(pauseClicks, 1);  // a click is the release
    input.Push(InputEvent::TouchMove(3, {910, 1910}));
    input.Push(InputEvent::TouchUp(3, {910, 1910}));
    t.Step();
    EXPECT_EQ(pauseClicks, 2);
    // The right and middle buttons do not click; a press elsewhere does not either.
    input.Push(InputEvent::MouseButton(1, true, kPausePoint));
    input.Push(InputEvent::MouseButton(1, false, kPausePoint));
    MouseClick({100, 100});
    EXPECT_EQ(pauseClicks, 2);
}

TEST_F(UiSystem, AClickReachesTheTopmostCanvasAndNotTheButtonUnderIt) {
    // Made before the HUD's sorting order is raised, so creation order is not what decides.
    engine::Object& ads = MakeCanvas(world, "CanvasAds", 32767);
    int adClicks = 0, exitClicks = 0;
    MakeButton(world, ads, "AdsSprite", {0, 0}, {1, 1}, &adClicks);
    MakeButton(world, ads, "Exit", {0.85f, 0.85f}, {1, 1}, &exitClicks);
    hud->GetComponent<engine::ui::Canvas>()->SetSortingOrder(10);

    EXPECT_EQ(ui.ClickAt(kPausePoint)->name(), "Exit");  // later sibling on top
    EXPECT_EQ(ui.ClickAt({500, 500})->name(), "AdsSprite");
    MouseClick(kPausePoint);
    EXPECT_EQ(exitClicks, 2);
    EXPECT_EQ(adClicks, 1);
    EXPECT_EQ(pauseClicks, 0);

    const auto canvases = ui.Canvases();  // draw order for a renderer
    ASSERT_EQ(canvases.size(), 2u);
    EXPECT_EQ(canvases[0]->gameObject().name(), "Hud");
    EXPECT_EQ(canvases[1]->gameObject().name(), "CanvasAds");

    // Once the overlay is gone the button under it answers again.
    world.Destroy(ads);
    t.Step();
    EXPECT_EQ(ui.ClickAt(kPausePoint), pause);
    EXPECT_EQ(pauseClicks, 1);
}

TEST_F(UiSystem, AnOverlayDestroyedByItsOwnClickTakesNoMorePressesInThatFrame) {
    // The house ad closes itself in its click: its canvas goes at the end of the frame.
    engine::Object& ads = MakeCanvas(world, "CanvasAds", 32767);
    int adClicks = 0;
    auto& sprite = MakeButton(world, ads, "AdsSprite", {0, 0}, {1, 1}, &adClicks);
    engine::Object* clickableInHandler = nullptr;
    sprite.onClick.AddListener([&] {
        world.Destroy(ads);
        clickableInHandler = ui.FindClickable("AdsSprite");
    });
    // Two fingers on the ad lift in the same frame: one click, and the second lift finds the
    // ad gone.
    input.Push(InputEvent::TouchDown(1, {500, 500}));
    input.Push(InputEvent::TouchDown(2, {600, 600}));
    t.Step();
    input.Push(InputEvent::TouchUp(1, {500, 500}));
    input.Push(InputEvent::TouchUp(2, {600, 600}));
    // A press later in that frame reaches the button under the ad.
    input.Push(InputEvent::MouseButton(0, true, kPausePoint));
    input.Push(InputEvent::MouseButton(0, false, kPausePoint));
    t.Step();
    EXPECT_EQ(adClicks, 1);
    EXPECT_EQ(clickableInHandler, nullptr);
    EXPECT_EQ(pauseClicks, 1);

    // A click in code on an object being destroyed is refused.
    engine::Object& again = MakeCanvas(world, "CanvasAds", 32767);
    engine::ui::Button& exit = MakeButton(world, again, "Exit", {0, 0}, {1, 1});
    world.Destroy(again);
    EXPECT_THAT(ui.Click(exit.gameObject()).error(), HasSubstr("is being destroyed"));
    EXPECT_EQ(ui.ClickAt(kPausePoint), pause);
}

TEST_F(UiSystem, AHiddenPanelTakesNoClicksAndLetsThemThroughToWhatIsUnder) {
    engine::Object& overlay = MakeCanvas(world, "Overlay", 5);
    engine::Object& pausePanel = MakeImage(world, overlay, "PausePanel", {0, 0}, {1, 1});
    int resumeClicks = 0;
    MakeButton(world, pausePanel, "Resume", {0.8f, 0.9f}, {1, 1}, &resumeClicks);

    EXPECT_EQ(ui.ClickAt(kPausePoint)->name(), "Resume");
    pausePanel.SetActive(false);
    EXPECT_EQ(ui.FindClickable("Resume"), nullptr);
    EXPECT_EQ(ui.ClickAt(kPausePoint), pause);
    EXPECT_THAT(ui.Click(*world.FindIncludingInactive("Resume")).error(), HasSubstr("is hidden"));
    EXPECT_EQ(resumeClicks, 1);

    // A shown panel's plain image swallows presses outside its buttons.
    pausePanel.SetActive(true);
    EXPECT_EQ(ui.ClickAt({100, 100}), nullptr);
    pausePanel.GetComponent<engine::ui::Image>()->SetRaycastTarget(false);
    EXPECT_EQ(ui.ClickAt(kPausePoint)->name(), "Resume");
    EXPECT_EQ(ui.ClickAt({100, 100}), nullptr);  // nothing under it at all
    // A canvas without a raycaster is only drawn.
    overlay.GetComponent<engine::ui::GraphicRaycaster>()->SetEnabled(false);
    EXPECT_EQ(ui.ClickAt(kPausePoint), pause);
}

TEST_F(UiSystem, AClickNeedsThePressAndTheReleaseOnTheSameInteractableControl) {
    int otherClicks = 0;
    MakeButton(world, *hud, "ButtonMenu", {0, 0.9f}, {0.2f, 1}, &otherClicks);
    // Pressed on one, let go over another: neither clicks.
    input.Push(InputEvent::MouseButton(0, true, kPausePoint));
    t.Step();
    input.Push(InputEvent::MouseButton(0, false, {100, 1950}));
    t.Step();
    EXPECT_EQ(pauseClicks + otherClicks, 0);
    // A canceled touch does not click.
    input.Push(InputEvent::TouchDown(1, kPausePoint));
    input.Push(InputEvent::TouchCancel(1));
    t.Step();
    EXPECT_EQ(pauseClicks, 0);

    auto& button = *pause->GetComponent<engine::ui::Button>();
    button.SetInteractable(false);
    MouseClick(kPausePoint);
    EXPECT_EQ(pauseClicks, 0);
    EXPECT_EQ(ui.FindClickable("ButtonPause"), nullptr);
    EXPECT_THAT(ui.Click(*pause).error(), HasSubstr("is not interactable"));
    button.SetInteractable(true);
    EXPECT_TRUE(ui.Click(*pause).ok());
    EXPECT_EQ(pauseClicks, 1);
    EXPECT_THAT(ui.Click(*hud).error(), HasSubstr("has no control"));
}

TEST_F(UiSystem, AClickOnAChildGraphicReachesTheButtonAboveIt) {
    engine::Object& label = MakeRect(world, *pause, "Label", {0, 0}, {1, 1});
    auto& text = label.AddComponent<engine::ui::Text>();
    text.SetText("||");
    EXPECT_EQ(ui.Raycast(kPausePoint), &text);  // children draw over their parents
    EXPECT_EQ(ui.ClickAt(kPausePoint), pause);
    EXPECT_EQ(pauseClicks, 1);
    const auto graphics = ui.Graphics(*hud->GetComponent<engine::ui::Canvas>());
    ASSERT_EQ(graphics.size(), 2u);
    EXPECT_EQ(graphics[1], &text);
}

TEST_F(UiSystem, AListenerThatThrowsIsLoggedAndTheOthersStillRun) {
    auto& button = *pause->GetComponent<engine::ui::Button>();
    button.onClick.AddListener([] { throw std::runtime_error("boom"); });
    std::vector<std::string> lines;
    auto sub = engine::Log::Subscribe(
        [&](const std::string& m, const std::string&, engine::LogType) { lines.push_back(m); });
    EXPECT_TRUE(ui.Click(*pause).ok());
    EXPECT_EQ(pauseClicks, 1);  // added first, so it ran before the thrower
    button.onClick.AddListener([&] { ++pauseClicks; });
    EXPECT_TRUE(ui.Click(*pause).ok());
    EXPECT_EQ(pauseClicks, 3);
    EXPECT_THAT(lines, testing::Contains(HasSubstr("boom")));
}

}  // namespace
