/*
 * Supplies time in 100 ns ticks from the system's clocks: a monotonic count for measuring
 * intervals, and local wall time counted from year 1.
 */
#include "engine/Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace engine {

namespace {
// Ticks from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;
using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, kTicksPerSecond>>;
}  // namespace

std::int64_t LocalTicksNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::int64_t utcTicks = duration_cast<Ticks>(now.time_since_epoch()).count();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // tm_gmtoff is the zone's offset east of UTC in seconds, with daylight saving included: at
    // UTC+2 it adds 7200 seconds of ticks.
    return kUnixEpochTicks + utcTicks +
           static_cast<std::int64_t>(local.tm_gmtoff) * kTicksPerSecond;
}

std::int64_t SystemClock::MonotonicTicks() const {
    return std::chrono::duration_cast<Ticks>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::int64_t SystemClock::LocalTicks() const {
    return LocalTicksNow();
}

ManualClock::ManualClock() : localStart_(LocalTicksNow()) {}

void ManualClock::Advance(double seconds) {
    // Rounded to the nearest tick, not cut off, so small steps do not all fall short.
    elapsed_ +=
        static_cast<std::int64_t>(std::llround(seconds * static_cast<double>(kTicksPerSecond)));
}

}  // namespace engine
