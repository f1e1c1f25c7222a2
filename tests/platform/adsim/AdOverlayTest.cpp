// The simulated networks' ads on screen: the UI objects that go on and off with them (found by
// name, as a player's taps reach them), where they sit among the game's canvases, and what
// they look like in a real window on the test's own Xvfb.
#include "platform/adsim/AdOverlay.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Window.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSystem.h"
#include "platform/adsim/Simulator.h"
#include "support/EngineFixture.h"
#include "support/Pixels.h"
#include "support/VirtualDisplay.h"

using engine::Color;
using engine::Object;
using engine::Rect;
using engine::Texture2D;
using platform::adsim::Format;
using platform::adsim::LoadHandlers;
using platform::adsim::Placement;
using platform::adsim::ShowHandlers;
using platform::adsim::Simulator;
using platform::adsim::UnitBehaviour;
using platform::adsim::UnitKey;
using platform::adsim::UserAction;
using testing_support::Rgb;
using testing_support::TestEngine;

namespace {

const UnitKey kInter{"Vungle", Format::Interstitial, "inter-1"};
const UnitKey kVideo{"AdMob", Format::Rewarded, "video-1"};
const UnitKey kBanner{"ironSource", Format::Banner, "banner-1"};

// A full-screen canvas of the game's at `order`, covered by one image of `color`.
Object& GameCanvas(engine::World& world, const char* name, int order, Color color) {
    Object& canvas = testing_support::MakeCanvas(world, name, order);
    testing_support::MakeImage(world, canvas, std::string(name) + "Image", {0, 0}, {1, 1})
        .GetComponent<engine::ui::Image>()
        ->SetColor(color);
    return canvas;
}

class AdOverlayTest : public ::testing::Test {
  protected:
    AdOverlayTest() : sim(Simulator::Current()) {
        UnitBehaviour b;
        b.loadLatency = 0.1;
        b.dwell = 5.0;
        b.action = UserAction::Stay;  // the ad stays until its close control is pressed
        for (const char* network : {"Vungle", "AdMob", "ironSource"})
            sim.SetNetworkDefaults(network, b);
    }

    std::uint64_t LoadReady(const UnitKey& unit) {
        const std::uint64_t ad = sim.Load(unit, LoadHandlers{});
        t.StepSeconds(0.2);
        EXPECT_TRUE(sim.IsReady(ad));
        return ad;
    }
    // Shows a ready full-screen ad of `unit`, recording how it closes, and runs one frame.
    void ShowFullScreen(const UnitKey& unit) {
        const std::uint64_t ad = LoadReady(unit);
        ShowHandlers h;
        h.rewarded = [this](const std::string&, int) { events.push_back("rewarded"); };
        h.closed = [this](bool completed) {
            events.push_back(completed ? "closed completed" : "closed early");
        };
        ASSERT_TRUE(sim.Show(ad, std::move(h)));
        t.Step();
    }
    engine::World& world() { return t.engine.world(); }
    std::string TextOf(const char* name) {
        Object* o = world().Find(name);
        auto* text = o ? o->GetComponent<engine::ui::Text>() : nullptr;
        return text ? text->text() : "(no text " + std::string(name) + ")";
    }
    engine::Status Click(const char* name) {
        Object* o = t.engine.ui().FindClickable(name);
        if (!o) return engine::Status::Error(std::string("nothing clickable named ") + name);
        return t.engine.ui().Click(*o);
    }

    TestEngine t;
    Simulator& sim;
    std::vector<std::string> events;
};

TEST_F(AdOverlayTest, AnInterstitialCoversTheScreenNamingItsNetworkUntilItsCloseControlIsPressed) {
    EXPECT_EQ(world().Find("AdSimFullScreen"), nullptr);
    ShowFullScreen(kInter);
    ASSERT_NE(world().Find("AdSimFullScreen"), nullptr);
    EXPECT_EQ(TextOf("AdSimNetwork"), "Vungle");
    EXPECT_EQ(TextOf("AdSimFormat"), "Interstitial");
    EXPECT_EQ(world().Find("AdSimCountdown"), nullptr);

    // An interstitial can be closed at once; before its dwell time that is not watched to the
    // end.
    t.StepSeconds(1.0);
    ASSERT_TRUE(Click("AdSimClose").ok());
    t.Step();
    EXPECT_EQ(events, std::vector<std::string>{"closed early"});
    EXPECT_FALSE(sim.FullScreen());
    // Gone in the frame that closed it.
    EXPECT_EQ(world().FindIncludingInactive("AdSimFullScreen"), nullptr);
    EXPECT_EQ(world().FindIncludingInactive("AdSimClose"), nullptr);
}

TEST_F(AdOverlayTest, ARewardedVideoCountsDownBeforeItsCloseControlAppearsAndThenEarnsItsReward) {
    ShowFullScreen(kVideo);
    EXPECT_EQ(TextOf("AdSimNetwork"), "AdMob");
    EXPECT_EQ(TextOf("AdSimFormat"), "Rewarded video");
    EXPECT_EQ(TextOf("AdSimCountdown"), "Reward in 5");
    EXPECT_FALSE(Click("AdSimClose").ok()) << "the close control shows before the countdown ends";

    t.StepSeconds(3.0);
    EXPECT_EQ(TextOf("AdSimCountdown"), "Reward in 2");
    EXPECT_FALSE(Click("AdSimClose").ok());

    t.StepSeconds(2.0);
    EXPECT_EQ(TextOf("AdSimCountdown"), "Reward earned");
    ASSERT_TRUE(Click("AdSimClose").ok());
    t.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"rewarded", "closed completed"}));
}

TEST_F(AdOverlayTest, ABannerIsAStripAtTheTopOrTheBottomThatFollowsItsPlacement) {
    const std::uint64_t ad = LoadReady(kBanner);
    const float screenHeight = static_cast<float>(t.engine.application().screenHeight());
    const float screenWidth = static_cast<float>(t.engine.application().screenWidth());
    auto strip = [&]() -> Rect {
        Object* o = world().Find("AdSimBannerStrip");
        return o ? engine::ui::ScreenRectOf(*o) : Rect(-1, -1, 0, 0);
    };

    ASSERT_TRUE(sim.ShowBanner(ad, Placement::Bottom));
    t.Step();
    EXPECT_EQ(TextOf("AdSimBannerText"), "ironSource test banner");
    const Rect bottom = strip();
    EXPECT_FLOAT_EQ(bottom.y, 0.0f);
    EXPECT_FLOAT_EQ(bottom.width, screenWidth);
    // A strip, as a phone's banner is: a thin band of the screen.
    EXPECT_GT(bottom.height, screenHeight * 0.03f);
    EXPECT_LT(bottom.height, screenHeight * 0.12f);
    EXPECT_EQ(world().Find("AdSimFullScreen"), nullptr);

    ASSERT_TRUE(sim.ShowBanner(ad, Placement::Top));
    t.Steps(2);
    EXPECT_FLOAT_EQ(strip().yMax(), screenHeight);
    EXPECT_FLOAT_EQ(strip().height, bottom.height);

    sim.HideBanner(ad);
    t.Steps(2);
    EXPECT_EQ(world().FindIncludingInactive("AdSimBanner"), nullptr);
}

// The ad covers the game's HUD and takes its presses; the house ads, which draw on the topmost
// canvas of 32767, stay above it and keep a canvas of their own. Each canvas of the game is made
// on the side where an equal sorting order would put it on top (the later-made canvas first).
TEST_F(AdOverlayTest, AnAdSitsAboveTheGamesHudAndBelowTheHouseAdsCanvas) {
    Object& house = GameCanvas(world(), "CanvasAds", 32767, Color::white());
    house.SetActive(false);
    ShowFullScreen(kInter);
    GameCanvas(world(), "HUD", 0, Color::green());
    const engine::Vector2 centre(t.engine.application().screenWidth() / 2.0f,
                                 t.engine.application().screenHeight() / 2.0f);
    engine::ui::Graphic* hit = t.engine.ui().Raycast(centre);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(engine::ui::RootCanvasOf(hit->gameObject())->gameObject().name(), "AdSimFullScreen");

    house.SetActive(true);
    t.Step();
    hit = t.engine.ui().Raycast(centre);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(engine::ui::RootCanvasOf(hit->gameObject()),
              house.GetComponent<engine::ui::Canvas>());
}

// --- In a window -------------------------------------------------------------------------------

// A phone-shaped window, small so the software renderer is quick.
constexpr int kWidth = 135;
constexpr int kHeight = 240;

// The share of pixels of rows `y0` to `y1` (from the bottom, end excluded) that `is` accepts.
double RowShare(const Texture2D& t, int y0, int y1, const std::function<bool(Rgb)>& is) {
    return testing_support::Share(
        t,
        Rect(0, static_cast<float>(y0), static_cast<float>(t.width), static_cast<float>(y1 - y0)),
        is);
}

bool GameGreen(Rgb c) {
    return c.g > 200 && c.r < 40 && c.b < 40;
}
bool DeepBlue(Rgb c) {  // the backdrop of a full-screen ad
    return c.b > 40 && c.b < 90 && c.r < 35 && c.g < 40;
}
bool Amber(Rgb c) {  // a banner strip
    return c.r > 220 && c.g > 160 && c.g < 220 && c.b < 90;
}
bool Light(Rgb c) {  // the card naming the network
    return c.r > 230 && c.g > 230 && c.b > 230;
}

const testing_support::VirtualDisplay& Display() {
    static const testing_support::VirtualDisplay display;
    return display;
}

class AdOverlayWindowTest : public AdOverlayTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(Display().ok()) << Display().error();
        engine::WindowOptions options;
        options.width = kWidth;
        options.height = kHeight;
        auto opened = engine::Window::Open(t.engine, options);
        ASSERT_TRUE(opened.ok()) << opened.error();
        window = std::move(opened).value();
        GameCanvas(world(), "HUD", 0, Color::green());
    }
    void TearDown() override { window.reset(); }

    const Texture2D& Frame() {
        window->CaptureNextFrame();
        t.Step();
        return *window->capturedFrame();
    }

    std::unique_ptr<engine::Window> window;
};

TEST_F(AdOverlayWindowTest, AnInterstitialCoversTheGameAndItsCloseControlUncoversIt) {
    ShowFullScreen(kInter);
    const Texture2D& shown = Frame();
    EXPECT_EQ(RowShare(shown, 0, kHeight, GameGreen), 0.0);
    EXPECT_GT(RowShare(shown, 0, kHeight / 4, DeepBlue), 0.95);
    // The card in the middle third, lettered with the network's name.
    const double card = RowShare(shown, kHeight * 2 / 5, kHeight * 3 / 5, Light);
    EXPECT_GT(card, 0.5);
    EXPECT_LT(card, 0.98) << "no lettering on the card";

    // The close control is where a player taps it: the top-right corner.
    const engine::Vector2 corner(kWidth - 8.0f, kHeight - 8.0f);
    ASSERT_NE(t.engine.ui().ClickAt(corner), nullptr);
    t.Step();
    EXPECT_GT(RowShare(Frame(), 0, kHeight, GameGreen), 0.99);
}

TEST_F(AdOverlayWindowTest, ABannerIsAStripAcrossTheBottomOrTheTopOverTheGame) {
    const std::uint64_t ad = LoadReady(kBanner);
    ASSERT_TRUE(sim.ShowBanner(ad, Placement::Bottom));
    t.Step();
    const Texture2D& bottom = Frame();
    // Lettered, so not every pixel of the strip is amber.
    EXPECT_GT(RowShare(bottom, 0, 8, Amber), 0.6);
    EXPECT_GT(RowShare(bottom, kHeight / 5, kHeight, GameGreen), 0.99);

    ASSERT_TRUE(sim.ShowBanner(ad, Placement::Top));
    t.Step();
    const Texture2D& top = Frame();
    EXPECT_GT(RowShare(top, kHeight - 8, kHeight, Amber), 0.6);
    EXPECT_GT(RowShare(top, 0, kHeight * 4 / 5, GameGreen), 0.99);
}

}  // namespace
