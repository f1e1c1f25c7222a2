/*
 * Feeds synthetic input events to the engine and checks what game code reads back through the
 * static Input calls. The tests follow one path: push events into the input system, run a frame
 * with Step, then read that frame's key edges, axes, touches, typed text or drive input. Several
 * events pushed before one Step fold into a single frame's result, and edges and movement last for
 * that frame only. Held drive actions work differently: they are counted, and a read sees them
 * without a frame in between. The last test needs no engine and checks the names of keys and
 * actions.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/ui/UiSystem.h"
#include "support/EngineFixture.h"
#include "ui/UiBuilder.h"

using engine::DriveAction;
using engine::Input;
using engine::InputEvent;
using engine::KeyCode;
using engine::TouchPhase;
using engine::Vector2;

namespace {

// GoogleTest builds a new fixture for each test, so a key or touch left down in one test cannot
// leak into the next.
struct InputSystem : testing::Test {
    testing_support::TestEngine t;
    // Bound to the input system inside t, so t has to stay declared above it: members are
    // initialised in the order of their declaration.
    engine::InputSystem& input = t.engine.input();
    // Pushes the event without running a frame, so a caller can put several events into one frame
    // before it calls Step.
    void Key(KeyCode k, bool down) { input.Push(InputEvent::Key(k, down)); }
};

TEST_F(InputSystem, AKeyIsDownInTheFrameItIsPressedHeldUntilReleasedAndUpInThatFrame) {
    Key(KeyCode::LeftAlt, true);
    t.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::LeftAlt));
    EXPECT_TRUE(Input::GetKey(KeyCode::LeftAlt));
    Key(KeyCode::LeftAlt, true);  // a repeat from the keyboard makes no second edge
    t.Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::LeftAlt));
    EXPECT_TRUE(Input::GetKey(KeyCode::LeftAlt));
    Key(KeyCode::LeftAlt, false);
    t.Step();
    // The up edge shows in the same frame in which the key stops being held, and the next Step
    // clears it although no further event arrives.
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::LeftAlt));
    EXPECT_FALSE(Input::GetKey(KeyCode::LeftAlt));
    t.Step();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::LeftAlt));

    // Pressed and released between two frames: both edges show, and it is not held.
    Key(KeyCode::Escape, true);
    Key(KeyCode::Escape, false);
    t.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));

    // Mouse buttons the same way; the middle one is 2.
    input.Push(InputEvent::MouseButton(2, true, {10, 20}));
    t.Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(2));
    EXPECT_TRUE(Input::GetMouseButton(2));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vector2(10, 20));
    // No release event is pushed for button 2, yet the next frame must report it going up, so that
    // code waiting for the release still gets it.
    input.ReleaseAll();  // the window lost focus
    t.Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(2));
    EXPECT_FALSE(Input::GetMouseButton(2));
}

TEST_F(InputSystem, AxesReadThisFramesMouseMovementWheelAndArrowKeys) {
    // This move gets a frame of its own to set a known starting point; otherwise the movement
    // below would be measured from wherever the mouse was before.
    input.Push(InputEvent::MouseMove({100, 100}));
    t.Step();
    input.Push(InputEvent::MouseMove({120, 95}));
    input.Push(InputEvent::MouseMove({130, 90}));
    input.Push(InputEvent::MouseWheel(1));
    input.Push(InputEvent::MouseWheel(2));
    t.Step();
    // Movement counts from the last frame's position to the final one, at a tenth per pixel: x
    // goes from 100 to 130, giving 3.0, and y from 100 to 90, giving -1.0. The wheel events add up
    // first: 1 + 2 = 3, giving 0.3.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 3.0f);  // 30 pixels
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.3f);
    // A frame without mouse events brings these axes back to zero; they report change and not
    // position.
    t.Step();
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);

    struct Case {
        std::vector<KeyCode> held;
        float horizontal, vertical;
    };
    // Letters and arrows feed the same two axes, and opposite keys cancel out: A gives -1,
    // RightArrow gives +1, so together they read 0. A diagonal is not scaled down: W with D reads
    // 1 on both axes.
    const Case cases[] = {
        {{KeyCode::RightArrow}, 1, 0},
        {{KeyCode::A}, -1, 0},
        {{KeyCode::A, KeyCode::RightArrow}, 0, 0},
        {{KeyCode::W, KeyCode::D}, 1, 1},
        {{KeyCode::DownArrow}, 0, -1},
    };
    for (const Case& c : cases) {
        for (KeyCode k : c.held)
            Key(k, true);
        t.Step();
        // The first held key names the failing case, so each case must list at least one key.
        EXPECT_EQ(Input::GetAxis("Horizontal"), c.horizontal) << engine::KeyCodeName(c.held[0]);
        EXPECT_EQ(Input::GetAxis("Vertical"), c.vertical) << engine::KeyCodeName(c.held[0]);
        // All cases run on one engine, so the keys are released and a frame is run before the next
        // case presses its own.
        for (KeyCode k : c.held)
            Key(k, false);
        t.Step();
    }

    std::vector<std::string> errors;
    // The callback writes to errors by reference, so errors is declared first and is destroyed
    // after the subscription.
    auto sub =
        engine::Log::Subscribe([&](const std::string& m, const std::string&, engine::LogType type) {
            if (type == engine::LogType::Error) errors.push_back(m);
        });
    EXPECT_EQ(Input::GetAxis("Jump"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Jump"), 0.0f);
    // An unknown axis reads as 0 and logs an error, but asking for it twice logs just one line, so
    // code that polls it every frame does not flood the log.
    EXPECT_THAT(errors, testing::ElementsAre(testing::HasSubstr("\"Jump\" is not set up")));
}

TEST_F(InputSystem, TouchesHaveAPhaseAndTheirMovementSinceTheLastFrame) {
    // The finger's id is 7 while its place in the touch list is 0; GetTouch takes the place, not
    // the id.
    input.Push(InputEvent::TouchDown(7, {100, 200}));
    t.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));
    t.Step();
    // A finger that sends no event stays in the list, and its phase goes from Began to Stationary
    // by itself.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    input.Push(InputEvent::TouchMove(7, {104, 203}));
    input.Push(InputEvent::TouchMove(7, {110, 195}));
    input.Push(InputEvent::TouchDown(8, {500, 500}));  // a second finger lands
    t.Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // Both moves fall into one frame, so the delta runs from the old position to the last one:
    // (110, 195) - (100, 200) = (10, -5). The stop at (104, 203) leaves no trace.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, -5));
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(110, 195));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    input.Push(InputEvent::TouchMove(7, {110, 195}));  // reported, but not moved
    input.Push(InputEvent::TouchUp(8, {520, 500}));
    t.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    // A lifted finger stays listed for one more frame, so that its end can be seen. The lift
    // carries a position too, and moving from x 500 to 520 counts as its last delta.
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).deltaPosition, Vector2(20, 0));
    input.Push(InputEvent::TouchCancel(7));
    t.Step();
    ASSERT_EQ(Input::touchCount(), 1);  // the lifted finger is gone
    // Finger 7 is still at place 0. A cancel also keeps the touch listed for one frame before the
    // list becomes empty.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    t.Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputSystem, ALeftMouseDragOffTheUiStandsForAFingerOnlyWhileSwitchedOn) {
    // A button over the bottom-left quarter of the screen; the rest is no UI.
    engine::Object& canvas = testing_support::MakeCanvas(t.engine.world(), "Hud", 0);
    engine::ui::Button& button =
        testing_support::MakeButton(t.engine.world(), canvas, "Gas", {0, 0}, {0.5f, 0.5f});
    const Vector2 onButton(100, 100);
    const Vector2 offUi(800, 2000);
    auto press = [&](int mouseButton, bool down, Vector2 at) {
        input.Push(InputEvent::MouseButton(mouseButton, down, at));
    };

    // Off, as in a headless run: the mouse is only the mouse.
    press(0, true, offUi);
    t.Step();
    EXPECT_EQ(Input::touchCount(), 0);
    // The button is let go before the switch below is turned on, so the next press is a fresh one.
    press(0, false, offUi);
    t.Step();

    input.SetMouseDragAsTouch(true);
    press(0, true, offUi);
    t.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, engine::InputSystem::kMouseTouchId);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, offUi);
    input.Push(InputEvent::MouseMove({805, 1990}));
    input.Push(InputEvent::MouseMove({810, 1995}));
    t.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // Measured over the whole frame, as for a finger: from (800, 2000) to (810, 1995).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, -5));
    t.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    press(0, false, {812, 1995});  // the release moves it a last time
    t.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // Counted from the last move and not from the press: 812 - 810 = 2.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(2, 0));
    t.Step();
    EXPECT_EQ(Input::touchCount(), 0);

    // A press on the UI is the button's alone, and dragging off it later makes no touch.
    press(0, true, onButton);
    t.Step();
    EXPECT_TRUE(t.engine.ui().IsPressed(button));
    // The button is still held when the pointer leaves the UI. What counts is where the press
    // began, so the touch list has to stay empty.
    input.Push(InputEvent::MouseMove(offUi));
    t.Step();
    EXPECT_EQ(Input::touchCount(), 0);
    press(0, false, offUi);
    // Nor does a drag with another button.
    press(1, true, offUi);
    input.Push(InputEvent::MouseMove({900, 2000}));
    t.Step();
    EXPECT_EQ(Input::touchCount(), 0);
    press(1, false, offUi);

    // A finger landing cancels the mouse's touch; while it is down the mouse makes none.
    press(0, true, offUi);
    t.Step();
    input.Push(InputEvent::TouchDown(0, {600, 1500}));
    t.Step();
    ASSERT_EQ(Input::touchCount(), 2);
    // The mouse touch keeps place 0 for the frame that reports its cancel, which puts the new
    // finger at place 1.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
    press(0, false, offUi);
    // A new press off the UI would normally start a touch. With the finger still down the count
    // stays 1, and the entry left is the finger's id 0.
    press(0, true, offUi);
    t.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    press(0, false, offUi);
    input.Push(InputEvent::TouchUp(0, {600, 1500}));
    // The first frame reports the lifted finger and the second drops it, so the next part starts
    // with no touches.
    t.Steps(2);

    // Switched off in the middle of a drag: it lifts as canceled.
    press(0, true, offUi);
    t.Step();
    input.SetMouseDragAsTouch(false);
    // The mouse button is still down here, so it is the switch alone that ends the touch; the
    // frame after has none, although no release was pushed.
    t.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    t.Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputSystem, TypedTextIsThisFramesOnly) {
    input.Push(InputEvent::TypedText("4"));
    input.Push(InputEvent::TypedText("2"));
    t.Step();
    // Text events are joined in the order they were pushed, and the next frame starts again from
    // an empty string.
    EXPECT_EQ(Input::inputString(), "42");
    t.Step();
    EXPECT_EQ(Input::inputString(), "");
}

TEST_F(InputSystem, DrivingActionsFoldKeysAndHoldsIntoThrottleSteeringAndBrake) {
    struct Case {
        std::vector<KeyCode> keys;
        std::vector<DriveAction> holds;
        float throttle, steering, brake;
    };
    // Each row gives keys, held actions, then the expected throttle, steering and brake. Keys and
    // holds count alike, so W (+1) against a held Reverse (-1) leaves throttle 0, while Handbrake
    // still sets the brake to 1.
    const Case cases[] = {
        {{KeyCode::W}, {}, 1, 0, 0},
        {{KeyCode::UpArrow, KeyCode::LeftArrow}, {}, 1, -1, 0},
        {{KeyCode::S, KeyCode::D}, {}, -1, 1, 0},
        {{KeyCode::Space}, {}, 0, 0, 1},
        {{}, {DriveAction::Reverse, DriveAction::Right}, -1, 1, 0},
        {{KeyCode::W}, {DriveAction::Reverse, DriveAction::Handbrake}, 0, 0, 1},
    };
    for (const Case& c : cases) {
        for (KeyCode k : c.keys)
            Key(k, true);
        for (DriveAction a : c.holds)
            input.HoldAction(a, true);
        t.Step();
        const engine::DriveInput d = Input::GetDriveInput();
        EXPECT_EQ(d.throttle, c.throttle);
        EXPECT_EQ(d.steering, c.steering);
        EXPECT_EQ(d.brake, c.brake);
        for (KeyCode k : c.keys)
            Key(k, false);
        // Holds are counted, so each one has to be given back here or it would carry over into the
        // next case.
        for (DriveAction a : c.holds)
            input.HoldAction(a, false);
        t.Step();
        EXPECT_EQ(Input::GetDriveInput().throttle, 0.0f);
    }

    // Two holders (a pedal and a script) need two releases; a stray release changes nothing.
    input.HoldAction(DriveAction::Throttle, false);
    input.HoldAction(DriveAction::Throttle, true);
    input.HoldAction(DriveAction::Throttle, true);
    input.HoldAction(DriveAction::Throttle, false);
    // The count goes 0 after the stray release, then 1, 2 and 1, so the action is still held. If
    // the stray release had taken it to -1, the count would be 0 at this point and the check would
    // fail.
    EXPECT_TRUE(Input::GetAction(DriveAction::Throttle));
    input.HoldAction(DriveAction::Throttle, false);
    EXPECT_FALSE(Input::GetAction(DriveAction::Throttle));
}

// Parsing ignores case, a digit stands for its Alpha key, and both "None" and an unknown name give
// nullopt.
TEST(InputNames, KeysAndActionsAreNamedAsTheyAreWritten) {
    EXPECT_EQ(engine::ParseKeyCode("leftalt"), KeyCode::LeftAlt);
    EXPECT_EQ(engine::ParseKeyCode("7"), KeyCode::Alpha7);
    EXPECT_EQ(engine::ParseKeyCode("w"), KeyCode::W);
    EXPECT_EQ(engine::ParseKeyCode("None"), std::nullopt);
    EXPECT_EQ(engine::ParseKeyCode("F13"), std::nullopt);
    // Sends every key value from 1 up through its name and back. Two keys sharing a name would
    // fail here, since parsing can return only one of them.
    for (int k = 1; k < engine::kKeyCodeCount; ++k) {
        const auto key = static_cast<KeyCode>(k);
        EXPECT_EQ(engine::ParseKeyCode(engine::KeyCodeName(key)), key);
    }
    EXPECT_EQ(engine::ParseDriveAction("HANDBRAKE"), DriveAction::Handbrake);
    EXPECT_STREQ(engine::DriveActionName(DriveAction::Reverse), "Reverse");
    EXPECT_STREQ(engine::TouchPhaseName(TouchPhase::Stationary), "Stationary");
}

}  // namespace
