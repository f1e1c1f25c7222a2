/*
 * Checks how coroutines started on a component are resumed, ended and reported while the engine is
 * stepped frame by frame. Small components hold the routines and note times or frame numbers in
 * their own fields, which the tests compare with exact frames. A started routine runs at once up
 * to its first wait, so the frame in which it is started counts. Time comes from an injected
 * clock: a step moves it by a sixtieth of a second, and a test may push it further.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "support/EngineFixture.h"

using engine::NextFrame;
using engine::Routine;
using engine::Time;
using engine::WaitForSeconds;
using engine::WaitUntil;
using testing::ElementsAre;
using testing_support::TestEngine;

namespace {

// Sets a flag when the routine's frame is destroyed, however it ends.
struct FrameWatch {
    // Shared with the test, which can still read the flag after the component and its routine are
    // gone.
    std::shared_ptr<bool> gone;
    ~FrameWatch() {
        // A watch without a flag can be destroyed too.
        if (gone) *gone = true;
    }
};

// The end-of-level poll's shape: from Start, wait 0.1 s, check, repeat.
class Poller : public engine::Component {
  public:
    std::vector<double> checks;  // game time of each check
    std::vector<std::int64_t> frames;
    double startedAt = -1;
    std::shared_ptr<bool> frameGone = std::make_shared<bool>(false);

    void Start() override {
        startedAt = Time::time();
        StartRoutine(Poll());
    }

  private:
    Routine Poll() {
        // A local of a coroutine lives in its frame, so this destructor runs when the frame is
        // destroyed, although the loop never ends by itself.
        FrameWatch watch{frameGone};
        while (true) {
            co_await WaitForSeconds{0.1};
            checks.push_back(Time::time());
            frames.push_back(Time::frameCount());
        }
    }
};

TEST(Routines, APollOfATenthOfASecondFirstRunsATenthOfASecondAfterTheFirstFrame) {
    TestEngine t;
    auto& poller = t.engine.world().CreateObject("GameManager").AddComponent<Poller>();
    // Start takes its time in frame 1, so six steps give only five intervals of 1/60 s. The
    // seventh makes 6/60 = 0.1 s and ends the wait.
    t.Steps(6);
    EXPECT_TRUE(poller.checks.empty());  // frames 1..6: 0.0833 s since the first frame
    t.Step();
    ASSERT_EQ(poller.checks.size(), 1u);
    EXPECT_NEAR(poller.checks[0] - poller.startedAt, 0.1, 1e-6);
    t.Steps(12);
    // Each wait counts from the check before it, and 0.1 s is six frames: 7, 13, 19.
    EXPECT_THAT(poller.frames, ElementsAre(7, 13, 19));
}

TEST(Routines, AJumpOfTheInjectedClockResumesAWaitOnceInTheNextFrame) {
    TestEngine t;
    auto& poller = t.engine.world().CreateObject("GameManager").AddComponent<Poller>();
    t.Step();
    // Fifty waits of 0.1 s would fit into the jump, but the next wait begins only after the check,
    // at the time already reached, so one check is made.
    t.clock->Advance(5.0);  // the game stalls for five seconds
    t.Step();
    EXPECT_EQ(poller.checks.size(), 1u);
    EXPECT_GT(poller.checks[0] - poller.startedAt, 5.0);
}

TEST(Routines, ARoutineEndsWithItsObjectAndWhenItsObjectIsDeactivated) {
    TestEngine t;
    auto& destroyed = t.engine.world().CreateObject("Destroyed").AddComponent<Poller>();
    auto& hidden = t.engine.world().CreateObject("Hidden").AddComponent<Poller>();
    t.Step();
    // Copied before the step, because the destroyed component must not be read after it.
    auto gone1 = destroyed.frameGone;
    auto gone2 = hidden.frameGone;
    t.engine.world().Destroy(destroyed.gameObject());
    hidden.gameObject().SetActive(false);
    t.Step();
    EXPECT_TRUE(*gone1);
    EXPECT_TRUE(*gone2);
    hidden.gameObject().SetActive(true);
    // Twenty frames are a third of a second, enough for three checks if the routine went on or
    // Start ran again.
    t.Steps(20);
    EXPECT_TRUE(hidden.checks.empty());  // deactivation ended it for good
}

class Waiter : public engine::Component {
  public:
    std::vector<std::string> log;
    bool open = false;
    engine::RoutineHandle handle;

    Routine Steps() {
        log.push_back("begin@" + std::to_string(Time::frameCount()));
        co_await NextFrame{};
        log.push_back("next@" + std::to_string(Time::frameCount()));
        co_await WaitUntil{[this] { return open; }};
        log.push_back("open@" + std::to_string(Time::frameCount()));
        co_await Child();
        log.push_back("after-child@" + std::to_string(Time::frameCount()));
    }
    Routine Child() {
        log.push_back("child@" + std::to_string(Time::frameCount()));
        co_await NextFrame{};
        log.push_back("child-done@" + std::to_string(Time::frameCount()));
    }
    Routine Forever() {
        while (true) {
            log.push_back("tick@" + std::to_string(Time::frameCount()));
            co_await NextFrame{};
        }
    }
};

TEST(Routines, WaitsOnTheNextFrameAConditionAndANestedRoutine) {
    TestEngine t;
    auto& w = t.engine.world().CreateObject("W").AddComponent<Waiter>();
    t.Step();  // frame 1
    w.StartRoutine(w.Steps());
    t.Steps(3);  // frames 2..4
    // Set between frames 4 and 5, so the wait ends in frame 5. The child begins in that same
    // frame, and the parent goes on in frame 6, as soon as the child ends.
    w.open = true;
    t.Steps(3);  // frames 5..7
    EXPECT_THAT(w.log, ElementsAre("begin@1", "next@2", "open@5", "child@5", "child-done@6",
                                   "after-child@6"));
}

TEST(Routines, AStoppedRoutineNeverRunsAgainEvenWhenItStopsItself) {
    TestEngine t;
    auto& w = t.engine.world().CreateObject("W").AddComponent<Waiter>();
    t.Step();
    w.handle = w.StartRoutine(w.Forever());
    t.Step();
    // Stopped between frames 2 and 3, so the two steps that follow add no tick.
    w.StopRoutine(w.handle);
    t.Steps(2);
    EXPECT_THAT(w.log, ElementsAre("tick@1", "tick@2"));
}

class Failing : public engine::Component {
  public:
    Routine Run() {
        // Puts the throw into a later frame, so it arises while the engine resumes the routine and
        // not inside StartRoutine.
        co_await NextFrame{};
        throw std::runtime_error("no network");
    }
};

TEST(Routines, AnExceptionEndsOnlyThatRoutineAndIsLogged) {
    TestEngine t;
    std::vector<std::string> lines;
    auto sub = engine::Log::Subscribe(
        [&](const std::string& m, const std::string&, engine::LogType) { lines.push_back(m); });
    auto& f = t.engine.world().CreateObject("F").AddComponent<Failing>();
    f.StartRoutine(f.Run());
    t.Steps(3);
    // One line for three frames: the exception is logged once and does not come out of Steps.
    EXPECT_THAT(lines, ElementsAre("routine ended by an exception: no network"));
}

}  // namespace
