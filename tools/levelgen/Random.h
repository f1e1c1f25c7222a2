// Random: the generator's own deterministic random numbers (SplitMix64), so that a seed gives
// the same levels with any standard library: the standard distributions are not the same
// everywhere.
#pragma once

#include <cstdint>

namespace levelgen {

class Random {
  public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    /// A stream of its own for each (seed, key): level N's numbers do not depend on which other
    /// levels are made.
    [[nodiscard]] static Random For(std::uint64_t seed, std::uint64_t key) {
        Random r(seed ^ (0x9E3779B97F4A7C15ull * (key + 1)));
        r.Next();
        return r;
    }

    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    /// In [0, 1).
    double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
    /// In [low, high).
    double Uniform(double low, double high) { return low + (high - low) * Unit(); }
    /// In [0, count).
    int Below(int count) { return static_cast<int>(Unit() * count); }
    /// True with probability `p`.
    bool Chance(double p) { return Unit() < p; }
    /// -1 or +1.
    double Sign() { return Chance(0.5) ? 1.0 : -1.0; }

  private:
    std::uint64_t state_;
};

}  // namespace levelgen
