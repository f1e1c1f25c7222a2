// HeadlessRunner: runs an engine's frames without a window. Each frame moves the engine's
// ManualClock on by exactly one frame at the target frame rate (60 frames take exactly one
// second of game time). Paced, it also waits for that frame's moment on the machine's clock, as
// a device would; unpaced, it runs frames as fast as they go.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/Clock.h"

namespace engine {

class Engine;

class HeadlessRunner {
  public:
    HeadlessRunner(Engine& engine, std::shared_ptr<ManualClock> clock)
        : engine_(engine), clock_(std::move(clock)) {}

    /// Moves the clock on by one frame and runs it.
    void Step();
    /// Runs until the application quits; with `maxFrames` > 0 it asks it to quit during that
    /// frame. Returns the number of frames run.
    std::int64_t Run(std::int64_t maxFrames, bool paced);

  private:
    Engine& engine_;
    std::shared_ptr<ManualClock> clock_;
    double carry_ = 0.0;  // fraction of a tick not yet given to the clock
};

}  // namespace engine
