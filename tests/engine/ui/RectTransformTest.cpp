/*
 * Checks how anchors, offsets, pivots and the canvas scaler turn into screen rectangles, for trees
 * built in code and for one read from a JSON template. Tests build a tree, set the screen size and
 * read the rectangles straight away; no frame is stepped, so layout has to be current whenever it
 * is asked for. The same tree is measured again after each change of screen or scaler, which shows
 * that nothing stays behind from the previous size.
 */
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"
#include "ui/UiBuilder.h"

using engine::Rect;
using engine::Vector2;
using engine::ui::RectTransform;
using testing_support::MakeCanvas;
using testing_support::MakeRect;

namespace {

struct RectTransforms : testing::Test {
    testing_support::TestEngine t;
    engine::World& world = t.engine.world();
    void Screen(int w, int h) { t.engine.application().SetScreenSize(w, h); }
};

TEST_F(RectTransforms, AnchorsAndOffsetsLayOutTheSameTreeOnAPhoneAndATablet) {
    engine::Object& canvas = MakeCanvas(world, "Hud", 0);
    // A stretched panel inset by 10 units, a button pinned 20 units from its top-right corner
    // at a fixed size, and the "Exit" corner area over the top-right 15 %.
    engine::Object& panel = MakeRect(world, canvas, "Panel", {0, 0}, {1, 1});
    panel.GetComponent<RectTransform>()->SetOffsetMin({10, 10});
    panel.GetComponent<RectTransform>()->SetOffsetMax({-10, -10});
    engine::Object& button = MakeRect(world, panel, "Close", {1, 1}, {1, 1});
    auto& b = *button.GetComponent<RectTransform>();
    // With the pivot at the top-right corner, the anchored position places that corner, and the
    // size grows left and down from it.
    b.SetPivot({1, 1});
    b.SetSizeDelta({100, 50});
    b.SetAnchoredPosition({-20, -20});
    engine::Object& exit = MakeRect(world, canvas, "Exit", {0.85f, 0.85f}, {1, 1});

    struct Case {
        int width, height;
        Rect panel, button, exit;
    };
    // The button on the phone, traced: the panel's top-right corner is at (1070, 2330), 20 units
    // in gives (1050, 2310), and taking off the size of 100 x 50 leaves its lower-left corner at
    // (950, 2260).
    const Case cases[] = {
        {1080, 2340, {10, 10, 1060, 2320}, {950, 2260, 100, 50}, {918, 1989, 162, 351}},
        {2048,
         1536,
         {10, 10, 2028, 1516},
         {1918, 1456, 100, 50},
         {1740.8f, 1305.6f, 307.2f, 230.4f}},
    };
    for (const Case& c : cases) {
        Screen(c.width, c.height);
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_EQ(engine::ui::ScreenRectOf(canvas), Rect(0, 0, c.width, c.height));
        EXPECT_EQ(panel.GetComponent<RectTransform>()->screenRect(), c.panel);
        EXPECT_EQ(b.screenRect(), c.button);
        const Rect e = engine::ui::ScreenRectOf(exit);
        // 0.85 has no exact float, so this area is compared with a tolerance, and its far corner
        // against the screen's own size.
        EXPECT_NEAR(e.x, c.exit.x, 1e-3);
        EXPECT_NEAR(e.y, c.exit.y, 1e-3);
        EXPECT_NEAR(e.xMax(), c.width, 1e-3);
        EXPECT_NEAR(e.yMax(), c.height, 1e-3);
    }
}

TEST_F(RectTransforms, OffsetsAndAnchoredPositionWithSizeDeltaAreTwoViewsOfOneRectangle) {
    engine::Object& canvas = MakeCanvas(world, "Hud", 0);
    auto& rt =
        *MakeRect(world, canvas, "Box", {0.5f, 0.5f}, {0.5f, 0.5f}).GetComponent<RectTransform>();
    // Both anchors are one point, so the parent's size plays no part. The lower-left offset is the
    // position less pivot times size: 40 - 0.25 x 200 = -10 and -10 - 0.5 x 60 = -40. Adding the
    // size gives the upper-right one, (190, 20).
    rt.SetPivot({0.25f, 0.5f});
    rt.SetAnchoredPosition({40, -10});
    rt.SetSizeDelta({200, 60});
    EXPECT_EQ(rt.offsetMin(), Vector2(-10, -40));
    EXPECT_EQ(rt.offsetMax(), Vector2(190, 20));
    // The left edge holds at -10 while the width grows to 300. The pivot sits a quarter of the way
    // along, so the anchored x moves to -10 + 0.25 x 300 = 65.
    rt.SetOffsetMax({290, 20});  // widen to the right only
    EXPECT_EQ(rt.offsetMin(), Vector2(-10, -40));
    EXPECT_EQ(rt.sizeDelta(), Vector2(300, 60));
    EXPECT_EQ(rt.anchoredPosition(), Vector2(65, -10));
}

TEST_F(RectTransforms, TheScalerSetsCanvasUnitsPerScreenPixel) {
    engine::Object& canvas = MakeCanvas(world, "Hud", 0);
    auto& scaler = *canvas.GetComponent<engine::ui::CanvasScaler>();
    auto& box = *MakeRect(world, canvas, "Box", {0, 0}, {0, 0}).GetComponent<RectTransform>();
    // Pinned by its corner to the canvas corner, the box has no stretch from its anchors, so its
    // width in pixels is 100 times the canvas scale.
    box.SetPivot({0, 0});
    box.SetSizeDelta({100, 100});

    struct Case {
        engine::ui::ScaleMode mode;
        float scaleFactor, match;
        engine::ui::ScreenMatchMode fit;
        int width, height;
        float pixels;  // screen pixels of the 100-unit box
    };
    using engine::ui::ScaleMode;
    constexpr auto kMatch = engine::ui::ScreenMatchMode::MatchWidthOrHeight;
    constexpr auto kExpand = engine::ui::ScreenMatchMode::Expand;
    constexpr auto kShrink = engine::ui::ScreenMatchMode::Shrink;
    // Against the 800 x 600 reference, a 1600 x 300 screen has ratios of 2 for width and 0.5 for
    // height. A match of 0.5 blends them by their logarithms, giving 1 and so 100 pixels; a plain
    // average would be 1.25 and give 125. Expand takes the smaller ratio and Shrink the larger,
    // neither using the match.
    const Case cases[] = {
        {ScaleMode::ConstantPixelSize, 1, 0, kMatch, 1080, 2340, 100},
        {ScaleMode::ConstantPixelSize, 2, 0, kMatch, 1080, 2340, 200},
        {ScaleMode::ScaleWithScreenSize, 1, 0, kMatch, 1600, 600, 200},  // width doubled
        {ScaleMode::ScaleWithScreenSize, 1, 1, kMatch, 1600, 600, 100},  // height kept
        // twice as wide, half as tall
        {ScaleMode::ScaleWithScreenSize, 1, 0.5f, kMatch, 1600, 300, 100},
        // the whole 800 x 600 fits: the height's ratio of 0.5, whatever the match says
        {ScaleMode::ScaleWithScreenSize, 1, 0, kExpand, 1600, 300, 50},
        {ScaleMode::ScaleWithScreenSize, 1, 1, kExpand, 400, 1200, 50},
        // the screen is covered: the larger ratio
        {ScaleMode::ScaleWithScreenSize, 1, 0, kShrink, 1600, 300, 200},
    };
    for (const Case& c : cases) {
        // One scaler serves all the cases, so every field a case depends on is written again on
        // each pass; one left out would keep the value of the case before.
        scaler.uiScaleMode = c.mode;
        scaler.scaleFactor = c.scaleFactor;
        scaler.referenceResolution = {800, 600};
        scaler.matchWidthOrHeight = c.match;
        scaler.screenMatchMode = c.fit;
        Screen(c.width, c.height);
        const Rect r = box.screenRect();
        EXPECT_NEAR(r.width, c.pixels, 1e-3)
            << engine::ui::ScaleModeName(c.mode) << " " << engine::ui::ScreenMatchModeName(c.fit)
            << " " << c.width;
        // The canvas still covers the screen whatever its units.
        EXPECT_NEAR(canvas.GetComponent<RectTransform>()->screenRect().width, c.width, 1e-2);
    }
}

TEST_F(RectTransforms, TemplatesGiveAnchorsOffsetsAndScaler) {
    auto node = engine::ParseTemplate(R"({
      "name": "CanvasAds",
      "components": [{"type": "RectTransform"},
                     {"type": "Canvas", "sortingOrder": 32767, "renderMode": "ScreenSpaceOverlay"},
                     {"type": "CanvasScaler", "uiScaleMode": "ConstantPixelSize", "scaleFactor": 1,
                      "dynamicPixelsPerUnit": 100, "screenMatchMode": "Expand"},
                     {"type": "GraphicRaycaster"}],
      "children": [{"name": "Exit", "components": [
        {"type": "RectTransform", "anchorMin": [0.85, 0.85], "anchorMax": [1, 1],
         "offsetMin": [0, 0], "offsetMax": [0, 0]},
        {"type": "Image", "color": [1, 1, 1, 0]}]}]
    })",
                                      "ads");
    // The assertion leaves the test here on failure, before the result is dereferenced below.
    ASSERT_TRUE(node.ok()) << node.error();
    auto made = world.InstantiateAsAuthored(*node);
    ASSERT_TRUE(made.ok()) << made.error();
    // The size is set only after the tree exists, so the anchors read from the template must
    // follow it: 0.85 of 1000 x 2000 puts the corner at (850, 1700), leaving 150 x 300.
    Screen(1000, 2000);
    const engine::Object& exit = (*made)->transform().Find("Exit")->gameObject();
    EXPECT_EQ(engine::ui::ScreenRectOf(exit), Rect(850, 1700, 150, 300));
    EXPECT_EQ((*made)->GetComponent<engine::ui::Canvas>()->sortingOrder(), 32767);
    EXPECT_EQ((*made)->GetComponent<engine::ui::CanvasScaler>()->screenMatchMode,
              engine::ui::ScreenMatchMode::Expand);

    auto bad = engine::ParseTemplate(
        R"({"name": "C", "components": [{"type": "Canvas", "renderMode": "Sideways"}]})", "bad");
    // Parsing accepts the unknown render mode, since it is well-formed JSON. The value is refused
    // only when the components are made, with an error that quotes it and goes on to what is
    // allowed.
    ASSERT_TRUE(bad.ok());
    auto refused = world.InstantiateAsAuthored(*bad);
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().find("\"Sideways\", not one of ScreenSpaceOverlay"),
              std::string::npos)
        << refused.error();
}

}  // namespace
