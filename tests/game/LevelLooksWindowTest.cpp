// How the level scenes look, in one real window on the test's own Xvfb (Mesa's software
// renderer), on the test engine's clock: level 0 of "V1" in its day look shows the car park's
// painted lines, its front wheels show when they turn, and "V2" in its evening look is another
// picture of the same level.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "GameFixture.h"
#include "engine/CarController.h"
#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "game/CameraRotate.h"
#include "game/CameraViews.h"
#include "game/Menu.h"
#include "support/Pixels.h"
#include "support/TestWindow.h"

namespace {

using engine::Rect;
using engine::Texture2D;
using testing_support::Fraction;
using testing_support::PixelAt;
using testing_support::Rgb;
using testing_support::Share;

constexpr int kWidth = 180;
constexpr int kHeight = 390;

// Paint on the asphalt: light and without a tint.
bool LinePaint(Rgb c) {
    return c.r > 170 && c.g > 170 && c.b > 160 && std::abs(c.r - c.b) < 30;
}

// The share of the pixels of `r` whose colour differs clearly between the two pictures.
double Changed(const Texture2D& a, const Texture2D& b, Rect r) {
    int changed = 0, all = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y) {
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x, ++all) {
            const Rgb p = PixelAt(a, x, y), q = PixelAt(b, x, y);
            changed += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60;
        }
    }
    return all ? static_cast<double>(changed) / all : 0.0;
}

TEST(LevelLooksWindowTest, TheDayLevelShowsLinesAndTurningWheelsAndTheEveningLevelLooksOther) {
    game_testing::GameEngine g;
    testing_support::TestWindow window(g.t.engine, kWidth, kHeight);
    ASSERT_TRUE(window.ok()) << window.error();
    const auto frame = [&] { return window.Frame(g.t); };
    parking::Menu::SetCoin(100);
    ASSERT_TRUE(g.t.engine.LoadFirstScene("V1").ok());
    g.t.Steps(30);  // the car settles on its wheels

    const Texture2D day = frame();
    // The ground between the car and the controls: grey asphalt with white lines.
    EXPECT_GT(Share(day, Fraction(day, 0, 0.15f, 1, 0.33f), LinePaint), 0.01);
    EXPECT_GT(window.window().shadowDrawCount(), 0);

    // The front wheels seen from ahead of the car, the level's camera held still.
    auto* orbit = g.t.engine.world().FindObjectOfType<parking::CameraRotate>();
    auto* driven = g.t.engine.world().FindObjectOfType<engine::CarController>();
    ASSERT_NE(orbit, nullptr);
    ASSERT_NE(driven, nullptr);
    orbit->SetEnabled(false);
    if (auto* views = g.t.engine.world().FindObjectOfType<parking::CameraViews>())
        views->SetEnabled(false);
    const engine::Transform& body = driven->transform();
    engine::Transform& eye = orbit->transform();
    eye.SetPosition(body.position() + body.forward() * 5.5f + engine::Vector3(0, 1.6f, 0));
    eye.LookAt(body.position() + body.forward() * 1.3f + engine::Vector3(0, 0.4f, 0));
    g.t.Step();
    const Texture2D straight = frame();
    const Rect wheels = Fraction(straight, 0, 0.05f, 1, 0.6f);
    // Between two frames of a standing car only a few edge pixels flicker.
    EXPECT_LT(Changed(straight, frame(), wheels), 0.01) << "a standing car's picture stays";
    g.t.engine.input().Push(engine::InputEvent::Action(engine::DriveAction::Left, true));
    g.t.Steps(40);  // the steering reaches full lock
    const Texture2D lock = frame();
    g.t.engine.input().Push(engine::InputEvent::Action(engine::DriveAction::Left, false));
    EXPECT_GT(Changed(straight, lock, wheels), 0.025) << "the front wheels turned";

    ASSERT_TRUE(g.t.engine.scenes().LoadScene("V2").ok());
    g.t.Steps(30);
    const Texture2D evening = frame();
    EXPECT_GT(Changed(day, evening, Fraction(day, 0, 0.15f, 1, 1)), 0.5) << "another look";
}

}  // namespace
