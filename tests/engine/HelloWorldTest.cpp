// Hello, world: the engine in one test, to read first. A component blinks a lamp with a routine,
// a scene builds it, and the test steps frames on the injected clock.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Routine.h"
#include "support/EngineFixture.h"

namespace {

// A component: hooks are virtual functions the frame loop calls.
class Blinker : public engine::Component {
  public:
    int blinks = 0;

    void Start() override { StartRoutine(Blink()); }

  private:
    // A routine: waits are co_await; the frame loop resumes it once per frame at most.
    engine::Routine Blink() {
        while (true) {
            co_await engine::WaitForSeconds{0.5};
            gameObject().SetActive(!gameObject().activeSelf());  // hiding the lamp ends the routine
            ++blinks;
        }
    }
};

TEST(HelloWorld, ALampBlinksOffHalfASecondAfterItsFirstFrame) {
    testing_support::TestEngine t;  // android-phone profile, a ManualClock, 60 frames a second
    t.engine.scenes().Register("Street", [](engine::World& world) {
        world.CreateObject("Lamp").AddComponent<Blinker>();
        return engine::Status::Ok();
    });
    ASSERT_TRUE(t.engine.LoadFirstScene("Street").ok());

    engine::Object* lamp = t.engine.world().Find("Lamp");
    ASSERT_NE(lamp, nullptr);
    t.StepSeconds(0.5);  // frames 1 to 30: Start ran in frame 1, so 29 frames have passed
    EXPECT_TRUE(lamp->activeSelf());
    t.Step();  // frame 31: half a second after frame 1
    EXPECT_FALSE(lamp->activeSelf());
    t.StepSeconds(2);
    EXPECT_EQ(lamp->GetComponent<Blinker>()->blinks, 1);  // an inactive lamp's routine is over
}

}  // namespace
