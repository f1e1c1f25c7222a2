// The finish the renderer and the UI painter add when a scene asks for it, in a real window on
// the test's own Xvfb (Mesa's software renderer): the sun's shadow, the icons of the icon font,
// and the rounded, sinking, fading controls of a UiStyle. Each test compares pictures of one
// window with the finish on and off, so only what the finish adds decides.
#include <gtest/gtest.h>

#include <memory>

#include "engine/Environment.h"
#include "engine/Input.h"
#include "engine/Render.h"
#include "engine/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiStyle.h"
#include "support/EngineFixture.h"
#include "support/Pixels.h"
#include "support/TestWindow.h"
#include "ui/UiBuilder.h"

using engine::Color;
using engine::Object;
using engine::Texture2D;
using engine::Vector2;
using engine::Vector3;
using testing_support::PixelAt;
using testing_support::Rgb;

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 160;

int Brightness(Rgb c) {
    return c.r + c.g + c.b;
}

struct Looks : testing::Test {
    testing_support::TestEngine t;
    std::unique_ptr<testing_support::TestWindow> window;

    void SetUp() override {
        window = std::make_unique<testing_support::TestWindow>(t.engine, kWidth, kHeight);
        ASSERT_TRUE(window->ok()) << window->error();
    }
    void TearDown() override { window.reset(); }

    Texture2D Frame() { return window->Frame(t); }
    engine::World& world() { return t.engine.world(); }
};

// The sun shines along +z and down at 45 degrees onto a box hovering over a wide floor, seen
// from straight above: the floor just beyond the box (+z) is in its shadow, the floor as far on
// the sun's side is not. Without the environment's shadows both are lit alike.
TEST_F(Looks, TheSunsShadowDarkensTheFloorBeyondABoxOnTheSideAwayFromTheSun) {
    Object& eye = world().CreateObject("Camera");
    eye.transform().SetPosition({0, 14, 0});
    eye.transform().SetRotation(engine::Quaternion::Euler(90, 0, 0));
    auto& camera = eye.AddComponent<engine::Camera>();
    Object& sun = world().CreateObject("Sun");
    sun.transform().SetRotation(engine::Quaternion::Euler(45, 0, 0));
    sun.AddComponent<engine::Light>();
    Object& floor = world().CreateObject("Floor");
    auto& plane = floor.AddComponent<engine::MeshRenderer>();
    plane.SetMesh(engine::MeshShape::Plane);
    plane.SetSize({40, 0, 40});
    plane.SetMaterial(engine::Material::Create(Color(0.6f, 0.6f, 0.6f)));
    Object& box = world().CreateObject("Box");
    box.transform().SetPosition({0, 1.5f, 0});
    box.AddComponent<engine::MeshRenderer>().SetSize({2, 2, 2});
    auto& env = world().CreateObject("Environment").AddComponent<engine::Environment>();

    t.Step();  // the camera's screen is the window's
    const Vector3 shade = camera.WorldToScreenPoint({0, 0, 2.5f});
    const Vector3 lit = camera.WorldToScreenPoint({0, 0, -2.5f});
    const auto at = [](const Texture2D& f, Vector3 p) {
        return Brightness(PixelAt(f, static_cast<int>(p.x), static_cast<int>(p.y)));
    };

    const Texture2D flat = Frame();
    EXPECT_NEAR(at(flat, shade), at(flat, lit), 6) << "no shadow without the environment's";
    env.shadows = true;
    env.shadowStrength = 0.6f;
    const Texture2D shadowed = Frame();
    EXPECT_LT(at(shadowed, shade), at(shadowed, lit) * 3 / 4);
    EXPECT_NEAR(at(shadowed, lit), at(flat, lit), 6) << "the lit side stays as it was";
    EXPECT_GT(window->window().shadowDrawCount(), 0);
    EXPECT_EQ(window->window().shadowDrawCount(), 1) << "the box alone casts; the floor does not";

    // A panel that fills the screen in opaque colour hides the world: it is not drawn.
    Object& hud = testing_support::MakeCanvas(world(), "Hud", 0);
    Object& panel = testing_support::MakeImage(world(), hud, "Loading", {0, 0}, {1, 1});
    (void)Frame();
    EXPECT_EQ(window->window().worldDrawCount(), 0);
    panel.GetComponent<engine::ui::Image>()->SetColor(Color(0, 0, 0, 0.9f));
    (void)Frame();
    EXPECT_GT(window->window().worldDrawCount(), 0) << "the world shows through";
}

// A label holding an icon's code point draws the icon: ink in its rectangle, and a different
// shape for another icon.
TEST_F(Looks, LabelsDrawTheIconsOfTheIconFont) {
    Object& canvas = testing_support::MakeCanvas(world(), "Hud", 0);
    Object& o = testing_support::MakeRect(world(), canvas, "Icon", {0, 0}, {1, 1});
    auto& label = o.AddComponent<engine::ui::Text>();
    label.SetFontSize(120);
    label.SetAlignment(engine::ui::TextAnchor::MiddleCenter);
    label.SetColor(Color::white());
    const auto ink = [](Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; };
    const engine::Rect screen(0, 0, kWidth, kHeight);

    label.SetText("\xef\x81\x8c");  // U+F04C, pause: two bars
    const Texture2D pause = Frame();
    label.SetText("\xef\x80\x93");  // U+F013, settings: a cog
    const Texture2D cog = Frame();
    EXPECT_GT(testing_support::Share(pause, screen, ink), 0.05);
    EXPECT_GT(testing_support::Share(cog, screen, ink), 0.05);
    // The pause icon's two bars leave a gap on the middle line; the cog's hub is inked there
    // only where its hole is not, so the two differ along that line.
    int differing = 0;
    for (int x = 0; x < kWidth; ++x)
        differing += ink(PixelAt(pause, x, kHeight / 2)) != ink(PixelAt(cog, x, kHeight / 2));
    EXPECT_GT(differing, 8);
}

// With a style the canvas's button has round corners, sinks while held and casts a shadow;
// a panel shown after the canvas's first frame fades in over the style's time, and out when
// it is hidden.
TEST_F(Looks, AStyledCanvasRoundsAndSinksItsControlsAndFadesWhatItShowsLaterInAndOut) {
    Object& canvas = testing_support::MakeCanvas(world(), "Hud", 0);
    auto& style = canvas.AddComponent<engine::ui::UiStyle>();
    auto& button =
        testing_support::MakeButton(world(), canvas, "Play", {0.25f, 0.25f}, {0.75f, 0.75f});
    button.gameObject().GetComponent<engine::ui::Image>()->SetColor(Color(0.9f, 0.1f, 0.1f));
    Object& panel = testing_support::MakeImage(world(), canvas, "Panel", {0, 0}, {0.2f, 0.2f});
    panel.GetComponent<engine::ui::Image>()->SetColor(Color(0.1f, 0.1f, 0.9f));
    panel.SetActive(false);
    const auto red = [](Rgb c) { return c.r > 150 && c.g < 80; };
    const int corner = kWidth / 4 + 1, top = 3 * kHeight / 4 - 2;

    const Texture2D square = Frame();
    EXPECT_TRUE(red(PixelAt(square, corner, corner))) << "no style: square corners";
    style.cornerRadius = 12;
    style.pressedOffset = 6;
    style.shadow = 1;
    style.fadeSeconds = 0.2f;
    const Texture2D rounded = Frame();
    EXPECT_FALSE(red(PixelAt(rounded, corner, corner)));
    EXPECT_TRUE(red(PixelAt(rounded, kWidth / 2, kHeight / 2)));
    EXPECT_TRUE(red(PixelAt(rounded, kWidth / 2, top)));
    EXPECT_LT(Brightness(PixelAt(rounded, kWidth / 2, kHeight / 4 - 2)),
              Brightness(PixelAt(square, kWidth / 2, kHeight / 4 - 2)))
        << "the shadow below the button";

    const Vector2 centre(kWidth / 2.0f, kHeight / 2.0f);
    t.engine.input().Push(engine::InputEvent::MouseButton(0, true, centre));
    const Texture2D held = Frame();
    EXPECT_FALSE(red(PixelAt(held, kWidth / 2, top))) << "the held button sank below its top";
    EXPECT_TRUE(red(PixelAt(held, kWidth / 2, kHeight / 4 - 3)));
    t.engine.input().Push(engine::InputEvent::MouseButton(0, false, centre));

    panel.SetActive(true);
    const auto blue = [](const Texture2D& f) { return PixelAt(f, 8, 8).b; };
    const int first = blue(Frame());
    t.Steps(4);
    const int later = blue(Frame());
    t.Steps(12);
    const int shown = blue(Frame());
    EXPECT_LT(first, later);
    EXPECT_LT(later, shown);
    EXPECT_GT(shown, 200);

    // Hidden, it fades out over the same time, then is gone.
    panel.SetActive(false);
    t.Steps(4);
    const int leaving = blue(Frame());
    t.Steps(12);
    const int gone = blue(Frame());
    EXPECT_LT(leaving, shown);
    EXPECT_GT(leaving, gone + 40) << "still on its way out";
    EXPECT_LT(gone, 60);
}

}  // namespace
