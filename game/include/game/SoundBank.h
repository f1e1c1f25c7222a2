// SoundBank: every effect of the game, synthesised when first asked for (no sound file comes
// from outside): an engine note, tyre noise, the sensors' and the reverse beeper's tones, a thud,
// a chime, a click and the coin sound (the music is made as it plays: MusicStream). Each clip is
// mono at 48 kHz and made once per process; the audio system keeps it once played.
#pragma once

#include "engine/AudioMixer.h"

namespace parking {

/// The engine note's fundamental at a pitch of 1, Hz.
inline constexpr float kEngineNoteHz = 50.0f;
/// The parking sensors' tone, Hz.
inline constexpr float kSensorToneHz = 2400.0f;

struct SoundBank {
    /// A seamless loop of the engine's note at kEngineNoteHz: its harmonics, firing pulses.
    engine::AudioClipPtr engineLoop;
    /// A seamless loop of tyre squeal (filtered noise).
    engine::AudioClipPtr tyreLoop;
    /// One sensor beep (70 ms of kSensorToneHz), and the same tone as a seamless loop.
    engine::AudioClipPtr sensorBeep;
    engine::AudioClipPtr sensorTone;
    /// The reverse beeper's beep (1 kHz, 250 ms).
    engine::AudioClipPtr reverseBeep;
    /// A crash: a falling low tone and a noise burst, 0.4 s, peak near 0.9.
    engine::AudioClipPtr thud;
    /// Parked: two bell tones.
    engine::AudioClipPtr chime;
    engine::AudioClipPtr click;
    engine::AudioClipPtr coin;
};

/// The bank, made on the first call.
[[nodiscard]] const SoundBank& Sounds();

}  // namespace parking
