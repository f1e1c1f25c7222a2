// Cost of the garage in frames of its shipped scene "Menu1", with the ad kit started (from the
// shipped settings, no configuration request) and its six simulated networks filled:
//
//   BM_GarageFrame      one headless frame of the garage standing idle (the UI, the networks'
//                       pumps, the showroom copy that takes part in no physics)
//   BM_GarageNext       the next car on the stand: a copy made from its template, stripped of
//                       what would drive or fall, put on the stand; and the frame that removes
//                       the previous one
//   BM_GarageSceneLoad  a later load of the garage (returning from a level): the scene, the car
//                       on the stand, the outside services asked again (the kit refuses at once)
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "BenchEngine.h"
#include "Scenes.h"
#include "engine/Engine.h"
#include "engine/HeadlessRunner.h"
#include "engine/Physics.h"
#include "engine/ui/UiSystem.h"
#include "game/Menu.h"

namespace {

struct Garage {
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    engine::Engine game{bench::Options(clock)};
    engine::HeadlessRunner runner{game, clock};

    Garage() {
        engine::AddPhysics(game);
        parking::Menu::startUpSettings.configUrl.reset();
        parking::Menu::startUpSettings.metricaApiKey = "4b8e2f1a-6c3d-4e5f-8a9b-0c1d2e3f4a5b";
        parking::Menu::startUpSettings.pushAppId = "2f4a6c8e-1b3d-4f5a-9c7e-0a2b4c6d8e1f";
        parking::RegisterComponents(game.components(), game.ui().methods());
        if (!game.LoadFirstScene("Menu1")) std::abort();
        for (int i = 0; i < 180; ++i)  // three seconds: the networks fill their first ads
            runner.Step();
    }
    parking::Menu& menu() { return *game.world().FindObjectOfType<parking::Menu>(); }
};

void BM_GarageFrame(benchmark::State& state) {
    Garage garage;
    for (auto _ : state)
        garage.runner.Step();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GarageFrame);

void BM_GarageNext(benchmark::State& state) {
    Garage garage;
    parking::Menu& menu = garage.menu();
    for (auto _ : state) {
        menu.Next();
        garage.runner.Step();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GarageNext)->Unit(benchmark::kMicrosecond);

void BM_GarageSceneLoad(benchmark::State& state) {
    Garage garage;
    for (auto _ : state) {
        if (!garage.game.scenes().LoadScene("Menu1")) std::abort();
        garage.runner.Step();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GarageSceneLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
