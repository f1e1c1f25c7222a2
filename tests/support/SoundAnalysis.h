// SoundAnalysis: measures taken on a mix read back from a WAV file (engine/Wav.h): loudness
// over a stretch, the pitch of a stretch by autocorrelation, and the onsets of a tone by its
// strength at one frequency (Goertzel), each over seconds of the file.
#pragma once

#include <vector>

#include "engine/Wav.h"

namespace testing_support {

/// Root mean square of the samples from `from` to `to` seconds.
[[nodiscard]] double Rms(const engine::WavData& wav, double from, double to);
/// The largest RMS of windows of `window` seconds from `from` to `to`.
[[nodiscard]] double PeakRms(const engine::WavData& wav, double from, double to, double window);
/// The fundamental, Hz, of the stretch from `from` to `to` seconds, looked for between
/// `lowest` and `highest` Hz: the shortest lag whose autocorrelation comes within 10 % of the
/// best.
[[nodiscard]] double PitchHz(const engine::WavData& wav, double from, double to, double lowest,
                             double highest);
/// Seconds at which a tone of `hz` starts to sound (its amplitude in 10 ms windows rising above
/// `threshold`).
[[nodiscard]] std::vector<double> ToneOnsets(const engine::WavData& wav, double hz,
                                             double threshold);
/// Every sample from `from` to `to` seconds is exactly zero.
[[nodiscard]] bool Silent(const engine::WavData& wav, double from, double to);

}  // namespace testing_support
