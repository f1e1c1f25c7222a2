// Level 0 of "V1" drawn in a real window on the test's own Xvfb, on the test engine's clock so
// the drive into the bay is the same every run: what a player must see at the start (the car,
// the bay's yellow borders, the driving controls) and once parked (green borders, the win
// panel's stars and coin label). Colours are looked for as shares of regions, so small
// rendering differences do not matter.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "GameFixture.h"
#include "engine/CarController.h"
#include "engine/InputScript.h"
#include "engine/Window.h"
#include "engine/ui/RectTransform.h"
#include "game/CameraRotate.h"
#include "game/Menu.h"
#include "game/StaticVariables.h"
#include "support/Pixels.h"
#include "support/VirtualDisplay.h"

namespace {

using engine::Rect;
using engine::Texture2D;
using testing_support::Rgb;
using testing_support::Share;

// The android phone's 1080 x 2340, a sixth of it: small, so the software renderer is quick.
constexpr int kWidth = 180;
constexpr int kHeight = 390;

// A region as fractions of the picture, measured from its bottom left.
Rect Part(float x0, float y0, float x1, float y1) {
    return Rect(x0 * kWidth, y0 * kHeight, (x1 - x0) * kWidth, (y1 - y0) * kHeight);
}

bool CarRed(Rgb c) {
    return c.r > 120 && c.r > 3 * c.g && c.r > 3 * c.b;
}
bool BorderYellow(Rgb c) {
    return c.r > 170 && c.g > 160 && c.b < 90;
}
// Green, however dark: the win panel dims the level under it to about a quarter.
bool BorderGreen(Rgb c) {
    return c.g > 45 && c.g > 2 * c.r && 2 * c.g > 3 * c.b;
}
// The coin label's gold lettering over the dark win panel.
bool Gold(Rgb c) {
    return c.r > 150 && c.g > 110 && c.b < 90 && c.r > c.b + 80;
}

const testing_support::VirtualDisplay& Display() {
    static const testing_support::VirtualDisplay display;
    return display;
}

class LevelWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(Display().ok()) << Display().error();
        engine::WindowOptions options;
        options.width = kWidth;
        options.height = kHeight;
        auto opened = engine::Window::Open(g.t.engine, options);
        ASSERT_TRUE(opened.ok()) << opened.error();
        window = std::move(opened).value();
        // The window comes first, so the scene wakes on the window's screen, as in the game.
        parking::Menu::SetCoin(100);
        engine::Status s = g.t.engine.LoadFirstScene("V1");
        ASSERT_TRUE(s.ok()) << s.error();
    }
    void TearDown() override { window.reset(); }

    const Texture2D& Frame() {
        window->CaptureNextFrame();
        g.t.Step();
        return *window->capturedFrame();
    }
    // The centre of a control of the HUD, in window pixels from the top left as SDL gives them.
    [[nodiscard]] engine::Vector2 WindowPoint(const char* name) {
        engine::Object* o = g.t.engine.world().Find(name);
        EXPECT_NE(o, nullptr) << name;
        const Rect r = o ? engine::ui::ScreenRectOf(*o) : Rect();
        return {r.x + r.width / 2, kHeight - (r.y + r.height / 2)};
    }
    [[nodiscard]] float Speed() {
        auto* car = g.t.engine.world().FindObjectOfType<engine::CarController>();
        EXPECT_NE(car, nullptr);
        return car ? car->speed() : 0.0f;
    }
    // Sends an SDL event as the window system would.
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    [[nodiscard]] static Uint32 WindowId() { return SDL_GetWindowID(SDL_GL_GetCurrentWindow()); }

    [[nodiscard]] bool Shown(const char* name) {
        engine::Object* o = g.t.engine.world().FindIncludingInactive(name);
        return o && o->activeInHierarchy();
    }

    game_testing::GameEngine g;
    std::unique_ptr<engine::Window> window;
};

TEST_F(LevelWindowTest, TheStartShowsTheCarFromBehindTheBayAheadAndTheDrivingControls) {
    g.t.Steps(30);  // the car settles on its wheels
    const Texture2D& start = Frame();
    // The car's body in the lower middle, its bay up ahead with yellow borders.
    EXPECT_GT(Share(start, Part(0.3f, 0.35f, 0.7f, 0.55f), CarRed), 0.25);
    EXPECT_GT(Share(start, Part(0.3f, 0.65f, 0.7f, 0.8f), BorderYellow), 0.01);
    EXPECT_EQ(Share(start, Part(0, 0.35f, 1, 0.6f), BorderYellow), 0.0) << "a border on the car";
    // The gas pedal, green, in the bottom-right corner; the steering buttons light grey on the
    // bottom left.
    EXPECT_GT(Share(start, Part(0.8f, 0.05f, 0.95f, 0.1f),
                    [](Rgb c) { return c.g > 130 && c.g > c.r + 40 && c.g > c.b + 40; }),
              0.8);
    EXPECT_GT(Share(start, Part(0.05f, 0.05f, 0.2f, 0.1f),
                    [](Rgb c) { return c.r > 150 && std::abs(c.r - c.b) < 30; }),
              0.8);
}

TEST_F(LevelWindowTest, ParkingInTheBayTurnsItsBordersGreenAndTheWinPanelShowsStarsAndCoins) {
    auto script = engine::ParseInputScript(
        "press throttle\nwait 9.3\nrelease throttle\nhold handbrake 2.5\n", "park.script");
    ASSERT_TRUE(script.ok()) << script.error();
    engine::InputScriptRunner runner(g.t.engine, std::move(script).value());
    // The bay's borders turn green around the car once it stands parked, before the panel
    // covers them.
    ASSERT_TRUE(g.t.StepUntil([] { return parking::StaticVariables::parked; }, 60 * 15));
    g.t.Steps(2);
    EXPECT_GT(Share(Frame(), Part(0, 0.2f, 1, 0.8f), BorderGreen), 0.01);

    ASSERT_TRUE(g.t.StepUntil([&] { return Shown("PanelCompleted"); }, 60 * 8));
    g.t.Steps(14);  // the panel fades in over 0.2 s
    const Texture2D& won = Frame();
    engine::Object* coins = g.t.engine.world().Find("CoinText");
    engine::Object* stars = g.t.engine.world().Find("StarImage");
    ASSERT_NE(coins, nullptr);
    ASSERT_NE(stars, nullptr);
    // The coin label's area holds gold lettering, and only part of it is lettering.
    const double gold = Share(won, engine::ui::ScreenRectOf(*coins), Gold);
    EXPECT_GT(gold, 0.01);
    EXPECT_LT(gold, 0.6);
    // The star strip is drawn from its sprite: not one flat colour.
    const double light =
        Share(won, engine::ui::ScreenRectOf(*stars), [](Rgb c) { return c.r > 200 && c.g > 150; });
    EXPECT_GT(light, 0.05);
    EXPECT_LT(light, 0.95);
}

// A desktop has no touch screen: the window makes a mouse drag that starts off the controls the
// finger that orbits the camera around the car.
TEST_F(LevelWindowTest, AMouseDragOffTheControlsOrbitsTheCameraAroundTheCar) {
    g.t.Steps(2);  // the X server's own first events (the pointer entering) come and go
    const auto& orbit =
        *g.t.engine.world().Find("Main Camera")->GetComponent<parking::CameraRotate>();
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.windowID = WindowId();
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = kWidth / 2;
    press.button.y = kHeight / 2;
    Push(press);
    g.t.Step();
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.windowID = WindowId();
    move.motion.state = SDL_BUTTON_LMASK;
    move.motion.x = kWidth / 2 + 1;  // the drag takes the orbit
    move.motion.y = kHeight / 2;
    Push(move);
    g.t.Step();
    ASSERT_TRUE(orbit.enabled());
    const float yaw = orbit.xDeg();
    move.motion.x = kWidth / 2 + 6;
    Push(move);
    g.t.Step();
    EXPECT_NEAR(orbit.xDeg(), yaw + 5 * 180.0f / kWidth, 0.01f)
        << "five pixels of drag; the screen's width is half a turn";
    press.type = SDL_MOUSEBUTTONUP;
    press.button.x = kWidth / 2 + 6;
    Push(press);
    g.t.Steps(2);
    EXPECT_EQ(g.t.engine.input().touchCount(), 0);
}

// The HUD's controls drive the shipped car through real SDL events: a finger on the gas pedal,
// the mouse on the handbrake, then the keyboard.
TEST_F(LevelWindowTest, TheDrivingControlsDriveTheCarWithATouchTheMouseAndTheKeyboard) {
    g.t.Steps(5);
    ASSERT_LT(std::abs(Speed()), 0.5f);

    const engine::Vector2 gas = WindowPoint("Throttle");
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.touchId = 3;
    finger.tfinger.fingerId = 11;
    finger.tfinger.x = gas.x / kWidth;  // fractions of the window
    finger.tfinger.y = gas.y / kHeight;
    Push(finger);
    g.t.StepSeconds(0.8);
    EXPECT_GT(Speed(), 5.0f) << "the gas pedal under a finger";
    finger.type = SDL_FINGERUP;
    Push(finger);

    const engine::Vector2 brake = WindowPoint("Handbrake");
    SDL_Event mouse{};
    mouse.type = SDL_MOUSEBUTTONDOWN;
    mouse.button.windowID = WindowId();
    mouse.button.button = SDL_BUTTON_LEFT;
    mouse.button.x = static_cast<int>(brake.x);
    mouse.button.y = static_cast<int>(brake.y);
    Push(mouse);
    g.t.StepSeconds(1.5);
    EXPECT_LT(std::abs(Speed()), 0.5f) << "the handbrake under the mouse";
    mouse.type = SDL_MOUSEBUTTONUP;
    Push(mouse);

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.windowID = WindowId();
    key.key.keysym.scancode = SDL_SCANCODE_UP;
    Push(key);
    g.t.StepSeconds(0.8);
    EXPECT_GT(Speed(), 5.0f) << "the up arrow";
    key.type = SDL_KEYUP;
    Push(key);
    g.t.Step();
}

}  // namespace
