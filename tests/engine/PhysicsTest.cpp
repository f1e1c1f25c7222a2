// Rigid bodies, colliders, triggers and contacts on real Bullet, stepped frame by frame.
#include "engine/Physics.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "support/Boxes.h"
#include "support/EngineFixture.h"

using engine::BoxCollider;
using engine::Object;
using engine::Rigidbody;
using engine::Vector3;
using testing_support::StaticBox;
using testing_support::TestEngine;

namespace {

// Writes every physics message it hears, with the step it came in.
class ContactLog : public engine::Component {
  public:
    struct Event {
        std::string hook;
        std::string other;
        std::int64_t step;
        std::vector<engine::ContactPoint> points;
    };
    std::vector<Event> events;
    std::function<void(const engine::Collision&)> onCollision;

    void OnTriggerEnter(Object& o) override { Note("enter", o, {}); }
    void OnTriggerStay(Object& o) override { Note("stay", o, {}); }
    void OnTriggerExit(Object& o) override { Note("exit", o, {}); }
    void OnCollisionEnter(const engine::Collision& c) override {
        Note("collision", *c.other, c.contacts);
        if (onCollision) onCollision(c);
    }

    [[nodiscard]] int Count(const std::string& hook) const {
        int n = 0;
        for (const Event& e : events)
            n += e.hook == hook ? 1 : 0;
        return n;
    }
    [[nodiscard]] std::vector<const Event*> Of(const std::string& hook) const {
        std::vector<const Event*> out;
        for (const Event& e : events) {
            if (e.hook == hook) out.push_back(&e);
        }
        return out;
    }

  private:
    void Note(const char* hook, Object& other, std::vector<engine::ContactPoint> points) {
        events.push_back(
            {hook, other.name(), world().engine().physics().stepCount(), std::move(points)});
    }
};

// A floor whose top is at y = 0.
Object& Floor(engine::World& world) {
    return StaticBox(world, "Floor", {0, -0.5f, 0}, {40, 1, 40});
}

Object& DynamicBox(engine::World& world, std::string name, Vector3 position, float mass = 1) {
    Object& o = world.CreateObject(std::move(name));
    o.transform().SetPosition(position);
    o.AddComponent<Rigidbody>().SetMass(mass);
    o.AddComponent<BoxCollider>();
    return o;
}

TEST(Rigidbody, FallsUnderGravityUnlessItsGravityIsOff) {
    for (const bool gravity : {true, false}) {
        SCOPED_TRACE(gravity ? "gravity on" : "gravity off");
        TestEngine t;
        Object& box = DynamicBox(t.engine.world(), "Box", {0, 10, 0});
        box.GetComponent<Rigidbody>()->SetUseGravity(gravity);
        t.StepSeconds(1);
        // Semi-implicit Euler over 60 steps: 10 - g * dt^2 * 60 * 61 / 2.
        EXPECT_NEAR(box.transform().position().y, gravity ? 10 - 9.81f * 61 / 120 : 10, 1e-3);
        EXPECT_NEAR(box.GetComponent<Rigidbody>()->velocity().y, gravity ? -9.81f : 0, 1e-3);
    }
}

TEST(Rigidbody, CollidersBelowItFormOneCompoundThatRestsOnItsLowestBox) {
    TestEngine t;
    engine::World& world = t.engine.world();
    Floor(world);
    // An L of two unit boxes: the root's own and a child's one metre lower and to the side.
    Object& body = DynamicBox(world, "Body", {0, 3, 0}, 5);
    Object& foot = world.CreateObject("Foot", &body.transform());
    foot.transform().SetLocalPosition({0, -1, 0});
    foot.AddComponent<BoxCollider>();
    t.StepSeconds(3);
    EXPECT_NEAR(body.transform().position().y, 1.5f, 0.02f);  // the foot's bottom on the floor
    EXPECT_NEAR(foot.transform().position().y, 0.5f, 0.02f);
    EXPECT_EQ(t.engine.physics().bodyCount(), 2);  // floor and one compound
}

TEST(Rigidbody, KinematicFollowsItsTransformAndPushesDynamicBodies) {
    TestEngine t;
    engine::World& world = t.engine.world();
    Floor(world);
    Object& crate = DynamicBox(world, "Crate", {0, 0.5f, 0});
    Object& pusher = DynamicBox(world, "Pusher", {-3, 0.5f, 0});
    pusher.GetComponent<Rigidbody>()->SetIsKinematic(true);
    for (int i = 0; i < 90; ++i) {  // 2 m/s along +x for 1.5 s
        pusher.transform().SetPosition({-3 + 2.0f * static_cast<float>(i + 1) / 60, 0.5f, 0});
        t.Step();
    }
    EXPECT_NEAR(pusher.transform().position().y, 0.5f, 1e-6);  // no gravity on it
    EXPECT_GT(crate.transform().position().x, 0.5f);           // pushed ahead of it
}

TEST(Rigidbody, SwitchedToKinematicStopsWhereItIsForGood) {
    TestEngine t;
    Object& box = DynamicBox(t.engine.world(), "Box", {0, 10, 0});
    box.GetComponent<Rigidbody>()->SetVelocity({3, 0, 0});
    t.StepSeconds(0.5);
    auto& rigidbody = *box.GetComponent<Rigidbody>();
    rigidbody.SetIsKinematic(true);
    const Vector3 stopped = box.transform().position();
    rigidbody.AddForce({1000, 0, 0});  // forces no longer move it
    t.StepSeconds(2);
    EXPECT_EQ(box.transform().position(), stopped);
    EXPECT_EQ(rigidbody.velocity(), Vector3::zero());

    rigidbody.SetIsKinematic(false);  // and back: gravity takes it again
    t.StepSeconds(0.5);
    EXPECT_LT(box.transform().position().y, stopped.y - 0.5f);
}

TEST(Rigidbody, KeepsItsMotionWhenAChangeRebuildsItsBody) {
    struct Case {
        const char* name;
        std::function<void(Object&)> change;
    };
    const Case cases[] = {
        {"mass", [](Object& o) { o.GetComponent<Rigidbody>()->SetMass(3); }},
        {"centre of mass",
         [](Object& o) {
             o.GetComponent<Rigidbody>()->SetCenterOfMass({0, -0.1f, 0});
         }},
        {"collider size",
         [](Object& o) {
             o.GetComponent<BoxCollider>()->SetSize({1, 0.5f, 1});
         }},
        {"friction", [](Object& o) { o.GetComponent<BoxCollider>()->SetFriction(0.2f); }},
        {"a collider added below it",
         [](Object& o) {
             Object& fin = o.world().CreateObject("Fin", &o.transform());
             fin.transform().SetLocalPosition({0, 1, 0});
             fin.AddComponent<BoxCollider>();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestEngine t;
        Object& box = DynamicBox(t.engine.world(), "Box", {0, 100, 0});
        auto& rigidbody = *box.GetComponent<Rigidbody>();
        rigidbody.SetVelocity({2, 0, 0});  // thrown sideways, then falling
        rigidbody.SetAngularVelocity({0, 1, 0});
        t.StepSeconds(1);
        const Vector3 before = rigidbody.velocity();
        ASSERT_NEAR(before.y, -9.81f, 1e-3);
        c.change(box);
        t.Step();
        // One more step of falling, not a fresh start from the velocity given long ago.
        EXPECT_NEAR(rigidbody.velocity().x, before.x, 1e-3);
        EXPECT_NEAR(rigidbody.velocity().y, before.y - 9.81f / 60, 1e-3);
        EXPECT_GT(rigidbody.angularVelocity().y, 0.5f);
    }
}

TEST(Rigidbody, CodeThatMovesADynamicBodyTeleportsIt) {
    TestEngine t;
    Object& box = DynamicBox(t.engine.world(), "Box", {0, 10, 0});
    t.StepSeconds(0.5);
    box.transform().SetPosition({5, 20, 0});
    t.Step();
    EXPECT_NEAR(box.transform().position().x, 5, 1e-5);
    EXPECT_NEAR(box.transform().position().y, 20, 0.2f);
}

TEST(PhysicsWorld, BodiesJoinWhenEnabledAndLeaveWhenDisabledOrDestroyed) {
    struct Case {
        const char* name;
        std::function<void(engine::World&, Object& floor)> removeFloor;
    };
    const Case cases[] = {
        {"destroy the floor", [](engine::World& w, Object& f) { w.Destroy(f); }},
        {"destroy its collider",
         [](engine::World& w, Object& f) { w.Destroy(*f.GetComponent<BoxCollider>()); }},
        {"disable its collider",
         [](engine::World&, Object& f) { f.GetComponent<BoxCollider>()->SetEnabled(false); }},
        {"deactivate it", [](engine::World&, Object& f) { f.SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestEngine t;
        engine::World& world = t.engine.world();
        Object& floor = Floor(world);
        t.Steps(10);
        // Made from a template in the middle of the run, as levels place their pieces.
        auto node = engine::ParseTemplate(R"({"name": "Crate", "components": [
            {"type": "Rigidbody", "mass": 2}, {"type": "BoxCollider", "size": [1, 1, 1]}]})",
                                          "test");
        ASSERT_TRUE(node.ok()) << node.error();
        auto crate = world.Instantiate(*node, {0, 2, 0}, {});
        ASSERT_TRUE(crate.ok()) << crate.error();
        t.StepSeconds(2);
        EXPECT_NEAR((*crate)->transform().position().y, 0.5f, 0.02f);  // landed: it joined

        c.removeFloor(world, floor);
        t.StepSeconds(1);
        EXPECT_LT((*crate)->transform().position().y, -1.0f);  // falls: the floor left
    }
}

TEST(PhysicsWorld, CollisionEnterComesOncePerTouchingEpisodeWithItsPoints) {
    TestEngine t;
    engine::World& world = t.engine.world();
    auto& floorLog = Floor(world).AddComponent<ContactLog>();
    Object& box = DynamicBox(world, "Box", {0, 2, 0});
    auto& boxLog = box.AddComponent<ContactLog>();
    t.StepSeconds(3);  // lands, maybe bounces a little, rests

    ASSERT_EQ(boxLog.Count("collision"), 1);
    const ContactLog::Event first = *boxLog.Of("collision").front();  // a copy: more will come
    EXPECT_EQ(first.other, "Floor");
    ASSERT_FALSE(first.points.empty());
    for (const engine::ContactPoint& p : first.points) {
        EXPECT_NEAR(p.point.y, 0, 0.05f);  // on the floor's top
        EXPECT_NEAR(p.normal.y, 1, 1e-3);  // pointing from the floor towards the box
        EXPECT_LE(p.separation, 0);
        EXPECT_LE(std::abs(p.point.x), 0.51f);  // under the box
    }
    ASSERT_EQ(floorLog.Count("collision"), 1);
    const ContactLog::Event mirrored = *floorLog.Of("collision").front();
    EXPECT_EQ(mirrored.other, "Box");
    EXPECT_EQ(mirrored.step, first.step);
    ASSERT_EQ(mirrored.points.size(), first.points.size());
    EXPECT_NEAR(mirrored.points.front().normal.y, -1, 1e-3);

    box.transform().SetPosition({0, 2, 0});  // lifted: the episode ends, a new one starts
    t.StepSeconds(3);
    EXPECT_EQ(boxLog.Count("collision"), 2);
    EXPECT_EQ(floorLog.Count("collision"), 2);
    EXPECT_GT(boxLog.Of("collision").back()->step, first.step + 60);
}

TEST(PhysicsWorld, HoveringJustAboveIsNoContactAndEachLandingIsANewOne) {
    TestEngine t;
    engine::World& world = t.engine.world();
    Floor(world);
    Object& box = DynamicBox(world, "Box", {0, 0.51f, 0});
    auto& rigidbody = *box.GetComponent<Rigidbody>();
    auto& log = box.AddComponent<ContactLog>();
    // 1 cm over the floor, inside the distance at which Bullet pairs bodies up: no contact.
    auto hover = [&] {
        rigidbody.SetUseGravity(false);
        rigidbody.SetVelocity({});
        box.transform().SetPosition({0, 0.51f, 0});
        t.StepSeconds(0.5);
    };
    auto land = [&] {
        rigidbody.SetUseGravity(true);
        t.StepSeconds(1);
    };
    hover();
    EXPECT_EQ(log.Count("collision"), 0);
    land();
    EXPECT_EQ(log.Count("collision"), 1);
    hover();
    EXPECT_EQ(log.Count("collision"), 1);
    land();
    ASSERT_EQ(log.Count("collision"), 2);
    for (const auto* e : log.Of("collision"))
        EXPECT_FALSE(e->points.empty());  // a touch found by Bullet always has its points

    // A report without points is an empty contact list; hooks can tell it from a real one.
    log.OnCollisionEnter(engine::Collision{&box, {}});
    EXPECT_TRUE(log.events.back().points.empty());
}

TEST(PhysicsWorld, TriggerReportsEnterThenStayEveryStepInsideThenOneExitToBothSides) {
    TestEngine t;
    engine::World& world = t.engine.world();
    auto& zoneLog = StaticBox(world, "Zone", {5, 0, 0}, {2, 2, 2}, true).AddComponent<ContactLog>();
    Object& box = DynamicBox(world, "Box", {0, 0, 0});
    auto& rigidbody = *box.GetComponent<Rigidbody>();
    rigidbody.SetUseGravity(false);
    rigidbody.SetVelocity({6, 0, 0});  // through the zone in about half a second
    auto& boxLog = box.AddComponent<ContactLog>();
    t.StepSeconds(2);

    for (const ContactLog* log : {&boxLog, &zoneLog}) {
        SCOPED_TRACE(log == &boxLog ? "box" : "zone");
        ASSERT_EQ(log->Count("enter"), 1);
        ASSERT_EQ(log->Count("exit"), 1);
        const std::int64_t entered = log->Of("enter").front()->step;
        const std::int64_t left = log->Of("exit").front()->step;
        const auto stays = log->Of("stay");
        // One stay on every step from the entering one up to the one before the exit.
        ASSERT_EQ(static_cast<std::int64_t>(stays.size()), left - entered);
        for (size_t i = 0; i < stays.size(); ++i)
            EXPECT_EQ(stays[i]->step, entered + static_cast<std::int64_t>(i));
        // Overlapping from centre 3.5 to 6.5 (unit box in a 2 m zone) at 0.1 m a step.
        EXPECT_NEAR(static_cast<double>(left - entered), 30, 2);
    }
    EXPECT_EQ(boxLog.events.front().other, "Zone");
    EXPECT_EQ(zoneLog.events.front().other, "Box");
    EXPECT_EQ(boxLog.Count("collision"), 0);  // a trigger never collides
    EXPECT_NEAR(rigidbody.velocity().x, 6, 1e-4);
}

TEST(PhysicsWorld, MessagesGoToTheObjectsHoldingTheRigidbodyOnBothSides) {
    TestEngine t;
    engine::World& world = t.engine.world();
    auto& postLog =
        StaticBox(world, "Post", {4, 0, 0}, {0.2f, 0.2f, 0.2f}).AddComponent<ContactLog>();
    // A moving body with a sensor: a trigger child wider than its solid child.
    Object& rover = world.CreateObject("Rover");
    auto& rigidbody = rover.AddComponent<Rigidbody>();
    rigidbody.SetUseGravity(false);
    rigidbody.SetVelocity({0, 0, 3});  // passes beside the post, the sensor sweeping over it
    Object& hull = world.CreateObject("Hull", &rover.transform());
    hull.AddComponent<BoxCollider>();
    Object& sensor = world.CreateObject("Sensor", &rover.transform());
    sensor.transform().SetLocalPosition({2, 0, 0});
    auto& sensorBox = sensor.AddComponent<BoxCollider>();
    sensorBox.SetSize({6, 1, 1});  // x from -1 to 5 around the rover: over the post at 4
    sensorBox.SetIsTrigger(true);
    auto& roverLog = rover.AddComponent<ContactLog>();
    rover.transform().SetPosition({0, 0, -3});
    t.StepSeconds(2);

    EXPECT_EQ(roverLog.Count("enter"), 1);
    EXPECT_EQ(roverLog.Count("exit"), 1);
    EXPECT_GT(roverLog.Count("stay"), 5);
    EXPECT_EQ(roverLog.events.front().other, "Post");
    EXPECT_EQ(postLog.Count("enter"), 1);
    EXPECT_EQ(postLog.events.front().other, "Rover");  // not "Sensor"
    EXPECT_EQ(roverLog.Count("collision"), 0);
    EXPECT_EQ(sensor.transform().position().z, rover.transform().position().z);
}

TEST(PhysicsWorld, ATriggerMovingWithItsRigidbodyOverlapsKinematicBodiesToo) {
    TestEngine t;
    engine::World& world = t.engine.world();
    // A sensor on a still, weightless rover, and two crates standing in it: one kinematic from
    // the start, one dynamic that turns kinematic while inside.
    Object& rover = world.CreateObject("Rover");
    rover.AddComponent<Rigidbody>().SetUseGravity(false);
    Object& sensor = world.CreateObject("Sensor", &rover.transform());
    auto& sensorBox = sensor.AddComponent<BoxCollider>();
    sensorBox.SetSize({10, 2, 2});
    sensorBox.SetIsTrigger(true);
    auto& roverLog = rover.AddComponent<ContactLog>();
    Object& still = DynamicBox(world, "Still", {-3, 0, 0});
    still.GetComponent<Rigidbody>()->SetIsKinematic(true);
    Object& turning = DynamicBox(world, "Turning", {3, 0, 0});
    turning.GetComponent<Rigidbody>()->SetUseGravity(false);
    t.Steps(3);
    turning.GetComponent<Rigidbody>()->SetIsKinematic(true);
    t.Steps(3);

    for (const char* name : {"Still", "Turning"}) {
        SCOPED_TRACE(name);
        int enters = 0, stays = 0, exits = 0;
        for (const ContactLog::Event& e : roverLog.events) {
            if (e.other != name) continue;
            enters += e.hook == "enter" ? 1 : 0;
            stays += e.hook == "stay" ? 1 : 0;
            exits += e.hook == "exit" ? 1 : 0;
        }
        EXPECT_EQ(enters, 1);
        EXPECT_EQ(stays, 6);
        EXPECT_EQ(exits, 0);
    }
}

TEST(PhysicsWorld, AStaticColliderFollowsItsTransform) {
    TestEngine t;
    Object& slab = StaticBox(t.engine.world(), "Slab", {0, 0, 0}, {2, 1, 2});
    t.Step();
    ASSERT_NE(t.engine.physics().Raycast({0, 5, 0}, {0, -1, 0}, 10), nullptr);
    slab.transform().SetPosition({10, 0, 0});
    t.Step();
    EXPECT_EQ(t.engine.physics().Raycast({0, 5, 0}, {0, -1, 0}, 10), nullptr);
    EXPECT_EQ(t.engine.physics().Raycast({10, 5, 0}, {0, -1, 0}, 10), &slab);
}

TEST(PhysicsWorld, ABodyThatLeavesTheWorldEndsItsOverlapsWithoutAnExit) {
    TestEngine t;
    engine::World& world = t.engine.world();
    auto& zoneLog = StaticBox(world, "Zone", {0, 0, 0}, {4, 4, 4}, true).AddComponent<ContactLog>();
    Object& box = DynamicBox(world, "Box", {0, 0, 0});
    box.GetComponent<Rigidbody>()->SetUseGravity(false);
    t.Steps(5);
    EXPECT_EQ(zoneLog.Count("stay"), 5);
    world.Destroy(box);  // gone at the end of the next frame, after its physics step
    t.Steps(5);
    EXPECT_EQ(zoneLog.Count("stay"), 6);
    EXPECT_EQ(zoneLog.Count("exit"), 0);
}

TEST(PhysicsWorld, AKinematicBodyKeepsItsOverlapUntilMovedOut) {
    TestEngine t;
    engine::World& world = t.engine.world();
    StaticBox(world, "Zone", {0, 0, 0}, {4, 4, 4}, true);
    Object& box = DynamicBox(world, "Box", {0, 0, 0});
    box.GetComponent<Rigidbody>()->SetUseGravity(false);
    auto& log = box.AddComponent<ContactLog>();
    t.Steps(3);
    box.GetComponent<Rigidbody>()->SetIsKinematic(true);
    t.Steps(3);
    EXPECT_EQ(log.Count("enter"), 1);  // the switch did not end the overlap
    EXPECT_EQ(log.Count("stay"), 6);
    box.transform().SetPosition({10, 0, 0});
    t.Steps(2);
    EXPECT_EQ(log.Count("exit"), 1);
    EXPECT_EQ(log.Count("stay"), 6);
}

TEST(PhysicsWorld, RaysPassThroughTriggersAndStopAtSolidBodies) {
    TestEngine t;
    engine::World& world = t.engine.world();
    Floor(world);
    StaticBox(world, "Bay", {0, 0, 0}, {4, 0.2f, 4}, true);
    t.Step();
    Vector3 hit;
    Object* o = t.engine.physics().Raycast({0, 5, 0}, {0, -1, 0}, 10, &hit);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->name(), "Floor");
    EXPECT_NEAR(hit.y, 0, 1e-4);
    EXPECT_EQ(t.engine.physics().Raycast({0, 5, 0}, {0, 1, 0}, 10), nullptr);
}

TEST(PhysicsWorld, RaysMeetTheTrueTopOfALotSizedBox) {
    TestEngine t;
    StaticBox(t.engine.world(), "Terrain", {0, -0.5f, 0}, {1000, 1, 1000});
    t.Step();
    for (const Vector3 from :
         {Vector3(0, 0.6f, 0), Vector3(-0.8f, 0.63f, 1.35f), Vector3(37.5f, 2, -120)}) {
        Vector3 hit;
        ASSERT_NE(t.engine.physics().Raycast(from, {0, -1, 0}, 5, &hit), nullptr);
        EXPECT_NEAR(hit.y, 0, 1e-3) << from.x << " " << from.z;
    }
}

TEST(PhysicsWorld, ASceneLoadStartsAFreshWorldAndKeptObjectsRejoinIt) {
    TestEngine t;
    t.engine.scenes().Register("Yard", [](engine::World& world) {
        Floor(world);
        DynamicBox(world, "Crate", {0, 3, 0});
        return engine::Status::Ok();
    });
    ASSERT_TRUE(t.engine.LoadFirstScene("Yard").ok());
    Object& kept = DynamicBox(t.engine.world(), "Kept", {10, 0.5f, 0});
    kept.GetComponent<Rigidbody>()->SetUseGravity(false);
    t.engine.world().DontDestroyOnLoad(kept);
    t.Steps(30);
    EXPECT_EQ(t.engine.physics().bodyCount(), 3);
    const Vector3 crateBefore = t.engine.world().Find("Crate")->transform().position();

    ASSERT_TRUE(t.engine.scenes().ReloadActiveScene().ok());
    t.Steps(1);  // the load runs at the end of this frame
    t.Steps(30);
    EXPECT_EQ(t.engine.physics().bodyCount(), 3);
    // The new crate fell exactly as the first did: nothing of the old world carried over.
    EXPECT_EQ(t.engine.world().Find("Crate")->transform().position(), crateBefore);
    EXPECT_NEAR(kept.transform().position().x, 10, 1e-6);
}

// The engine's core has no physics: AddPhysics gives an engine its world, which steps after the
// engine's own services and before every subsystem added later, and its component types.
TEST(AddPhysics, RegistersThePhysicsTypesThatTheCoreAloneLacks) {
    const std::vector<std::string> physicsTypes = {"Rigidbody",     "BoxCollider", "CarController",
                                                   "WheelCollider", "CarChassis",  "CarLight",
                                                   "HoodCamera",    "WheelVisual"};
    engine::Engine bare{engine::EngineOptions{}};
    for (const std::string& type : physicsTypes) {
        EXPECT_FALSE(bare.components().Has(type)) << type;
    }
    EXPECT_TRUE(bare.components().Has("MeshRenderer"));

    engine::PhysicsWorld& world = engine::AddPhysics(bare);
    EXPECT_EQ(&bare.physics(), &world);
    for (const std::string& type : physicsTypes) {
        EXPECT_TRUE(bare.components().Has(type)) << type;
    }
}

TEST(AddPhysics, TheWorldStepsBeforeTheSubsystemsAddedAfterIt) {
    TestEngine t;
    struct Probe : engine::Subsystem {
        const engine::PhysicsWorld* world = nullptr;
        std::vector<std::int64_t> stepsSeen;
        void FixedStep(double /*seconds*/) override { stepsSeen.push_back(world->stepCount()); }
    } probe;
    probe.world = &t.engine.physics();
    t.engine.AddSubsystem(probe);
    t.Steps(3);
    t.engine.RemoveSubsystem(probe);
    EXPECT_EQ(probe.stepsSeen, (std::vector<std::int64_t>{1, 2, 3}));
}

}  // namespace
