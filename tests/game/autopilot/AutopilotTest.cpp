// The automated driver in whole levels: the level scene built as the game builds it, the car
// driven only through the driving actions, real physics, and the level controller deciding.
#include <gtest/gtest.h>

#include <string>

#include "GameFixture.h"
#include "autopilot/Autopilot.h"
#include "engine/Log.h"
#include "game/Menu.h"
#include "game/StaticVariables.h"

namespace {

using parking::Menu;
using parking::StaticVariables;
using parking::autopilot::Autopilot;
using parking::autopilot::AutopilotReport;
using parking::autopilot::AutopilotStateName;

struct Outcome {
    bool won = false;
    bool lost = false;
    double seconds = 0.0;
    AutopilotReport report;
};

// Plays `level` of `scene` with the driver until the level ends or two minutes of game time.
Outcome Play(const std::string& scene, int level,
             testing_support::TestEngineOptions options = {}) {
    game_testing::LevelScene s(
        scene,
        [&] {
            StaticVariables::SetCurrentLevel(level);
            Menu::SetCoin(0);
        },
        std::move(options));
    Autopilot driver(s.t.engine);
    Outcome out;
    const bool ended = s.t.StepUntil(
        [&] { return s.Shown("PanelCompleted") || s.Shown("PanelCrashed"); }, 60 * 120);
    out.won = ended && s.Shown("PanelCompleted");
    out.lost = ended && s.Shown("PanelCrashed");
    out.seconds = engine::Time::time();
    out.report = driver.report();
    return out;
}

std::string Describe(const Outcome& o) {
    const AutopilotReport& r = o.report;
    return std::string(o.won ? "won" : (o.lost ? "lost" : "unfinished")) + " after " +
           std::to_string(o.seconds) + " s, " + AutopilotStateName(r.state) + " " + r.failure +
           ", " + std::to_string(r.plans) + " plans in " +
           std::to_string(r.planningMilliseconds) + " ms, path " + std::to_string(r.pathLength) +
           " m with " + std::to_string(r.cusps) + " cusps at margin " + std::to_string(r.margin) +
           ", least clearance " + std::to_string(r.leastClearance) + " m to " +
           r.nearestObstacle;
}

TEST(Autopilot, ParksTheDefaultCarInEveryHandMadeLevel) {
    for (const char* scene : {"V1", "V2"}) {
        for (int level : {0, 1, 2, 3, 4, 219}) {
            SCOPED_TRACE(std::string(scene) + " level " + std::to_string(level));
            const Outcome o = Play(scene, level);
            engine::Log::Info(std::string(scene) + " " + std::to_string(level) + ": " +
                              Describe(o));
            EXPECT_TRUE(o.won) << Describe(o);
        }
    }
}

}  // namespace
