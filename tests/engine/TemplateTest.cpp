/*
 * Builds object trees from JSON templates and checks what comes out: placement, component fields,
 * references between objects, and the error text when a template cannot be used. The fixture
 * writes its templates into a temporary directory, starts an engine on that directory and
 * registers the test's own component type, so instantiating by path goes through the real loader.
 * That component reads its fields in one call and records in a later one whether its reference was
 * set, which makes the order visible. The round trip and the field defaults are tested on text
 * alone, without instantiating anything.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Fields.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

using testing::HasSubstr;
using testing_support::TempDir;
using testing_support::TestEngine;

namespace {

// Reads its fields, and names another object of the template that must exist.
class Speedometer : public engine::Component {
  public:
    float maxSpeed = 0;
    std::string unit;
    engine::Vector3 offset;
    engine::ObjectRef needle;
    bool awakeSawNeedle = false;

    // The needle is looked up by name and must exist if the field is given; without the field the
    // reference stays empty and loading goes on. A returned error makes the whole Instantiate
    // fail, with this text after the names of the component and its object.
    engine::Status Load(const engine::Fields& f, const engine::LoadContext& ctx) override {
        maxSpeed = f.GetFloat("maxSpeed", 1.0f);
        unit = f.GetString("unit", "km/h");
        offset = f.GetVector3("offset");
        if (f.Has("needle")) {
            needle = ctx.Find(f.GetString("needle"));
            if (!needle)
                return engine::Status::Error("no object \"" + f.GetString("needle") + "\"");
        }
        if (maxSpeed < 0) return engine::Status::Error("maxSpeed must not be negative");
        return engine::Status::Ok();
    }
    void Awake() override { awakeSawNeedle = static_cast<bool>(needle); }
};

// Needle lies two levels down under an inactive Dashboard, so finding it takes more than a look at
// direct children or active objects.
constexpr const char* kCar = R"({
  "name": "Car",
  "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
  "components": [{"type": "Speedometer", "maxSpeed": 180, "unit": "mph", "offset": [0, 1, 0],
                  "needle": "Needle"}],
  "children": [
    {"name": "Dashboard", "active": false, "children": [{"name": "Needle"}]},
    {"name": "Wheel", "transform": {"position": [0.8, 0, 1.2]}}
  ]
})";

struct Templates : testing::Test {
    // Declared before the engine, so it is destroyed after it and the directory outlives the
    // engine that was given its path.
    TempDir assets;
    std::unique_ptr<TestEngine> t;

    void SetUp() override {
        // Without a recursive option this copies the files directly in the directory and no
        // subdirectories.
        std::filesystem::copy(testing_support::AssetsDir() / "devices", assets.path() / "devices");
        assets.Write("cars/levelsv1/default.json", kCar);
        assets.Write(
            "broken/unknown.json",
            R"({"name": "U", "children": [{"name": "Inner", "components": [{"type": "Turbo"}]}]})");
        assets.Write("broken/rejected.json",
                     R"({"name": "R", "components": [{"type": "Speedometer", "maxSpeed": -5}]})");
        assets.Write("broken/syntax.json", R"({"name": "S", )");
        assets.Write("broken/loop.json", R"({"template": "broken/loop"})");
        t = std::make_unique<TestEngine>(testing_support::WithAssets(assets.path()));
        // Has to come before the first Instantiate of a template that names Speedometer, since a
        // name that is not registered is an error, as Turbo shows.
        t->engine.components().Register<Speedometer>("Speedometer");
    }
    engine::World& world() { return t->engine.world(); }
};

TEST_F(Templates, WritingAParsedTemplateGivesATextThatParsesToTheSameTemplate) {
    auto parsed = engine::ParseTemplate(kCar, "car");
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    const std::string written = engine::WriteTemplate(*parsed);
    auto again = engine::ParseTemplate(written, "written");
    ASSERT_TRUE(again.ok()) << again.error();
    // The second output is compared with the first and not with kCar, whose spacing the writer
    // need not keep. The checks below catch a value lost already in the first pass, which two
    // equal outputs would hide.
    EXPECT_EQ(engine::WriteTemplate(*again), written);
    EXPECT_EQ(again->children.size(), 2u);
    EXPECT_FALSE(again->children[0].active);
    EXPECT_EQ(again->rotation, (engine::Vector3{0, 90, 0}));
    EXPECT_EQ(again->components[0].fields.GetString("unit"), "mph");
}

TEST_F(Templates, AnInstanceIsPlacedWhereAskedWithItsFieldsAndChildren) {
    // The position and rotation passed here replace the root's own (1, 2, 3) and 90 degrees, while
    // its scale of 2 stays.
    auto car = world().Instantiate("cars/levelsv1/default", {10, 0, 0},
                                   engine::Quaternion::Euler(0, 180, 0));
    ASSERT_TRUE(car.ok()) << car.error();
    engine::Object& root = **car;
    EXPECT_EQ(root.name(), "Car");
    EXPECT_EQ(root.transform().position(), (engine::Vector3{10, 0, 0}));
    EXPECT_NEAR(root.transform().eulerAngles().y, 180.0f, 1e-3f);
    EXPECT_EQ(root.transform().localScale(), (engine::Vector3{2, 2, 2}));
    auto* s = root.GetComponent<Speedometer>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->maxSpeed, 180.0f);
    EXPECT_EQ(s->unit, "mph");
    EXPECT_EQ(s->offset, (engine::Vector3{0, 1, 0}));
    EXPECT_TRUE(s->awakeSawNeedle);  // fields are read before anything wakes
    EXPECT_EQ(s->needle.get(), &root.transform().Find("Dashboard/Needle")->gameObject());
    EXPECT_FALSE(root.transform().Find("Dashboard")->gameObject().activeInHierarchy());
    // The wheel sits at its local offset, scaled and turned with the car.
    const engine::Vector3 wheel = root.transform().Find("Wheel")->position();
    // Local (0.8, 0, 1.2) times the scale 2 is (1.6, 0, 2.4); the half turn about y makes it
    // (-1.6, 0, -2.4), and adding the car's position gives (8.4, 0, -2.4).
    EXPECT_NEAR(wheel.x, 10.0f - 1.6f, 1e-4f);
    EXPECT_NEAR(wheel.z, -2.4f, 1e-4f);
    // A second copy is a new object tree.
    auto second = world().Instantiate("cars/levelsv1/default");
    ASSERT_TRUE(second.ok());
    EXPECT_NE(*second, *car);
}

TEST_F(Templates, FailuresAreClearErrorsAndCreateNothing) {
    struct Case {
        const char* path;
        const char* message;
    };
    const Case cases[] = {
        {"levelsv2/Level_500", "template \"levelsv2/Level_500\" not found"},
        {"broken/unknown", "unknown component type \"Turbo\" on object \"Inner\""},
        {"broken/rejected",
         "component \"Speedometer\" on object \"R\": maxSpeed must not be negative"},
        {"broken/syntax", "template \"broken/syntax\": "},
        {"broken/loop", "too deeply"},
        {"../outside", "may not contain \"..\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Turbo sits on a child, so an equal count also shows that its parent is not left behind.
        const size_t before = world().objects().size();
        auto made = world().Instantiate(c.path);
        ASSERT_FALSE(made.ok());
        EXPECT_THAT(made.error(), HasSubstr(c.message));
        EXPECT_EQ(world().objects().size(), before);
    }
    t->Step();  // and the frame loop is unharmed
}

TEST(Fields, AFieldOfTheWrongTypeGivesTheDefault) {
    auto f = engine::Fields::Parse(R"({"n": "seven", "v": [1, 2], "ok": 3})", "test");
    ASSERT_TRUE(f.ok());
    EXPECT_EQ(f->GetInt("n", 7), 7);
    // Two numbers do not make a vector, so the whole default comes back and not a mix of 1, 2 and
    // 9.
    EXPECT_EQ(f->GetVector3("v", {9, 9, 9}), (engine::Vector3{9, 9, 9}));
    EXPECT_EQ(f->GetInt("ok"), 3);
    EXPECT_EQ(f->GetFloat("missing", 2.5f), 2.5f);
}

}  // namespace
