// The UI's pointer handling: a tap on a level-sized HUD (4 panels of 25 buttons, a text on each),
// through the input step and hit testing, next to a frame with no input at all.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchEngine.h"
#include "engine/Engine.h"
#include "engine/HeadlessRunner.h"
#include "engine/Input.h"
#include "engine/Physics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"

namespace {

engine::Object& Rect(engine::World& world, engine::Object& parent, std::string name,
                     engine::Vector2 min, engine::Vector2 max) {
    engine::Object& o = world.CreateObject(std::move(name), &parent.transform());
    auto& rt = o.AddComponent<engine::ui::RectTransform>();
    rt.SetAnchorMin(min);
    rt.SetAnchorMax(max);
    rt.SetSizeDelta({0, 0});
    return o;
}

// 4 panels side by side, each a column of 25 buttons; returns the click counter's target.
void BuildHud(engine::World& world, int* clicks) {
    engine::Object& canvas = world.CreateObject("Hud");
    canvas.AddComponent<engine::ui::RectTransform>();
    canvas.AddComponent<engine::ui::Canvas>();
    canvas.AddComponent<engine::ui::CanvasScaler>();
    canvas.AddComponent<engine::ui::GraphicRaycaster>();
    for (int p = 0; p < 4; ++p) {
        engine::Object& panel =
            Rect(world, canvas, "Panel" + std::to_string(p), {p * 0.25f, 0}, {(p + 1) * 0.25f, 1});
        panel.AddComponent<engine::ui::Image>();
        for (int b = 0; b < 25; ++b) {
            engine::Object& button = Rect(world, panel, "Button" + std::to_string(b),
                                          {0, b * 0.04f}, {1, (b + 1) * 0.04f});
            button.AddComponent<engine::ui::Image>();
            button.AddComponent<engine::ui::Button>().onClick.AddListener([clicks] { ++*clicks; });
            Rect(world, button, "Label", {0, 0}, {1, 1})
                .AddComponent<engine::ui::Text>()
                .SetText("Level " + std::to_string(b));
        }
    }
}

// An engine showing the HUD, one frame in.
struct HudScreen {
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    engine::Engine game{bench::Options(clock)};
    engine::HeadlessRunner runner{game, clock};
    int clicks = 0;

    HudScreen() {
        engine::AddPhysics(game);
        BuildHud(game.world(), &clicks);
        runner.Step();
    }
};

void BM_FrameWithHudAndNoInput(benchmark::State& state) {
    HudScreen screen;
    for (auto _ : state)
        screen.runner.Step();
}
BENCHMARK(BM_FrameWithHudAndNoInput);

// Each iteration is one frame holding a finger's landing and lifting on the topmost button.
void BM_FrameWithATap(benchmark::State& state) {
    HudScreen screen;
    const engine::Vector2 top{1000, 2300};  // the last button of the last panel
    for (auto _ : state) {
        screen.game.input().Push(engine::InputEvent::TouchDown(0, top));
        screen.game.input().Push(engine::InputEvent::TouchUp(0, top));
        screen.runner.Step();
    }
    if (screen.clicks != static_cast<int>(state.iterations())) {
        state.SkipWithError("taps were lost");
    }
}
BENCHMARK(BM_FrameWithATap);

}  // namespace
