// EngineFixture: a test-owned engine on an injected clock, with a frame stepper. It is a game's
// engine: it has its physics world (engine/Physics.h).
//
//     testing_support::TestEngine t;                 // android-phone profile, no data folder
//     t.engine.world().CreateObject("A").AddComponent<Thing>();
//     t.Step();                                      // one frame of 1/60 s
//     t.StepUntil([&] { return thing.done; });       // frames until true, 10,000 at the most
//     t.StepUntilNetwork([&] { return request.isDone(); });  // the same, waiting on the network
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/HeadlessRunner.h"

namespace testing_support {

/// The content folder of the source tree.
[[nodiscard]] std::filesystem::path AssetsDir();

struct TestEngineOptions {
    std::string device = "android-phone";
    std::filesystem::path dataDir;  // empty: nothing on disk
    std::filesystem::path assetsDir = AssetsDir();
    /// An engine told it has no window, as every test engine is unless it says otherwise.
    bool headless = true;
};

/// Options for a device profile other than the default.
[[nodiscard]] inline TestEngineOptions OnDevice(std::string device) {
    TestEngineOptions o;
    o.device = std::move(device);
    return o;
}
/// Options for a content folder of the test's own.
[[nodiscard]] inline TestEngineOptions WithAssets(std::filesystem::path assetsDir) {
    TestEngineOptions o;
    o.assetsDir = std::move(assetsDir);
    return o;
}

class TestEngine {
  public:
    explicit TestEngine(TestEngineOptions options = {});

    std::shared_ptr<engine::ManualClock> clock;
    engine::Engine engine;

    /// One frame of the target frame time.
    void Step() { runner_.Step(); }
    /// `count` frames.
    void Steps(int count) {
        for (int i = 0; i < count; ++i)
            Step();
    }
    /// Frames until `condition` holds (checked after each frame); false if it did not within
    /// `maxFrames`.
    bool StepUntil(const std::function<bool()>& condition, int maxFrames = 10'000);
    /// Like StepUntil, but between frames waits up to 20 ms for network activity: a real
    /// transfer takes wall-clock time that the injected clock knows nothing of, and frames that
    /// spin without waiting would use up the frame limit before a time-out could come.
    bool StepUntilNetwork(const std::function<bool()>& condition, int maxFrames = 2'000);
    /// Frames covering `seconds` of game time.
    void StepSeconds(double seconds);

  private:
    engine::HeadlessRunner runner_;
};

}  // namespace testing_support
