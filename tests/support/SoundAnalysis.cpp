/*
 * Measures loudness, pitch, tone onsets and silence on the samples of a WavData, with stretches
 * given in seconds. Rms, PitchHz and Silent turn their bounds into sample indices through At,
 * PeakRms slides Rms along the stretch, and ToneOnsets walks the whole file in fixed blocks.
 * Nothing is kept between calls, and the samples are read as one run of sampleRate values a
 * second.
 */
#include "support/SoundAnalysis.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace testing_support {

namespace {

// Times before the start become index 0 and times past the end become the sample count, so a range
// built from two calls stays inside the samples.
std::size_t At(const engine::WavData& wav, double seconds) {
    const double i = std::max(0.0, seconds) * wav.sampleRate;
    return std::min(wav.samples.size(), static_cast<std::size_t>(i));
}

}  // namespace

double Rms(const engine::WavData& wav, double from, double to) {
    const std::size_t a = At(wav, from);
    const std::size_t b = At(wav, to);
    // An empty or reversed range counts as silence and also avoids a division by zero.
    if (b <= a) return 0.0;
    double sum = 0.0;
    for (std::size_t i = a; i < b; ++i)
        sum += static_cast<double>(wav.samples[i]) * wav.samples[i];
    return std::sqrt(sum / static_cast<double>(b - a));
}

double PeakRms(const engine::WavData& wav, double from, double to, double window) {
    double peak = 0.0;
    // Windows overlap by half, so a burst cut by one window's edge falls inside the next: 0 to 1 s
    // with a 0.5 s window starts at 0, 0.25 and 0.5. The window must be longer than zero for t to
    // advance. A stretch shorter than one window gives 0.
    for (double t = from; t + window <= to; t += window / 2)
        peak = std::max(peak, Rms(wav, t, t + window));
    return peak;
}

double PitchHz(const engine::WavData& wav, double from, double to, double lowest, double highest) {
    const std::size_t a = At(wav, from);
    const std::size_t b = At(wav, to);
    // The highest pitch has the shortest period: at 48000 samples a second, 100 to 1000 Hz means
    // lags 480 down to 48.
    const auto minLag = static_cast<std::size_t>(wav.sampleRate / highest);
    const auto maxLag = static_cast<std::size_t>(wav.sampleRate / lowest);
    // More than two of the longest periods are needed, which also keeps the divisor below positive
    // at each lag.
    if (b <= a + 2 * maxLag) return 0.0;
    std::vector<double> r(maxLag + 1, 0.0);
    double best = 0.0;
    for (std::size_t lag = minLag; lag <= maxLag; ++lag) {
        double sum = 0.0;
        for (std::size_t i = a; i + lag < b; ++i)
            sum += static_cast<double>(wav.samples[i]) * wav.samples[i + lag];
        // Dividing by the number of products keeps long lags, which have fewer pairs, comparable
        // with short ones.
        r[lag] = sum / static_cast<double>(b - a - lag);
        best = std::max(best, r[lag]);
    }
    if (best <= 0.0) return 0.0;
    // The first peak that comes near the best: multiples of the period correlate as well.
    for (std::size_t lag = minLag + 1; lag < maxLag; ++lag) {
        // The lags at both ends of the range serve only as neighbours, so a peak exactly there is
        // not reported.
        if (r[lag] >= 0.9 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1])
            return wav.sampleRate / static_cast<double>(lag);
    }
    return 0.0;
}

std::vector<double> ToneOnsets(const engine::WavData& wav, double hz, double threshold) {
    const auto n = static_cast<std::size_t>(wav.sampleRate / 100);
    // Goertzel's recurrence needs just this one coefficient for the frequency it listens to.
    const double k = 2.0 * std::cos(2.0 * std::numbers::pi * hz / wav.sampleRate);
    std::vector<double> onsets;
    bool on = false;
    for (std::size_t start = 0; start + n <= wav.samples.size(); start += n) {
        double s1 = 0.0;
        double s2 = 0.0;
        for (std::size_t i = start; i < start + n; ++i) {
            const double s = wav.samples[i] + k * s1 - s2;
            s2 = s1;
            s1 = s;
        }
        // Rounding can push the power slightly below zero, hence the max before the root. The
        // factor 2/n makes a steady sine read as roughly its own amplitude.
        const double amplitude = 2.0 * std::sqrt(std::max(0.0, s1 * s1 + s2 * s2 - k * s1 * s2)) /
                                 static_cast<double>(n);
        const bool now = amplitude > threshold;
        // Only the step from quiet to sounding is recorded, at the start of its block, so a held
        // tone gives one onset.
        if (now && !on) onsets.push_back(static_cast<double>(start) / wav.sampleRate);
        on = now;
    }
    return onsets;
}

bool Silent(const engine::WavData& wav, double from, double to) {
    const std::size_t a = At(wav, from);
    const std::size_t b = At(wav, to);
    // An empty stretch counts as silent. The bounds must be in order, since the iterators are not
    // checked.
    return std::all_of(wav.samples.begin() + static_cast<std::ptrdiff_t>(a),
                       wav.samples.begin() + static_cast<std::ptrdiff_t>(b),
                       [](float s) { return s == 0.0f; });
}

}  // namespace testing_support
