// Cost of the level map in a level scene ("V1", paused, as the map is opened from the pause
// panel), with levels 0 to 39 won:
//
//   BM_LevelMapFirstShow   building the grid of 220 cells and filling it from the records
//   BM_LevelMapShow        showing it again: the cells filled from the records, scrolled to the
//                          level reached
//   BM_PausedFrame/0       a headless frame with the pause panel up and no map built
//   BM_PausedFrame/1       the same with the map open over it
//   BM_PausedFrame/2       the same with the map built and closed again
//   BM_LevelMapDragFrame   a frame in which a finger drags the map
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchEngine.h"
#include "Scenes.h"
#include "engine/Engine.h"
#include "engine/HeadlessRunner.h"
#include "engine/Input.h"
#include "engine/Physics.h"
#include "engine/ui/UiSystem.h"
#include "game/GameManager.h"
#include "game/LevelMapPanel.h"
#include "game/LevelRecords.h"
#include "game/StaticVariables.h"

namespace {

struct PausedLevel {
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    engine::Engine game{bench::Options(clock)};
    engine::HeadlessRunner runner{game, clock};

    PausedLevel() {
        engine::AddPhysics(game);
        parking::RegisterComponents(game.components(), game.ui().methods());
        parking::StaticVariables::SetCurrentLevel(0);
        for (int level = 0; level < 40; ++level)
            parking::LevelRecords::RecordWin(parking::LevelFolder::V1, level, 1 + level % 3);
        if (!game.LoadFirstScene("V1")) std::abort();
        runner.Step();
        game.world().FindObjectOfType<parking::GameManager>()->ShowPause(true);
        runner.Step();
    }
    parking::LevelMapPanel& map() {
        engine::Object* panel = game.world().FindIncludingInactive("PanelLevelMap");
        if (!panel) std::abort();
        return *panel->GetComponent<parking::LevelMapPanel>();
    }
};

void BM_LevelMapFirstShow(benchmark::State& state) {
    PausedLevel level;
    for (auto _ : state) {
        state.PauseTiming();
        if (!level.game.scenes().ReloadActiveScene()) std::abort();
        level.runner.Step();
        parking::LevelMapPanel& map = level.map();
        state.ResumeTiming();
        map.Show();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LevelMapFirstShow)->Unit(benchmark::kMicrosecond);

void BM_LevelMapShow(benchmark::State& state) {
    PausedLevel level;
    parking::LevelMapPanel& map = level.map();
    map.Show();
    for (auto _ : state) {
        map.Hide();
        map.Show();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LevelMapShow)->Unit(benchmark::kMicrosecond);

void BM_PausedFrame(benchmark::State& state) {
    PausedLevel level;
    if (state.range(0) > 0) level.map().Show();
    if (state.range(0) > 1) level.map().Hide();
    level.runner.Step();
    for (auto _ : state)
        level.runner.Step();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PausedFrame)->Arg(0)->Arg(1)->Arg(2);

void BM_LevelMapDragFrame(benchmark::State& state) {
    PausedLevel level;
    level.map().Show();
    level.runner.Step();
    engine::InputSystem& input = level.game.input();
    const engine::Vector2 at{540, 1000};
    input.Push(engine::InputEvent::TouchDown(1, at));
    level.runner.Step();
    float y = at.y;
    float step = 3;
    for (auto _ : state) {
        // Up and down the grid, so the drag never stops at an end.
        if (y > at.y + 600 || y < at.y - 600) step = -step;
        y += step;
        input.Push(engine::InputEvent::TouchMove(1, {at.x, y}));
        level.runner.Step();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LevelMapDragFrame);

}  // namespace
