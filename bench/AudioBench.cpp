// The sound's costs:
//
//   BM_Mix32Voices        the mixer's callback over 32 looped voices at different pitches:
//                         "realtime_x" seconds of sound mixed per second of one core (100 /
//                         realtime_x is the share of the core in %) and its allocations
//                         ("allocs", per callback of 512 samples)
//   BM_LevelFrameSounds   one headless frame of level 0 with the car driving back and forth:
//                         /0 the audio system and the game's audio with the car's sounds off,
//                         /1 with them on (the engine note, the tyres, the sensors' ray casts),
//                         so the difference is what the car's sounds add to a frame
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "BenchEngine.h"
#include "Scenes.h"
#include "engine/Audio.h"
#include "engine/AudioMixer.h"
#include "engine/CarController.h"
#include "engine/Engine.h"
#include "engine/HeadlessRunner.h"
#include "engine/Physics.h"
#include "engine/ui/UiSystem.h"
#include "game/CarSounds.h"
#include "game/GameAudio.h"
#include "game/GameManager.h"
#include "game/SoundBank.h"
#include "game/StaticVariables.h"
#include "support/CountingNew.h"

namespace {

constexpr int kCallbackFrames = 512;

void BM_Mix32Voices(benchmark::State& state) {
    engine::AudioMixer mixer;
    const parking::SoundBank& bank = parking::Sounds();
    const engine::AudioClipPtr clips[] = {bank.engineLoop, bank.tyreLoop, bank.sensorTone,
                                          bank.chime};
    for (std::uint32_t id = 1; id <= 32; ++id) {
        mixer.Play(id, *clips[id % 4], engine::AudioBus::Effects, 0.03f, 0.5f + 0.05f * id, true);
    }
    std::vector<float> out(kCallbackFrames);
    long allocations = 0;
    for (auto _ : state) {
        mixer.Set(1, 0.03f, 0.7f);  // a command a callback, as while driving
        testing_support::CountingNew::Start();
        mixer.Mix(out.data(), kCallbackFrames);
        allocations += testing_support::CountingNew::Stop();
        benchmark::DoNotOptimize(out.data());
    }
    if (mixer.activeVoices() != 32) state.SkipWithError("a voice stopped");
    const double soundSeconds =
        static_cast<double>(state.iterations()) * kCallbackFrames / engine::kAudioSampleRate;
    // Seconds of sound mixed per second of CPU: 100 over it is the share of one core, in %.
    state.counters["realtime_x"] = benchmark::Counter(soundSeconds, benchmark::Counter::kIsRate);
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations) /
                                                  static_cast<double>(state.iterations()));
}
BENCHMARK(BM_Mix32Voices);

struct SoundingLevel {
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    engine::Engine game{bench::Options(clock)};
    engine::HeadlessRunner runner{game, clock};

    SoundingLevel() {
        engine::AddPhysics(game);
        engine::AddAudio(game);
        parking::RegisterComponents(game.components(), game.ui().methods());
        parking::AddGameAudio(game.world());
        parking::StaticVariables::SetCurrentLevel(0);
        if (!game.LoadFirstScene("V1")) std::abort();
        runner.Step();
        runner.Step();
    }
    engine::Object& car() {
        return *game.world().FindObjectOfType<parking::GameManager>()->playerCar.get();
    }
};

void BM_LevelFrameSounds(benchmark::State& state) {
    SoundingLevel level;
    engine::Object& car = level.car();
    auto* sounds = car.GetComponent<parking::CarSounds>();
    if (!sounds) {
        state.SkipWithError("the car has no sounds");
        return;
    }
    sounds->SetEnabled(state.range(0) == 1);
    for (auto* source : car.GetComponents<engine::AudioSource>())
        source->SetEnabled(state.range(0) == 1);
    auto* controller = car.GetComponent<engine::CarController>();
    controller->SetPlayerInput(false);
    int frame = 0;
    for (auto _ : state) {
        // Back and forth short of the bay, so the drive never ends the level.
        controller->SetInput(engine::DriveInput{(frame++ / 120) % 2 == 0 ? 0.4f : -0.4f, 0, 0});
        level.runner.Step();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LevelFrameSounds)->ArgName("car_sounds")->Arg(0)->Arg(1);

}  // namespace
