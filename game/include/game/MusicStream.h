// MusicStream: the game's music, made as it plays (an engine::AudioStream): four bars of soft
// chords, or of an arpeggio, over a bass, one chord a bar, over and over. The mixing thread
// reads it; it allocates nothing and keeps only its few notes sounding.
#pragma once

#include <array>
#include <cstdint>

#include "engine/AudioMixer.h"

namespace parking {

struct MusicScore {
    /// The chords' roots, MIDI note numbers, one a bar.
    std::array<int, 4> roots;
    float bpm;
    /// An arpeggio (one chord note a beat, an octave up) instead of whole chords.
    bool arpeggio;
};

/// The garage's music and the levels'.
inline constexpr MusicScore kGarageScore{{60, 57, 65, 67}, 96.0f, false};
inline constexpr MusicScore kLevelScore{{62, 58, 65, 60}, 120.0f, true};

class MusicStream final : public engine::AudioStream {
  public:
    explicit MusicStream(MusicScore score);
    void Read(float* out, int frames) noexcept override;

  private:
    struct Note {
        float phase = 0.0f;
        float step = 0.0f;  // radians a sample
        float gain = 0.0f;
        float fade = 1.0f;   // the decay's factor a sample
        float level = 1.0f;  // the decay so far
        std::int32_t age = 0;
        std::int32_t remaining = 0;  // samples; 0: free
    };
    void StartBeat() noexcept;
    void Start(int midi, float gain, float decayPerSecond, std::int32_t samples) noexcept;

    MusicScore score_;
    float volume_;
    std::int32_t beatSamples_;
    std::int32_t untilBeat_ = 0;
    int beat_ = 0;  // 0 to 15 over the four bars
    std::array<Note, 8> notes_{};
};

}  // namespace parking
