// The render components without a window: what templates give them, what game logic changes on
// them (recolouring, swapping material lists), which camera and light are drawn, where a point
// shows on the screen, and the wheel visuals of the shipped car on real Bullet.
#include "engine/Render.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/CarController.h"
#include "engine/Fields.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "engine/Window.h"
#include "engine/World.h"
#include "support/Boxes.h"
#include "support/EngineFixture.h"

using engine::Camera;
using engine::Color;
using engine::Material;
using engine::MaterialPtr;
using engine::MeshRenderer;
using engine::MeshShape;
using engine::Object;
using engine::Vector3;
using testing::HasSubstr;
using testing_support::TestEngine;

namespace {

// Every warning logged while it lives.
struct Warnings {
    std::vector<std::string> lines;
    engine::LogSubscription sub = engine::Log::Subscribe(
        [this](const std::string& m, const std::string&, engine::LogType type) {
            if (type == engine::LogType::Warning) lines.push_back(m);
        });
};

Object& Build(TestEngine& t, const std::string& json) {
    auto node = engine::ParseTemplate(json, "test");
    if (!node) throw std::runtime_error(node.error());
    auto made = t.engine.world().InstantiateAsAuthored(*node);
    if (!made) throw std::runtime_error(made.error());
    return **made;
}

// A car part that carries a material to show in a warning, as a car template would.
class WarningLamp : public engine::Component {
  public:
    MaterialPtr warning;
    engine::Status Load(const engine::Fields& f, const engine::LoadContext&) override {
        warning = f.GetMaterial("warningMaterial");
        return engine::Status::Ok();
    }
};

TEST(MeshRenderer, ATemplateGivesItsShapeSizeAndMaterialsAndEachCopyItsOwnMaterials) {
    TestEngine t;
    t.engine.components().Register<WarningLamp>("WarningLamp");
    const std::string json = R"({"name": "Border", "components": [
        {"type": "MeshRenderer", "mesh": "Cylinder", "size": [0.7, 0.3, 0.7],
         "center": [0, 0.1, 0], "materials": [{"name": "Rubber", "color": [0.1, 0.1, 0.1]},
                                             [0.7, 0.7, 0.75, 0.5]]},
        {"type": "WarningLamp", "warningMaterial": {"name": "Warning", "color": [1, 0, 0, 1],
                                                    "emission": [0.5, 0, 0]}}]})";
    Object& a = Build(t, json);
    Object& b = Build(t, json);
    const MeshRenderer& r = *a.GetComponent<MeshRenderer>();
    EXPECT_EQ(r.mesh(), MeshShape::Cylinder);
    EXPECT_EQ(r.size(), Vector3(0.7f, 0.3f, 0.7f));
    EXPECT_EQ(r.center(), Vector3(0, 0.1f, 0));
    ASSERT_EQ(r.materials().size(), 2u);
    EXPECT_EQ(r.materials()[0]->name, "Rubber");
    EXPECT_EQ(r.materials()[1]->color, Color(0.7f, 0.7f, 0.75f, 0.5f));
    EXPECT_EQ(r.partCount(), 2);
    EXPECT_EQ(r.PartMaterial(1), r.materials()[1].get());
    const MaterialPtr& warning = a.GetComponent<WarningLamp>()->warning;
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->name, "Warning");
    EXPECT_EQ(warning->emission, Color(0.5f, 0, 0, 1));

    // Recolouring one copy leaves the other as authored.
    r.materials()[0]->color = Color::green();
    EXPECT_EQ(b.GetComponent<MeshRenderer>()->materials()[0]->color, Color(0.1f, 0.1f, 0.1f));
    EXPECT_NE(a.GetComponent<WarningLamp>()->warning, b.GetComponent<WarningLamp>()->warning);
}

TEST(MeshRenderer, AMaterialListSwappedForABlinkIsRestoredWithTheSameMaterials) {
    TestEngine t;
    MeshRenderer& r = t.engine.world().CreateObject("Obstacle").AddComponent<MeshRenderer>();
    EXPECT_EQ(r.material(), nullptr);
    EXPECT_EQ(r.PartMaterial(0), nullptr);
    r.SetMaterial(Material::Create(Color::white(), "Paint"));
    r.SetMaterials({r.material(), Material::Create(Color::black(), "Trim")});

    const std::vector<MaterialPtr> old = r.materials();
    const MaterialPtr red = Material::Create(Color::red(), "Blink");
    r.SetMaterials(std::vector<MaterialPtr>(old.size(), red));
    EXPECT_EQ(r.PartMaterial(0)->name, "Blink");
    EXPECT_EQ(r.PartMaterial(5)->name, "Blink");  // a part beyond the list takes the last
    r.SetMaterials(old);
    EXPECT_EQ(r.materials(), old);
    EXPECT_EQ(r.material()->name, "Paint");
    r.SetMaterial(red);  // replaces the first only
    EXPECT_EQ(r.materials()[1]->name, "Trim");
}

TEST(MeshRenderer, BadFieldsWarnOrFailWithTheirPlace) {
    TestEngine t;
    Warnings warnings;
    Object& o = Build(t, R"({"name": "A", "components": [{"type": "MeshRenderer",
        "taper": 3, "materials": [{"color": "red"}, [0, 0, 1]]}]})");
    const MeshRenderer& r = *o.GetComponent<MeshRenderer>();
    EXPECT_EQ(r.taper(), 1.0f);  // kept between 0 and 1
    ASSERT_EQ(r.materials().size(), 1u);
    EXPECT_EQ(r.materials()[0]->color, Color(0, 0, 1));
    ASSERT_EQ(warnings.lines.size(), 1u);
    EXPECT_THAT(warnings.lines[0], HasSubstr("entry 0 of field \"materials\""));

    auto node = engine::ParseTemplate(
        R"({"name": "B", "components": [{"type": "MeshRenderer", "mesh": "Teapot"}]})", "test");
    ASSERT_TRUE(node.ok());
    auto made = t.engine.world().Instantiate(*node, {}, {});
    ASSERT_FALSE(made.ok());
    EXPECT_THAT(made.error(), HasSubstr("\"Teapot\", not one of Box, Cylinder, Plane, Sphere"));
}

TEST(Fields, ColoursAndMaterialsTakeListsOrObjectsAndWarnOtherwise) {
    auto f = engine::Fields::Parse(
        R"({"rgb": [1, 0.5, 0], "rgba": [0, 0, 1, 0.25], "bad": [1, 2], "word": "blue",
            "plain": [0, 1, 0], "full": {"name": "Glow", "color": [1, 1, 1], "emission": [1, 1, 0]},
            "broken": {"color": [1]}})",
        "test");
    ASSERT_TRUE(f.ok());
    Warnings warnings;
    EXPECT_EQ(f->GetColor("rgb"), Color(1, 0.5f, 0, 1));
    EXPECT_EQ(f->GetColor("rgba"), Color(0, 0, 1, 0.25f));
    EXPECT_EQ(f->GetColor("bad", Color::white()), Color::white());
    EXPECT_EQ(f->GetColor("missing", Color::red()), Color::red());
    EXPECT_EQ(f->GetMaterial("plain")->color, Color::green());
    EXPECT_EQ(f->GetMaterial("full")->name, "Glow");
    EXPECT_EQ(f->GetMaterial("full")->emission, Color(1, 1, 0));
    EXPECT_NE(f->GetMaterial("full"), f->GetMaterial("full"));  // a new one each time
    EXPECT_EQ(f->GetMaterial("broken"), nullptr);
    EXPECT_EQ(f->GetMaterial("word"), nullptr);
    EXPECT_EQ(f->GetMaterial("missing"), nullptr);
    ASSERT_EQ(warnings.lines.size(), 3u);
    EXPECT_THAT(warnings.lines[0], HasSubstr("test: field \"bad\" should be a list of three"));
    EXPECT_THAT(warnings.lines[1], HasSubstr("field \"broken\" should be a material"));
}

TEST(Camera, TheOneMarkedMainIsDrawnElseTheFirstEnabled) {
    TestEngine t;
    engine::World& world = t.engine.world();
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& first = world.CreateObject("First").AddComponent<Camera>();
    Camera& second = world.CreateObject("Second").AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), &first);
    second.isMain = true;
    EXPECT_EQ(Camera::main(), &second);
    second.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), &first);
    first.SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST(Camera, APointShowsWhereTheCameraSeesIt) {
    TestEngine t;  // a 1080 x 2340 portrait screen
    Object& o = t.engine.world().CreateObject("Camera");
    o.transform().SetPosition({0, 2, -10});
    Camera& camera = o.AddComponent<Camera>();
    camera.fieldOfView = 60;

    const Vector3 ahead = camera.WorldToScreenPoint({0, 2, 0});
    EXPECT_NEAR(ahead.x, 540, 0.5f);
    EXPECT_NEAR(ahead.y, 1170, 0.5f);
    EXPECT_NEAR(ahead.z, 10, 1e-4f);
    // Half the vertical field of view up is the top edge.
    const float top = 10 * std::tan(30 * engine::kDeg2Rad);
    EXPECT_NEAR(camera.WorldToScreenPoint({0, 2 + top, 0}).y, 2340, 0.5f);
    EXPECT_GT(camera.WorldToScreenPoint({1, 2, 0}).x, 540);  // the camera's right is the right
    EXPECT_LT(camera.WorldToScreenPoint({0, 2, -20}).z, 0);  // behind

    // Turned to look along +x, what lies ahead there is in the middle.
    o.transform().SetEulerAngles({0, 90, 0});
    const Vector3 turned = camera.WorldToScreenPoint({10, 2, -10});
    EXPECT_NEAR(turned.x, 540, 0.5f);
    EXPECT_NEAR(turned.z, 10, 1e-4f);
}

TEST(Camera, ImpossibleClippingOrFieldOfViewIsAnError) {
    TestEngine t;
    for (const char* fields :
         {R"("fieldOfView": 0)", R"("fieldOfView": 180)", R"("nearClipPlane": 0)",
          R"("nearClipPlane": 5, "farClipPlane": 2)"}) {
        auto node = engine::ParseTemplate(
            std::string(R"({"name": "C", "components": [{"type": "Camera", )") + fields + "}]}",
            "test");
        ASSERT_TRUE(node.ok());
        EXPECT_FALSE(t.engine.world().Instantiate(*node, {}, {}).ok()) << fields;
    }
}

TEST(Light, ShinesAlongItsObjectsForwardAndOnlyDirectionalIsTaken) {
    TestEngine t;
    Object& sun = Build(t, R"({"name": "Sun", "transform": {"rotation": [90, 0, 0]},
        "components": [{"type": "Light", "lightType": "Directional", "color": [1, 0.9, 0.8],
                        "intensity": 0.5, "ambientSky": [0.1, 0.2, 0.3]}]})");
    const engine::Light& light = *sun.GetComponent<engine::Light>();
    EXPECT_NEAR(light.direction().y, -1, 1e-5f);  // straight down
    EXPECT_EQ(light.color, Color(1, 0.9f, 0.8f));
    EXPECT_EQ(light.intensity, 0.5f);
    EXPECT_EQ(light.ambientSky, Color(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(engine::Light::MainIn(t.engine.world()), &light);

    auto spot = engine::ParseTemplate(
        R"({"name": "S", "components": [{"type": "Light", "lightType": "Spot"}]})", "test");
    ASSERT_TRUE(spot.ok());
    EXPECT_FALSE(t.engine.world().Instantiate(*spot, {}, {}).ok());
}

TEST(WheelVisual, TheShippedCarsTyresSitOnTheGroundSteerAndRollWithTheirWheels) {
    TestEngine t;
    engine::World& world = t.engine.world();
    testing_support::StaticBox(world, "Terrain", {0, -0.5f, 0}, {1000, 1, 1000});
    Object& car = *world.Instantiate("cars/sedan/Car_1", {0, 0.05f, 0}).value();
    // Visuals only: the body, cabin, bumpers, the seven parts of its look (bonnet, boot, roof,
    // roof panel, pillar, two mirrors), four tyres and five lamps draw, nothing collides but
    // the body box.
    EXPECT_EQ(car.GetComponentsInChildren<MeshRenderer>().size(), 19u);
    EXPECT_EQ(car.GetComponentsInChildren<engine::BoxCollider>().size(), 1u);

    auto& controller = *car.GetComponent<engine::CarController>();
    controller.SetPlayerInput(false);
    t.StepSeconds(1.5);
    const engine::Transform& tyre = *car.transform().Find("Wheel_FL/Tyre");
    const engine::Transform& rear = *car.transform().Find("Wheel_RL/Tyre");
    // Where the suspension holds it: straight below where it is attached, about one radius
    // above the ground.
    const engine::Transform& axle = *car.transform().Find("Wheel_FL");
    const auto* wheel = axle.gameObject().GetComponent<engine::WheelCollider>();
    EXPECT_NEAR(tyre.position().y, axle.position().y - wheel->suspensionLength(), 1e-4f);
    EXPECT_NEAR(tyre.position().y, 0.35f, 0.1f);

    engine::DriveInput in;
    in.throttle = 1;
    in.steering = 1;
    controller.SetInput(in);
    t.StepSeconds(0.5);
    EXPECT_GT(wheel->steerAngle(), 30);
    EXPECT_GT(wheel->rotation(), 10);  // rolled forward
    // The front tyre's axle turned with the steering (right), the rear one did not.
    const Vector3 frontAxle = tyre.rotation() * Vector3::up();  // the cylinder's axis
    const Vector3 rearAxle = rear.rotation() * Vector3::up();
    const Vector3 carRight = car.transform().right();
    EXPECT_NEAR(std::abs(Vector3::Dot(rearAxle, carRight)), 1, 0.01f);
    EXPECT_LT(std::abs(Vector3::Dot(frontAxle, carRight)), 0.9f);
}

TEST(Window, AScreenFitsTheDesktopWithItsAspectKept) {
    const struct {
        int sw, sh, dw, dh;
        engine::WindowSize expected;
    } cases[] = {
        {1080, 2340, 1216, 960, {443, 960}},   // a portrait phone on a landscape desktop
        {1920, 1080, 1216, 960, {1216, 684}},  // a landscape profile fills the width
        {800, 600, 1216, 960, {800, 600}},     // fits as it is
        {1080, 2340, 0, 0, {1080, 2340}},      // no desktop known
        {5000, 1, 100, 100, {100, 1}},         // never below one pixel
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::FitToDesktop(c.sw, c.sh, c.dw, c.dh), c.expected)
            << c.sw << "x" << c.sh << " on " << c.dw << "x" << c.dh;
    }
}

}  // namespace
