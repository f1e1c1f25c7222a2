// The scroll view on a 1000 x 2000 screen at one pixel a canvas unit: a view over the middle
// half of the screen (y 500 to 1500) holding a content 3000 units tall with a row button at
// its top and one far down it.
#include <gtest/gtest.h>

#include "engine/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "support/EngineFixture.h"
#include "ui/UiBuilder.h"

using engine::InputEvent;
using engine::Vector2;
using engine::ui::RectTransform;

namespace {

struct ScrollView : testing::Test {
    testing_support::TestEngine t;
    engine::World& world = t.engine.world();
    engine::ui::UiSystem& ui = t.engine.ui();
    engine::InputSystem& input = t.engine.input();
    engine::ui::ScrollView* view = nullptr;
    int topClicks = 0, farClicks = 0, outsideClicks = 0;

    // A row of the content, 200 units tall, `down` units below the content's top.
    engine::Object& Row(engine::Object& content, const char* name, float down, int* clicks) {
        engine::Object& row =
            testing_support::MakeButton(world, content, name, {0, 1}, {1, 1}, clicks).gameObject();
        auto* rt = row.GetComponent<RectTransform>();
        rt->SetPivot({0.5f, 1.0f});
        rt->SetSizeDelta({0, 200});
        rt->SetAnchoredPosition({0, -down});
        return row;
    }

    void SetUp() override {
        t.engine.application().SetScreenSize(1000, 2000);
        engine::Object& canvas = testing_support::MakeCanvas(world, "Hud", 0);
        testing_support::MakeButton(world, canvas, "Outside", {0, 0}, {1, 0.2f}, &outsideClicks);
        engine::Object& viewObject =
            testing_support::MakeImage(world, canvas, "View", {0, 0.25f}, {1, 0.75f});
        view = &viewObject.AddComponent<engine::ui::ScrollView>();
        engine::Object& content =
            testing_support::MakeRect(world, viewObject, "Content", {0, 1}, {1, 1});
        auto* rt = content.GetComponent<RectTransform>();
        rt->SetPivot({0.5f, 1.0f});
        rt->SetSizeDelta({0, 3000});
        Row(content, "Top", 0, &topClicks);
        Row(content, "Far", 2000, &farClicks);
    }

    // A finger pressed at `from`, moved to `to` in `steps` frames, lifted there.
    void Drag(Vector2 from, Vector2 to, int steps = 4) {
        input.Push(InputEvent::TouchDown(1, from));
        t.Step();
        for (int i = 1; i <= steps; ++i) {
            const float f = static_cast<float>(i) / static_cast<float>(steps);
            input.Push(InputEvent::TouchMove(1, from + (to - from) * f));
            t.Step();
        }
        input.Push(InputEvent::TouchUp(1, to));
        t.Step();
    }
};

TEST_F(ScrollView, APressThatMovesPastTheThresholdDragsInsteadOfClicking) {
    EXPECT_FLOAT_EQ(view->maxScroll(), 2000.0f);
    struct Case {
        Vector2 from, to;
        float scrolled;  // from the top, after the gesture
        int topClicks;
    };
    // On the top row: a wobble of 10 pixels clicks; 300 up drags it along; between rows a
    // drag works as well; past the end the content stops at its bottom, and back at its top.
    for (const Case c :
         {Case{{500, 1400}, {508, 1406}, 0, 1}, Case{{500, 1400}, {500, 1700}, 300, 0},
          Case{{500, 1000}, {500, 4000}, 2000, 0}, Case{{500, 600}, {500, -4000}, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.from.y << " to " << c.to.y);
        topClicks = 0;
        Drag(c.from, c.to);
        EXPECT_FLOAT_EQ(view->scrollPosition(), c.scrolled);
        EXPECT_EQ(topClicks, c.topClicks);
        EXPECT_FALSE(ui.IsPressed(*world.Find("Top")->GetComponent<engine::ui::Button>()));
    }
    // The mouse drags as a finger does.
    input.Push(InputEvent::MouseButton(0, true, {500, 1400}));
    input.Push(InputEvent::MouseMove({500, 1650}));
    input.Push(InputEvent::MouseButton(0, false, {500, 1650}));
    t.Step();
    EXPECT_FLOAT_EQ(view->scrollPosition(), 250.0f);
    EXPECT_EQ(topClicks, 0);
}

TEST_F(ScrollView, WhatIsScrolledOutOfTheViewTakesNoPresses) {
    EXPECT_EQ(ui.ClickAt({500, 150}), world.Find("Outside"));
    // Scrolled so the far row straddles the view's bottom edge (400 to 600): hit above it only.
    view->SetScrollPosition(1100);
    EXPECT_EQ(ui.ClickAt({500, 550}), world.Find("Far"));
    EXPECT_EQ(ui.ClickAt({500, 450}), nullptr);
    EXPECT_EQ(farClicks, 1);
    // The top row half out above the view (1400 to 1600): hit inside the view only.
    view->SetScrollPosition(100);
    EXPECT_EQ(ui.ClickAt({500, 1550}), nullptr);
    EXPECT_EQ(ui.ClickAt({500, 1450}), world.Find("Top"));
    EXPECT_EQ(topClicks, 1);
}

TEST_F(ScrollView, TheWheelScrollsTheViewUnderTheMouseAndIntoViewShowsARow) {
    view->wheelStep = 120;
    auto wheel = [&](Vector2 at, float notches) {
        input.Push(InputEvent::MouseMove(at));
        input.Push(InputEvent::MouseWheel(notches));
        t.Step();
    };
    wheel({500, 1000}, -3);  // down the content
    EXPECT_FLOAT_EQ(view->scrollPosition(), 360.0f);
    wheel({500, 1000}, 1);
    EXPECT_FLOAT_EQ(view->scrollPosition(), 240.0f);
    wheel({500, 100}, -3);  // over "Outside": not this view's
    EXPECT_FLOAT_EQ(view->scrollPosition(), 240.0f);

    // The far row (2000 to 2200 down the content) into a view 1000 tall: its bottom at the
    // view's bottom; then the top row back at the view's top.
    view->ScrollIntoView(*world.Find("Far"));
    EXPECT_FLOAT_EQ(view->scrollPosition(), 1200.0f);
    view->ScrollIntoView(*world.Find("Top"));
    EXPECT_FLOAT_EQ(view->scrollPosition(), 0.0f);
}

}  // namespace
