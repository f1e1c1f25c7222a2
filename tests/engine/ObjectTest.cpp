/*
 * Checks the life of objects and components: when their hooks run, when destruction takes effect
 * and what lookups can see. Recorder components write each hook as "name:hook" into a shared
 * Journal, and the tests compare that list in order, clearing it first to look at one stretch
 * alone. A frame run by Step starts new components, then updates all, then late-updates all, and
 * removes what was destroyed at its end. Waking and switching active or enabled states happen at
 * once, outside that cycle.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/Log.h"
#include "engine/Recorder.h"
#include "engine/World.h"
#include "support/EngineFixture.h"

using engine::Object;
using engine::ObjectRef;
using testing::ElementsAre;
using testing_support::Journal;
using testing_support::Recorder;
using testing_support::TestEngine;

namespace {

// A scene of two recorded objects, A and B, built as a scene load builds it.
struct TwoObjectScene : testing::Test {
    Journal journal;  // outlives the engine, whose end the recorders write down too
    TestEngine t;
    Recorder* a = nullptr;
    Recorder* b = nullptr;

    void SetUp() override {
        // Registering only stores this builder; it runs when the scene is loaded below, and that
        // is when a and b are set. They are plain pointers, so a test must not use them once their
        // object is gone.
        t.engine.scenes().Register("Two", [this](engine::World& world) {
            a = &world.CreateObject("A").AddComponent<Recorder>(&journal);
            b = &world.CreateObject("B").AddComponent<Recorder>(&journal);
            return engine::Status::Ok();
        });
        ASSERT_TRUE(t.engine.LoadFirstScene("Two").ok());
    }
};

TEST_F(TwoObjectScene, ObjectsOfALoadedSceneWakeTogetherThenStartBeforeTheirFirstUpdate) {
    // No frame has run yet, so there is no Start. Each object finishes Awake and OnEnable before
    // the next one wakes.
    EXPECT_THAT(journal, ElementsAre("A:Awake", "A:OnEnable", "B:Awake", "B:OnEnable"));
    journal.clear();
    t.Step();
    EXPECT_THAT(journal, ElementsAre("A:Start", "B:Start", "A:Update", "B:Update", "A:LateUpdate",
                                     "B:LateUpdate"));
}

TEST_F(TwoObjectScene, AnObjectCreatedMidFrameWakesAtOnceAndStartsNextFrame) {
    t.Step();
    // Runs inside A's Update, so C wakes between the updates of A and B. It gets no Update or
    // LateUpdate in that frame, because its Start has not run.
    a->onNextUpdate = [&] { t.engine.world().CreateObject("C").AddComponent<Recorder>(&journal); };
    journal.clear();
    t.Step();
    EXPECT_THAT(journal, ElementsAre("A:Update", "C:Awake", "C:OnEnable", "B:Update",
                                     "A:LateUpdate", "B:LateUpdate"));
    journal.clear();
    t.Step();
    EXPECT_THAT(journal, ElementsAre("C:Start", "A:Update", "B:Update", "C:Update", "A:LateUpdate",
                                     "B:LateUpdate", "C:LateUpdate"));
}

TEST_F(TwoObjectScene, DestructionWaitsForTheEndOfTheFrameAndThenEveryReferenceReadsGone) {
    t.Step();
    Object& aObject = a->gameObject();
    Object& child = t.engine.world().CreateObject("A-child", &aObject.transform());
    const ObjectRef aRef = &aObject;
    const ObjectRef childRef = &child;
    const engine::ComponentRef<Recorder> recorderRef = a;
    bool seenDuringFrame = false;
    b->onNextUpdate = [&] {
        t.engine.world().Destroy(aObject);
        // Read right after Destroy, within the same frame: the reference and the lookup by name
        // must both still find A.
        seenDuringFrame = aRef && t.engine.world().Find("A") != nullptr;
    };
    journal.clear();
    t.Step();
    EXPECT_TRUE(seenDuringFrame);
    // A had its Update before B destroyed it, but it gets no LateUpdate. Its OnDisable and
    // OnDestroy come after B's LateUpdate, at the end of the frame.
    EXPECT_THAT(journal,
                ElementsAre("A:Update", "B:Update", "B:LateUpdate", "A:OnDisable", "A:OnDestroy"));
    EXPECT_FALSE(aRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(recorderRef);
    EXPECT_EQ(t.engine.world().Find("A"), nullptr);
    EXPECT_EQ(t.engine.world().Find("A-child"), nullptr);
    // The child was never destroyed by name; it went with its parent, so just B is left.
    EXPECT_EQ(t.engine.world().objects().size(), 1u);
}

TEST_F(TwoObjectScene, AChildTakenFromADoomedParentBeforeTheFrameEndsLivesOn) {
    t.Step();
    b->gameObject().transform().SetParent(&a->gameObject().transform());
    t.engine.world().Destroy(a->gameObject());
    // B is under A when Destroy is called, but out again before the frame ends. What goes with A
    // is settled at the end of the frame, so B must survive.
    b->gameObject().transform().SetParent(nullptr);
    t.Step();
    journal.clear();
    t.Step();
    EXPECT_THAT(journal, ElementsAre("B:Update", "B:LateUpdate"));
}

TEST_F(TwoObjectScene, DeactivatingAParentDisablesWhatIsUnderItAndReactivatingEnablesIt) {
    t.Step();
    Object& child = t.engine.world().CreateObject("Child", &a->gameObject().transform());
    child.AddComponent<Recorder>(&journal);
    journal.clear();
    // Takes effect without a frame, parent before child. The child keeps its own active flag and
    // is inactive only through its parent, which is why reactivating the parent is enough to
    // enable it again.
    a->gameObject().SetActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    EXPECT_THAT(journal, ElementsAre("A:OnDisable", "Child:OnDisable"));
    journal.clear();
    t.Step();  // inactive objects get no hooks
    EXPECT_THAT(journal, ElementsAre("B:Update", "B:LateUpdate"));
    journal.clear();
    a->gameObject().SetActive(true);
    // Awake is not repeated; an object wakes once and may be enabled many times.
    EXPECT_THAT(journal, ElementsAre("A:OnEnable", "Child:OnEnable"));
}

TEST(Objects, AnObjectCreatedInactiveWakesOnlyWhenFirstActivated) {
    Journal journal;  // outlives the engine, whose end the recorders write down too
    TestEngine t;
    Object& o = t.engine.world().CreateObject("Hidden");
    // This has to come before AddComponent: on an active object outside a batch the recorder would
    // wake as soon as it was added.
    o.SetActive(false);
    o.AddComponent<Recorder>(&journal);
    t.Steps(3);
    EXPECT_TRUE(journal.empty());
    o.SetActive(true);
    t.Step();
    // Waking comes with the activation, and the next frame then runs Start and the first Update
    // together.
    EXPECT_THAT(journal, ElementsAre("Hidden:Awake", "Hidden:OnEnable", "Hidden:Start",
                                     "Hidden:Update", "Hidden:LateUpdate"));
}

TEST(Objects, ObjectsMadeWhileOthersWakeAreWholeWhenTheyWakeAndStartTogether) {
    Journal journal;
    TestEngine t;
    engine::World& world = t.engine.world();
    world.BeginBatch();
    auto& outer = world.CreateObject("Outer").AddComponent<Recorder>(&journal);
    // Runs while EndBatch is waking Outer. Inner is made and fully woken inside Outer's Awake, so
    // its OnEnable comes before Outer's own.
    outer.onAwake = [&] { world.CreateObject("Inner").AddComponent<Recorder>(&journal); };
    world.CreateObject("Late").AddComponent<Recorder>(&journal);
    EXPECT_TRUE(journal.empty());  // nothing wakes inside a batch
    world.EndBatch();
    EXPECT_THAT(journal, ElementsAre("Outer:Awake", "Inner:Awake", "Inner:OnEnable",
                                     "Outer:OnEnable", "Late:Awake", "Late:OnEnable"));
    // One destroyed before its first frame never starts; the others still do.
    world.Destroy(world.Find("Late")->transform().gameObject());
    journal.clear();
    t.Step();
    // Late had already woken, so it still gets OnDisable and OnDestroy at the end of the frame,
    // but neither Start nor any update.
    EXPECT_THAT(journal, ElementsAre("Outer:Start", "Inner:Start", "Outer:Update", "Inner:Update",
                                     "Outer:LateUpdate", "Inner:LateUpdate", "Late:OnDisable",
                                     "Late:OnDestroy"));
    journal.clear();
    // An object made after one was dropped before its Start must still get its own.
    world.CreateObject("New").AddComponent<Recorder>(&journal);
    t.Step();
    EXPECT_THAT(journal, testing::Contains("New:Start"));
}

TEST(Objects, DisablingAComponentStopsItsUpdatesButNotItsObject) {
    Journal journal;  // outlives the engine, whose end the recorders write down too
    TestEngine t;
    auto& r = t.engine.world().CreateObject("R").AddComponent<Recorder>(&journal);
    t.Step();
    r.SetEnabled(false);
    // Drops whatever the disabling wrote, so the empty list below speaks for the frame alone.
    journal.clear();
    t.Step();
    EXPECT_THAT(journal, ElementsAre());
    EXPECT_TRUE(r.gameObject().activeInHierarchy());
    r.SetEnabled(true);
    EXPECT_THAT(journal, ElementsAre("R:OnEnable"));
}

// Two empty types that serve only to be told apart in lookups by type.
class Wheel : public engine::Component {};
class Engine3D : public engine::Component {};

TEST(Objects, FindByNameSkipsInactiveObjectsUnlessAskedAndFindByTypeSearchesActiveOnes) {
    TestEngine t;
    engine::World& world = t.engine.world();
    Object& car = world.CreateObject("Car");
    Object& front = world.CreateObject("Wheel", &car.transform());
    front.AddComponent<Wheel>();
    Object& spare = world.CreateObject("Spare", &car.transform());
    Wheel& spareWheel = spare.AddComponent<Wheel>();
    spare.SetActive(false);
    Object& hidden = world.CreateObject("Hidden");
    hidden.AddComponent<Engine3D>();
    hidden.SetActive(false);

    EXPECT_EQ(world.Find("Wheel"), &front);
    EXPECT_EQ(world.Find("Spare"), nullptr);
    EXPECT_EQ(world.FindIncludingInactive("Spare"), &spare);
    EXPECT_EQ(world.FindObjectOfType<Engine3D>(), nullptr);
    // There are two Wheel components, but the one on Spare is inactive and is not counted. Passing
    // true to the search through children below counts both.
    EXPECT_EQ(world.FindObjectsOfType<Wheel>().size(), 1u);
    EXPECT_EQ(car.GetComponentsInChildren<Wheel>(true).size(), 2u);
    EXPECT_EQ(car.GetComponentInChildren<Wheel>(), front.GetComponent<Wheel>());
    // Unlike the world's Find, a transform's Find also returns an inactive child.
    EXPECT_EQ(car.transform().Find("Spare"), &spare.transform());
    EXPECT_EQ(spare.GetComponent<Wheel>(), &spareWheel);
    // GetComponent looks at the object itself, so the wheels on the car's children do not count.
    EXPECT_EQ(car.GetComponent<Wheel>(), nullptr);
}

TEST(Objects, ARemovedComponentGoesAtTheEndOfTheFrameAndItsObjectStays) {
    Journal journal;  // outlives the engine, whose end the recorders write down too
    TestEngine t;
    Object& o = t.engine.world().CreateObject("O");
    auto& r = o.AddComponent<Recorder>(&journal);
    o.AddComponent<Wheel>();
    t.Step();
    const engine::ComponentRef<Recorder> ref = &r;
    t.engine.world().Destroy(r);
    EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);  // already out of reach of lookups
    journal.clear();
    t.Step();
    // There is no Update in between: a component marked for removal gets no more frame hooks, just
    // its two closing ones.
    EXPECT_THAT(journal, ElementsAre("O:OnDisable", "O:OnDestroy"));
    EXPECT_FALSE(ref);
    EXPECT_EQ(o.components().size(), 1u);
    EXPECT_NE(o.GetComponent<Wheel>(), nullptr);
}

class Throwing : public engine::Component {
  public:
    int updates = 0;
    void Update() override {
        // Counted before the throw, so the number shows how often the hook was called even though
        // it never finishes.
        ++updates;
        throw std::runtime_error("bad wheel");
    }
};

TEST(Objects, AnExceptionFromAHookIsLoggedAndTheFrameGoesOn) {
    Journal journal;  // outlives the engine, whose end the recorders write down too
    TestEngine t;
    std::vector<std::string> errors;
    auto sub =
        engine::Log::Subscribe([&](const std::string& m, const std::string&, engine::LogType type) {
            if (type == engine::LogType::Exception) errors.push_back(m);
        });
    auto& thrower = t.engine.world().CreateObject("T").AddComponent<Throwing>();
    t.engine.world().CreateObject("R").AddComponent<Recorder>(&journal);
    t.Steps(2);
    // Two updates in two frames show that a throwing component is not switched off. Each throw is
    // logged once, and R, created after it, still gets its updates.
    EXPECT_EQ(thrower.updates, 2);
    EXPECT_THAT(errors,
                ElementsAre(testing::HasSubstr("bad wheel (in Update of a component on \"T\")"),
                            testing::_));
    EXPECT_THAT(journal, testing::Contains("R:Update"));
}

TEST(Transforms, ChildrenFollowTheirParentAndKeepTheirWorldPlaceWhenReparented) {
    TestEngine t;
    engine::World& world = t.engine.world();
    Object& parent = world.CreateObject("P");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetEulerAngles({0, 90, 0});
    Object& child = world.CreateObject("C", &parent.transform());
    child.transform().SetLocalPosition({0, 0, 1});  // one unit ahead of the parent
    const engine::Vector3 p = child.transform().position();
    // The parent's yaw of 90 turns the local step (0, 0, 1) into (1, 0, 0) in the world, so the
    // child stands at 10 + 1 = 11 on x and 0 on z.
    EXPECT_NEAR(p.x, 11.0f, 1e-5f);
    EXPECT_NEAR(p.z, 0.0f, 1e-5f);
    // Leaving the parent has to rewrite the child's local values so that its world place stays.
    // The child was never turned itself, so the yaw of 90 read below is the one it had from the
    // parent.
    child.transform().SetParent(nullptr);
    EXPECT_NEAR(child.transform().position().x, 11.0f, 1e-5f);
    EXPECT_NEAR(child.transform().eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(parent.transform().childCount(), 0u);
}

}  // namespace
