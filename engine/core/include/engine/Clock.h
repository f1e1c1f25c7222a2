// Clock: the one time source of the engine. Everything that reads time (frame time, seconds
// since start, the local clock in 100-nanosecond ticks) reads it through a Clock, so a test or a
// headless run decides how time moves: a `ManualClock` moves only when told to.
#pragma once

#include <cstdint>

namespace engine {

/// 100-nanosecond ticks per second.
inline constexpr std::int64_t kTicksPerSecond = 10'000'000;

class Clock {
  public:
    virtual ~Clock() = default;
    /// Ticks of a clock that never goes back (origin arbitrary): frame times come from it.
    [[nodiscard]] virtual std::int64_t MonotonicTicks() const = 0;
    /// Local wall time in ticks since 0001-01-01 00:00 of the local time zone.
    [[nodiscard]] virtual std::int64_t LocalTicks() const = 0;
};

/// The machine's clocks.
class SystemClock final : public Clock {
  public:
    [[nodiscard]] std::int64_t MonotonicTicks() const override;
    [[nodiscard]] std::int64_t LocalTicks() const override;
};

/// A clock that moves only when told to; both readings move together. The local reading
/// starts at the machine's local time when the clock is made, unless a start is given.
class ManualClock final : public Clock {
  public:
    ManualClock();
    explicit ManualClock(std::int64_t localStartTicks) : localStart_(localStartTicks) {}

    [[nodiscard]] std::int64_t MonotonicTicks() const override { return elapsed_; }
    [[nodiscard]] std::int64_t LocalTicks() const override { return localStart_ + elapsed_; }
    void AdvanceTicks(std::int64_t ticks) { elapsed_ += ticks; }
    /// Moves forward by `seconds`, rounded to the nearest tick.
    void Advance(double seconds);

  private:
    std::int64_t localStart_;
    std::int64_t elapsed_ = 0;
};

/// Local wall time of the machine now, in ticks since 0001-01-01 (local time zone).
[[nodiscard]] std::int64_t LocalTicksNow();

}  // namespace engine
