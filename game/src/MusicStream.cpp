/*
 * Makes the music one sample at a time: Read counts down to the next beat, has StartBeat put that
 * beat's notes into the shared pool notes_, and mixes the notes still sounding. The pattern spans
 * four bars of four beats and then repeats. The position lives in beat_, untilBeat_ and the notes
 * themselves, so consecutive calls to Read join without a seam whatever their length.
 */
#include "game/MusicStream.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace parking {

namespace {

constexpr float kRate = static_cast<float>(engine::kAudioSampleRate);
constexpr float kEdge = 0.005f * kRate;  // samples of a note's attack and release
constexpr float kPeak = 0.7f;            // the loudest the bass and a beat's notes reach

float Hz(int midi) {
    return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

}  // namespace

// The bass (0.35) plus three chord notes of 0.1 sum to 0.65, the bass plus one arpeggio note of
// 0.18 to 0.53; dividing kPeak by that sum gives both styles the same peak.
MusicStream::MusicStream(MusicScore score)
    : score_(score),
      volume_(kPeak / (0.35f + (score.arpeggio ? 0.18f : 0.3f))),
      beatSamples_(static_cast<std::int32_t>(60.0f / score.bpm * kRate)) {}

void MusicStream::Start(int midi, float gain, float decayPerSecond, std::int32_t samples) noexcept {
    Note* slot = &notes_[0];
    for (Note& n : notes_) {
        if (n.remaining == 0) {
            slot = &n;
            break;
        }
        if (n.age > slot->age) slot = &n;  // all sound: the oldest gives way
    }
    *slot = Note{.step = 2.0f * std::numbers::pi_v<float> * Hz(midi) / kRate,
                 .gain = gain,
                 .fade = std::exp(-decayPerSecond / kRate),
                 .remaining = samples};
}

void MusicStream::StartBeat() noexcept {
    const int bar = beat_ / 4;
    const int inBar = beat_ % 4;
    const int root = score_.roots[static_cast<std::size_t>(bar)];
    // Even bars take a major third, odd bars a minor one: root 60 gives 60, 64, 67 or 60, 63, 67.
    const int chord[3] = {root, root + (bar % 2 == 0 ? 4 : 3), root + 7};
    if (inBar == 0) Start(root - 24, 0.35f, 0.8f, 4 * beatSamples_);
    if (score_.arpeggio) {
        Start(chord[inBar % 3] + 12, 0.18f, 3.0f, beatSamples_);
    } else {
        for (int note : chord)
            Start(note, 0.1f, 1.5f, beatSamples_);
    }
    beat_ = (beat_ + 1) % 16;
    untilBeat_ = beatSamples_;
}

void MusicStream::Read(float* out, int frames) noexcept {
    for (int i = 0; i < frames; ++i) {
        if (untilBeat_ == 0) StartBeat();
        --untilBeat_;
        float sum = 0.0f;
        for (Note& n : notes_) {
            if (n.remaining == 0) continue;
            // Ramps from and to silence, as a sudden start or stop would click.
            const float edge = std::min(
                {1.0f, static_cast<float>(n.age) / kEdge, static_cast<float>(n.remaining) / kEdge});
            sum += n.gain * n.level * edge * std::sin(n.phase);
            n.phase = std::fmod(n.phase + n.step, 2.0f * std::numbers::pi_v<float>);
            n.level *= n.fade;
            ++n.age;
            --n.remaining;
        }
        out[i] = sum * volume_;
    }
}

}  // namespace parking
