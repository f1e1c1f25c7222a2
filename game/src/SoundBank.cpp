/*
 * Synthesises the game's sound effects in memory instead of loading recordings. Each builder fills
 * a buffer of float samples, from sines, filtered noise or both, and hands it to Clip, which wraps
 * it as a shared AudioClip. Looping sounds are built so that their last sample leads into their
 * first, while one-shots are shaped by envelopes. Sounds() runs the builders once, on its first
 * call, and gives out the same bank from then on.
 */
#include "game/SoundBank.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <vector>

namespace parking {

namespace {

using engine::AudioClip;
using engine::AudioClipPtr;
constexpr float kRate = static_cast<float>(engine::kAudioSampleRate);
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

std::vector<float> Silence(float seconds) {
    return std::vector<float>(static_cast<std::size_t>(seconds * kRate), 0.0f);
}

AudioClipPtr Clip(std::vector<float> samples) {
    auto clip = std::make_shared<AudioClip>();
    clip->samples = std::move(samples);
    return clip;
}

// A small, fixed noise source: the same sounds every run.
class Noise {
  public:
    // Steps a 32-bit linear congruential generator, whose unsigned overflow wraps by definition.
    // The low 8 bits are dropped, leaving 0 to 2^24 - 1, which maps to -1 up to just under 1: a
    // shifted value of 2^23 gives 0.
    float Next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }

  private:
    std::uint32_t state_ = 22222u;
};

void Normalise(std::vector<float>& s, float peak) {
    float top = 0.0f;
    for (float v : s)
        top = std::max(top, std::abs(v));
    // An all-zero or empty buffer stays as it is, since scaling it would divide by zero.
    if (top > 0.0f)
        for (float& v : s)
            v *= peak / top;
}

// Adds a sine of `hz` from `start` seconds for `seconds`, with a short attack and an
// exponential decay (`decay` per second; 0 keeps it level up to a short release).
void AddTone(std::vector<float>& s, float start, float seconds, float hz, float gain, float decay) {
    const auto first = static_cast<std::size_t>(start * kRate);
    const auto count = static_cast<std::size_t>(seconds * kRate);
    const float edge = 0.005f * kRate;
    // A tone that runs past the end of the buffer is cut there, without its release.
    for (std::size_t i = 0; i < count && first + i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // Ramps of 5 ms at both ends keep the tone from starting or stopping with a click.
        float env = std::min(1.0f, static_cast<float>(i) / edge) *
                    std::min(1.0f, static_cast<float>(count - i) / edge);
        if (decay > 0.0f) env *= std::exp(-decay * t);
        // Adding rather than assigning lets overlapping tones mix in one buffer.
        s[first + i] += gain * env * std::sin(kTwoPi * hz * t);
    }
}

// A seamless loop of `periods` whole periods of `hz`, each sample `wave(t)` at t seconds.
template <class Wave>
std::vector<float> WholePeriods(float hz, std::size_t periods, Wave wave) {
    // The period is cut to a whole number of samples, so the ends meet exactly only if hz divides
    // the sample rate: at 48000, 100 Hz gives 480 samples a period.
    std::vector<float> s(static_cast<std::size_t>(kRate / hz) * periods);
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = wave(static_cast<float>(i) / kRate);
    return s;
}

AudioClipPtr EngineLoop() {
    // Its harmonics, falling off with their number.
    std::vector<float> s = WholePeriods(kEngineNoteHz, 8, [](float t) {
        float v = 0.0f;
        // Harmonic k runs through 8 * k whole cycles in the buffer, so every harmonic meets itself
        // at the seam.
        for (int k = 1; k <= 8; ++k)
            v += std::sin(kTwoPi * kEngineNoteHz * static_cast<float>(k) * t + 0.3f * k) /
                 std::pow(static_cast<float>(k), 1.3f);
        return v;
    });
    // The eight amplitudes add up to about 2.2, so the sum can go beyond full scale until it is
    // brought back to a peak of 1.
    Normalise(s, 1.0f);
    return Clip(std::move(s));
}

AudioClipPtr TyreLoop() {
    std::vector<float> s = Silence(1.0f);
    Noise noise;
    float low = 0.0f;
    float band = 0.0f;
    for (float& v : s) {
        // Two one-pole filters in a row: low smooths the noise, band follows low more slowly, and
        // their difference drops both the sharpest hiss and the slow rumble.
        low += 0.35f * (noise.Next() - low);
        band += 0.05f * (low - band);
        v = low - band;
    }
    // Cross-fade the ends so the loop has no click.
    const std::size_t fade = 2400;
    // At i = 0 the head takes the value of the first tail sample, the one that followed the last
    // sample kept below, so the wrap continues the noise. By the end of the fade the head is back
    // to its own samples.
    for (std::size_t i = 0; i < fade; ++i) {
        const float w = static_cast<float>(i) / static_cast<float>(fade);
        s[i] = s[i] * w + s[s.size() - fade + i] * (1.0f - w);
    }
    // The tail now lives on in the head, so it is cut off, and before Normalise so that the peak
    // is measured on what will play.
    s.resize(s.size() - fade);
    Normalise(s, 0.8f);
    return Clip(std::move(s));
}

AudioClipPtr Beep(float hz, float seconds) {
    std::vector<float> s = Silence(seconds);
    AddTone(s, 0.0f, seconds, hz, 0.8f, 0.0f);
    return Clip(std::move(s));
}

AudioClipPtr ToneLoop(float hz) {
    // No envelope here, unlike Beep: ramps at the ends would be heard as a dip on each pass of the
    // loop.
    return Clip(WholePeriods(hz, 100, [hz](float t) { return 0.8f * std::sin(kTwoPi * hz * t); }));
}

AudioClipPtr Thud() {
    std::vector<float> s = Silence(0.4f);
    Noise noise;
    float phase = 0.0f;
    float low = 0.0f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float hz = 40.0f + 90.0f * std::exp(-t * 12.0f);
        // The pitch falls from 130 Hz towards 40 Hz, so the phase is summed step by step; sin(2 pi
        // * hz * t) with a changing hz would sweep wrongly.
        phase += kTwoPi * hz / kRate;
        low += 0.2f * (noise.Next() - low);
        // The noise dies away faster than the tone (25 against 7 per second), giving a short knock
        // over a longer boom, and a 2 ms ramp softens the start.
        s[i] = (std::sin(phase) * std::exp(-t * 7.0f) + 1.5f * low * std::exp(-t * 25.0f)) *
               std::min(1.0f, t / 0.002f);
    }
    Normalise(s, 0.9f);
    return Clip(std::move(s));
}

AudioClipPtr Chime() {
    std::vector<float> s = Silence(0.9f);
    AddTone(s, 0.0f, 0.9f, 880.0f, 0.5f, 4.0f);
    // Starts while the first note still rings and ends with the buffer (0.12 + 0.78 = 0.9). Two
    // gains of 0.5 cannot sum beyond 1, so no Normalise is needed.
    AddTone(s, 0.12f, 0.78f, 1318.5f, 0.5f, 4.0f);
    return Clip(std::move(s));
}

AudioClipPtr Click() {
    std::vector<float> s = Silence(0.03f);
    AddTone(s, 0.0f, 0.03f, 3000.0f, 0.5f, 150.0f);
    return Clip(std::move(s));
}

AudioClipPtr Coin() {
    std::vector<float> s = Silence(0.45f);
    AddTone(s, 0.0f, 0.09f, 987.8f, 0.5f, 0.0f);
    // Begins 10 ms before the first note ends, so its attack covers that note's release.
    AddTone(s, 0.08f, 0.37f, 1318.5f, 0.5f, 6.0f);
    return Clip(std::move(s));
}

}  // namespace

const SoundBank& Sounds() {
    static const SoundBank bank = [] {
        SoundBank b;
        b.engineLoop = EngineLoop();
        b.tyreLoop = TyreLoop();
        b.sensorBeep = Beep(kSensorToneHz, 0.07f);
        // Same pitch and 0.8 level as sensorBeep, so the beep and the steady tone match.
        b.sensorTone = ToneLoop(kSensorToneHz);
        b.reverseBeep = Beep(1000.0f, 0.25f);
        b.thud = Thud();
        b.chime = Chime();
        b.click = Click();
        b.coin = Coin();
        return b;
    }();
    return bank;
}

}  // namespace parking
