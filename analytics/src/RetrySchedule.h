// RetrySchedule: the waits between failed sends: 1 s doubled at each failure up to 5 minutes,
// each drawn between half of that and the whole ("equal jitter"), so that many devices whose
// collector came back do not all knock at once. A success starts it over.
#pragma once

#include <cstdint>
#include <random>

namespace AnalyticsSDK {

class RetrySchedule {
  public:
    static constexpr double kFirstSeconds = 1.0;
    static constexpr double kMaxSeconds = 300.0;

    explicit RetrySchedule(std::uint32_t seed) : random_(seed) {}

    /// The wait after one more failure.
    [[nodiscard]] double NextWait() {
        double ceiling = kFirstSeconds;
        for (int i = 0; i < failures_ && ceiling < kMaxSeconds; ++i)
            ceiling *= 2.0;
        if (ceiling > kMaxSeconds) ceiling = kMaxSeconds;
        ++failures_;
        return std::uniform_real_distribution<double>(ceiling / 2.0, ceiling)(random_);
    }
    void Reset() { failures_ = 0; }
    [[nodiscard]] int failures() const { return failures_; }

  private:
    std::mt19937 random_;
    int failures_ = 0;
};

}  // namespace AnalyticsSDK
