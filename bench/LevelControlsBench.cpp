// What the level's driving controls cost in a headless frame of the shipped scene "V1", level
// 0, the steering wheel chosen, the car driving on the held throttle:
//
//   BM_LevelFrameControls/0   the HUD's controls, the wheel, the dosed pedals and the camera
//                             views taken out (the car reads the plain driving actions)
//   BM_LevelFrameControls/1   all of them in: the wheel turned by a finger, the pedals dosed,
//                             the camera behind the car
//
// The difference between the two is what the HUD and the wheel add to a frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchEngine.h"
#include "Scenes.h"
#include "controls/DrivingControls.h"
#include "controls/SteeringWheel.h"
#include "engine/CarController.h"
#include "engine/Engine.h"
#include "engine/HeadlessRunner.h"
#include "engine/Input.h"
#include "engine/Physics.h"
#include "engine/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/CameraViews.h"
#include "game/GameManager.h"
#include "game/StaticVariables.h"

namespace {

void BM_LevelFrameControls(benchmark::State& state) {
    const bool controls = state.range(0) == 1;
    auto clock = std::make_shared<engine::ManualClock>();
    engine::Engine game(bench::Options(clock));
    engine::HeadlessRunner runner(game, clock);
    engine::AddPhysics(game);
    parking::RegisterComponents(game.components(), game.ui().methods());
    parking::StaticVariables::SetCurrentLevel(0);
    parking::controls::SetSteeringByWheel(true);
    if (!game.LoadFirstScene("V1")) std::abort();
    runner.Step();
    engine::World& world = game.world();
    engine::InputSystem& input = game.input();
    if (controls) {
        // A finger holds the wheel a little off its top.
        const engine::Rect r = engine::ui::ScreenRectOf(*world.Find("SteeringWheel"));
        input.Push(engine::InputEvent::TouchDown(0, {r.x + r.width * 0.5f, r.y + r.height * 0.9f}));
        runner.Step();
        input.Push(
            engine::InputEvent::TouchMove(0, {r.x + r.width * 0.52f, r.y + r.height * 0.9f}));
    } else {
        world.Destroy(*world.Find("DrivingControls"));
        world.Find("UIControls")->SetActive(false);
        world.Find("Main Camera")->GetComponent<parking::CameraViews>()->SetEnabled(false);
    }
    input.HoldAction(engine::DriveAction::Throttle, true);
    runner.Step();
    auto* car = world.FindObjectOfType<engine::CarController>();
    const engine::Vector3 start = car->transform().position();
    int frame = 0;
    for (auto _ : state) {
        // Back to the start every few seconds, so the drive never reaches the bay.
        if (++frame % 240 == 0) {
            state.PauseTiming();
            car->transform().SetPosition(start);
            state.ResumeTiming();
        }
        runner.Step();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LevelFrameControls)->Arg(0)->Arg(1);

}  // namespace
