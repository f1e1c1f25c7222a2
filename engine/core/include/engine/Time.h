// Time: the running engine's time, read the same way by every component. Frame time and game
// time come from the engine's clock at the start of each frame; in a headless run or a test the
// clock is a ManualClock, so time moves exactly as the runner says.
#pragma once

#include <cstdint>

namespace engine {

class Time {
  public:
    /// Seconds from the start of the last frame to the start of this one.
    [[nodiscard]] static float deltaTime();
    /// Seconds of game time at the start of this frame, counted from the engine's start.
    [[nodiscard]] static double time();
    /// Seconds from the engine's start to now, read from the clock at the call.
    [[nodiscard]] static double realtimeSinceStartup();
    /// Frames begun so far; 1 during the first frame.
    [[nodiscard]] static std::int64_t frameCount();
    /// The physics step, seconds.
    [[nodiscard]] static constexpr double fixedDeltaTime() { return 1.0 / 60.0; }
    /// The local clock now in 100-nanosecond ticks since 0001-01-01.
    [[nodiscard]] static std::int64_t LocalNowTicks();
};

/// The frame state the Time facade reads; the Engine owns and advances it.
struct FrameTime {
    std::int64_t startTicks = 0;       // clock's monotonic reading at the engine's start
    std::int64_t frameStartTicks = 0;  // ... at the start of this frame
    std::int64_t frameCount = 0;
    float deltaTime = 0.0f;
    double time = 0.0;
};

}  // namespace engine
