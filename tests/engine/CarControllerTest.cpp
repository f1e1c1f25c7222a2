// The shipped car on real Bullet: driven by DriveInput frame by frame on a flat lot.
#include "engine/CarController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/Physics.h"
#include "engine/World.h"
#include "support/Boxes.h"
#include "support/EngineFixture.h"

using engine::BoxCollider;
using engine::CarController;
using engine::DriveInput;
using engine::Object;
using engine::Rigidbody;
using engine::Vector3;
using testing_support::StaticBox;
using testing_support::TestEngine;

namespace {

constexpr const char* kCar = "cars/sedan/Car_1";

DriveInput Drive(float throttle, float steering = 0, float brake = 0) {
    DriveInput in;
    in.throttle = throttle;
    in.steering = steering;
    in.brake = brake;
    return in;
}

// Hears the car's physics messages, with the step each came in.
class CarLog : public engine::Component {
  public:
    // The other object's name is copied, so an event can still be read after that object is gone.
    // points stays 0 for trigger hooks, which come without contacts.
    struct Event {
        std::string hook;
        std::string other;
        std::int64_t step;
        size_t points;
    };
    std::vector<Event> events;
    // Runs after the event is noted, so a callback that changes the body finds the hit already in
    // events.
    std::function<void(const engine::Collision&)> onCollision;

    void OnTriggerEnter(Object& o) override { Note("enter", o, 0); }
    void OnTriggerStay(Object& o) override { Note("stay", o, 0); }
    void OnTriggerExit(Object& o) override { Note("exit", o, 0); }
    void OnCollisionEnter(const engine::Collision& c) override {
        Note("collision", *c.other, c.contacts.size());
        if (onCollision) onCollision(c);
    }
    // Returns pointers into events, in the order heard. A later message can grow the vector and
    // leave them dangling, so take them once the stepping is done or use them before the next
    // step.
    [[nodiscard]] std::vector<const Event*> Of(const std::string& hook,
                                               const std::string& other) const {
        std::vector<const Event*> out;
        for (const Event& e : events) {
            if (e.hook == hook && e.other == other) out.push_back(&e);
        }
        return out;
    }

  private:
    void Note(const char* hook, Object& other, size_t points) {
        events.push_back({hook, other.name(), world().engine().physics().stepCount(), points});
    }
};

// A lot: the ground (top at y = 0, named as levels name theirs) and the car at the origin facing
// +z, settled on its wheels.
struct Lot {
    TestEngine t;
    Object* car = nullptr;
    CarController* controller = nullptr;

    // extra runs before the car is made, so its boxes are already there while the car settles. By
    // the time a test gets the lot, the car has stood on it for 1.5 s.
    explicit Lot(const std::function<void(engine::World&)>& extra = {}) {
        engine::World& world = t.engine.world();
        StaticBox(world, "Terrain", {0, -0.5f, 0}, {1000, 1, 1000});
        if (extra) extra(world);
        auto made = world.Instantiate(kCar, {0, 0.05f, 0});
        // A constructor returns nothing that could carry the error, and ASSERT macros do not
        // compile in one; the exception fails the test instead.
        if (!made) throw std::runtime_error(made.error());
        car = *made;
        controller = car->GetComponent<CarController>();
        controller->SetPlayerInput(false);  // driven from the test
        t.StepSeconds(1.5);                 // settles on its springs
    }
    [[nodiscard]] Vector3 position() const { return car->transform().position(); }
    // The input stays set after the call returns: later steps go on with it until the next
    // SetInput.
    void DriveFor(double seconds, DriveInput in) {
        controller->SetInput(in);
        t.StepSeconds(seconds);
    }
};

TEST(CarController, SettlesLevelOnFourWheels) {
    Lot lot;
    EXPECT_EQ(lot.controller->wheelCount(), 4);
    EXPECT_EQ(lot.controller->wheelsOnGround(), 4);
    // The tyres (radius 0.35, attached 0.55 up) rest on the ground: the wheel rays must meet
    // the ground's true top, even on a box as large as a lot.
    EXPECT_NEAR(lot.position().y, 0, 0.01f);
    // The wheel hangs at 0.55 and its radius is 0.35, so a spring carrying the car level at y = 0
    // is 0.2 long.
    for (const auto* wheel : lot.car->GetComponentsInChildren<engine::WheelCollider>())
        EXPECT_NEAR(wheel->suspensionLength(), 0.55f - 0.35f, 0.01f) << wheel->gameObject().name();
    EXPECT_GT(lot.car->transform().up().y, 0.999f);
    EXPECT_NEAR(lot.controller->speed(), 0, 0.05f);
}

TEST(CarController, AWheelDisabledDeactivatedOrDestroyedLeavesTheVehicle) {
    using Change = std::function<void(engine::World&, Object & wheel, bool on)>;
    // set gets on = false to take the wheel away and on = true to bring it back. Destroying
    // ignores the flag, so canComeBack ends that case after the first half.
    const struct {
        const char* what;
        Change set;
        bool canComeBack;
    } cases[] = {
        {"component disabled",
         [](engine::World&, Object& w, bool on) {
             w.GetComponent<engine::WheelCollider>()->SetEnabled(on);
         },
         true},
        {"object deactivated", [](engine::World&, Object& w, bool on) { w.SetActive(on); }, true},
        {"object destroyed", [](engine::World& world, Object& w, bool) { world.Destroy(w); },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh lot for each case, since a destroyed wheel cannot be put back.
        Lot lot;
        Object& wheel = lot.car->transform().Find("Wheel_RL")->gameObject();
        c.set(lot.t.engine.world(), wheel, false);
        lot.t.Steps(2);
        EXPECT_EQ(lot.controller->wheelCount(), 3);
        if (!c.canComeBack) continue;
        c.set(lot.t.engine.world(), wheel, true);
        lot.t.Steps(2);
        EXPECT_EQ(lot.controller->wheelCount(), 4);
    }
}

TEST(CarController, DrivesForwardToATopSpeedWithinItsLimitAndStaysUpright) {
    Lot lot;
    lot.DriveFor(3, Drive(1));
    EXPECT_GT(lot.controller->speed(), 30);  // brisk, but not instant
    lot.DriveFor(12, Drive(1));
    const float top = lot.controller->speed();
    EXPECT_GT(top, 70);
    EXPECT_LE(top, 82);  // the tuned 80 km/h, give or take the fade
    EXPECT_GT(lot.position().z, 150);
    EXPECT_NEAR(lot.position().x, 0, 0.5f);  // straight
    EXPECT_GT(lot.car->transform().up().y, 0.99f);
}

TEST(CarController, ReverseGivesANegativeSpeed) {
    Lot lot;
    lot.DriveFor(2, Drive(-1));
    EXPECT_LT(lot.controller->speed(), -5);
    EXPECT_GE(lot.controller->speed(), -25.5f);  // the reverse limit
    EXPECT_LT(lot.position().z, -1);
}

TEST(CarController, ThrottleAgainstTheMotionBrakesBeforeReversing) {
    Lot lot;
    lot.DriveFor(3, Drive(1));
    const float z = lot.position().z;
    // Half a second of opposite throttle only slows the car, so speed and z still show forward
    // motion. The 4 s after it are enough to stop and then back away.
    lot.DriveFor(0.5, Drive(-1));
    EXPECT_GT(lot.controller->speed(), 0);  // still rolling forward, slower
    EXPECT_GT(lot.position().z, z);
    lot.DriveFor(4, Drive(-1));
    EXPECT_LT(lot.controller->speed(), -1);
}

TEST(CarController, StopsUnderTheIdleBrakeWhenReleased) {
    Lot lot;
    lot.DriveFor(3, Drive(1));
    ASSERT_GT(lot.controller->speed(), 30);
    lot.DriveFor(10, Drive(0));
    EXPECT_NEAR(lot.controller->speed(), 0, 0.05f);
    const Vector3 stopped = lot.position();
    // A second stretch without input: a roll of 0.05 km/h, which passes for standing still above,
    // is about 1.4 cm a second and would show here as some 4 cm.
    lot.DriveFor(3, Drive(0));
    EXPECT_NEAR(Vector3::Distance(lot.position(), stopped), 0, 0.01f);  // no creep
}

TEST(CarController, BrakeStopsSoonerThanTheIdleBrake) {
    // Each call builds its own lot and speeds up for the same 3 s, so both distances start from
    // the same speed and differ only by the input given at release.
    auto stoppingDistance = [](DriveInput release) {
        Lot lot;
        lot.DriveFor(3, Drive(1));
        const float from = lot.position().z;
        lot.controller->SetInput(release);
        lot.t.StepUntil([&] { return std::abs(lot.controller->speed()) < 0.1f; }, 60 * 20);
        return lot.position().z - from;
    };
    const float braked = stoppingDistance(Drive(0, 0, 1));
    const float idle = stoppingDistance(Drive(0));
    EXPECT_GT(braked, 2);
    EXPECT_LT(braked, idle / 2);
}

TEST(CarController, LightsBrakeLampsWhileBrakingAndReverseLampsWhileReversing) {
    Lot lot;
    auto lit = [&](const char* name) {
        return lot.car->transform()
            .Find(name)
            ->gameObject()
            .GetComponent<engine::CarLight>()
            ->lit();
    };
    const struct {
        const char* what;
        DriveInput in;
        bool brake, reverse;
    } cases[] = {{"released", Drive(0), false, false},
                 {"braking", Drive(0, 0, 1), true, false},
                 {"reversing", Drive(-1), false, true},
                 {"forward", Drive(1), false, false}};
    // One car goes through the rows in order, each beginning with the motion the row before left:
    // braking is tried at a standstill, forward while the car still rolls back. The lamps are read
    // at the end of each half second, once the car has had time to change.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        lot.DriveFor(0.5, c.in);
        EXPECT_EQ(lit("Light_Brake_L"), c.brake);
        EXPECT_EQ(lit("Light_Brake_R"), c.brake);
        EXPECT_EQ(lit("Light_Reverse"), c.reverse);
        EXPECT_FALSE(lit("Light_Head_L"));  // headlamps are the level's business
    }
}

TEST(CarController, SteersRightForPositiveSteeringAtALimitedRate) {
    Lot lot;
    lot.controller->SetInput(Drive(0.5f, 1));
    lot.t.Step();
    EXPECT_NEAR(lot.controller->steerAngle(), 2, 1e-4);  // 120 degrees/s for one step
    // From 2 degrees the remaining 33 take 33 / 120 = 0.275 s, so half a second reaches the limit
    // with time to spare.
    lot.t.StepSeconds(0.5);
    EXPECT_NEAR(lot.controller->steerAngle(), 35, 1e-4);  // held at the limit
    lot.t.StepSeconds(2);
    EXPECT_GT(lot.position().x, 1);  // right of where it started
    const float yaw = lot.car->transform().eulerAngles().y;
    EXPECT_GT(yaw, 20);
    // A left turn would read as below 0 or, wrapped to a full circle, as above 180; both bounds
    // together allow a right turn only.
    EXPECT_LT(yaw, 180);
}

TEST(CarController, DrivenThroughATriggerBoxGivesOneEnterAStayEveryStepInsideAndOneExit) {
    Lot lot([](engine::World& world) {
        StaticBox(world, "Area_Finish", {0, 1, 15}, {4, 2, 6}, true);
    });
    // Added once the car has settled, so the log starts with the drive. The box spans z 12 to 18,
    // and the car has to end beyond 25.
    auto& log = lot.car->AddComponent<CarLog>();
    lot.DriveFor(6, Drive(0.6f));
    ASSERT_GT(lot.position().z, 25);  // through and past it

    const auto enters = log.Of("enter", "Area_Finish");
    const auto stays = log.Of("stay", "Area_Finish");
    const auto exits = log.Of("exit", "Area_Finish");
    ASSERT_EQ(enters.size(), 1u);
    ASSERT_EQ(exits.size(), 1u);
    ASSERT_FALSE(stays.empty());
    // Enter and the first stay share a step, and exit comes one step after the last stay: for
    // stays in steps 40 to 49, enter is 40 and exit 50.
    EXPECT_EQ(stays.front()->step, enters.front()->step);
    EXPECT_EQ(exits.front()->step, stays.back()->step + 1);
    for (size_t i = 1; i < stays.size(); ++i)  // every step, none twice
        EXPECT_EQ(stays[i]->step, stays[i - 1]->step + 1);
    EXPECT_TRUE(log.Of("collision", "Area_Finish").empty());
}

TEST(CarController, WheelsOverAFloorLevelTriggerKeepTheirContact) {
    const float plain = Lot().position().y;
    // A bay volume from just under the ground to 10 cm above it: the wheel rays meet its top
    // before the ground.
    Lot bay([](engine::World& world) {
        StaticBox(world, "Area_Finish", {0, 0.0f, 0}, {6, 0.2f, 8}, true);
    });
    EXPECT_EQ(bay.controller->wheelsOnGround(), 4);
    // Had the rays stopped at the trigger's top, the car would stand about 0.1 higher than on the
    // plain lot.
    EXPECT_NEAR(bay.position().y, plain, 1e-4);
    bay.DriveFor(1, Drive(1));
    EXPECT_GT(bay.controller->speed(), 10);  // and it drives off it normally
}

TEST(CarController, AFirstContactIsReportedOnceWithPointsAndTheKinematicSwitchStopsTheCar) {
    Lot lot([](engine::World& world) { StaticBox(world, "Wall", {0, 1, 12}, {8, 2, 1}); });
    auto& log = lot.car->AddComponent<CarLog>();
    // What a crash does in the game: the car's body turns kinematic on its first contact.
    log.onCollision = [&](const engine::Collision& c) {
        if (c.other->name() != "Terrain" && !c.contacts.empty())
            lot.car->GetComponent<Rigidbody>()->SetIsKinematic(true);
    };
    lot.controller->SetInput(Drive(1));
    ASSERT_TRUE(lot.t.StepUntil([&] { return !log.Of("collision", "Wall").empty(); }, 600));
    const auto hits = log.Of("collision", "Wall");
    EXPECT_GT(hits.front()->points, 0u);
    const Vector3 stopped = lot.position();
    const engine::Quaternion facing = lot.car->transform().rotation();

    lot.t.StepSeconds(3);  // throttle still held
    // Exact equality, not a tolerance: a kinematic body holds the pose of the contact step while
    // the throttle is still on.
    EXPECT_EQ(lot.position(), stopped);
    EXPECT_EQ(lot.car->transform().rotation(), facing);
    EXPECT_EQ(lot.controller->speed(), 0);
    EXPECT_EQ(log.Of("collision", "Wall").size(), 1u);
    EXPECT_TRUE(log.Of("collision", "Terrain").empty());  // wheels are rays: no ground contact
}

// The end pose and speed after a scripted drive, as raw bits.
struct Outcome {
    Vector3 position;
    engine::Quaternion rotation;
    float speed = 0;
    // Stricter than comparing floats: 0.0 and -0.0 differ here, though == calls them equal. The
    // bytes of the whole struct count, so its members must leave no padding between them.
    bool operator==(const Outcome& o) const { return std::memcmp(this, &o, sizeof o) == 0; }
};

// Looks the car up in the current world on every call, because a reload replaces it. The parts are
// counted in frames, 260 in all, so that every run takes the same steps; there is no settling
// first, the drop from 5 cm belongs to the drive.
Outcome ScriptedDrive(TestEngine& t) {
    auto* controller = t.engine.world().FindObjectOfType<CarController>();
    controller->SetPlayerInput(false);
    const struct {
        int frames;
        DriveInput in;
    } script[] = {{60, Drive(1)},          {45, Drive(1, 0.7f)},  {30, Drive(0.4f, -1)},
                  {40, Drive(0, 0, 0.6f)}, {50, Drive(-1, 0.3f)}, {35, Drive(0)}};
    for (const auto& part : script) {
        controller->SetInput(part.in);
        t.Steps(part.frames);
    }
    const Object& car = controller->gameObject();
    return {car.transform().position(), car.transform().rotation(), controller->speed()};
}

TEST(CarController, TheSameScriptedDriveInFreshWorldsEndsBitIdentical) {
    auto lotScene = [](engine::World& world) {
        StaticBox(world, "Terrain", {0, -0.5f, 0}, {400, 1, 400});
        for (int i = 0; i < 10; ++i)
            StaticBox(world, "Cone", {-8.0f + 2.0f * static_cast<float>(i), 0.5f, 30}, {1, 1, 1});
        StaticBox(world, "Area_Finish", {0, 0, 10}, {4, 0.2f, 6}, true);
        return world.Instantiate(kCar, {0, 0.05f, 0}).status();
    };
    // a is the first run, b the same engine after a reload, c a second engine. a against b finds
    // state that survives the reload; a against c finds a result that depends on the engine
    // instance.
    Outcome a, b, c;
    {
        TestEngine t;
        t.engine.scenes().Register("Lot", lotScene);
        ASSERT_TRUE(t.engine.LoadFirstScene("Lot").ok());
        a = ScriptedDrive(t);
        ASSERT_TRUE(t.engine.scenes().ReloadActiveScene().ok());
        t.Step();  // the load ends this frame
        b = ScriptedDrive(t);
    }
    {
        TestEngine t;  // another engine from scratch
        t.engine.scenes().Register("Lot", lotScene);
        ASSERT_TRUE(t.engine.LoadFirstScene("Lot").ok());
        c = ScriptedDrive(t);
    }
    // Cars that never moved would be equal too, so the comparisons mean something only after this
    // check.
    EXPECT_GT(Vector3::Distance(a.position, {0, 0, 0}), 5);  // it went somewhere
    EXPECT_TRUE(a == b) << "the reloaded scene drove differently";
    EXPECT_TRUE(a == c) << "another engine drove differently";
}

TEST(CarController, ADisplayCopyStrippedOfItsDrivingPartsIsAStillStaticObject) {
    TestEngine t;
    engine::World& world = t.engine.world();
    auto made = world.Instantiate(kCar, {0, 2, 0});  // in the air, as on a showroom stand
    ASSERT_TRUE(made.ok()) << made.error();
    Object& car = **made;
    // The parts come off while the car is inactive, and the searches pass true to reach them all
    // the same. It becomes active again only as a plain body with a pose of its own.
    car.SetActive(false);
    for (auto* c : car.GetComponentsInChildren<CarController>(true))
        world.Destroy(*c);
    for (auto* c : car.GetComponentsInChildren<engine::WheelCollider>(true))
        world.Destroy(*c);
    for (auto* c : car.GetComponentsInChildren<engine::CarChassis>(true))
        world.Destroy(*c);
    for (auto* c : car.GetComponentsInChildren<engine::CarLight>(true))
        world.Destroy(*c);
    for (auto* c : car.GetComponentsInChildren<engine::HoodCamera>(true))
        world.Destroy(c->gameObject());
    for (auto* c : car.GetComponentsInChildren<Rigidbody>(true))
        world.Destroy(*c);
    car.transform().SetEulerAngles({1.4f, 126, -8});
    car.SetActive(true);
    t.StepSeconds(2);

    EXPECT_EQ(car.transform().position(), Vector3(0, 2, 0));  // did not fall
    EXPECT_EQ(car.GetComponentInChildren<Rigidbody>(), nullptr);
    EXPECT_EQ(car.transform().Find("HoodCamera"), nullptr);
    EXPECT_NE(car.transform().Find("Wheel_FL"), nullptr);  // the wheel objects stay for show
    // Its body box is static now: a crate dropped on it lands on its roof.
    Object& crate = world.CreateObject("Crate");
    crate.transform().SetPosition({0, 6, 0});
    crate.AddComponent<Rigidbody>();
    crate.AddComponent<BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
    t.StepSeconds(2);
    // This world has no ground, so only the car can hold the crate up; in free fall from y = 6 it
    // would be far below 0 after 2 s.
    EXPECT_GT(crate.transform().position().y, 3);
}

}  // namespace
