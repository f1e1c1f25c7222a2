/*
 * Writes mono 16-bit PCM WAV files from float samples and reads 16-bit PCM files back as floats.
 * Create opens the file and puts down a header with a data size of zero, Write converts and
 * appends samples in chunks, and Close rewrites the header once the length is known. ReadWav loads
 * the whole file, walks its chunks and stops at the first data chunk. Both directions use the
 * little-endian helpers and the same scale of 32767.
 */
#include "engine/Wav.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace engine {

namespace {

void Put32(unsigned char* at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<unsigned char>(v >> (8 * i));
}
void Put16(unsigned char* at, std::uint16_t v) {
    at[0] = static_cast<unsigned char>(v);
    at[1] = static_cast<unsigned char>(v >> 8);
}
std::uint32_t Get32(const unsigned char* at) {
    // The top byte is widened to unsigned first, because shifting it by 24 as a promoted int could
    // reach the sign bit.
    return at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}
std::uint16_t Get16(const unsigned char* at) {
    return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}

constexpr std::size_t kHeaderBytes = 44;

void Header(unsigned char (&h)[kHeaderBytes], int sampleRate, std::uint32_t dataBytes) {
    std::memcpy(h, "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes, so the 44-byte header adds 36: 1000 data
    // bytes give 1036.
    Put32(h + 4, 36 + dataBytes);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    Put32(h + 16, 16);
    Put16(h + 20, 1);  // PCM
    Put16(h + 22, 1);  // mono
    Put32(h + 24, static_cast<std::uint32_t>(sampleRate));
    Put32(h + 28, static_cast<std::uint32_t>(sampleRate) * 2);
    Put16(h + 32, 2);
    Put16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    Put32(h + 40, dataBytes);
}

}  // namespace

Result<std::unique_ptr<WavWriter>> WavWriter::Create(const std::filesystem::path& path,
                                                     int sampleRate) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        return Result<std::unique_ptr<WavWriter>>::Error("cannot write " + path.string() + ": " +
                                                         std::strerror(errno));
    }
    unsigned char header[kHeaderBytes];
    Header(header, sampleRate, 0);
    std::fwrite(header, 1, sizeof header, file);
    return std::unique_ptr<WavWriter>(new WavWriter(file, sampleRate));
}

WavWriter::~WavWriter() {
    Close();
}

void WavWriter::Write(const float* samples, int count) noexcept {
    if (!file_) return;
    constexpr int kChunk = static_cast<int>(std::size(decltype(buffer_){}));
    for (int done = 0; done < count; done += kChunk) {
        const int n = std::min(kChunk, count - done);
        for (int i = 0; i < n; ++i) {
            const float s = std::clamp(samples[done + i], -1.0f, 1.0f);
            // Clamping comes first so the product fits 16 bits: 1.0 becomes 32767 and -1.0 becomes
            // -32767.
            buffer_[i] = static_cast<std::int16_t>(std::lround(s * 32767.0f));
        }
        if (std::fwrite(buffer_, sizeof buffer_[0], static_cast<std::size_t>(n), file_) !=
            static_cast<std::size_t>(n))
            failed_ = true;
        samples_ += n;
    }
}

void WavWriter::Close() {
    // A null file_ marks the writer as closed, so the destructor may follow an explicit Close.
    if (!file_) return;
    const auto bytes = static_cast<std::uint32_t>(std::min<std::int64_t>(samples_ * 2, 0xFFFFFFF0));
    unsigned char header[kHeaderBytes];
    Header(header, sampleRate_, bytes);
    // The new header has the same 44 bytes as the first, so it replaces that one without touching
    // the samples.
    if (std::fseek(file_, 0, SEEK_SET) == 0) std::fwrite(header, 1, sizeof header, file_);
    std::fclose(file_);
    file_ = nullptr;
}

Result<WavData> ReadWav(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Result<WavData>::Error("cannot read " + path.string());
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return Result<WavData>::Error(path.string() + " is no WAV file");
    WavData wav;
    std::size_t at = 12;
    int bits = 0;
    while (at + 8 <= bytes.size()) {
        const unsigned char* chunk = bytes.data() + at;
        const std::uint32_t size = Get32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0 && at + 8 + 16 <= bytes.size()) {
            if (Get16(chunk + 8) != 1) return Result<WavData>::Error(path.string() + " is not PCM");
            wav.channels = Get16(chunk + 10);
            wav.sampleRate = static_cast<int>(Get32(chunk + 12));
            bits = Get16(chunk + 22);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // bits stays 0 until a format chunk is read, so data that comes before its format is
            // rejected here.
            if (bits != 16 || wav.channels < 1)
                return Result<WavData>::Error(path.string() + " is not 16-bit PCM");
            std::size_t available = bytes.size() - (at + 8);
            // A size of zero, as Create leaves it until Close, or one past the end of the file
            // means taking all remaining bytes.
            if (size != 0 && size <= available) available = size;
            const std::size_t frame = 2 * static_cast<std::size_t>(wav.channels);
            wav.samples.reserve(available / frame);
            // Only the first channel of each frame is kept, and a partial last frame is dropped:
            // 10 stereo bytes hold two whole 4-byte frames and give two samples.
            for (std::size_t i = 0; i + frame <= available; i += frame) {
                const auto v = static_cast<std::int16_t>(Get16(chunk + 8 + i));
                wav.samples.push_back(static_cast<float>(v) / 32767.0f);
            }
            return wav;
        }
        // Chunks are padded to even length: a size of 5 advances 8 + 5 + 1 = 14 bytes.
        at += 8 + size + (size & 1);
    }
    return Result<WavData>::Error(path.string() + " holds no samples");
}

}  // namespace engine
