/*
 * Plays parking levels headless with the autopilot at the wheel and reports how each went.
 * RunLevel builds a fresh engine for one level, steps it frame by frame until the level ends, the
 * driver gives up or time runs out, and fills a result. RunLevelProof does this for a list of
 * levels one after another, printing a row for each and then totals. The level and the car reach
 * the game through static variables, which the runs share, so two runs must not overlap in one
 * process.
 */
#include "AutopilotRun.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>

#include "Scenes.h"
#include "autopilot/Autopilot.h"
#include "engine/Engine.h"
#include "engine/HeadlessRunner.h"
#include "engine/Physics.h"
#include "engine/ui/UiSystem.h"
#include "game/CameraViews.h"
#include "game/CarLevels.h"
#include "game/GameManager.h"
#include "game/StaticVariables.h"

namespace parking {

namespace {

using autopilot::AutopilotState;

// Levels per row of the ramp in the proof's totals.
constexpr int kRampGroup = 20;
// After the driver stops at the end of its path the level has this long to see it parked.
constexpr double kParkedGrace = 3.0;

// A value that is not finite prints as a dash. The totals rely on this: a least clearance that no
// win has lowered is still infinity.
std::string Fixed(double value, int decimals) {
    if (!std::isfinite(value)) return "-";
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Puts the car handed over by the garage back when the run ends.
class CarNameScope {
  public:
    explicit CarNameScope(const std::optional<std::string>& car) : saved_(GameManager::carName) {
        GameManager::carName = car;
    }
    // A copy would put the saved name back a second time, perhaps in the middle of a later run.
    CarNameScope(const CarNameScope&) = delete;
    CarNameScope& operator=(const CarNameScope&) = delete;
    ~CarNameScope() { GameManager::carName = saved_; }

  private:
    std::optional<std::string> saved_;
};

// Why a level whose car stopped at the end of its path did not end: how far the car stands from
// what parking asks for.
std::string NotParkedReason(const engine::Object& car) {
    const engine::World& world = car.world();
    const engine::Object* bay = world.Find("Area_Finish");
    if (!bay) return "stopped, but the level has no bay";
    // Only x and z are reported, the offsets on the ground plane; a difference in height is left
    // out.
    const engine::Vector3 d = car.transform().position() - bay->transform().position();
    return "stopped " + Fixed(d.x, 2) + " m, " + Fixed(d.z, 2) + " m off the bay's centre";
}

}  // namespace

engine::Result<LevelRunResult> RunLevel(const LevelRunOptions& options) {
    auto device = engine::DeviceProfile::Load(options.assetsDir, options.device);
    if (!device) return device.status();
    // One hand-driven clock is shared by the engine and the runner and read below for the run's
    // length, so times and limits are in game time, however fast the machine is.
    auto clock = std::make_shared<engine::ManualClock>();
    engine::EngineOptions engineOptions;
    engineOptions.assetsDir = options.assetsDir;
    if (options.dataDir) engineOptions.dataDir = *options.dataDir;
    engineOptions.device = std::move(device).value();
    engineOptions.clock = clock;
    engineOptions.headless = true;
    engine::Engine game(std::move(engineOptions));
    engine::AddPhysics(game);
    RegisterComponents(game.components(), game.ui().methods());

    // Set before the scene loads, and put back on every way out of the function, the early error
    // returns included.
    const CarNameScope car(options.car);
    if (options.level) StaticVariables::SetCurrentLevel(*options.level);
    // Declared after the engine it refers to, so it is destroyed first.
    autopilot::Autopilot driver(game);
    if (engine::Status s = game.LoadFirstScene(options.scene); !s) return s;
    engine::ComponentRef<GameManager> gm(game.world().FindObjectOfType<GameManager>());
    if (!gm) {
        return engine::Result<LevelRunResult>::Error("\"" + options.scene + "\" is no level scene");
    }

    // The game drives its default car for a name it has no car of: a run under that name
    // would prove the default car.
    if (options.car) {
        // Can be checked only now, because the folder's name comes from the loaded scene's
        // manager.
        const std::string cars = "cars/" + gm->folderName;
        if (!game.resources().Exists(cars + "/" + *options.car + ".json")) {
            return engine::Result<LevelRunResult>::Error("no car \"" + *options.car + "\" in " +
                                                         cars);
        }
    }

    // From here on a failure is a result with a reason, not an error. The difference matters to
    // RunLevelProof, which stops at an error but records a lost level and goes on.
    LevelRunResult result;
    result.scene = options.scene;
    result.level = StaticVariables::currentLevel();
    // The level controller plays level 0's layout for a number without a template: that would
    // prove the wrong level.
    const std::string level = gm->folderName + "/Level_" + std::to_string(result.level);
    if (!game.resources().Exists(level + ".json")) {
        result.reason = "no level template \"" + level + "\"";
        return result;
    }
    if (const engine::Object* c = gm->playerCar.get()) {
        const auto* levels = c->GetComponent<CarLevels>();
        // A car without a CarLevels component is taken to suit any level. The flag is only
        // reported; the level is played all the same.
        result.notForCar = levels && !levels->IsFor(result.level);
    }
    engine::HeadlessRunner runner(game, clock);
    const std::int64_t start = gm->currentTime;
    auto seconds = [&] {
        return static_cast<double>(clock->LocalTicks() - start) / engine::kTicksPerSecond;
    };
    // Negative means the driver has not yet reported itself parked.
    double parkedAt = -1.0;
    // The first frame is stepped outside the loop so that the view can be judged after exactly one
    // frame. The loop then skips its own step once, and that frame still goes through all the
    // checks below.
    runner.Step();
    result.firstFrameShowsBay = ShowsCarAndBay(game.world());
    for (bool first = true;; first = false) {
        if (!first) runner.Step();
        // Fetched anew each frame, since a step may have unloaded the scene and the manager with
        // it.
        GameManager* manager = gm.get();
        if (!manager) {
            result.reason = "the level scene went away";
            break;
        }
        // Looked at before the driver's state: a level that ends in the same frame in which the
        // driver fails or the time runs out is judged by its own outcome.
        if (manager->egpEnded) {
            result.won = !StaticVariables::crashed && manager->coinWin > 0;
            result.coins = result.won ? manager->coinWin : 0;
            if (!result.won) {
                const std::string& hit = driver.report().nearestObstacle;
                result.reason = "crashed into " + (hit.empty() ? std::string("something") : hit);
            }
            break;
        }
        const autopilot::AutopilotReport& r = driver.report();
        if (r.state == AutopilotState::Failed) {
            result.reason = r.failure;
            break;
        }
        // Keeps the first moment only, so the grace period is not extended by later frames. Parked
        // at 12.0 s, the run is given up at the first frame past 15.0 s unless the level ends
        // before that.
        if (r.state == AutopilotState::Parked && parkedAt < 0) parkedAt = seconds();
        if (parkedAt >= 0 && seconds() - parkedAt > kParkedGrace) {
            const engine::Object* c = manager->playerCar.get();
            result.reason = c ? NotParkedReason(*c) : "stopped without a car";
            break;
        }
        if (seconds() > options.timeLimit) {
            result.reason = "out of time (" + std::string(AutopilotStateName(r.state)) + ")";
            break;
        }
    }
    result.seconds = seconds();
    const autopilot::AutopilotReport& r = driver.report();
    // Without a plan there is no clearance to speak of, and 0 is recorded in place of the report's
    // figure.
    result.leastClearance = r.plans > 0 ? r.leastClearance : 0.0;
    result.nearestObstacle = r.nearestObstacle;
    result.planningMilliseconds = r.planningMilliseconds;
    result.plans = r.plans;
    result.pathLength = r.pathLength;
    result.cusps = r.cusps;
    result.margin = r.margin;
    return result;
}

// The reason is added for a lost level only, as in "level 7 Park lost 12.3 s coins 0 out of time
// (...)".
std::string ResultLine(const LevelRunResult& r) {
    std::string line = "level " + std::to_string(r.level) + " " + r.scene + " " +
                       (r.won ? "won " : "lost ") + Fixed(r.seconds, 1) + " s coins " +
                       std::to_string(r.coins);
    if (!r.won) line += " " + r.reason;
    return line;
}

// The column widths match the format in ProofRow; change the two together.
std::string ProofHeading() {
    return "level  result  seconds  clearance_m  planning_ms  path_m  cusps  margin_m  "
           "reason\n";
}

std::string ProofRow(const LevelRunResult& r) {
    char row[256];
    // Numbers go in as text from Fixed, so that a dash can stand in a numeric column. The reason
    // is appended afterwards and is therefore not cut by the buffer's size.
    std::snprintf(row, sizeof row, "%5d  %-6s  %7s  %11s  %11s  %6s  %5d  %8s  ", r.level,
                  r.won ? "won" : "lost", Fixed(r.seconds, 1).c_str(),
                  Fixed(r.leastClearance, 3).c_str(), Fixed(r.planningMilliseconds, 1).c_str(),
                  Fixed(r.pathLength, 1).c_str(), r.cusps, Fixed(r.margin, 2).c_str());
    std::string out = row;
    out += r.won ? "" : r.reason;
    // A won row has no reason and would otherwise end in the padding between columns.
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out + "\n";
}

std::string ProofTotals(const std::vector<LevelRunResult>& results, double wallSeconds) {
    const size_t won = static_cast<size_t>(
        std::count_if(results.begin(), results.end(), [](const auto& r) { return r.won; }));
    double seconds = 0.0, slowest = 0.0, planning = 0.0, longestPlan = 0.0;
    double least = std::numeric_limits<double>::infinity();
    // A level of -1 in the output means that no result set the figure, for example the least
    // clearance when nothing was won.
    int leastLevel = -1, slowestLevel = -1, longestPlanLevel = -1;
    for (const LevelRunResult& r : results) {
        seconds += r.seconds;
        planning += r.planningMilliseconds;
        if (r.seconds > slowest) {
            slowest = r.seconds;
            slowestLevel = r.level;
        }
        if (r.planningMilliseconds > longestPlan) {
            longestPlan = r.planningMilliseconds;
            longestPlanLevel = r.level;
        }
        if (r.won && r.leastClearance < least) {
            least = r.leastClearance;
            leastLevel = r.level;
        }
    }
    // Keeps the means at 0 rather than dividing by zero when there are no results.
    const double n = results.empty() ? 1.0 : static_cast<double>(results.size());
    std::string out = "won " + std::to_string(won) + " of " + std::to_string(results.size());
    if (!results.empty()) out += " (" + results.front().scene + ")";
    out += "\ngame time " + Fixed(seconds, 1) + " s (mean " + Fixed(seconds / n, 1) + ", longest " +
           Fixed(slowest, 1) + " at level " + std::to_string(slowestLevel) + ")";
    out += "\nplanning " + Fixed(planning, 1) + " ms (mean " + Fixed(planning / n, 1) +
           ", longest " + Fixed(longestPlan, 1) + " at level " + std::to_string(longestPlanLevel) +
           ")";
    out += "\nleast clearance of a win " + Fixed(least, 3) + " m at level " +
           std::to_string(leastLevel);
    const auto notFor =
        std::count_if(results.begin(), results.end(), [](const auto& r) { return r.notForCar; });
    if (notFor > 0) out += "\nnot for this car " + std::to_string(notFor) + " of them";
    const auto shown = std::count_if(results.begin(), results.end(),
                                     [](const auto& r) { return r.firstFrameShowsBay; });
    out += "\nfirst frame shows the car and the bay in " + std::to_string(shown) + " of " +
           std::to_string(results.size());
    out += "\nwall time " + Fixed(wallSeconds, 1) + " s\n";
    // The ramp: the same figures by groups of levels.
    out += "by " + std::to_string(kRampGroup) +
           " levels: levels  won  mean_s  mean_clearance_m  least_clearance_m  mean_planning_ms  "
           "mean_cusps\n";
    // A group is a run of neighbouring results whose level divided by 20 gives the same whole
    // number: level 45 gives 2 and falls in the row 40-59. Results have to come in level order, or
    // a group is split over several rows.
    for (size_t first = 0; first < results.size();) {
        const int group = results[first].level / kRampGroup;
        size_t last = first;
        while (last < results.size() && results[last].level / kRampGroup == group)
            ++last;
        int wins = 0, cusps = 0;
        double s = 0.0, clear = 0.0, tightest = std::numeric_limits<double>::infinity(), plan = 0.0;
        for (size_t i = first; i < last; ++i) {
            const LevelRunResult& r = results[i];
            s += r.seconds;
            plan += r.planningMilliseconds;
            // Time and planning are averaged over all levels of the group, cusps and clearance
            // over the won ones only.
            if (!r.won) continue;
            ++wins;
            cusps += r.cusps;
            // A win whose clearance is not finite adds 0 here, since a single infinity would spoil
            // the group's mean.
            clear += std::isfinite(r.leastClearance) ? r.leastClearance : 0.0;
            tightest = std::min(tightest, r.leastClearance);
        }
        const double count = static_cast<double>(last - first);
        // With no wins the divisor is 1, so the means show 0 while the least clearance shows a
        // dash.
        const double won = wins > 0 ? wins : 1;
        char row[160];
        std::snprintf(row, sizeof row, "  %3d-%-3d  %3d/%-3zu  %6s  %16s  %17s  %16s  %10s\n",
                      group * kRampGroup, group * kRampGroup + kRampGroup - 1, wins, last - first,
                      Fixed(s / count, 1).c_str(), Fixed(clear / won, 3).c_str(),
                      Fixed(tightest, 3).c_str(), Fixed(plan / count, 1).c_str(),
                      Fixed(cusps / won, 2).c_str());
        out += row;
        first = last;
    }
    // Levels that need a look are listed last; one level can appear twice, once as lost and once
    // for its first frame.
    for (const LevelRunResult& r : results) {
        if (!r.won)
            out += "lost: " + ResultLine(r) + (r.notForCar ? " (not for this car)" : "") + "\n";
        if (!r.firstFrameShowsBay)
            out += "first frame without the bay: level " + std::to_string(r.level) + "\n";
    }
    return out;
}

engine::Result<std::vector<LevelRunResult>> RunLevelProof(const LevelRunOptions& options,
                                                          const std::vector<int>& levels,
                                                          std::FILE* out) {
    // Real time, unlike the seconds in the results, which come from the game's clock.
    const auto began = std::chrono::steady_clock::now();
    std::vector<LevelRunResult> results;
    std::fputs(ProofHeading().c_str(), out);
    for (int level : levels) {
        LevelRunOptions one = options;
        one.level = level;
        auto result = RunLevel(one);
        // An error ends the proof without totals and drops the results so far, though the rows
        // already printed remain.
        if (!result) return result.status();
        std::fputs(ProofRow(*result).c_str(), out);
        // Flushed row by row, so that a long proof shows its progress and an aborted one keeps its
        // finished rows.
        std::fflush(out);
        results.push_back(std::move(result).value());
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::fputs(ProofTotals(results, wall).c_str(), out);
    return results;
}

}  // namespace parking
