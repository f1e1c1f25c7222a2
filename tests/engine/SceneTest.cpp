/*
 * Checks how scenes are built, replaced and read from files, largely by the order of the hooks
 * that Recorder components write into a journal. The first group builds scenes in code through
 * registered functions; there LoadScene only asks for a load, and the next Step carries it out at
 * the end of its frame. The second group writes JSON into a temporary assets folder and loads it
 * at once with LoadFirstScene or LoadNow, so results can be read without a step. The last test
 * needs no engine and reads parsed fields directly.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Fields.h"
#include "engine/Log.h"
#include "engine/Recorder.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

using testing::ElementsAre;
using testing_support::Journal;
using testing_support::Recorder;
using testing_support::TestEngine;

namespace {

// Each test begins with First loaded and one frame run, so First-object has already had Awake,
// OnEnable and Start. Tests that compare the journal clear it first to drop those entries.
struct Scenes : testing::Test {
    Journal journal;  // outlives the engine, whose end the recorders write down too
    TestEngine t;

    void SetUp() override {
        for (const char* name : {"First", "Second"}) {
            // The name is captured by value because the builder runs after this loop has moved on;
            // it points to a string literal, which stays valid.
            t.engine.scenes().Register(name, [this, name](engine::World& world) {
                world.CreateObject(std::string(name) + "-object").AddComponent<Recorder>(&journal);
                return engine::Status::Ok();
            });
        }
        ASSERT_TRUE(t.engine.LoadFirstScene("First").ok());
        t.Step();
    }
};

TEST_F(Scenes, ALoadHappensAtTheEndOfTheFrameAndKeepsOnlyTheSurvivingObjects) {
    engine::World& world = t.engine.world();
    engine::Object& manager = world.CreateObject("MobilesAdsManager");
    // Not marked as surviving itself: it is kept because its parent is.
    world.CreateObject("Child", &manager.transform());
    world.DontDestroyOnLoad(manager);
    ASSERT_TRUE(t.engine.scenes().LoadScene("Second").ok());
    EXPECT_NE(world.Find("First-object"), nullptr);  // nothing changes before the frame ends
    journal.clear();
    t.Step();
    // The old scene still gets its whole frame and is then disabled and destroyed before the new
    // object wakes. Second-object has no Start or Update here, since those wait for a later frame.
    EXPECT_THAT(journal, ElementsAre("First-object:Update", "First-object:LateUpdate",
                                     "First-object:OnDisable", "First-object:OnDestroy",
                                     "Second-object:Awake", "Second-object:OnEnable"));
    EXPECT_EQ(t.engine.scenes().activeSceneName(), "Second");
    EXPECT_EQ(world.Find("First-object"), nullptr);
    EXPECT_NE(world.Find("MobilesAdsManager"), nullptr);
    EXPECT_NE(world.Find("Child"), nullptr);
}

// Two empty types, enough for a lookup that goes by component type as well as by object name.
class Dispatch : public engine::Component {};
class Overlay : public engine::Component {};

TEST_F(Scenes, AServiceFoundOrCreatedByNameIsMadeOnceWithWhatGoesBesideItAndSurvivesLoads) {
    engine::World& world = t.engine.world();
    // The first type is the one looked for; the second is added to the same object when it has to
    // be made.
    Dispatch& made = world.FindOrCreateSurviving<Dispatch, Overlay>("Dispatch");
    EXPECT_NE(made.gameObject().GetComponent<Overlay>(), nullptr);
    made.gameObject().SetActive(false);
    Dispatch& again = world.FindOrCreateSurviving<Dispatch, Overlay>("Dispatch");
    EXPECT_EQ(&again, &made) << "an inactive one is found too";
    ASSERT_TRUE(t.engine.scenes().LoadScene("Second").ok());
    t.Step();
    // The same address after a load shows that the component itself survived and was not made
    // anew.
    EXPECT_EQ(&world.FindOrCreateSurviving<Dispatch>("Dispatch"), &made);

    // An object of the name without one does not serve: a surviving one is made beside it.
    engine::Object& plain = world.CreateObject("Plain");
    Dispatch& other = world.FindOrCreateSurviving<Dispatch>("Plain");
    EXPECT_NE(&other.gameObject(), &plain);
    EXPECT_TRUE(other.gameObject().surviveSceneLoads());
}

TEST_F(Scenes, ReloadingBuildsTheActiveSceneAfresh) {
    // The reference turns false once its object is destroyed, where a plain pointer would dangle
    // after the reload.
    const engine::ObjectRef before = t.engine.world().Find("First-object");
    ASSERT_TRUE(t.engine.scenes().ReloadActiveScene().ok());
    t.Step();
    EXPECT_FALSE(before);                                       // the old copy is gone...
    EXPECT_NE(t.engine.world().Find("First-object"), nullptr);  // ...and a new one stands in
    // One object, not two: the reload removes the old copy as well as building the new one. The
    // two loads counted below are the one in SetUp and this one.
    EXPECT_EQ(t.engine.world().objects().size(), 1u);
    EXPECT_EQ(t.engine.scenes().loadCount(), 2);
}

TEST_F(Scenes, AnUnknownSceneIsAnErrorAndChangesNothing) {
    // The name is looked up when the load is asked for, so the error comes back here. The step
    // below shows that no load was left pending.
    const engine::Status s = t.engine.scenes().LoadScene("Nowhere");
    EXPECT_FALSE(s.ok());
    EXPECT_THAT(s.error(), testing::HasSubstr("Nowhere"));
    t.Step();
    EXPECT_EQ(t.engine.scenes().activeSceneName(), "First");
    EXPECT_NE(t.engine.world().Find("First-object"), nullptr);
}

TEST_F(Scenes, ASceneThatFailsToBuildGivesWayToTheSceneBefore) {
    // The object is made before the error is returned, so the failed build leaves something to
    // clear away.
    t.engine.scenes().Register("Failing", [](engine::World& world) {
        world.CreateObject("half-built");
        return engine::Status::Error("the controller cannot be made");
    });
    // Asking succeeds because the name is registered; the builder runs, and fails, only at the end
    // of the next frame.
    ASSERT_TRUE(t.engine.scenes().LoadScene("Failing").ok());
    t.Step();
    EXPECT_EQ(t.engine.scenes().activeSceneName(), "First");
    // Looked up by name, so this holds whether the object was kept or built again.
    EXPECT_NE(t.engine.world().Find("First-object"), nullptr);
    EXPECT_EQ(t.engine.world().Find("half-built"), nullptr);
}

TEST_F(Scenes, QuittingTellsEveryComponentThenTheQuitHandlersAndStopsTheLoop) {
    bool handled = false;
    t.engine.application().AddQuitHandler([&] {
        journal.push_back("quit-handler");
        handled = true;
    });
    // Quit only asks. The next step still runs Update and LateUpdate, then OnApplicationQuit, then
    // the handlers, and after that the engine is finished.
    t.engine.application().Quit();
    journal.clear();
    t.Step();
    EXPECT_TRUE(t.engine.finished());
    EXPECT_THAT(journal, ElementsAre("First-object:Update", "First-object:LateUpdate",
                                     "First-object:OnApplicationQuit", "quit-handler"));
    journal.clear();
    t.Step();  // no more frames run
    EXPECT_TRUE(journal.empty());
}

TEST(SceneFiles, ASceneFileIsAListOfTemplatesAndMayUseOtherTemplates) {
    testing_support::TempDir assets;
    std::filesystem::copy(testing_support::AssetsDir() / "devices", assets.path() / "devices");
    assets.Write("cars/red.json", R"({"name": "Red", "components": [{"type": "Recorder"}]})");
    // Floor is written out in place. Showroom starts from cars/red.json, whose Recorder it takes
    // over, and lays its own name and position over the template's.
    assets.Write("scenes/Garage.json", R"({"objects": [
        {"name": "Floor", "transform": {"position": [0, -1, 0]}},
        {"template": "cars/red", "name": "Showroom", "transform": {"position": [0, 0, 5]}}
    ]})");
    Journal journal;
    TestEngine t(testing_support::WithAssets(assets.path()));
    // A maker function is needed to hand over the journal: a Recorder made without one writes
    // nothing.
    t.engine.components().Register("Recorder", [&](engine::Object& o) -> engine::Component& {
        return o.AddComponent<Recorder>(&journal);
    });
    ASSERT_TRUE(t.engine.LoadFirstScene("Garage").ok());
    engine::Object* car = t.engine.world().Find("Showroom");
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->transform().position(), (engine::Vector3{0, 0, 5}));
    // No step has run, so the load itself calls Awake and OnEnable, while Start is left for the
    // first frame.
    EXPECT_THAT(journal, ElementsAre("Showroom:Awake", "Showroom:OnEnable"));
    EXPECT_EQ(t.engine.world().Find("Floor")->transform().position().y, -1.0f);
}

// Holds a reference, read from its fields, to another object of the scene.
class Pointer : public engine::Component {
  public:
    engine::ObjectRef target;
    engine::Status Load(const engine::Fields& fields, const engine::LoadContext& context) override {
        const std::string name = fields.GetString("target");
        // Finds objects listed later too, because fields are loaded after the scene's objects have
        // been made, children and inactive ones included.
        engine::Object* found = context.Find(name);
        // An error from here fails the load of the whole scene, so no Pointer is left in it
        // without its target.
        if (!found) return engine::Status::Error("no object \"" + name + "\"");
        target = engine::ObjectRef(found);
        return engine::Status::Ok();
    }
};

TEST(SceneFiles, AFieldMayNameAnObjectThatComesLaterInTheScene) {
    testing_support::TempDir assets;
    std::filesystem::copy(testing_support::AssetsDir() / "devices", assets.path() / "devices");
    // The target is listed after the object that names it, nested under Canvas, and inactive, and
    // must be found all the same.
    assets.Write("scenes/Level.json", R"({"objects": [
        {"name": "GameManager", "components": [{"type": "Pointer", "target": "egCompleted"}]},
        {"name": "Canvas", "children": [{"name": "egCompleted", "active": false}]}
    ]})");
    // Nothing is wrong with Other itself, so its absence afterwards shows that one bad field takes
    // the whole scene with it.
    assets.Write("scenes/Broken.json", R"({"objects": [
        {"name": "Kept?", "components": [{"type": "Pointer", "target": "nowhere"}]},
        {"name": "Other"}
    ]})");
    TestEngine t(testing_support::WithAssets(assets.path()));
    t.engine.components().Register<Pointer>("Pointer");
    ASSERT_TRUE(t.engine.LoadFirstScene("Level").ok());
    auto* pointer = t.engine.world().FindObjectOfType<Pointer>();
    ASSERT_NE(pointer, nullptr);
    ASSERT_NE(pointer->target.get(), nullptr);
    EXPECT_EQ(pointer->target.get()->name(), "egCompleted");

    // A field that names nothing fails the whole scene and leaves none of its objects behind.
    const engine::Status broken = t.engine.scenes().LoadNow("Broken");
    EXPECT_FALSE(broken.ok());
    EXPECT_THAT(broken.error(), testing::HasSubstr("no object \"nowhere\""));
    // This lookup sees inactive objects too, so a leftover that was merely switched off would also
    // be noticed.
    EXPECT_EQ(t.engine.world().FindIncludingInactive("Other"), nullptr);
}

TEST(SceneFiles, AFileOfTheWrongJsonTypeIsRefusedNamingTheFile) {
    testing_support::TempDir assets;
    std::filesystem::copy(testing_support::AssetsDir() / "devices", assets.path() / "devices");
    struct Case {
        const char* file;
        const char* text;
        const char* holds;
    };
    // Each text is valid JSON whose top level is not an object, and holds is the type name the
    // error must give. For Array.json the message has to contain "the file holds array, not an
    // object; refused".
    const std::vector<Case> cases = {
        {"scenes/Array.json", R"([{"name": "A"}])", "array"},
        {"scenes/Text.json", R"("Level")", "string"},
        {"cars/list.json", R"([1, 2])", "array"},
    };
    for (const Case& c : cases)
        assets.Write(c.file, c.text);
    // Here the top level is an object and the wrong type sits one level down, which gives a
    // different message, so this file stays out of the cases.
    assets.Write("scenes/Objects.json", R"({"objects": {"name": "A"}})");
    TestEngine t(testing_support::WithAssets(assets.path()));
    for (const Case& c : cases) {
        const std::string file = (assets.path() / c.file).string();
        // A scene is loaded by its bare name, so scenes/Array.json becomes Array. The other branch
        // names cars/list outright, so a further template case would need its own path passed
        // here.
        const std::string error =
            std::string(c.file).starts_with("scenes/")
                ? t.engine.scenes().LoadNow(std::filesystem::path(c.file).stem().string()).error()
                : t.engine.world().Instantiate("cars/list").error();
        EXPECT_THAT(error, testing::HasSubstr("(" + file + "): the file holds " + c.holds +
                                              ", not an object; refused"))
            << c.file;
    }
    EXPECT_THAT(t.engine.scenes().LoadNow("Objects").error(),
                testing::HasSubstr("\"objects\" must be a list"));
}

TEST(SceneFiles, ANumberBeyondAFloatNamesTheFileAndTheFieldAndGivesTheDefault) {
    // 1e300 and -1e39 fit a double but not a float, whose limit is about 3.4e38, so parsing
    // succeeds and the range is judged when a field is read. The second argument is the label that
    // the warnings carry.
    auto fields = engine::Fields::Parse(R"({"speed": 1e300, "size": [1, -1e39, 0], "fine": 2.5})",
                                        "template \"cars/red\"");
    ASSERT_TRUE(fields.ok());
    std::vector<std::string> warnings;
    auto subscription = engine::Log::Subscribe([&](const std::string& line, const std::string&,
                                                   engine::LogType) { warnings.push_back(line); });
    EXPECT_EQ(fields->GetFloat("speed", 7.0f), 7.0f);
    // The y is the telling component: it is the one out of range and comes from the default, while
    // x would be 1 either way.
    EXPECT_EQ(fields->GetVector3("size", {1, 2, 3}).y, 2.0f);
    EXPECT_EQ(fields->GetFloat("fine", 7.0f), 2.5f);
    // Two warnings for three reads, in the order of the reads: "fine" is within range and adds
    // none.
    EXPECT_THAT(warnings,
                ElementsAre(testing::HasSubstr("template \"cars/red\": field \"speed\" should be "
                                               "a number within the range of a float"),
                            testing::HasSubstr("template \"cars/red\": field \"size\" should be")));
}

}  // namespace
