/*
 * Drives a text input field on a whole engine: events are queued, a frame is stepped, and the
 * field's text, its label, the UI system's focus and the strings sent to the end-of-edit listener
 * are read back. Each test gets a fresh engine and field, so no focus or text carries over. Queued
 * events take effect in the next step, which is why the input helpers end with one. Where a press
 * is not the point, the field is focused from code instead.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiSystem.h"
#include "support/EngineFixture.h"
#include "ui/UiBuilder.h"

using engine::InputEvent;
using engine::KeyCode;
using engine::ui::InputField;

namespace {

// The level chooser: a number field with its label, and an OK button beside it.
struct InputFields : testing::Test {
    std::vector<std::string> endEdits;  // outlives the engine, whose teardown ends the edit
    testing_support::TestEngine t;
    engine::World& world = t.engine.world();
    engine::InputSystem& input = t.engine.input();
    InputField* field = nullptr;
    engine::ui::Text* label = nullptr;

    // On this screen the field covers x 200 to 800 and y 1000 to 1200, the OK button x 400 to 600
    // and y 600 to 800. The tests tap their centres, {500, 1100} and {500, 700}, so changed
    // anchors must keep those points inside.
    void SetUp() override {
        t.engine.application().SetScreenSize(1000, 2000);
        engine::Object& canvas = testing_support::MakeCanvas(world, "Hud", 0);
        engine::Object& panel =
            testing_support::MakeRect(world, canvas, "panelLevel", {0, 0}, {1, 1});
        engine::Object& o =
            testing_support::MakeImage(world, panel, "iField", {0.2f, 0.5f}, {0.8f, 0.6f});
        label = &testing_support::MakeRect(world, o, "Text", {0, 0}, {1, 1})
                     .AddComponent<engine::ui::Text>();
        // The label spans the whole field; out of raycasts, it leaves the press to the field's own
        // image.
        label->SetRaycastTarget(false);
        field = &o.AddComponent<InputField>();
        field->SetTextComponent(label);
        field->onEndEdit.AddListener([this](const std::string& s) { endEdits.push_back(s); });
        testing_support::MakeButton(world, panel, "Ok", {0.4f, 0.3f}, {0.6f, 0.4f});
    }
    void Tap(engine::Vector2 p) {
        input.Push(InputEvent::TouchDown(0, p));
        input.Push(InputEvent::TouchUp(0, p));
        t.Step();
    }
    void Type(const std::string& s) {
        input.Push(InputEvent::TypedText(s));
        t.Step();
    }
    // Press and release share one frame, so the key is not left held for later steps.
    void Key(KeyCode k) {
        input.Push(InputEvent::Key(k, true));
        input.Push(InputEvent::Key(k, false));
        t.Step();
    }
};

TEST_F(InputFields, AClickedFieldTakesTypedTextAndBackspaceAndReturnEndsTheEdit) {
    Type("12");  // not focused yet: ignored
    EXPECT_EQ(field->text(), "");
    Tap({500, 1100});
    ASSERT_TRUE(field->isFocused());
    EXPECT_EQ(t.engine.ui().focusedField(), field);
    Type("12");
    Type("5");
    Key(KeyCode::Backspace);
    Type("7");
    EXPECT_EQ(field->text(), "127");
    EXPECT_EQ(label->text(), "127");
    EXPECT_TRUE(endEdits.empty());
    Key(KeyCode::Return);
    EXPECT_FALSE(field->isFocused());
    EXPECT_THAT(endEdits, testing::ElementsAre("127"));
    Type("9");
    EXPECT_EQ(field->text(), "127");
}

TEST_F(InputFields, APressElsewhereOrHidingTheFieldEndsTheEditOnce) {
    Tap({500, 1100});
    Type("4");
    Tap({500, 700});  // the OK button
    EXPECT_FALSE(field->isFocused());
    Tap({500, 1100});
    Type("2");
    // The parent is the panel. No step follows, so the edit has to end inside SetActive itself; it
    // reports "42" because the second edit went on from the kept "4".
    field->gameObject().transform().parent()->gameObject().SetActive(false);
    EXPECT_THAT(endEdits, testing::ElementsAre("4", "42"));
    EXPECT_EQ(t.engine.ui().focusedField(), nullptr);
}

TEST_F(InputFields, AFieldHiddenByTheEndOfAnotherEditIsNotLeftFocused) {
    // A name field on a dialog that the level field's end of edit closes.
    engine::Object& dialog =
        testing_support::MakeRect(world, *world.Find("Hud"), "Dialog", {0, 0}, {1, 0.2f});
    auto& name = testing_support::MakeImage(world, dialog, "iName", {0, 0}, {1, 1})
                     .AddComponent<InputField>();
    field->onEndEdit.AddListener([&](const std::string&) { dialog.SetActive(false); });
    field->ActivateInputField();
    // Focusing this field ends the level field's edit, whose listener hides the dialog holding
    // this very field while it is still being activated. Focus must then rest on neither, and the
    // "7" typed next goes nowhere.
    name.ActivateInputField();
    Type("7");
    EXPECT_EQ(t.engine.ui().focusedField(), nullptr);
    EXPECT_FALSE(name.isFocused());
    EXPECT_EQ(name.text(), "");
}

TEST_F(InputFields, KeysTypedIntoAFieldDoNotDriveAndDriveAgainOnceTheEditEnds) {
    auto driving = [&] { return engine::Input::GetDriveInput().throttle; };
    Tap({500, 1100});
    ASSERT_TRUE(field->isFocused());
    input.Push(InputEvent::Key(KeyCode::W, true));
    input.Push(InputEvent::TypedText("w"));
    t.Step();
    EXPECT_EQ(driving(), 0.0f);                             // W types, it does not drive
    input.HoldAction(engine::DriveAction::Throttle, true);  // an on-screen pedal still does
    EXPECT_EQ(driving(), 1.0f);
    input.HoldAction(engine::DriveAction::Throttle, false);
    // W is let go while the field still has focus, so the press after Return is a new one and not
    // a key held over from the edit.
    input.Push(InputEvent::Key(KeyCode::W, false));
    Key(KeyCode::Return);
    ASSERT_FALSE(field->isFocused());
    input.Push(InputEvent::Key(KeyCode::W, true));
    t.Step();
    EXPECT_EQ(driving(), 1.0f);
}

TEST_F(InputFields, ContentTypeAndCharacterLimitFilterWhatIsTyped) {
    struct Case {
        engine::ui::ContentType type;
        int limit;
        std::string typed;
        std::string text;
    };
    using engine::ui::ContentType;
    // A limit of 0 means no limit. For integers a minus counts only in front: "-12a3.5" keeps it
    // and drops the "a" and the point, while "4-2" loses it.
    const Case cases[] = {
        {ContentType::IntegerNumber, 0, "-12a3.5", "-1235"},
        {ContentType::IntegerNumber, 0, "4-2", "42"},
        {ContentType::IntegerNumber, 3, "219219", "219"},
        {ContentType::Standard, 0, "Level 7!", "Level 7!"},
        {ContentType::Standard, 4, "héllo wörld", "héll"},  // characters, not bytes
    };
    for (const Case& c : cases) {
        field->SetText("");
        field->SetContentType(c.type);
        field->SetCharacterLimit(c.limit);
        field->ActivateInputField();
        Type(c.typed);
        EXPECT_EQ(field->text(), c.text) << c.typed;
    }
    // Works on what the last case left, "héll" in a field still focused, so that case has to stay
    // last.
    Key(KeyCode::Backspace);
    EXPECT_EQ(field->text(), "hél");  // a two-byte character goes whole
}

}  // namespace
