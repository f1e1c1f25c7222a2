/*
 * Drives the engine one frame at a time on a clock advanced by the target frame time, not by
 * measured time. Run repeats Step until the engine reports finished, optionally sleeping to hold
 * real-time pace.
 */
#include "engine/HeadlessRunner.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "engine/Engine.h"

namespace engine {

void HeadlessRunner::Step() {
    const double ticks = engine_.application().TargetFrameSeconds() * kTicksPerSecond + carry_;
    // Rounds to whole ticks and carries the remainder, so rounding errors do not add up: 166666.67
    // ticks advance the clock by 166667 and carry -0.33 into the next step.
    const double whole = std::floor(ticks + 0.5);
    carry_ = ticks - whole;
    clock_->AdvanceTicks(static_cast<std::int64_t>(whole));
    engine_.RunFrame();
}

std::int64_t HeadlessRunner::Run(std::int64_t maxFrames, bool paced) {
    using Steady = std::chrono::steady_clock;
    auto deadline = Steady::now();
    std::int64_t frames = 0;
    while (!engine_.finished()) {
        // Zero or less sets no limit. With a limit of 3, Quit is called just before the third
        // Step.
        if (maxFrames > 0 && frames + 1 >= maxFrames) engine_.application().Quit();
        Step();
        ++frames;
        if (paced) {
            deadline += std::chrono::duration_cast<Steady::duration>(
                std::chrono::duration<double>(engine_.application().TargetFrameSeconds()));
            const auto now = Steady::now();
            if (deadline > now) {
                std::this_thread::sleep_until(deadline);
            } else if (now - deadline > std::chrono::milliseconds(250)) {
                deadline = now;  // far behind (a debugger, a slow machine): do not race to catch up
            }
        }
    }
    return frames;
}

}  // namespace engine
