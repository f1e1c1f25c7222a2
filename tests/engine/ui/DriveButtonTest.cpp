/*
 * Checks that on-screen drive buttons hold their driving action exactly as long as they should,
 * using touch, mouse and key events pushed straight into the input system with no window. SetUp
 * lays out a throttle pedal and a left steering button in a strip along the bottom of a 1000 by
 * 2000 screen. Events wait in a queue until a step handles them, so each test pushes, steps and
 * then reads the actions. The cases cover several fingers, hidden controls, repeated presses and a
 * scene change.
 */
#include <gtest/gtest.h>

#include "engine/Input.h"
#include "engine/ui/Selectable.h"
#include "support/EngineFixture.h"
#include "ui/UiBuilder.h"

using engine::DriveAction;
using engine::InputEvent;

namespace {

// The on-screen pedals and steering of the level's driving controls.
struct DriveButtons : testing::Test {
    testing_support::TestEngine t;
    engine::World& world = t.engine.world();
    engine::InputSystem& input = t.engine.input();
    engine::Object* controls = nullptr;

    void SetUp() override {
        // The touch positions below rest on this size. The strip is 0.2 of 2000, so y runs from 0
        // to 400; the throttle covers x 800 to 1000 and the left button x 0 to 200.
        t.engine.application().SetScreenSize(1000, 2000);
        engine::Object& canvas = testing_support::MakeCanvas(world, "Hud", 0);
        controls = &testing_support::MakeRect(world, canvas, "uiControls", {0, 0}, {1, 0.2f});
        Pedal("Gas", DriveAction::Throttle, {0.8f, 0}, {1, 1});
        Pedal("SteerLeft", DriveAction::Left, {0, 0}, {0.2f, 1});
    }
    // The corners are fractions of the controls strip, not of the screen, so a height from 0 to 1
    // fills the strip.
    void Pedal(const char* name, DriveAction action, engine::Vector2 min, engine::Vector2 max) {
        engine::Object& o = testing_support::MakeImage(world, *controls, name, min, max);
        o.AddComponent<engine::ui::DriveButton>().action = action;
    }
};

TEST_F(DriveButtons, APedalHoldsItsActionWhileAFingerPressesIt) {
    input.Push(InputEvent::TouchDown(0, {900, 100}));  // gas
    input.Push(InputEvent::TouchDown(1, {100, 100}));  // steer left
    t.Step();
    engine::DriveInput d = engine::Input::GetDriveInput();
    EXPECT_EQ(d.throttle, 1.0f);
    EXPECT_EQ(d.steering, -1.0f);
    // Sliding off the pedal keeps it held, as a thumb on a phone does; lifting lets go.
    input.Push(InputEvent::TouchMove(0, {500, 600}));
    input.Push(InputEvent::TouchUp(1, {100, 100}));
    t.Step();
    d = engine::Input::GetDriveInput();
    EXPECT_EQ(d.throttle, 1.0f);
    EXPECT_EQ(d.steering, 0.0f);
    // The W key and the pedal together are still full throttle; the key alone keeps it.
    input.Push(InputEvent::Key(engine::KeyCode::W, true));
    // The key goes down and the finger lifts in the same step, so the action passes from one to
    // the other without a gap.
    input.Push(InputEvent::TouchUp(0, {500, 600}));
    t.Step();
    EXPECT_EQ(engine::Input::GetDriveInput().throttle, 1.0f);
    input.Push(InputEvent::Key(engine::KeyCode::W, false));
    t.Step();
    EXPECT_EQ(engine::Input::GetDriveInput().throttle, 0.0f);
}

TEST_F(DriveButtons, HidingTheControlsLetsGoOfWhatTheyHeld) {
    input.Push(InputEvent::TouchDown(0, {900, 100}));
    t.Step();
    ASSERT_TRUE(input.GetAction(DriveAction::Throttle));
    controls->SetActive(false);  // the crash panel replaces the controls
    // Read without a step in between: hiding the controls must let go at once. The finger then
    // lifts while they are hidden, and showing them again must not bring the hold back.
    EXPECT_FALSE(input.GetAction(DriveAction::Throttle));
    input.Push(InputEvent::TouchUp(0, {900, 100}));
    t.Step();
    controls->SetActive(true);
    EXPECT_FALSE(input.GetAction(DriveAction::Throttle));
}

TEST_F(DriveButtons, AFingerOrTheMouseReportedDownTwiceNeedsOnlyOneRelease) {
    // A landing reported again (as after a lift the system lost) is still one press.
    input.Push(InputEvent::TouchDown(0, {900, 100}));
    t.Step();
    // The same finger number lands again with no lift between. If each landing counted as a hold
    // of its own, the one release below would leave the throttle on.
    input.Push(InputEvent::TouchDown(0, {910, 100}));
    t.Step();
    ASSERT_TRUE(input.GetAction(DriveAction::Throttle));
    input.Push(InputEvent::TouchUp(0, {910, 100}));
    t.Step();
    EXPECT_FALSE(input.GetAction(DriveAction::Throttle));

    // The same for the mouse, here on the left button and with both presses in one step.
    input.Push(InputEvent::MouseButton(0, true, {100, 100}));
    input.Push(InputEvent::MouseButton(0, true, {100, 100}));
    t.Step();
    input.Push(InputEvent::MouseButton(0, false, {100, 100}));
    t.Step();
    EXPECT_FALSE(input.GetAction(DriveAction::Left));
}

TEST_F(DriveButtons, AControlKeptAcrossASceneLoadLetsGoWhenItsFingerLifts) {
    t.engine.scenes().Register("Next", [](engine::World&) { return engine::Status::Ok(); });
    // The canvas is the root of the controls, so keeping it keeps the pedals under it. The new
    // scene adds nothing, and the finger stays down throughout the load.
    world.DontDestroyOnLoad(*world.Find("Hud"));
    input.Push(InputEvent::TouchDown(0, {900, 100}));
    t.Step();
    ASSERT_TRUE(t.engine.scenes().LoadScene("Next").ok());
    t.Step();
    ASSERT_TRUE(input.GetAction(DriveAction::Throttle));
    // The lift comes after the load, so the press has to stay tied to the kept button for the
    // release to reach it.
    input.Push(InputEvent::TouchUp(0, {900, 100}));
    t.Step();
    EXPECT_FALSE(input.GetAction(DriveAction::Throttle));
}

}  // namespace
