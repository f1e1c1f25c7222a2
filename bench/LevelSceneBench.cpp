// Cost of the game's rules in a frame of a level scene: the level controller's poll and banner
// check, the car's contact sensing and the HUD, over the shipped scene "V1" and level 0.
//
//   BM_LevelFrameDriving   one headless frame while the car drives towards the bay (contacts
//                          with the ground only, the 0.1 s poll finding nothing)
//   BM_LevelFrameInTheBay  one headless frame with the car standing in the bay: a trigger stay
//                          every physics step, the parking check at every 0.25 s tick
//   BM_LevelSceneLoad      building the scene: the HUD, the level template and the car
//   BM_CameraRotateIdle    the orbit camera's update on its own, circling the car idle
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchEngine.h"
#include "Scenes.h"
#include "engine/CarController.h"
#include "engine/Engine.h"
#include "engine/HeadlessRunner.h"
#include "engine/Physics.h"
#include "engine/ui/UiSystem.h"
#include "game/CameraRotate.h"
#include "game/GameManager.h"
#include "game/StaticVariables.h"

namespace {

struct LevelScene {
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    engine::Engine game{bench::Options(clock)};
    engine::HeadlessRunner runner{game, clock};

    LevelScene() {
        engine::AddPhysics(game);
        parking::RegisterComponents(game.components(), game.ui().methods());
        parking::StaticVariables::SetCurrentLevel(0);
        if (!game.LoadFirstScene("V1")) std::abort();
        runner.Step();
    }
    engine::Object& car() {
        return *game.world().FindObjectOfType<parking::GameManager>()->playerCar.get();
    }
};

void BM_LevelFrameDriving(benchmark::State& state) {
    LevelScene level;
    auto* controller = level.car().GetComponent<engine::CarController>();
    controller->SetPlayerInput(false);
    controller->SetInput(engine::DriveInput{0.0f, 0.0f, 0.0f});
    int frame = 0;
    for (auto _ : state) {
        // Back and forth short of the bay, so the drive never ends the level.
        controller->SetInput(engine::DriveInput{(frame++ / 120) % 2 == 0 ? 0.4f : -0.4f, 0, 0});
        level.runner.Step();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LevelFrameDriving);

void BM_LevelFrameInTheBay(benchmark::State& state) {
    LevelScene level;
    engine::Object& car = level.car();
    car.GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
    car.transform().SetPosition(level.game.world().Find("Area_Finish")->transform().position());
    for (int i = 0; i < 30; ++i)  // parked, the level won; the checks go on
        level.runner.Step();
    for (auto _ : state)
        level.runner.Step();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LevelFrameInTheBay);

void BM_LevelSceneLoad(benchmark::State& state) {
    LevelScene level;
    for (auto _ : state) {
        if (!level.game.scenes().ReloadActiveScene()) std::abort();
        level.runner.Step();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LevelSceneLoad)->Unit(benchmark::kMicrosecond);

void BM_CameraRotateIdle(benchmark::State& state) {
    LevelScene level;
    auto* camera = level.game.world().FindObjectOfType<parking::CameraRotate>();
    for (int i = 0; i < 120; ++i)  // past the idle time: it circles
        level.runner.Step();
    for (auto _ : state) {
        camera->LateUpdate();
        benchmark::DoNotOptimize(camera->xDeg());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CameraRotateIdle);

}  // namespace
