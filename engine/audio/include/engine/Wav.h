// Wav: 16-bit PCM WAV files, mono at 48 kHz, as the audio system writes a run's mix
// (`--audio-out`) and as tests and tools read one back.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/Result.h"

namespace engine {

/// Writes samples as they come; the sizes in the header are written when it closes.
class WavWriter {
  public:
    /// An error when the file cannot be made.
    [[nodiscard]] static Result<std::unique_ptr<WavWriter>> Create(
        const std::filesystem::path& path, int sampleRate);
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;
    ~WavWriter();

    /// Appends `count` samples (-1 to 1, clipped), converted to 16 bits.
    void Write(const float* samples, int count) noexcept;
    /// Writes the header's sizes and closes the file; later writes are dropped.
    void Close();
    [[nodiscard]] std::int64_t samplesWritten() const { return samples_; }

  private:
    WavWriter(std::FILE* file, int sampleRate) : file_(file), sampleRate_(sampleRate) {}
    std::FILE* file_;
    int sampleRate_;
    std::int64_t samples_ = 0;
    bool failed_ = false;
    std::int16_t buffer_[1024] = {};
};

struct WavData {
    int sampleRate = 0;
    int channels = 0;
    /// The first channel, -1 to 1.
    std::vector<float> samples;
};

/// Reads a 16-bit PCM WAV file; a file that ended before its header's sizes were written
/// (a run cut off) gives the samples it holds.
[[nodiscard]] Result<WavData> ReadWav(const std::filesystem::path& path);

}  // namespace engine
