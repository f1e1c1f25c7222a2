// A real window on the test's own Xvfb, drawn by Mesa's software renderer: what shows in the
// pixels (looked for as regions of a colour, so small rendering differences do not matter) and
// how SDL's events reach the engine's input.
#include "engine/Window.h"

#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include "engine/CarController.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Render.h"
#include "engine/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "support/CountingNew.h"
#include "support/EngineFixture.h"
#include "support/Pixels.h"
#include "support/TempDir.h"
#include "support/VirtualDisplay.h"
#include "ui/UiBuilder.h"

using engine::Color;
using engine::Material;
using engine::MeshRenderer;
using engine::Object;
using engine::Rect;
using engine::Texture2D;
using engine::Vector2;
using engine::Vector3;
using testing_support::MakeCanvas;
using testing_support::MakeImage;
using testing_support::PixelAt;
using testing_support::Rgb;
using testing_support::Share;
using testing_support::TestEngine;

namespace {

// The literal pixel rectangles in the tests below are worked out from this size. Rect(85, 5, 70,
// 50), for example, lies 5 pixels inside the lower right quarter, which is x 80 to 160 and y 0 to
// 60. A change here means working them out again.
constexpr int kWidth = 160;
constexpr int kHeight = 120;

// A colour where one channel clearly leads, however it is lit.
bool Reddish(Rgb c) {
    // The leading channel must be above 80 and more than twice each of the others, so a shaded red
    // such as (115, 13, 13) passes, while white fails because 255 is not above 510, and the dark
    // grey background fails on the first condition.
    return c.r > 80 && c.r > 2 * c.g && c.r > 2 * c.b;
}
bool Greenish(Rgb c) {
    return c.g > 80 && c.g > 2 * c.r && c.g > 2 * c.b;
}
bool Bluish(Rgb c) {
    return c.b > 80 && c.b > 2 * c.r && c.b > 2 * c.g;
}
std::function<bool(Rgb)> Near(Rgb want, int tolerance = 8) {
    // The colour and tolerance are captured by value, so the predicate stays valid after this
    // function returns. The tolerance holds for each channel separately, not for their sum.
    return [=](Rgb c) {
        return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
               std::abs(c.b - want.b) <= tolerance;
    };
}

// Rectangles count y from the bottom of the frame, as the engine's UI and mouse positions do, so
// the ones with small y values below are at the bottom of the picture.
const Rect kLeftHalf(0, 0, kWidth / 2.0f, kHeight);
const Rect kRightHalf(kWidth / 2.0f, 0, kWidth / 2.0f, kHeight);
const Rect kScreen(0, 0, kWidth, kHeight);

// One display for every test of the process: SDL keeps its connection to the display it
// first used for the rest of the process, as the game does.
const testing_support::VirtualDisplay& Display() {
    // Built at the first call, which SetUp makes before it opens a window, and destroyed at
    // process exit, after the windows of the tests are gone. A display that failed to start is
    // returned too, so callers check ok() first.
    static const testing_support::VirtualDisplay display;
    return display;
}

// An engine with a small window on the test process's own display.
struct Windowed : testing::Test {
    // The window is opened on this engine and must go before it. Declaring it second gives that
    // order on destruction, and TearDown does it explicitly as well.
    TestEngine t;
    std::unique_ptr<engine::Window> window;

    void SetUp() override {
        // A fatal failure in SetUp makes the test framework skip the test body but still run
        // TearDown, where resetting an empty pointer does nothing.
        ASSERT_TRUE(Display().ok()) << Display().error();
        engine::WindowOptions options;
        options.width = kWidth;
        options.height = kHeight;
        auto opened = engine::Window::Open(t.engine, options);
        ASSERT_TRUE(opened.ok()) << opened.error();
        window = std::move(opened).value();
    }
    void TearDown() override { window.reset(); }

    // Runs a frame and gives its pixels.
    const Texture2D& Frame() {
        // The capture has to be asked for before the step, because the step is what draws the
        // frame. The result refers to a texture reached through the window, so the tests finish
        // reading one frame before they ask for the next.
        window->CaptureNextFrame();
        t.Step();
        return *window->capturedFrame();
    }

    engine::World& world() { return t.engine.world(); }

    // A camera at (0, 0, -10) looking along +z at the origin, on a dark grey background.
    engine::Camera& LookAtOrigin() {
        Object& o = world().CreateObject("Camera");
        o.transform().SetPosition({0, 0, -10});
        auto& camera = o.AddComponent<engine::Camera>();
        camera.backgroundColor = Color(0.1f, 0.1f, 0.1f);
        return camera;
    }

    // Places a shape of 2 units a side with a material made for it alone, so that recolouring one
    // shape leaves the others as they are. The renderer is returned for tests that change it
    // between frames.
    MeshRenderer& Shape(const char* name, engine::MeshShape shape, Vector3 position, Color color) {
        Object& o = world().CreateObject(name);
        o.transform().SetPosition(position);
        auto& r = o.AddComponent<MeshRenderer>();
        r.SetMesh(shape);
        r.SetSize({2, 2, 2});
        r.SetMaterial(Material::Create(color));
        return r;
    }

    // Sends an SDL event as the window system would.
    void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    // Found through the current OpenGL context, so the window's context must be current on the
    // calling thread. SDL gives 0 when there is no such window.
    [[nodiscard]] Uint32 windowId() const { return SDL_GetWindowID(SDL_GL_GetCurrentWindow()); }
};

TEST_F(Windowed, TheDrawableSizeIsTheApplicationsScreen) {
    EXPECT_EQ(window->width(), kWidth);
    EXPECT_EQ(window->height(), kHeight);
    EXPECT_EQ(t.engine.application().screenWidth(), kWidth);
    EXPECT_EQ(t.engine.application().screenHeight(), kHeight);
    // Without a camera the screen is cleared and nothing else drawn.
    const Texture2D& frame = Frame();
    EXPECT_EQ(frame.width, kWidth);
    EXPECT_EQ(frame.height, kHeight);
}

TEST_F(Windowed, ShapesShowWhereTheyAreLitAndARecolourShowsInTheNextFrame) {
    LookAtOrigin();
    MeshRenderer& box =
        Shape("Box", engine::MeshShape::Box, {-2.5f, 0, 0}, Color(0.9f, 0.1f, 0.1f));
    Shape("Ball", engine::MeshShape::Sphere, {2.5f, 0, 0}, Color(0.1f, 0.2f, 0.9f));
    world().CreateObject("Sun").AddComponent<engine::Light>();  // shines along +z, at them

    const Texture2D& frame = Frame();
    EXPECT_GT(Share(frame, kLeftHalf, Reddish), 0.03);
    // The zero shares matter as much as the positive ones: a picture mirrored left to right would
    // still hold both colours, but on the wrong sides.
    EXPECT_EQ(Share(frame, kRightHalf, Reddish), 0.0);
    EXPECT_GT(Share(frame, kRightHalf, Bluish), 0.02);
    EXPECT_EQ(Share(frame, kLeftHalf, Bluish), 0.0);

    // The colour is changed on the material itself, with no call on the renderer, so the next
    // frame has to read it anew.
    box.materials()[0]->color = Color(0.1f, 0.9f, 0.1f);
    const Texture2D& next = Frame();
    EXPECT_EQ(Share(next, kLeftHalf, Reddish), 0.0);
    EXPECT_GT(Share(next, kLeftHalf, Greenish), 0.03);

    // Every shape draws from its outside (a wrong winding would cull it away).
    for (const auto shape :
         {engine::MeshShape::Cylinder, engine::MeshShape::Plane, engine::MeshShape::TaperedBox}) {
        box.SetMesh(shape);
        // A flat plane at the camera's own height would be seen edge-on and cover next to nothing,
        // so it is tilted to face the camera. The tilt is not undone, so the tapered box that
        // follows is drawn with it too.
        if (shape == engine::MeshShape::Plane) box.transform().SetEulerAngles({-90, 0, 0});
        EXPECT_GT(Share(Frame(), kLeftHalf, Greenish), 0.02) << engine::MeshShapeName(shape);
    }
}

TEST_F(Windowed, AnOverlayShowsThroughWhatStandsInFrontOfIt) {
    LookAtOrigin();
    world().CreateObject("Sun").AddComponent<engine::Light>();
    // The wall is 1 deep around z = -2, so its front is at -2.5, while the guide's front is at z =
    // 2. From the camera at z = -10 these are 7.5 and 12 units away, which puts the guide behind.
    Shape("Wall", engine::MeshShape::Box, {0, 0, -2}, Color(0.9f, 0.1f, 0.1f)).SetSize({6, 6, 1});
    MeshRenderer& guide =
        Shape("Guide", engine::MeshShape::Box, {0, 0, 3}, Color(0.1f, 0.2f, 0.9f, 0.8f));
    const Rect middle(kWidth / 2.0f - 8, kHeight / 2.0f - 8, 16, 16);
    EXPECT_EQ(Share(Frame(), middle, Bluish), 0.0);  // hidden behind the wall

    guide.materials()[0]->overlay = true;
    // The guide's alpha of 0.8 lets some wall through, yet the mix still counts as blue. With
    // ordinary blending and equal light, blue is 0.9 * 0.8 + 0.1 * 0.2 = 0.74 and red is 0.1 * 0.8
    // + 0.9 * 0.2 = 0.26, and 0.74 is more than twice 0.26.
    EXPECT_GT(Share(Frame(), middle, Bluish), 0.9);
}

TEST_F(Windowed, TheMainCameraClearsToItsBackgroundAndAHiddenRendererDrawsNothing) {
    engine::Camera& camera = LookAtOrigin();
    camera.backgroundColor = Color(0, 0, 1);
    MeshRenderer& box = Shape("Box", engine::MeshShape::Box, {0, 0, 0}, Color(1, 0, 0));
    EXPECT_GT(Share(Frame(), kScreen, Near({0, 0, 255})), 0.5);
    box.SetEnabled(false);
    // With the box disabled every pixel must be the background, so the share is compared with
    // exactly 1.
    EXPECT_EQ(Share(Frame(), kScreen, Near({0, 0, 255})), 1.0);

    // A renderer on a lit lamp glows in its colour, brighter than the light makes it.
    box.SetEnabled(true);
    // Half red leaves room below 255 for the glow to raise the channel by the more than 40 levels
    // asked for below. The centre pixel lies on the box, which stands at the origin.
    box.materials()[0]->color = Color(0.5f, 0, 0);
    auto& lamp = box.gameObject().AddComponent<engine::CarLight>();
    const int unlit = PixelAt(Frame(), kWidth / 2, kHeight / 2).r;
    lamp.SetLit(true);
    const int lit = PixelAt(Frame(), kWidth / 2, kHeight / 2).r;
    EXPECT_GT(lit, unlit + 40);
}

TEST_F(Windowed, UiImagesCoverTheirRectanglesAndAHigherCanvasCoversALowerOne) {
    // Made in the opposite order of their sorting orders.
    Object& top = MakeCanvas(world(), "Top", 10);
    Object& bottom = MakeCanvas(world(), "Bottom", 0);
    // The two pairs are the lower left and upper right corners as fractions of the screen. This
    // image covers 160 by 60 pixels at the bottom and the next one 80 by 120 at the left, so they
    // overlap in the lower left quarter, where the sorting order decides the colour.
    MakeImage(world(), bottom, "Wide", {0, 0}, {1, 0.5f})
        .GetComponent<engine::ui::Image>()
        ->SetColor(Color(1, 0, 0));
    MakeImage(world(), top, "Narrow", {0, 0}, {0.5f, 1})
        .GetComponent<engine::ui::Image>()
        ->SetColor(Color(0, 1, 0));

    const Texture2D& frame = Frame();
    EXPECT_GT(Share(frame, Rect(85, 5, 70, 50), Near({255, 0, 0})), 0.99);  // red alone
    EXPECT_GT(Share(frame, Rect(5, 5, 70, 110), Near({0, 255, 0})), 0.99);  // green over red
    EXPECT_EQ(Share(frame, Rect(85, 65, 70, 50), Near({255, 0, 0})), 0.0);  // above the red
    EXPECT_EQ(Share(frame, Rect(85, 65, 70, 50), Near({0, 255, 0})), 0.0);

    // A sprite shows its texture, tinted by the image's colour, rows from its top.
    auto texture = std::make_shared<Texture2D>();
    texture->width = 1;
    texture->height = 2;
    // Four bytes a pixel, red, green, blue and alpha, with the top row first.
    texture->pixels = {255, 255, 255, 255, 0, 0, 255, 255};  // white above blue
    auto& sprite =
        *MakeImage(world(), top, "Sprite", {0.5f, 0}, {1, 1}).GetComponent<engine::ui::Image>();
    sprite.SetSprite(engine::Sprite::Create(texture, Rect(0, 0, 1, 2), {0.5f, 0.5f}));
    const Texture2D& sprited = Frame();
    // The sprite fills the right half, so its two rows have their centres at y = 90 and y = 30.
    // Both samples stay outside the band between those heights, where filtering could mix white
    // and blue.
    EXPECT_GT(Share(sprited, Rect(90, 95, 60, 20), Near({255, 255, 255}, 12)), 0.9);
    EXPECT_GT(Share(sprited, Rect(90, 5, 60, 20), Near({0, 0, 255}, 12)), 0.9);
}

TEST_F(Windowed, ASpriteWhoseTextureCannotBeUploadedDrawsTheImagesColour) {
    Object& canvas = MakeCanvas(world(), "Hud", 0);
    auto& image =
        *MakeImage(world(), canvas, "Icon", {0, 0}, {1, 1}).GetComponent<engine::ui::Image>();
    image.SetColor(Color(0, 1, 0));
    constexpr int kWide = 1 << 16;  // beyond what any GPU takes a side
    // The byte count is given apart from the size so that the two can disagree: the second case
    // holds 4 bytes where 4 by 4 pixels need 64. The first case has all its bytes and fails on its
    // width alone.
    const auto texture = [](int width, int height, size_t bytes) {
        auto t = std::make_shared<Texture2D>();
        t->width = width;
        t->height = height;
        t->pixels.assign(bytes, 0);  // black, were it drawn
        return t;
    };
    const struct {
        const char* what;
        std::shared_ptr<Texture2D> texture;
    } cases[] = {
        {"wider than the GPU takes", texture(kWide, 1, size_t{kWide} * 4)},
        {"fewer pixels than its size", texture(4, 4, 4)},
    };
    for (const auto& c : cases) {
        image.SetSprite(engine::Sprite::Create(c.texture, Rect(0, 0, 1, 1), {0.5f, 0.5f}));
        // The image's own green must fill the screen, so a texture that cannot be used costs the
        // picture but not the image.
        EXPECT_GT(Share(Frame(), kScreen, Near({0, 255, 0})), 0.99) << c.what;
    }
}

TEST_F(Windowed, ATextLabelDrawsInsideItsRectangleAndAFocusedFieldShowsItsCaret) {
    Object& canvas = MakeCanvas(world(), "Hud", 0);
    Object& label = testing_support::MakeRect(world(), canvas, "Coins", {0.1f, 0.5f}, {0.9f, 0.9f});
    auto& text = label.AddComponent<engine::ui::Text>();
    text.SetText("1250 coins");
    text.SetFontSize(24);
    text.SetColor(Color::white());
    text.SetAlignment(engine::ui::TextAnchor::MiddleCenter);

    const Texture2D& frame = Frame();
    const auto lit = [](Rgb c) { return c.r > 100 && c.g > 100 && c.b > 100; };
    // The label's corners in pixels: 0.1 and 0.9 of 160 are 16 and 144, and 0.5 and 0.9 of 120 are
    // 60 and 108, which gives a rectangle of 128 by 48.
    const Rect inside(16, 60, 128, 48);
    EXPECT_GT(Share(frame, inside, lit), 0.03);
    EXPECT_LT(Share(frame, inside, lit), 0.6);  // letters, not a block
    EXPECT_EQ(Share(frame, Rect(0, 0, kWidth, 50), lit), 0.0);

    // An empty focused field shows only its caret, after the text's start.
    text.SetText("");
    auto& field = label.AddComponent<engine::ui::InputField>();
    field.SetTextComponent(&text);
    ASSERT_TRUE(t.engine.ui().Click(label).ok());
    ASSERT_TRUE(field.isFocused());
    double best = 0;
    // A single frame could fall in the dark half of a blink, so up to 40 frames are tried,
    // stopping at the first that shows something.
    for (int i = 0; i < 40 && best == 0; ++i)  // the caret blinks
        best = Share(Frame(), inside, lit);
    EXPECT_GT(best, 0.0);
    // The rectangle has 6144 pixels, so 2% is about 122. A caret one pixel wide and the full 48
    // high would be under 1%, while a block or a line of letters would go over.
    EXPECT_LT(best, 0.02);
}

TEST(WindowFont, AFontFileThatIsNoFontGivesTheBuiltInFontWithAWarning) {
    ASSERT_TRUE(Display().ok()) << Display().error();
    testing_support::TempDir dir;
    std::ifstream in(testing_support::AssetsDir() / "fonts" / "DejaVuSans.ttf", std::ios::binary);
    // The parentheses around the first iterator keep this from being read as a function
    // declaration. A missing file gives an empty string, which the next check stops before the
    // truncated case could be built from it.
    const std::string font((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GT(font.size(), 4096u);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"text.ttf", std::string(2000, 'x')},
        {"empty.ttf", ""},
        {"truncated.ttf", font.substr(0, 4096)},  // its tables lie past the end
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestEngine t;
        std::vector<std::string> warnings;
        // Subscribed before the window opens, since the warning comes while it opens. The callback
        // refers to the list of warnings, which is declared earlier and so outlives the
        // subscription.
        const engine::LogSubscription sub = engine::Log::Subscribe(
            [&](const std::string& m, const std::string&, engine::LogType type) {
                if (type == engine::LogType::Warning) warnings.push_back(m);
            });
        engine::WindowOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.fontFile = dir.Write(c.name, c.bytes);
        auto opened = engine::Window::Open(t.engine, options);
        ASSERT_TRUE(opened.ok()) << opened.error();
        // Other warnings may come as well; one of them has to name the file.
        EXPECT_THAT(warnings, testing::Contains(testing::HasSubstr(c.name)));

        Object& canvas = MakeCanvas(t.engine.world(), "Hud", 0);
        Object& label =
            testing_support::MakeRect(t.engine.world(), canvas, "Coins", {0, 0}, {1, 1});
        auto& text = label.AddComponent<engine::ui::Text>();
        text.SetText("1250");
        text.SetFontSize(40);
        text.SetColor(Color::white());
        (*opened)->CaptureNextFrame();
        t.Step();
        const auto lit = [](Rgb p) { return p.r > 100 && p.g > 100 && p.b > 100; };
        // A warning is not enough: the text must still be drawn. The threshold of 0.005 is 96 of
        // the 19200 pixels.
        EXPECT_GT(Share(*(*opened)->capturedFrame(), kScreen, lit), 0.005);
    }
}

TEST_F(Windowed, AFrameWithNothingNewToShowAllocatesNothing) {
    LookAtOrigin();
    Shape("Box", engine::MeshShape::Box, {-2.5f, 0, 0}, Color(0.9f, 0.1f, 0.1f));
    Shape("Post", engine::MeshShape::Cylinder, {2.5f, 0, 0}, Color(0.1f, 0.2f, 0.9f));
    world().CreateObject("Sun").AddComponent<engine::Light>();
    Object& hud = MakeCanvas(world(), "Hud", 0);
    MakeCanvas(world(), "Overlay", 5);
    testing_support::MakeButton(world(), hud, "Play", {0, 0}, {0.5f, 0.5f});
    Object& label = testing_support::MakeRect(world(), hud, "Coins", {0.5f, 0.5f}, {1, 1});
    label.AddComponent<engine::ui::Text>().SetText("1250 coins");
    // The button covers x 0 to 80 and y 0 to 60, so the pointer rests on it and the idle frames
    // include a hovered button.
    t.engine.input().Push(engine::InputEvent::MouseMove({20, 20}));  // over the button
    t.Steps(10);  // the lists and buffers of the frame reach their sizes

    testing_support::CountingNew::Start();
    // Plain steps rather than Frame(), so that a capture is no part of what is counted.
    t.Steps(30);
    EXPECT_EQ(testing_support::CountingNew::Stop(), 0) << "allocations in 30 idle frames";
}

TEST_F(Windowed, KeysAndTheMouseReachTheInputWithTheOriginAtTheBottomLeft) {
    t.Steps(2);  // the X server's own first events (the pointer entering) come and go
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.windowID = windowId();
    // The key is given by its scancode, its place on the keyboard, and the keysym's other fields
    // stay zero.
    key.key.keysym.scancode = SDL_SCANCODE_W;
    Push(key);
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.windowID = windowId();
    move.motion.x = 30;
    move.motion.y = 20;  // from the top, in SDL's window points
    Push(move);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.windowID = windowId();
    // The whole-number y field stays 0, so the 2 read back below can only come from the precise
    // field.
    wheel.wheel.preciseY = 2;
    Push(wheel);
    t.Step();
    const engine::InputSystem& input = t.engine.input();
    EXPECT_TRUE(input.GetKey(engine::KeyCode::W));
    EXPECT_TRUE(input.GetAction(engine::DriveAction::Throttle));
    // SDL's y of 20 from the top becomes 120 - 20 = 100 from the bottom.
    EXPECT_EQ(input.mousePosition(), Vector2(30, kHeight - 20));
    EXPECT_EQ(input.mouseWheel(), 2.0f);

    key.type = SDL_KEYUP;
    Push(key);
    key.type = SDL_KEYDOWN;
    key.key.repeat = 1;  // a held key's repeats are not presses
    // The release and the repeat arrive in the same frame, with the repeat last. Were it taken as
    // a press, W would be down again after this step.
    Push(key);
    t.Step();
    EXPECT_FALSE(input.GetKey(engine::KeyCode::W));
    EXPECT_TRUE(input.GetKeyUp(engine::KeyCode::W));

    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.windowID = windowId();
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    Push(close);
    t.Step();
    EXPECT_TRUE(t.engine.finished());
}

TEST_F(Windowed, ATouchOnADriveButtonHoldsItsActionUntilTheFingerLifts) {
    Object& canvas = MakeCanvas(world(), "Hud", 0);
    Object& gas = MakeImage(world(), canvas, "Throttle", {0.5f, 0}, {1, 0.5f});
    auto& button = gas.AddComponent<engine::ui::DriveButton>();
    button.action = engine::DriveAction::Throttle;

    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.touchId = 7;
    finger.tfinger.fingerId = 1234;
    finger.tfinger.x = 0.75f;  // fractions of the window, from its top left
    // In engine pixels this is (120, 30), since y turns from 0.75 from the top into 0.25 from the
    // bottom. The button covers x 80 to 160 and y 0 to 60, so the finger lands on it.
    finger.tfinger.y = 0.75f;
    Push(finger);
    t.Step();
    ASSERT_EQ(t.engine.input().touchCount(), 1);
    const engine::Touch& touch = t.engine.input().GetTouch(0);
    // The engine numbers fingers from 0 for itself and does not pass on SDL's id of 1234.
    EXPECT_EQ(touch.fingerId, 0);
    EXPECT_EQ(touch.position, Vector2(0.75f * kWidth, 0.25f * kHeight));
    EXPECT_TRUE(button.held());
    EXPECT_TRUE(t.engine.input().GetAction(engine::DriveAction::Throttle));
    // The pressed button is drawn darker than its colour.
    const Texture2D& pressed = Frame();
    // The image is white by default, so 199 is about 78% of its colour. Frame() steps once more
    // with no new event, and the finger counts as still down.
    EXPECT_GT(Share(pressed, Rect(90, 10, 60, 40), Near({199, 199, 199}, 6)), 0.95);

    // The finger slides on the button: a moved touch, the action still held.
    finger.type = SDL_FINGERMOTION;
    finger.tfinger.x = 0.8f;
    Push(finger);
    t.Step();
    ASSERT_EQ(t.engine.input().touchCount(), 1);
    EXPECT_EQ(t.engine.input().GetTouch(0).phase, engine::TouchPhase::Moved);
    // From 0.75 to 0.8 of 160 pixels is a move of 8 pixels to the right, which ends at x = 128,
    // still on the button.
    EXPECT_NEAR(t.engine.input().GetTouch(0).deltaPosition.x, 0.05f * kWidth, 1e-3f);
    EXPECT_TRUE(button.held());

    finger.type = SDL_FINGERUP;
    Push(finger);
    t.Step();
    EXPECT_FALSE(button.held());
    EXPECT_FALSE(t.engine.input().GetAction(engine::DriveAction::Throttle));
    EXPECT_GT(Share(Frame(), Rect(90, 10, 60, 40), Near({255, 255, 255}, 6)), 0.95);
}

TEST_F(Windowed, LosingTheFocusLetsGoOfWhatWasPressedInTheSameFrame) {
    Object& canvas = MakeCanvas(world(), "Hud", 0);
    Object& gas = MakeImage(world(), canvas, "Throttle", {0.5f, 0}, {1, 0.5f});
    auto& button = gas.AddComponent<engine::ui::DriveButton>();
    button.action = engine::DriveAction::Throttle;
    t.Steps(2);  // the X server's own first events come and go

    // A key and a finger land, and the window loses the focus, all before the next frame.
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.windowID = windowId();
    key.key.keysym.scancode = SDL_SCANCODE_W;
    Push(key);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.touchId = 7;
    finger.tfinger.fingerId = 99;
    finger.tfinger.x = 0.75f;
    finger.tfinger.y = 0.75f;
    Push(finger);
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.windowID = windowId();
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // Pushed last on purpose: the key and the finger are already in the queue, so the loss of
    // focus has to undo presses from its own batch, not just those of earlier frames.
    Push(lost);
    // The second step makes sure that nothing let go in the first comes back.
    t.Steps(2);
    const engine::InputSystem& input = t.engine.input();
    EXPECT_FALSE(input.GetKey(engine::KeyCode::W));
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_FALSE(button.held());
    EXPECT_FALSE(input.GetAction(engine::DriveAction::Throttle));
}

TEST_F(Windowed, TextInputIsOnOnlyWhileAFieldIsFocusedAndTypedTextReachesIt) {
    Object& canvas = MakeCanvas(world(), "Hud", 0);
    Object& box = MakeImage(world(), canvas, "Level", {0, 0}, {1, 1});
    auto& field = box.AddComponent<engine::ui::InputField>();
    // Text input follows the focus during a step, so each check of SDL's state comes after one.
    // SDL 2 may start with text input on, so the first check also shows that the engine turns it
    // off.
    t.Step();
    EXPECT_FALSE(SDL_IsTextInputActive());
    ASSERT_TRUE(t.engine.ui().Click(box).ok());
    t.Step();
    EXPECT_TRUE(SDL_IsTextInputActive());

    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    typed.text.windowID = windowId();
    // SDL keeps the text in a fixed array inside the event; snprintf stays within it and ends it
    // with a zero.
    std::snprintf(typed.text.text, sizeof typed.text.text, "%s", "42");
    Push(typed);
    t.Step();
    EXPECT_EQ(field.text(), "42");

    field.DeactivateInputField();
    t.Step();
    EXPECT_FALSE(SDL_IsTextInputActive());
}

}  // namespace
