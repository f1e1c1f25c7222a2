// AudioMixer: the engine's mixer of voices, a small one of our own. The game thread sends it
// commands (play a clip, change a voice's gain or pitch, stop it, set a bus's gain, pause)
// through a lock-free ring; the thread that mixes (the audio device's callback, or the game
// thread itself when the mix goes to a file) takes them at the start of every block and mixes
// the voices into mono samples at 48 kHz:
//
//   voice  a clip read at `pitch` times its rate (linear interpolation), once or looped, or a
//          stream that makes its samples as it plays (the music), its gain moving to the one
//          asked for within a ramp (no clicks), on one of the buses
//   bus    the effects or the music; each has a gain (0 silences it, the voices go on)
//   pause  everything holds where it is and the output is silence
//   limit  a sum beyond 0.8 bends softly towards full scale instead of clipping
//
// Mixing allocates nothing and takes no lock: the voices are a fixed array, the commands plain
// values, and a clip's samples belong to whoever made the clip (the audio system keeps every
// clip it played for its life).
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

/// Samples per second of every clip and of the mix.
inline constexpr int kAudioSampleRate = 48000;

/// Mono samples at kAudioSampleRate, -1 to 1.
struct AudioClip {
    std::vector<float> samples;
    [[nodiscard]] double seconds() const {
        return static_cast<double>(samples.size()) / kAudioSampleRate;
    }
};
using AudioClipPtr = std::shared_ptr<const AudioClip>;

/// Sound made as it plays, read by the mixing thread only once it is played: `Read` must
/// allocate nothing and take no lock. A stream plays on one voice at a time.
class AudioStream {
  public:
    virtual ~AudioStream() = default;
    /// Writes the next `frames` samples (-1 to 1) to `out`.
    virtual void Read(float* out, int frames) noexcept = 0;
};
using AudioStreamPtr = std::shared_ptr<AudioStream>;

enum class AudioBus : std::uint8_t { Effects, Music };

class AudioMixer {
  public:
    /// Voices that sound at once; a play beyond them takes the quietest voice.
    static constexpr int kVoices = 48;
    /// Commands that may wait for the next block.
    static constexpr std::size_t kCommandCapacity = 2048;
    /// Seconds a gain takes to move unless a command says otherwise.
    static constexpr float kDefaultRamp = 0.01f;

    AudioMixer();

    // The game thread. Each returns false when the ring is full and the command was dropped.
    /// Starts `clip` on voice `id` (ids are the caller's, never 0).
    bool Play(std::uint32_t id, const AudioClip& clip, AudioBus bus, float gain, float pitch,
              bool loop, float fadeSeconds = 0.0f);
    /// Starts `stream` on voice `id`; it plays until stopped.
    bool PlayStream(std::uint32_t id, AudioStream& stream, AudioBus bus, float gain,
                    float fadeSeconds = 0.0f);
    /// The voice's gain (reached within `rampSeconds`) and pitch, from the next block.
    bool Set(std::uint32_t id, float gain, float pitch, float rampSeconds = kDefaultRamp);
    /// Fades the voice out within `fadeSeconds`, then frees it.
    bool Stop(std::uint32_t id, float fadeSeconds = kDefaultRamp);
    bool SetBusGain(AudioBus bus, float gain, float rampSeconds = kDefaultRamp);
    /// Paused: a short fade to silence, then every voice holds until resumed.
    bool SetPaused(bool paused);

    // The mixing thread.
    /// Takes the waiting commands and writes `frames` samples to `out`.
    void Mix(float* out, int frames) noexcept;
    /// Takes the waiting commands and moves the voices on by `frames` samples without mixing
    /// them, as when nothing listens: gains jump to where they go, one-shots end on time.
    void Skip(int frames) noexcept;
    /// Voices sounding (for tests and benchmarks; read on the mixing thread).
    [[nodiscard]] int activeVoices() const noexcept;

  private:
    enum class Op : std::uint8_t { Play, Set, Stop, Bus, Pause };
    struct Command {
        Op op = Op::Set;
        AudioBus bus = AudioBus::Effects;
        bool flag = false;  // loop (Play), paused (Pause)
        std::uint32_t id = 0;
        const AudioClip* clip = nullptr;
        AudioStream* stream = nullptr;
        float gain = 0.0f;
        float pitch = 1.0f;
        float ramp = 0.0f;
    };
    struct Ramp {
        float value = 0.0f;
        float target = 0.0f;
        float step = 0.0f;  // per sample, > 0
        void To(float to, float seconds) noexcept;
        float Next() noexcept;
        [[nodiscard]] bool still() const noexcept { return value == target; }
    };
    struct Voice {
        std::uint32_t id = 0;  // 0: free
        const float* samples = nullptr;
        std::size_t length = 0;
        AudioStream* stream = nullptr;  // instead of samples
        double position = 0.0;
        float pitch = 1.0f;
        bool loop = false;
        bool stopping = false;
        AudioBus bus = AudioBus::Effects;
        Ramp gain;
    };

    bool Push(const Command& command);
    void TakeCommands() noexcept;
    void Apply(const Command& command) noexcept;
    Voice* Find(std::uint32_t id) noexcept;
    Voice& FreeVoice() noexcept;
    void MixVoice(Voice& voice, float* out, int frames, const float* busGain) noexcept;

    std::array<Command, kCommandCapacity> ring_{};
    std::atomic<std::size_t> head_{0};  // written by the game thread
    std::atomic<std::size_t> tail_{0};  // written by the mixing thread
    std::array<Voice, kVoices> voices_{};
    std::array<Ramp, 2> buses_{};
    Ramp master_;
    bool paused_ = false;
    static constexpr int kBlock = 256;
    std::array<std::array<float, kBlock>, 2> busGains_{};  // per sample, within a block
    std::array<float, kBlock> streamBlock_{};
};

}  // namespace engine
