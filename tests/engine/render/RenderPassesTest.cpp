// How the renderer saves work, and its post-process anti-aliasing, in a real window on the
// test's own Xvfb (Mesa's software renderer): a still world is copied from its picture and any
// change still shows in the next frame; shapes that stand still are drawn one draw a look, and
// one that moves is drawn alone where it went; the post-process pass gives a hard edge
// in-between shades; the style's palette colours what has no colour of its own.
#include <gtest/gtest.h>

#include <memory>

#include "engine/Environment.h"
#include "engine/Render.h"
#include "engine/Window.h"
#include "engine/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiStyle.h"
#include "support/EngineFixture.h"
#include "support/Pixels.h"
#include "support/VirtualDisplay.h"
#include "ui/UiBuilder.h"

using engine::Color;
using engine::Material;
using engine::MeshRenderer;
using engine::Object;
using engine::Rect;
using engine::Texture2D;
using engine::Vector3;
using testing_support::PixelAt;
using testing_support::Rgb;
using testing_support::Share;

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;
const Rect kLeftHalf(0, 0, kWidth / 2.0f, kHeight);
const Rect kRightHalf(kWidth / 2.0f, 0, kWidth / 2.0f, kHeight);

bool Reddish(Rgb c) {
    return c.r > 80 && c.r > 2 * c.g && c.r > 2 * c.b;
}
bool Bluish(Rgb c) {
    return c.b > 80 && c.b > 2 * c.r && c.b > 2 * c.g;
}

const testing_support::VirtualDisplay& Display() {
    static const testing_support::VirtualDisplay display;
    return display;
}

struct Passes : testing::Test {
    testing_support::TestEngine t;
    std::unique_ptr<engine::Window> window;

    void Open(bool postAntiAliasing = false) {
        ASSERT_TRUE(Display().ok()) << Display().error();
        window.reset();
        engine::WindowOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.postAntiAliasing = postAntiAliasing;
        auto opened = engine::Window::Open(t.engine, options);
        ASSERT_TRUE(opened.ok()) << opened.error();
        window = std::move(opened).value();
    }
    void TearDown() override { window.reset(); }

    Texture2D Frame() {
        window->CaptureNextFrame();
        t.Step();
        return *window->capturedFrame();
    }
    engine::World& world() { return t.engine.world(); }

    // A camera at (0, 0, -10) looking along +z, on a black background, and a sun behind it.
    void Stage() {
        Object& o = world().CreateObject("Camera");
        o.transform().SetPosition({0, 0, -10});
        o.AddComponent<engine::Camera>().backgroundColor = Color(0, 0, 0);
        world().CreateObject("Sun").AddComponent<engine::Light>();
    }
    MeshRenderer& Box(const char* name, Vector3 position, Color color) {
        Object& o = world().CreateObject(name);
        o.transform().SetPosition(position);
        auto& r = o.AddComponent<MeshRenderer>();
        r.SetSize({1, 1, 1});
        r.SetMaterial(Material::Create(color));
        return r;
    }
};

TEST_F(Passes, AStillWorldIsCopiedFromItsPictureAndAMoveOrARecolourShowsInTheNextFrame) {
    Open();
    Stage();
    MeshRenderer& box = Box("Box", {-2.5f, 0, 0}, Color(0.9f, 0.1f, 0.1f));
    const Texture2D drawn = Frame();
    (void)Frame();
    const long before = window->copiedWorldFrames();
    const Texture2D copied = Frame();
    EXPECT_EQ(window->copiedWorldFrames(), before + 1) << "the third still frame is a copy";
    EXPECT_EQ(copied.pixels, drawn.pixels);
    EXPECT_GT(window->worldDrawCount(), 0) << "a copy tells the draws of its picture";

    box.transform().SetPosition({2.5f, 0, 0});
    const Texture2D moved = Frame();
    EXPECT_EQ(Share(moved, kLeftHalf, Reddish), 0.0);
    EXPECT_GT(Share(moved, kRightHalf, Reddish), 0.005);
    (void)Frame();
    (void)Frame();
    box.materials()[0]->color = Color(0.1f, 0.2f, 0.9f);
    const Texture2D recoloured = Frame();
    EXPECT_EQ(Share(recoloured, kRightHalf, Reddish), 0.0);
    EXPECT_GT(Share(recoloured, kRightHalf, Bluish), 0.005);
}

TEST_F(Passes, ShapesThatStandStillAreDrawnOneDrawALookAndOneThatMovesIsDrawnAlone) {
    Open();
    Stage();
    auto& env = world().CreateObject("Environment").AddComponent<engine::Environment>();
    env.shadows = true;
    MeshRenderer* red[3];
    for (int i = 0; i < 3; ++i) {
        red[i] = &Box("Red", {-3.0f + static_cast<float>(i), 1.5f, 0}, Color(0.9f, 0.1f, 0.1f));
        Box("Blue", {-3.0f + static_cast<float>(i), -1.5f, 0}, Color(0.1f, 0.2f, 0.9f));
    }
    (void)Frame();
    EXPECT_EQ(window->worldDrawCount(), 2) << "a draw for the red boxes, one for the blue";
    EXPECT_EQ(window->shadowDrawCount(), 1) << "and one for all of them in the shadow pass";

    red[0]->transform().SetPosition({3.0f, 1.5f, 0});
    const Texture2D frame = Frame();
    EXPECT_EQ(window->worldDrawCount(), 3) << "the moved box is drawn alone";
    EXPECT_EQ(window->shadowDrawCount(), 2);
    // It shows where it went, and the two red ones left stand where they stood.
    EXPECT_GT(
        Share(frame, Rect(kWidth * 0.1f, kHeight / 2.0f, kWidth * 0.35f, kHeight / 2.0f), Reddish),
        0.05);
    EXPECT_GT(
        Share(frame, Rect(kWidth * 0.6f, kHeight / 2.0f, kWidth * 0.3f, kHeight / 2.0f), Reddish),
        0.02);
    red[1]->materials()[0]->color = Color(0.1f, 0.2f, 0.9f);
    (void)Frame();
    EXPECT_EQ(window->worldDrawCount(), 3) << "recoloured, it joins the blue ones' draw";
}

// A white square turned 30 degrees on black, lit by nothing but its own glow: drawn straight,
// each pixel is white or black; the post-process pass puts grey along its edges.
TEST_F(Passes, ThePostProcessPassGivesAHardDiagonalEdgeInBetweenShadesAndNoneWithout) {
    struct Case {
        bool postAntiAliasing;
        bool greys;
    };
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.postAntiAliasing ? "with the pass" : "without");
        Open(c.postAntiAliasing);
        EXPECT_EQ(window->postAntiAliasing(), c.postAntiAliasing);
        if (world().objects().empty()) {
            Stage();
            MeshRenderer& square = Box("Square", {0, 0, 0}, Color(0, 0, 0));
            square.SetSize({4, 4, 0.1f});
            square.materials()[0]->emission = Color(1, 1, 1);
            square.transform().SetEulerAngles({0, 0, 30});
        }
        const Texture2D frame = Frame();
        const double grey =
            Share(frame, Rect(0, 0, kWidth, kHeight), [](Rgb p) { return p.r > 40 && p.r < 215; });
        const double white =
            Share(frame, Rect(0, 0, kWidth, kHeight), [](Rgb p) { return p.r >= 215; });
        EXPECT_GT(white, 0.05);
        if (c.greys) {
            EXPECT_GT(grey, 0.004);
        } else {
            EXPECT_EQ(grey, 0.0);
        }
    }
}

// A control's plain image left in its default white takes the palette's primary colour, any
// other plain image the surface colour; an image with a colour of its own keeps it.
TEST_F(Passes, TheStylesPaletteColoursWhatHasNoColourOfItsOwn) {
    Open();
    Object& canvas = testing_support::MakeCanvas(world(), "Hud", 0);
    auto& style = canvas.AddComponent<engine::ui::UiStyle>();
    testing_support::MakeButton(world(), canvas, "Play", {0, 0}, {0.3f, 1});
    testing_support::MakeImage(world(), canvas, "Panel", {0.35f, 0}, {0.65f, 1});
    Object& own = testing_support::MakeImage(world(), canvas, "Own", {0.7f, 0}, {1, 1});
    own.GetComponent<engine::ui::Image>()->SetColor(Color(0.1f, 0.8f, 0.1f));
    const auto at = [](const Texture2D& f, float x) {
        return PixelAt(f, static_cast<int>(x * kWidth), kHeight / 2);
    };

    const Texture2D plain = Frame();
    EXPECT_EQ(at(plain, 0.15f).g, 255) << "the default palette draws as before: white";
    EXPECT_EQ(at(plain, 0.5f).b, 255);
    style.theme.palette.primary = Color(0.9f, 0.1f, 0.1f);
    style.theme.palette.surface = Color(0.1f, 0.2f, 0.9f);
    const Texture2D themed = Frame();
    EXPECT_TRUE(Reddish(at(themed, 0.15f)));
    EXPECT_TRUE(Bluish(at(themed, 0.5f)));
    EXPECT_EQ(at(themed, 0.85f).g, at(plain, 0.85f).g) << "its own colour is kept";
    EXPECT_TRUE(Reddish(at(themed, 0.15f)));
}

}  // namespace
