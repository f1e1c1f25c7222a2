/*
 * Checks how a button's click calls, written as data in a template, reach C++ methods. SetUp
 * registers a recording component and its methods by name, Build puts a list of calls into a small
 * level and instantiates it, and a click through the UI system runs them. The calls and the log
 * lines they leave are then compared. Methods and argument types are checked when the template is
 * built, whereas the target object is looked up by name at each click, so registration has to come
 * before Build and a target may come later or go away.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/Template.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "support/EngineFixture.h"

using testing::HasSubstr;

namespace {

// A level controller standing in for the game's: methods its panel buttons name.
class Controller : public engine::Component {
  public:
    // One entry for each call in the order they ran, with the argument written into the text, so a
    // single comparison checks order, method and value together.
    std::vector<std::string> calls;
    void ShowPause(bool active) {
        calls.push_back(active ? "ShowPause(True)" : "ShowPause(False)");
    }
    void ButtonNextLevel() { calls.push_back("ButtonNextLevel"); }
    void Spawn(int index) { calls.push_back("Spawn(" + std::to_string(index) + ")"); }
    void Say(const std::string& text) { calls.push_back("Say(" + text + ")"); }
};

struct Buttons : testing::Test {
    testing_support::TestEngine t;
    // Bound to the engine declared above it; members are initialised in that order, so the two
    // must not change places.
    engine::World& world = t.engine.world();

    void SetUp() override {
        t.engine.components().Register<Controller>("Controller");
        auto& methods = t.engine.ui().methods();
        // The four methods cover the kinds of argument a call can carry here: a bool, none, a
        // whole number and a text. The names are what the templates refer to, and the member
        // pointer gives the type an argument is checked against.
        methods.RegisterMethod<Controller>("Controller", "ShowPause", &Controller::ShowPause);
        methods.RegisterMethod<Controller>("Controller", "ButtonNextLevel",
                                           &Controller::ButtonNextLevel);
        methods.RegisterMethod<Controller>("Controller", "Spawn", &Controller::Spawn);
        methods.RegisterMethod<Controller>("Controller", "Say", &Controller::Say);
    }

    // The given text is put into the JSON as it stands, so it must be a whole array with its
    // brackets. Errors come back from either stage, parsing or instantiation, and the tests for
    // bad calls read them from the result.
    engine::Result<engine::Object*> Build(const std::string& onClick) {
        auto node = engine::ParseTemplate(R"({"name": "Level", "children": [
            {"name": "GameManager", "components": [{"type": "Controller"}]},
            {"name": "Button", "components": [{"type": "Image"},
              {"type": "Button", "onClick": )" +
                                              onClick + "}]}]}",
                                          "level");
        if (!node) return node.status();
        return world.InstantiateAsAuthored(*node);
    }
};

TEST_F(Buttons, PersistentCallsFromTheTemplateRunInOrderWithTheirArguments) {
    auto level = Build(R"([
        {"target": "GameManager", "component": "Controller", "method": "ShowPause", "argument": true},
        {"target": "GameManager", "component": "Controller", "method": "ButtonNextLevel"},
        {"target": "GameManager", "component": "Controller", "method": "Spawn", "argument": 3},
        {"target": "GameManager", "component": "Controller", "method": "Say", "argument": "hi"}])");
    ASSERT_TRUE(level.ok()) << level.error();
    engine::Object& button = (*level)->transform().Find("Button")->gameObject();
    auto* controller = world.Find("GameManager")->GetComponent<Controller>();
    // Added after the template's own calls, and expected to run after them: "code" is the last
    // entry below.
    button.GetComponent<engine::ui::Button>()->onClick.AddListener(
        [&] { controller->calls.push_back("code"); });

    ASSERT_TRUE(t.engine.ui().Click(button).ok());
    EXPECT_THAT(controller->calls, testing::ElementsAre("ShowPause(True)", "ButtonNextLevel",
                                                        "Spawn(3)", "Say(hi)", "code"));
}

TEST_F(Buttons, APersistentCallThatCannotBeResolvedRefusesTheTemplate) {
    struct Case {
        const char* onClick;
        const char* message;
    };
    // Each case breaks one thing: a method that is not registered, an argument left out where a
    // bool is needed, a number that is not whole, and an entry without its component. GameManager
    // exists in all of them, so the target is not what fails.
    const Case cases[] = {
        {R"([{"target": "GameManager", "component": "Controller", "method": "Fly"}])",
         "onClick[0]: no method Controller.Fly is registered"},
        {R"([{"target": "GameManager", "component": "Controller", "method": "ShowPause"}])",
         "Controller.ShowPause takes bool, the argument given is none"},
        {R"([{"target": "GameManager", "component": "Controller", "method": "Spawn",
              "argument": 1.5}])",
         "must be true or false, a whole number or a text"},
        {R"([{"target": "GameManager", "method": "ShowPause"}])",
         "needs \"target\", \"component\" and \"method\""},
    };
    for (const Case& c : cases) {
        auto level = Build(c.onClick);
        ASSERT_FALSE(level.ok()) << c.onClick;
        EXPECT_THAT(level.error(), HasSubstr(c.message));
    }
}

TEST_F(Buttons, ATargetMadeAfterTheButtonIsFoundByNameAtTheClick) {
    auto level = Build(R"([{"target": "LevelManager", "component": "Controller",
                             "method": "ButtonNextLevel"}])");
    // A target that does not exist yet is no reason to refuse the template, unlike an unknown
    // method.
    ASSERT_TRUE(level.ok()) << level.error();
    engine::Object& button = (*level)->transform().Find("Button")->gameObject();
    std::vector<std::string> lines;
    auto sub = engine::Log::Subscribe(
        [&](const std::string& m, const std::string&, engine::LogType) { lines.push_back(m); });
    // The click itself succeeds even though its call finds no target; the failure shows in the log
    // alone.
    ASSERT_TRUE(t.engine.ui().Click(button).ok());
    EXPECT_THAT(lines, testing::ElementsAre(HasSubstr(
                           "UI call Controller.ButtonNextLevel: no object \"LevelManager\"")));

    auto& later = world.CreateObject("LevelManager").AddComponent<Controller>();
    ASSERT_TRUE(t.engine.ui().Click(button).ok());
    EXPECT_THAT(later.calls, testing::ElementsAre("ButtonNextLevel"));
    world.Destroy(later.gameObject());
    // The step lets the destruction take effect before the next click. That click must look the
    // name up again and report it missing, not call the component it found last time, and the
    // reference to that component must not be used from here on.
    t.Step();
    lines.clear();
    int clicks = 0;
    button.GetComponent<engine::ui::Button>()->onClick.AddListener([&] { ++clicks; });
    ASSERT_TRUE(t.engine.ui().Click(button).ok());
    EXPECT_EQ(clicks, 1);  // the listeners in code still run
    EXPECT_THAT(lines, testing::ElementsAre(HasSubstr("no object \"LevelManager\"")));
}

}  // namespace
