/*
 * Turns the test options into an engine on a manual clock and moves it on frame by frame. Engine
 * and runner share that one clock, and the stepping helpers all go through Step.
 */
#include "support/EngineFixture.h"

#include <cmath>
#include <stdexcept>

#include "engine/Physics.h"
#include "engine/WebRequest.h"

namespace testing_support {

std::filesystem::path AssetsDir() {
    return PARKING_TEST_ASSETS_DIR;
}

namespace {

engine::EngineOptions MakeOptions(const TestEngineOptions& o,
                                  std::shared_ptr<engine::Clock> clock) {
    auto device = engine::DeviceProfile::Load(o.assetsDir, o.device);
    // An unknown or unreadable profile ends the test here with the loader's message.
    if (!device) throw std::runtime_error(device.error());
    engine::EngineOptions options;
    options.assetsDir = o.assetsDir;
    options.dataDir = o.dataDir;
    options.device = std::move(device).value();
    options.clock = std::move(clock);
    options.headless = o.headless;
    return options;
}

// A fixed local start (2026-01-02 03:04:05), so tests see the same dates every run.
constexpr std::int64_t kTestLocalStart = 639'029'198'450'000'000;

}  // namespace

// Relies on the declaration order: clock comes first because engine and runner_ are built from it.
TestEngine::TestEngine(TestEngineOptions options)
    : clock(std::make_shared<engine::ManualClock>(kTestLocalStart)),
      engine(MakeOptions(options, clock)),
      runner_(engine, clock) {
    // A game's engine: the physics world steps after input, the UI and the web requests.
    engine::AddPhysics(engine);
}

bool TestEngine::StepUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        Step();
        if (condition()) return true;
    }
    return false;
}

bool TestEngine::StepUntilNetwork(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        Step();
        if (condition()) return true;
        // Reached only after a failed check. At the default 2,000 frames the waits add up to 40 s
        // at most.
        engine.web().WaitForActivity(std::chrono::milliseconds(20));
    }
    return false;
}

void TestEngine::StepSeconds(double seconds) {
    // Rounds to the nearest frame: at 1/60 s, 0.5 s gives 30 frames and 0.001 s gives none.
    const int frames =
        static_cast<int>(std::llround(seconds / engine.application().TargetFrameSeconds()));
    Steps(frames);
}

}  // namespace testing_support
