// The level map drawn in a real window on the test's own Xvfb: its grid of cells inside the
// view and nothing of it past the view's edge, and a mouse drag through SDL that scrolls it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "GameFixture.h"
#include "engine/Window.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "game/LevelMapPanel.h"
#include "game/LevelRecords.h"
#include "support/Pixels.h"
#include "support/VirtualDisplay.h"

namespace {

using engine::Rect;
using testing_support::Rgb;
using testing_support::Share;

// Small, so the software renderer is quick: the phone's shape, a sixth of its size.
constexpr int kWidth = 180;
constexpr int kHeight = 390;

bool Near(Rgb c, engine::Color want) {
    return std::abs(c.r - static_cast<int>(want.r * 255)) < 24 &&
           std::abs(c.g - static_cast<int>(want.g * 255)) < 24 &&
           std::abs(c.b - static_cast<int>(want.b * 255)) < 24;
}
bool Open(Rgb c) {
    return Near(c, parking::LevelMapPanel::kOpenColor);
}
bool Reached(Rgb c) {
    return Near(c, parking::LevelMapPanel::kReachedColor);
}
bool Locked(Rgb c) {
    return Near(c, parking::LevelMapPanel::kLockedColor);
}
bool AnyCell(Rgb c) {
    return Open(c) || Reached(c) || Locked(c);
}

const testing_support::VirtualDisplay& Display() {
    static const testing_support::VirtualDisplay display;
    return display;
}

TEST(LevelMapPanelWindow, DrawsItsGridInsideTheViewAndAMouseDragScrollsIt) {
    ASSERT_TRUE(Display().ok()) << Display().error();
    game_testing::GameEngine g;
    engine::WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    auto opened = engine::Window::Open(g.t.engine, options);
    ASSERT_TRUE(opened.ok()) << opened.error();
    std::unique_ptr<engine::Window> window = std::move(opened).value();
    for (int level = 0; level < 10; ++level)
        parking::LevelRecords::RecordWin(parking::LevelFolder::V1, level, 3);  // 10 reached
    ASSERT_TRUE(g.t.engine.LoadFirstScene("V1").ok());
    g.t.Steps(2);
    g.Click("ButtonPause");
    g.Click("ButtonLevelMap");
    g.t.StepSeconds(0.3);  // the panel's fade
    auto frame = [&]() -> const engine::Texture2D& {
        window->CaptureNextFrame();
        g.t.Step();
        return *window->capturedFrame();
    };
    const Rect view = engine::ui::ScreenRectOf(*g.Find("LevelMapView"));
    // Between the close button and the view, less the pixel rows at their edges (the scissor's
    // whole pixels, the button's smoothed corners).
    const float buttonTop = engine::ui::ScreenRectOf(*g.Find("ButtonCloseLevelMap")).yMax();
    const Rect below(view.x, buttonTop + 2, view.width, view.y - buttonTop - 4);

    // Rows 0 and 1 open, level 10 reached, the rows under it locked.
    const Rect top(view.x, view.yMax() - view.height * 0.2f, view.width, view.height * 0.2f);
    const engine::Texture2D* shot = &frame();
    const double openAtTop = Share(*shot, top, Open);
    EXPECT_GT(openAtTop, 0.4);
    EXPECT_GT(Share(*shot, view, Reached), 0.01);
    EXPECT_GT(Share(*shot, view, Locked), 0.3);
    EXPECT_EQ(Share(*shot, below, AnyCell), 0.0) << "cells drawn past the view's bottom";
    const int loads = g.t.engine.scenes().loadCount();

    // The mouse drags the grid up by a third of the view, through SDL as the window has it.
    const Uint32 id = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    const int x = kWidth / 2;
    const int y0 = kHeight - static_cast<int>(view.y + view.height * 0.3f);  // SDL's rows
    const int y1 = y0 - static_cast<int>(view.height / 3);
    auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); };
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = id;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y0;
    push(e);
    g.t.Step();
    for (int y : {y0 - 10, (y0 + y1) / 2, y1}) {
        SDL_Event move{};
        move.type = SDL_MOUSEMOTION;
        move.motion.windowID = id;
        move.motion.state = SDL_BUTTON_LMASK;
        move.motion.x = x;
        move.motion.y = y;
        push(move);
        g.t.Step();
    }
    e.type = SDL_MOUSEBUTTONUP;
    e.button.y = y1;
    push(e);
    g.t.Step();
    const auto* scroll = g.t.engine.world().FindObjectOfType<parking::LevelMapPanel>()->view();
    const float pixelsPerUnit =
        view.height / engine::ui::CanvasRectOf(*g.Find("LevelMapView")).height;
    EXPECT_NEAR(scroll->scrollPosition() * pixelsPerUnit, static_cast<float>(y0 - y1), 2.0f)
        << "the grid follows the mouse";
    EXPECT_TRUE(g.Shown("PanelLevelMap")) << "the press became a drag, not a level's click";
    EXPECT_EQ(g.t.engine.scenes().loadCount(), loads);

    shot = &frame();
    EXPECT_LT(Share(*shot, top, Open), openAtTop * 0.5) << "the open rows went up";
    EXPECT_EQ(Share(*shot, below, AnyCell), 0.0);
    window.reset();
}

}  // namespace
