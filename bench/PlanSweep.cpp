// PlanSweep: the automated driver's first plan of every shipped level, timed, and the slowest.
// Each level is loaded as the game loads it (its folder's level scene, the car at its start),
// the car is let settle on its wheels the way the driver lets it (20 frames at least and
// standing, 90 at most), and then `PlanToBay` plans from where the car stands, as the driver's
// first plan does. Each plan is made `--repeat` times and its median kept (the planner is
// deterministic: the repeats differ only by the machine's noise).
//
//     build/default/bench/plan_sweep                 both folders, levels 0 to 219 of each
//     build/default/bench/plan_sweep --scene V2 --levels 190-219 --car Pickup --repeat 5
//     build/default/bench/plan_sweep --rows          a row for every level as well
//
// It prints the slowest ten plans (folder, level, median and fastest ms, whether the path
// changes direction and how often, the ladder's margin that found it, the search's poses),
// then the worst, the mean and how many took 16 ms or more (a frame at 60 Hz: the budget of the
// in-game hint). Levels whose plan fails are listed; the exit code is 1 when any failed.
// Build the default preset (RelWithDebInfo) for the figures.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BenchEngine.h"
#include "Scenes.h"
#include "autopilot/Planner.h"
#include "engine/CarController.h"
#include "engine/Engine.h"
#include "engine/HeadlessRunner.h"
#include "engine/Physics.h"
#include "engine/ui/UiSystem.h"
#include "game/GameManager.h"
#include "game/StaticVariables.h"

namespace {

using namespace parking::autopilot;

// The driver's settling: at least this many frames and the car standing, or at most these.
constexpr int kSettleFrames = 20;
constexpr int kSettleMost = 90;
// The budget the sweep counts plans against, milliseconds.
constexpr double kBudgetMs = 16.0;

struct Row {
    std::string folder;
    int level = 0;
    double medianMs = 0.0;
    double fastestMs = 0.0;
    bool ok = false;
    std::string error;
    int cusps = 0;
    double margin = 0.0;
    int expansions = 0;
};

struct Args {
    std::vector<std::string> scenes{"V1", "V2"};
    std::vector<int> levels;
    std::optional<std::string> car;
    int repeat = 3;
    int top = 10;
    bool rows = false;
};

[[noreturn]] void Usage(const char* why) {
    std::fprintf(stderr,
                 "plan_sweep: %s\nusage: plan_sweep [--scene V1|V2] [--levels A-B|A,B,...] "
                 "[--car NAME] [--repeat N] [--top K] [--rows]\n",
                 why);
    std::exit(2);
}

std::vector<int> ParseLevels(const std::string& text) {
    std::vector<int> out;
    size_t at = 0;
    while (at <= text.size()) {
        const size_t comma = std::min(text.find(',', at), text.size());
        const std::string part = text.substr(at, comma - at);
        const size_t dash = part.find('-');
        if (part.empty()) Usage("an empty level in --levels");
        if (dash == std::string::npos) {
            out.push_back(std::stoi(part));
        } else {
            const int a = std::stoi(part.substr(0, dash));
            const int b = std::stoi(part.substr(dash + 1));
            for (int l = a; l <= b; ++l)
                out.push_back(l);
        }
        at = comma + 1;
    }
    return out;
}

Args Parse(int argc, char** argv) {
    Args args;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) Usage(("a value after " + a).c_str());
            return argv[++i];
        };
        if (a == "--scene") {
            args.scenes = {value()};
        } else if (a == "--levels") {
            args.levels = ParseLevels(value());
        } else if (a == "--car") {
            args.car = value();
        } else if (a == "--repeat") {
            args.repeat = std::max(1, std::stoi(value()));
        } else if (a == "--top") {
            args.top = std::max(1, std::stoi(value()));
        } else if (a == "--rows") {
            args.rows = true;
        } else {
            Usage(("unknown option " + a).c_str());
        }
    }
    if (args.levels.empty()) {
        for (int l = 0; l < 220; ++l)
            args.levels.push_back(l);
    }
    return args;
}

std::string FolderOf(const std::string& scene) {
    return scene == "V2" ? "levelsv2" : "levelsv1";
}

std::optional<Row> PlanLevel(const std::string& scene, int level, const Args& args) {
    if (!std::filesystem::exists(std::filesystem::path(PARKING_BENCH_ASSETS_DIR) / FolderOf(scene) /
                                 ("Level_" + std::to_string(level) + ".json")))
        return std::nullopt;
    auto clock = std::make_shared<engine::ManualClock>();
    engine::EngineOptions options = bench::Options(clock);
    options.headless = true;
    engine::Engine game(std::move(options));
    engine::AddPhysics(game);
    engine::HeadlessRunner runner(game, clock);
    parking::RegisterComponents(game.components(), game.ui().methods());
    const std::optional<std::string> savedCar = parking::GameManager::carName;
    parking::GameManager::carName = args.car;
    parking::StaticVariables::SetCurrentLevel(level);
    const bool loaded = static_cast<bool>(game.LoadFirstScene(scene));
    parking::GameManager::carName = savedCar;
    if (!loaded) {
        std::fprintf(stderr, "plan_sweep: scene %s does not load\n", scene.c_str());
        std::exit(2);
    }
    Row row;
    row.folder = FolderOf(scene);
    row.level = level;
    const auto* manager = game.world().FindObjectOfType<parking::GameManager>();
    const engine::Object* car = manager ? manager->playerCar.get() : nullptr;
    if (!car) {
        row.error = "no car";
        return row;
    }
    const auto* controller = car->GetComponent<engine::CarController>();
    for (int frame = 1; frame <= kSettleMost; ++frame) {
        runner.Step();
        const bool standing = controller && std::abs(controller->speed()) < 0.3f &&
                              controller->wheelCount() > 0 &&
                              controller->wheelsOnGround() == controller->wheelCount();
        if (frame >= kSettleFrames && standing) break;
    }
    auto shape = ReadCarShape(*car);
    if (!shape) {
        row.error = shape.error();
        return row;
    }
    auto map = ReadLevelMap(game.world(), *car, *shape);
    if (!map) {
        row.error = map.error();
        return row;
    }
    const Pose2 start = CarPose(*car);
    std::vector<double> times;
    for (int r = 0; r < args.repeat; ++r) {
        const auto began = std::chrono::steady_clock::now();
        auto path = PlanToBay(*map, *shape, start);
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began)
                .count());
        if (!path) {
            row.error = path.error();
            row.ok = false;
        } else {
            row.ok = true;
            row.cusps = path->cusps;
            row.margin = path->settings.margin;
            row.expansions = path->expansions;
        }
    }
    std::sort(times.begin(), times.end());
    row.medianMs = times[times.size() / 2];
    row.fastestMs = times.front();
    return row;
}

void PrintRow(const Row& r) {
    std::printf("  %-9s  %5d  %8.2f  %8.2f  %-7s  %5d  %6.2f  %10d  %s\n", r.folder.c_str(),
                r.level, r.medianMs, r.fastestMs, r.cusps > 0 ? "yes" : "no", r.cusps, r.margin,
                r.expansions, r.ok ? "" : r.error.c_str());
}

void PrintHeading() {
    std::printf("  %-9s  %5s  %8s  %8s  %-7s  %5s  %6s  %10s\n", "folder", "level", "ms", "fastest",
                "reverses", "cusps", "margin", "expansions");
}

}  // namespace

int main(int argc, char** argv) {
    const Args args = Parse(argc, argv);
    std::vector<Row> rows;
    for (const std::string& scene : args.scenes) {
        for (int level : args.levels) {
            if (auto row = PlanLevel(scene, level, args)) {
                if (args.rows) PrintRow(*row);
                rows.push_back(std::move(*row));
            }
        }
    }
    if (rows.empty()) Usage("no level to plan");
    std::vector<Row> slowest = rows;
    std::sort(slowest.begin(), slowest.end(),
              [](const Row& a, const Row& b) { return a.medianMs > b.medianMs; });
    const size_t shown = std::min(slowest.size(), static_cast<size_t>(args.top));
    std::printf("slowest %zu of %zu plans (median of %d, milliseconds%s%s):\n", shown, rows.size(),
                args.repeat, args.car ? ", car " : "", args.car ? args.car->c_str() : "");
    PrintHeading();
    for (size_t i = 0; i < shown; ++i)
        PrintRow(slowest[i]);
    double sum = 0.0;
    int over = 0, failed = 0;
    for (const Row& r : rows) {
        sum += r.medianMs;
        if (r.medianMs >= kBudgetMs) ++over;
        if (!r.ok) ++failed;
    }
    const Row& worst = slowest.front();
    std::printf("worst %.2f ms (%s level %d), mean %.2f ms, %d of %zu at %.0f ms or more\n",
                worst.medianMs, worst.folder.c_str(), worst.level,
                sum / static_cast<double>(rows.size()), over, rows.size(), kBudgetMs);
    if (failed > 0) {
        std::printf("no plan for %d levels:\n", failed);
        for (const Row& r : rows)
            if (!r.ok) PrintRow(r);
    }
    return failed > 0 ? 1 : 0;
}
