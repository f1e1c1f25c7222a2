// The level's route hint on the level scene as shipped: the HINT button, the ad kit's facade with
// a scripted source for the rewarded video, the planner on the hint's own thread (frames are
// stepped until its plan is done), real physics, and the automated driver on the route drawn.
#include "game/RouteHint.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "ads/KitFixture.h"
#include "ads/core/BaseMobileAdsSDKManager.h"
#include "ads/core/StorePref.h"
#include "autopilot/Autopilot.h"
#include "controls/FreeArea.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "engine/Window.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/RouteLine.h"
#include "game/StaticVariables.h"
#include "support/Pixels.h"
#include "support/ScriptedAdSource.h"
#include "support/VirtualDisplay.h"

namespace {

using engine::Object;
using engine::Vector3;
using game_testing::LevelScene;
using MobileAdsSDK::BaseMobileAdsSDKManager;
using parking::RouteHint;
using parking::autopilot::CarPose;
using parking::autopilot::CarShape;
using parking::autopilot::PathPoint;
using parking::autopilot::PlannedPath;
using parking::autopilot::Pose2;
using parking::autopilot::Vec2;
using testing_support::ScriptedAdSource;
using Outcome = ScriptedAdSource::RewardOutcome;
using Phase = RouteHint::Phase;

// A short level of "V1" whose way into the bay backs up once.
constexpr int kLevelWithACusp = 139;
// A level of "V1" whose plan takes some fifty times as long as level 0's.
constexpr int kLevelPlannedSlowly = 198;

// The kit started with one scripted source that holds each shown video until the test closes
// it, as the game has it after the garage.
std::shared_ptr<ScriptedAdSource> StartKitWithSource() {
    BaseMobileAdsSDKManager::InitSDK(std::nullopt, nullptr, true);
    BaseMobileAdsSDKManager& kit = BaseMobileAdsSDKManager::Instance();
    kit.adSettings->mediationMode = MobileAdsSDK::MediationMode::OrderMediation;
    MobileAdsSDK::StorePref::SetTimeShowAds(0);
    auto source = std::make_shared<ScriptedAdSource>(MobileAdsSDK::AdvertiserType::Admob, 1);
    kit.adsManagers.push_back(source);
    return source;
}

// Level `level` of "V1" with the kit and a loaded video, the car standing on its wheels.
struct HintLevel : LevelScene {
    explicit HintLevel(int level)
        : LevelScene("V1", [level] { parking::StaticVariables::SetCurrentLevel(level); }),
          source(StartKitWithSource()) {
        source->rewardLoaded = true;
        t.Steps(30);
    }

    [[nodiscard]] RouteHint& hint() {
        auto* hint = Find("ButtonHint")->GetComponent<RouteHint>();
        EXPECT_NE(hint, nullptr);
        return *hint;
    }
    [[nodiscard]] Object& car() { return *gm().playerCar.get(); }
    [[nodiscard]] CarShape shape() { return parking::autopilot::ReadCarShape(car()).value(); }

    // Frames until the hint's plan is taken up, waiting on the planner between them.
    bool StepUntilPlanned() {
        return t.StepUntil([&] {
            hint().WaitForPlan(std::chrono::milliseconds(20));
            return hint().phase() == Phase::Idle;
        });
    }
    // Loads a video and presses HINT (a video shown is used up).
    void Press() {
        source->rewardLoaded = true;
        Click("ButtonHint");
    }
    // Presses HINT, watches the video to its reward and steps until the plan is taken up.
    void EarnAHint() {
        Press();
        ASSERT_TRUE(source->CloseReward(Outcome::Earned));
        ASSERT_TRUE(StepUntilPlanned());
    }
    [[nodiscard]] int RoutesInTheWorld() {
        int routes = 0;
        for (const auto& o : t.engine.world().objects())
            routes += o->name() == parking::kRouteName && !o->beingDestroyed();
        return routes;
    }

    std::shared_ptr<ScriptedAdSource> source;
};

double GroundDistance(Vec2 a, Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The distance from a world point to the axis of a line piece, along the ground.
double DistanceToPiece(Vector3 point, const Object& piece) {
    const auto* shape = piece.GetComponent<engine::MeshRenderer>();
    const Vector3 centre = piece.transform().position();
    const Vector3 along = piece.transform().forward();
    const float half = (shape->size().z - shape->size().x) / 2;  // without the overlap
    const Vector3 d(point.x - centre.x, 0, point.z - centre.z);
    const float t = std::clamp(Vector3::Dot(d, along), -half, half);
    return std::hypot(d.x - along.x * t, d.z - along.z * t);
}

std::vector<const Object*> Children(const Object& root, const char* name) {
    std::vector<const Object*> out;
    for (size_t i = 0; i < root.transform().childCount(); ++i) {
        const Object& o = root.transform().GetChild(i).gameObject();
        if (o.name() == name) out.push_back(&o);
    }
    return out;
}

// --- The route ----------------------------------------------------------------------------------

TEST(RouteHint, AnEarnedVideoDrawsTheWayFromTheCarIntoTheBayThatTheDriverFollowsToAWin) {
    HintLevel s(kLevelWithACusp);
    const CarShape shape = s.shape();
    const Pose2 start = CarPose(s.car());
    s.Click("ButtonHint");
    EXPECT_EQ(s.hint().phase(), Phase::Video);
    ASSERT_TRUE(s.source->CloseReward(Outcome::Earned));
    EXPECT_EQ(s.hint().phase(), Phase::Planning);
    ASSERT_TRUE(s.StepUntilPlanned());
    ASSERT_TRUE(s.hint().path().has_value());
    ASSERT_NE(s.hint().route(), nullptr);
    const PlannedPath& path = *s.hint().path();

    // From the car as it stood at the reward into the bay, along it either way.
    const Pose2 first = path.points.front().pose;
    const Pose2 rear = shape.RearAxleOf(start);
    EXPECT_LT(GroundDistance(first.position(), rear.position()), 1e-6);
    EXPECT_NEAR(first.heading, rear.heading, 1e-6);
    const Object& bayObject = *s.Find("Area_Finish");
    const Pose2 bay = parking::autopilot::GroundPose(bayObject.transform().position(),
                                                     bayObject.transform().rotation());
    const Pose2 end = shape.OriginOf(path.points.back().pose);
    EXPECT_LT(GroundDistance(end.position(), bay.position()), 0.01);
    EXPECT_LT(std::abs(std::sin(end.heading - bay.heading)), 0.01);
    ASSERT_GE(path.cusps, 1) << "the level's way backs up";

    // The line covers the car's middle all along the way, a little above the ground, drawn over
    // everything and blended; a chevron starts each run, pointing the way it goes.
    const Object& route = *s.hint().route();
    const auto pieces = Children(route, parking::kRouteLineName);
    const auto arrows = Children(route, parking::kRouteArrowName);
    ASSERT_FALSE(pieces.empty());
    EXPECT_EQ(arrows.size(), 2u * static_cast<size_t>(path.cusps + 1));
    const float ground = bayObject.transform().position().y;
    for (const Object* o : pieces) {
        EXPECT_NEAR(o->transform().position().y, ground + parking::RouteLineStyle{}.lift, 1e-4);
    }
    for (const Object* o : pieces) {
        const engine::Material& m = *o->GetComponent<engine::MeshRenderer>()->material();
        EXPECT_TRUE(m.overlay);
        EXPECT_LT(m.color.a, 1.0f);
    }
    std::vector<Vector3> middle;
    std::vector<int> runStarts;
    for (size_t i = 0; i < path.points.size(); ++i) {
        const PathPoint& p = path.points[i];
        middle.push_back(parking::autopilot::WorldPoint(shape.OriginOf(p.pose).position(), 0));
        if (i == 0 || path.points[i - 1].direction != p.direction) {
            runStarts.push_back(static_cast<int>(i));
        }
    }
    for (const Vector3& point : middle) {
        double nearest = std::numeric_limits<double>::infinity();
        for (const Object* o : pieces)
            nearest = std::min(nearest, DistanceToPiece(point, *o));
        ASSERT_LT(nearest, 0.02) << "a gap in the line at " << point.x << ", " << point.z;
    }
    ASSERT_EQ(runStarts.size(), arrows.size() / 2);
    for (size_t r = 0; r < runStarts.size(); ++r) {
        const auto at = static_cast<size_t>(runStarts[r]);
        const Vector3 travel = (middle[at + 3] - middle[at]).normalized();
        // Each arm runs back from the tip: together they point against the way of travel.
        const Vector3 arms =
            arrows[2 * r]->transform().forward() + arrows[2 * r + 1]->transform().forward();
        EXPECT_LT(Vector3::Dot(arms, travel), -1.0f) << "chevron " << r;
    }

    // The driver, planning from where the car stands, drives that route to the win.
    parking::autopilot::Autopilot driver(s.t.engine);
    double farthest = 0.0;
    const bool won = s.t.StepUntil(
        [&] {
            const Vec2 at = shape.RearAxleOf(CarPose(s.car())).position();
            double nearest = std::numeric_limits<double>::infinity();
            for (const PathPoint& p : path.points)
                nearest = std::min(nearest, GroundDistance(at, p.pose.position()));
            farthest = std::max(farthest, nearest);
            return s.Shown("PanelCompleted") || s.Shown("PanelCrashed");
        },
        60 * 60);
    EXPECT_TRUE(won && s.Shown("PanelCompleted"));
    EXPECT_EQ(driver.report().plans, 1);
    EXPECT_LT(farthest, 0.3) << "off the route drawn";
}

TEST(RouteHint, OnlyAnEarnedRewardPlansAndPressesWhileAHintIsOnItsWayAreIgnored) {
    for (const Outcome outcome : {Outcome::Earned, Outcome::Skipped, Outcome::Silent}) {
        SCOPED_TRACE(static_cast<int>(outcome));
        const bool earned = outcome == Outcome::Earned;
        HintLevel s(0);
        s.Click("ButtonHint");
        s.Click("ButtonHint");  // the video is up
        EXPECT_EQ(s.source->Count(ScriptedAdSource::Call::ShowReward), 1);
        ASSERT_TRUE(s.source->CloseReward(outcome));
        EXPECT_EQ(s.hint().phase(), earned ? Phase::Planning : Phase::Idle);
        s.Press();  // planning, or a new video after one without its reward
        EXPECT_EQ(s.source->Count(ScriptedAdSource::Call::ShowReward), earned ? 1 : 2);
        if (!earned) {
            ASSERT_TRUE(s.source->CloseReward(outcome));
        }
        ASSERT_TRUE(s.StepUntilPlanned());
        EXPECT_EQ(s.RoutesInTheWorld(), earned ? 1 : 0);
        EXPECT_EQ(s.hint().path().has_value(), earned);
    }
}

TEST(RouteHint, ANewHintTakesThePlaceOfTheOldRouteAndARestartTakesItAway) {
    HintLevel s(0);
    s.EarnAHint();
    ASSERT_NE(s.hint().route(), nullptr);
    s.Press();
    ASSERT_TRUE(s.source->CloseReward(Outcome::Earned));
    EXPECT_EQ(s.hint().route(), nullptr) << "gone at the reward";
    EXPECT_FALSE(s.hint().path().has_value());
    ASSERT_TRUE(s.StepUntilPlanned());
    EXPECT_NE(s.hint().route(), nullptr);
    EXPECT_EQ(s.RoutesInTheWorld(), 1);

    s.Click("ButtonPause");
    s.Click("ButtonRestartPause");
    s.t.Steps(2);
    EXPECT_EQ(s.RoutesInTheWorld(), 0);
    EXPECT_EQ(s.hint().route(), nullptr);
}

// The scene goes while the planner runs: the hint waits for it as it goes, and the level played
// next shows no route.
TEST(RouteHint, ALevelLeftWhileItsRouteIsPlannedDrawsNothing) {
    HintLevel s(kLevelPlannedSlowly);
    s.Press();
    ASSERT_TRUE(s.source->CloseReward(Outcome::Earned));
    ASSERT_EQ(s.hint().phase(), Phase::Planning);
    s.gm().ButtonRestartLevel();
    s.t.Steps(2);
    EXPECT_EQ(s.RoutesInTheWorld(), 0);
    EXPECT_EQ(s.hint().phase(), Phase::Idle);
    EXPECT_FALSE(s.hint().path().has_value());
}

// --- The button -------------------------------------------------------------------------------

// On phones and a tablet, with no banner and with one at either edge, HINT lies inside the area
// of the screen the banner leaves free and covers none of the level's other controls.
TEST(RouteHint, TheHintButtonStaysInTheFreeAreaAndOverlapsNoOtherControl) {
    using parking::controls::BannerEdge;
    const std::optional<BannerEdge> edges[] = {std::nullopt, BannerEdge::Top, BannerEdge::Bottom};
    for (const char* device : {"android-phone", "ios-phone", "android-tablet"}) {
        for (const std::optional<BannerEdge> edge : edges) {
            SCOPED_TRACE(testing::Message() << device << ", banner " << (edge ? int(*edge) : -1));
            LevelScene s("V1", {}, testing_support::OnDevice(device));
            if (edge) parking::controls::KeepClearOfBanner(s.t.engine.world(), *edge);
            s.t.Step();
            ASSERT_TRUE(s.Shown("ButtonHint"));
            const engine::Rect hint = engine::ui::ScreenRectOf(*s.Find("ButtonHint"));
            const engine::Rect free = engine::ui::ScreenRectOf(*s.Find("UIControls"));
            EXPECT_TRUE(hint.x >= free.x && hint.y >= free.y && hint.xMax() <= free.xMax() &&
                        hint.yMax() <= free.yMax());
            const engine::Transform& controls = s.Find("UIControls")->transform();
            for (size_t i = 0; i < controls.childCount(); ++i) {
                const Object& other = controls.GetChild(i).gameObject();
                // Containers that draw nothing of their own (the bay arrow's band) cover nothing.
                if (other.name() == "ButtonHint" || !other.activeInHierarchy() ||
                    !other.GetComponent<engine::ui::Graphic>())
                    continue;
                const engine::Rect r = engine::ui::ScreenRectOf(other);
                EXPECT_TRUE(r.xMax() <= hint.x || hint.xMax() <= r.x || r.yMax() <= hint.y ||
                            hint.yMax() <= r.y)
                    << "over " << other.name();
            }
        }
    }
}

// --- No hint ------------------------------------------------------------------------------------

TEST(RouteHint, WithNoVideoLoadedTheNoticeShowsAndNothingIsPlanned) {
    HintLevel s(0);
    s.source->rewardLoaded = false;
    s.Click("ButtonHint");
    EXPECT_TRUE(s.Shown("RewardAdsNotLoaded"));
    EXPECT_EQ(s.source->Count(ScriptedAdSource::Call::ShowReward), 0);
    EXPECT_EQ(s.hint().phase(), Phase::Idle);
    s.t.Steps(5);
    EXPECT_EQ(s.RoutesInTheWorld(), 0);
    s.Click("ButtonRewardAdsOk");
    EXPECT_FALSE(s.Shown("RewardAdsNotLoaded"));
}

TEST(RouteHint, AWayThatCannotBeFoundIsLoggedAndDrawsNothing) {
    HintLevel s(0);
    // A crate fills the bay.
    Object& crate = s.t.engine.world().CreateObject("Crate_InTheBay");
    crate.transform().SetPosition(s.Find("Area_Finish")->transform().position() + Vector3(0, 1, 0));
    crate.AddComponent<engine::BoxCollider>().SetSize({2.5f, 2, 5});
    kit_testing::LogRecorder log;
    s.EarnAHint();
    EXPECT_TRUE(log.HasSubstring("[Warning] Route hint: no way into the bay from here: "))
        << (log.lines.empty() ? "" : log.lines.back());
    EXPECT_EQ(s.RoutesInTheWorld(), 0);
    EXPECT_FALSE(s.hint().path().has_value());
}

// --- On the screen ------------------------------------------------------------------------------

// Level 0 of "V1" in a real window on the test's own Xvfb, at a sixth of the phone's size: the
// route shows on the ground between the car and the bay, and over the car, which stands on it
// (the window comes first, so the scene wakes on the window's screen, as in the game).
TEST(RouteHintWindow, TheRouteShowsOnTheGroundAheadAndThroughTheCar) {
    static const testing_support::VirtualDisplay display;
    ASSERT_TRUE(display.ok()) << display.error();
    constexpr int kWidth = 180;
    constexpr int kHeight = 390;
    game_testing::GameEngine g;
    engine::WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    auto window = engine::Window::Open(g.t.engine, options);
    ASSERT_TRUE(window.ok()) << window.error();
    parking::StaticVariables::SetCurrentLevel(0);
    ASSERT_TRUE(g.t.engine.LoadFirstScene("V1").ok());
    auto source = StartKitWithSource();
    g.t.Steps(30);
    auto frame = [&]() -> const engine::Texture2D& {
        window.value()->CaptureNextFrame();
        g.t.Step();
        return *window.value()->capturedFrame();
    };
    auto cyan = [](testing_support::Rgb c) { return c.b > 120 && c.g > 100 && c.r < c.b - 60; };
    const engine::Rect ahead(0.4f * kWidth, 0.55f * kHeight, 0.2f * kWidth, 0.12f * kHeight);
    const engine::Rect car(0.3f * kWidth, 0.35f * kHeight, 0.4f * kWidth, 0.2f * kHeight);
    EXPECT_EQ(testing_support::Share(frame(), ahead, cyan), 0.0);
    EXPECT_EQ(testing_support::Share(frame(), car, cyan), 0.0);

    source->rewardLoaded = true;
    g.Click("ButtonHint");
    ASSERT_TRUE(source->CloseReward(Outcome::Earned));
    auto* hint = g.Find("ButtonHint")->GetComponent<RouteHint>();
    ASSERT_TRUE(g.t.StepUntil([&] {
        hint->WaitForPlan(std::chrono::milliseconds(20));
        return hint->route() != nullptr;
    }));
    const engine::Texture2D& shown = frame();
    EXPECT_GT(testing_support::Share(shown, ahead, cyan), 0.02);
    EXPECT_GT(testing_support::Share(shown, car, cyan), 0.01);
}

}  // namespace
