/*
 * Parses input scripts and plays them against a running engine, frame by frame. Text goes through
 * ParseInputScript into a list of commands; Play hands that list to a runner, which feeds the
 * engine's input as the test steps frames. A Probe component writes down what game code sees in
 * each frame, and buttons count their clicks. Frames are numbered from 1 and last 1/60 s, so the
 * expected frame numbers follow from the seconds in the script.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Input.h"
#include "engine/InputScript.h"
#include "engine/Time.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"
#include "ui/UiBuilder.h"

using engine::DriveAction;
using engine::Input;
using engine::InputScriptRunner;
using engine::KeyCode;
using engine::ParseInputScript;
using engine::ScriptCommand;
using testing::HasSubstr;

namespace {

// Notes, every frame, what a component reads from the input.
class Probe : public engine::Component {
  public:
    // phase and position mean something only when touches is above 0; without a touch they keep
    // the values Update starts with.
    struct Frame {
        std::int64_t frame;
        double time;
        bool throttle;
        bool returnDown;
        int touches;
        engine::TouchPhase phase;
        engine::Vector2 position;
    };
    std::vector<Frame> frames;

    void Update() override {
        Frame f{engine::Time::frameCount(),
                engine::Time::time(),
                Input::GetAction(DriveAction::Throttle),
                Input::GetKeyDown(KeyCode::Return),
                Input::touchCount(),
                engine::TouchPhase::Began,
                {}};
        if (f.touches > 0) {
            f.phase = Input::GetTouch(0).phase;
            f.position = Input::GetTouch(0).position;
        }
        frames.push_back(f);
    }
    // The frames in which `pick` held.
    template <class Pick>
    std::vector<std::int64_t> When(Pick pick) const {
        std::vector<std::int64_t> out;
        for (const Frame& f : frames) {
            if (pick(f)) out.push_back(f.frame);
        }
        return out;
    }
};

// Members are destroyed in reverse order, so the runner goes before the engine it was given. probe
// belongs to the world inside t.
struct InputScripts : testing::Test {
    testing_support::TestEngine t;
    Probe* probe = nullptr;
    std::unique_ptr<InputScriptRunner> runner;

    void SetUp() override {
        // A size of 1000 by 2000 turns the anchors used below into round pixels: an anchor of
        // {0.8, 0.9} is the point (800, 1800).
        t.engine.application().SetScreenSize(1000, 2000);
        probe = &t.engine.world().CreateObject("Probe").AddComponent<Probe>();
    }
    // Nothing of the script has run when this returns; commands take effect in the frames the test
    // steps afterwards.
    void Play(const std::string& text) {
        auto script = ParseInputScript(text, "test.script");
        ASSERT_TRUE(script.ok()) << script.error();
        runner = std::make_unique<InputScriptRunner>(t.engine, std::move(script).value());
    }
};

TEST(InputScript, ParsesEveryCommandWithItsValues) {
    auto script = ParseInputScript(R"(# a drive to the finish
        hold throttle 2.5
        press Left
        release left
        press LeftAlt
        press mouse2

        click Button Play
        tap ButtonPause
        touch 10 20
        drag 1 2 3 4 0.5
        move 5 6
        scroll -1
        type 42
        wait 1
        timeout 3
        wait-log Level 7 loaded
        quit
    )",
                                   "drive.script");
    ASSERT_TRUE(script.ok()) << script.error();
    const auto& c = script->commands;
    ASSERT_EQ(c.size(), 16u);
    EXPECT_EQ(c[0].kind, ScriptCommand::Kind::Hold);
    EXPECT_EQ(c[0].action, DriveAction::Throttle);
    EXPECT_EQ(c[0].seconds, 2.5);
    EXPECT_EQ(c[0].line, 2);
    EXPECT_EQ(c[1].target, ScriptCommand::Target::Action);  // "left" is the driving action
    EXPECT_EQ(c[3].key, KeyCode::LeftAlt);
    EXPECT_EQ(c[4].target, ScriptCommand::Target::MouseButton);
    EXPECT_EQ(c[4].button, 2);
    // A name runs to the end of the line, spaces included.
    EXPECT_EQ(c[5].text, "Button Play");
    EXPECT_EQ(c[5].line, 8);
    EXPECT_EQ(c[7].from, engine::Vector2(10, 20));
    EXPECT_EQ(c[8].to, engine::Vector2(3, 4));
    EXPECT_EQ(c[10].notches, -1.0f);
    EXPECT_EQ(c[11].text, "42");
    EXPECT_EQ(c[14].text, "Level 7 loaded");
    EXPECT_EQ(c[15].kind, ScriptCommand::Kind::Quit);
}

TEST(InputScript, MistakesNameTheLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"wait 1\nfly 3", "s line 2: unknown command \"fly\""},
        {"# c\n\nhold throttle", "s line 3: usage: hold KEY|ACTION|mouseN SECONDS"},
        {"hold throttle soon", "line 1: seconds must be a number of 0 or more, not \"soon\""},
        {"wait -1", "seconds must be a number of 0 or more, not \"-1\""},
        {"wait nan", "not \"nan\""},
        {"press F13", "\"F13\" is neither a driving action"},
        {"drag 1 2 3 4", "usage: drag X1 Y1 X2 Y2 SECONDS"},
        {"touch 1 y", "a screen coordinate must be a number, not \"y\""},
        {"touch 1e39 0", "not \"1e39\""},  // beyond a float: it would read as infinite
        {"scroll -1e39", "not \"-1e39\""},
        {"click", "usage: click OBJECT-NAME"},
        {"wait-log", "usage: wait-log TEXT"},
        {"quit now", "usage: quit"},
    };
    for (const Case& c : cases) {
        auto script = ParseInputScript(c.text, "s");
        ASSERT_FALSE(script.ok()) << c.text;
        EXPECT_THAT(script.error(), HasSubstr(c.message));
    }
}

TEST(InputScript, AFileIsReadOrTheReasonGiven) {
    testing_support::TempDir dir;
    // Windows line ends: a carriage return left on W would make it an unknown key.
    dir.Write("ok.script", "press W\r\nwait 1\r\n");
    auto ok = engine::LoadInputScript(dir.path() / "ok.script");
    ASSERT_TRUE(ok.ok()) << ok.error();
    EXPECT_EQ(ok->commands.size(), 2u);
    EXPECT_THAT(engine::LoadInputScript(dir.path() / "none.script").error(),
                HasSubstr("no input script file"));
    EXPECT_THAT(engine::LoadInputScript(dir.path()).error(), HasSubstr("no input script file"));
    dir.Write("bad.script", "wait 1\npress");
    EXPECT_THAT(engine::LoadInputScript(dir.path() / "bad.script").error(),
                HasSubstr("bad.script line 2: usage: press"));
}

TEST_F(InputScripts, HoldsAndWaitsRunOnGameTime) {
    Play("wait 0.5\nhold throttle 0.25\npress Return\nrelease Return\nwait 1\npress Return\nquit");
    t.StepUntil([&] { return t.engine.finished(); }, 300);
    ASSERT_TRUE(t.engine.finished());
    EXPECT_TRUE(runner->finished());
    // The script starts in frame 1: the hold starts in frame 31 (0.5 s on) and lasts 15 frames.
    const auto throttle = probe->When([](const Probe::Frame& f) { return f.throttle; });
    // 0.25 s is 15 frames, 31 to 45. Return then goes down and up in frame 46, and the 1 s wait
    // begun there ends 60 frames on, in 106.
    ASSERT_EQ(throttle.size(), 15u);
    EXPECT_EQ(throttle.front(), 31);
    EXPECT_THAT(probe->When([](const Probe::Frame& f) { return f.returnDown; }),
                testing::ElementsAre(46, 106));
    EXPECT_EQ(probe->frames.back().frame, 106);  // quit in the frame of the last press
}

TEST_F(InputScripts, WaitLogWaitsForALineLoggedSinceTheLastMatch) {
    Play("wait-log Level loaded\npress Return\nwait-log never said\n");
    // Lets the failure end the run, which is what StepUntil below waits for.
    runner->SetQuitOnFailure(true);
    t.Steps(9);
    engine::Log::Info("Level loaded: 4");  // in frame 9's wake, before frame 10
    t.Steps(2);
    EXPECT_THAT(probe->When([](const Probe::Frame& f) { return f.returnDown; }),
                testing::ElementsAre(10));
    // Frame 10 is at 10/60 s. Frame 610 is exactly 10 s later and still within the limit, so the
    // wait fails in frame 611, at 10 + 11/60 s.
    t.StepUntil([&] { return t.engine.finished(); }, 2000);
    EXPECT_TRUE(runner->failed());
    EXPECT_THAT(runner->error(),
                HasSubstr("test.script line 3: no log line holding \"never said\" within 10 s"));
    // The wait began in frame 10; it gives up in the first frame more than 10 s after it.
    EXPECT_NEAR(probe->frames.back().time, 10 + 11.0 / 60, 1e-6);
}

TEST_F(InputScripts, AWaitLogSeesItsLineAmongMoreThanTheRunnerKeeps) {
    Play("wait-log Level won\npress Return");
    engine::Log::SetStderr(false);
    // 1800 other lines come first, 600 before each frame, and the awaited one is logged last. The
    // runner must match it in the single frame that follows and press Return in that same frame.
    for (int frame = 0; frame < 3; ++frame) {
        for (int i = 0; i < 600; ++i)
            engine::Log::Info("Banner refreshed " + std::to_string(i));
        t.Step();
    }
    engine::Log::Info("Level won");
    engine::Log::SetStderr(true);
    t.Step();
    EXPECT_TRUE(runner->finished());
    EXPECT_FALSE(runner->failed()) << runner->error();
}

TEST_F(InputScripts, ClickWaitsForItsControlAndPressesItThroughTheUi) {
    engine::World& world = t.engine.world();
    engine::Object& canvas = testing_support::MakeCanvas(world, "Hud", 0);
    int clicks = 0;
    auto& play = testing_support::MakeButton(world, canvas, "ButtonPlay", {0.4f, 0.4f},
                                             {0.6f, 0.6f}, &clicks);
    play.gameObject().SetActive(false);  // shown half a second in
    // timeout holds for the commands after it: the first two clicks run under the default 10 s,
    // the last under 0.5 s.
    Play("click ButtonPlay\ntap ButtonPlay\ntimeout 0.5\nclick Nowhere");
    t.StepSeconds(0.5);
    EXPECT_EQ(clicks, 0);
    play.gameObject().SetActive(true);
    t.Steps(4);  // press, release; press, release
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(runner->finished());
    t.StepSeconds(0.6);
    EXPECT_THAT(runner->error(),
                HasSubstr("line 4: no shown, interactable control named \"Nowhere\" within 0.5 s"));
}

TEST_F(InputScripts, AMouseButtonPressesWhereTheScriptLastMovedTheMouse) {
    engine::World& world = t.engine.world();
    int clicks = 0;
    // The button covers x 800 to 1000 and y 1800 to 2000, so (900, 1900) is its centre.
    testing_support::MakeButton(world, testing_support::MakeCanvas(world, "Hud", 0), "ButtonPause",
                                {0.8f, 0.9f}, {1, 1}, &clicks);
    // All in the first frame: the press comes after the move, so it lands on the button.
    Play("move 900 1900\npress mouse0\nrelease mouse0");
    t.Step();
    EXPECT_EQ(engine::Input::mousePosition(), engine::Vector2(900, 1900));
    EXPECT_EQ(clicks, 1);
}

TEST_F(InputScripts, AClickSeesWhatTheInputBeforeItDidToTheUi) {
    // Two pages of a menu, each with a "Next" button; the first page's one shows the second.
    engine::World& world = t.engine.world();
    engine::Object& canvas = testing_support::MakeCanvas(world, "Menu", 0);
    engine::Object& page1 = testing_support::MakeRect(world, canvas, "Page1", {0, 0}, {1, 1});
    engine::Object& page2 = testing_support::MakeRect(world, canvas, "Page2", {0, 0}, {1, 1});
    int clicks1 = 0, clicks2 = 0;
    // The two buttons share a name but not a place: they lie at opposite ends of the screen. A
    // second click aimed at the old spot would miss.
    testing_support::MakeButton(world, page1, "Next", {0, 0.8f}, {1, 1}, &clicks1)
        .onClick.AddListener([&] {
            page1.SetActive(false);
            page2.SetActive(true);
        });
    testing_support::MakeButton(world, page2, "Next", {0, 0}, {1, 0.2f}, &clicks2);
    page2.SetActive(false);
    Play("click Next\nclick Next");
    // Two frames a click make four; the second click must look Next up only after the first
    // release has swapped the pages.
    t.Steps(6);
    EXPECT_EQ(clicks1, 1);
    EXPECT_EQ(clicks2, 1);
    EXPECT_TRUE(runner->finished());
    EXPECT_FALSE(runner->failed()) << runner->error();
}

TEST_F(InputScripts, AClickOnACoveredControlFailsNamingWhatCoversIt) {
    engine::World& world = t.engine.world();
    int clicks = 0;
    testing_support::MakeButton(world, testing_support::MakeCanvas(world, "Hud", 0), "ButtonPause",
                                {0, 0}, {1, 1}, &clicks);
    // A full-screen button on a canvas of order 32767, against 0 for the one below it, takes the
    // press in place of ButtonPause.
    testing_support::MakeImage(world, testing_support::MakeCanvas(world, "CanvasAds", 32767),
                               "AdsSprite", {0, 0}, {1, 1})
        .AddComponent<engine::ui::Button>();
    // With no time to wait the click fails within the 3 frames stepped, instead of after the
    // default 10 s.
    Play("timeout 0\nclick ButtonPause");
    t.Steps(3);
    EXPECT_EQ(clicks, 0);
    EXPECT_THAT(runner->error(), HasSubstr("\"ButtonPause\" is covered at its centre (500, 1000) "
                                           "by \"AdsSprite\""));
}

TEST_F(InputScripts, ADragMovesAFingerEveryFrameFromOnePointToTheOther) {
    Play("drag 100 500 400 200 0.1");
    t.Steps(10);
    // Index i holds frame i + 1: f[3] is frame 4, 3/60 = 0.05 s after the landing.
    const auto& f = probe->frames;
    // Lands in frame 1, moves in frames 2 to 6, arrives and lifts in frame 7 (0.1 s later).
    EXPECT_EQ(f[0].phase, engine::TouchPhase::Began);
    EXPECT_EQ(f[0].position, engine::Vector2(100, 500));
    for (int i = 1; i < 6; ++i)
        EXPECT_EQ(f[i].phase, engine::TouchPhase::Moved) << i;
    EXPECT_NEAR(f[3].position.x, 100 + 300 * 0.5, 1e-3);  // halfway at 0.05 s
    EXPECT_EQ(f[6].phase, engine::TouchPhase::Ended);
    EXPECT_EQ(f[6].position, engine::Vector2(400, 200));
    // The lifted finger is still counted in the frame that reports Ended and is gone in the next.
    EXPECT_EQ(f[7].touches, 0);
    EXPECT_TRUE(runner->finished());
}

}  // namespace
