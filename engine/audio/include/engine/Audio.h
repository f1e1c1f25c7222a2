// Audio: the engine's sound output. AddAudio gives an engine its audio system, which mixes the
// voices that components play (engine/AudioMixer.h) to one of three places:
//
//   a file     `AudioOptions::outFile`: the mix of the whole run as a 16-bit WAV at 48 kHz, on
//              the game clock (at each frame's Render, up to the end of that frame), so a
//              headless run and a windowed one write the same samples for the same input
//   a device   `AudioOptions::device`: the machine's audio output through SDL2, mixed on SDL's
//              audio thread; a machine without one runs silent after one log line
//   nowhere    neither: commands are taken and voices move on the game clock unmixed
//
// Components play sounds through an AudioSource (a clip, volume, pitch, loop, and a position
// heard from the main camera) or fire one-shots through the system. Code that plays sound on
// an engine without audio finds no AudioSystem (`AudioSystem::Current()` is null) and plays
// nothing.
//
// Buses: the effects and the music each have a gain (the game's switches set them to 0 or 1),
// and the whole mix pauses while the application is covered by full-screen content (an ad,
// engine/Application.h), resuming where it stopped after the cover goes. Each pause and resume
// is logged ("audio: paused at 12.35 s ...").
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/AudioMixer.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Subsystem.h"

namespace engine {

class ComponentRegistry;
class Engine;
class WavWriter;

struct AudioOptions {
    /// Where the mix goes as a WAV file; empty: no file.
    std::filesystem::path outFile;
    /// Opens the machine's audio device (ignored when a file is written).
    bool device = false;
};

/// How a one-shot plays.
struct SoundShot {
    float volume = 1.0f;
    float pitch = 1.0f;
    AudioBus bus = AudioBus::Effects;
};

class AudioSystem final : public Subsystem {
  public:
    AudioSystem(Engine& engine, AudioOptions options);
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;
    ~AudioSystem() override;

    /// The running engine's audio system, or null when it has none.
    [[nodiscard]] static AudioSystem* Current();

    /// A new voice playing `clip`, which the system keeps for its life (a voice reads its
    /// samples while it sounds); its id names it for Set and Stop.
    std::uint32_t Play(const AudioClipPtr& clip, float gain, float pitch, bool loop,
                       AudioBus bus = AudioBus::Effects, float fadeSeconds = 0.0f);
    /// A new voice playing `stream` until stopped; the system keeps the stream for its life.
    std::uint32_t PlayStream(const AudioStreamPtr& stream, float gain,
                             AudioBus bus = AudioBus::Music, float fadeSeconds = 0.0f);
    /// Plays `clip` once.
    void PlayOneShot(const AudioClipPtr& clip, SoundShot shot = {});
    void Set(std::uint32_t voice, float gain, float pitch,
             float rampSeconds = AudioMixer::kDefaultRamp);
    void Stop(std::uint32_t voice, float fadeSeconds = AudioMixer::kDefaultRamp);
    /// 0 silences the bus at once (within a ramp); its voices go on.
    void SetBusGain(AudioBus bus, float gain, float rampSeconds = AudioMixer::kDefaultRamp);
    [[nodiscard]] float busGain(AudioBus bus) const;

    /// Where sounds are heard from: the main camera at the last frame's end.
    [[nodiscard]] Vector3 listenerPosition() const { return listener_; }
    /// The mix is paused (the application is covered).
    [[nodiscard]] bool paused() const { return paused_; }
    /// A device plays the mix.
    [[nodiscard]] bool live() const { return device_ != 0; }
    /// Samples the voices moved on the game clock so far (mixed into the file, when there is
    /// one); none while a device plays.
    [[nodiscard]] std::int64_t samplesMixed() const { return written_; }
    /// Commands the mixer's ring could not take (a full ring drops them).
    [[nodiscard]] std::int64_t droppedCommands() const { return dropped_; }

    void BeginFrame() override;
    void Render() override;

  private:
    static void DeviceCallback(void* self, std::uint8_t* stream, int bytes);
    void OpenDevice();
    std::uint32_t NextVoice();
    void Count(bool pushed) {
        if (!pushed) ++dropped_;
    }

    Engine& engine_;
    AudioMixer mixer_;
    std::vector<AudioClipPtr> kept_;
    std::vector<AudioStreamPtr> keptStreams_;
    std::unique_ptr<WavWriter> wav_;
    std::uint32_t device_ = 0;
    std::uint32_t nextVoice_ = 1;
    std::int64_t written_ = 0;
    std::int64_t dropped_ = 0;
    float busGains_[2] = {1.0f, 1.0f};
    bool paused_ = false;
    Vector3 listener_;
    std::vector<float> block_;
};

/// A sound on an object: `clip` played at `volume` and `pitch`, once or looped; spatial, it is
/// heard from the main camera, full within `minDistance` metres and falling off as 1/distance
/// beyond. Changes to volume and pitch reach the voice after each frame's LateUpdate.
class AudioSource : public Component {
  public:
    AudioClipPtr clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool spatial = false;
    float minDistance = 8.0f;
    AudioBus bus = AudioBus::Effects;

    void Play(float fadeSeconds = 0.0f);
    void Stop(float fadeSeconds = AudioMixer::kDefaultRamp);
    /// Played and not stopped (a one-shot counts until stopped or played again).
    [[nodiscard]] bool isPlaying() const { return voice_ != 0; }
    /// `clip`'s gain as heard now: volume, and the distance when spatial.
    [[nodiscard]] float HeardGain() const;

    /// Fields: "volume", "pitch", "loop", "spatial", "minDistance", "music" (the music bus).
    Status Load(const Fields& fields, const LoadContext& context) override;
    void LateUpdate() override;
    void OnDisable() override;

  private:
    std::uint32_t voice_ = 0;
    float sentGain_ = -1.0f;
    float sentPitch_ = -1.0f;
};

/// A pulse of the desktop's haptic device (a game pad's rumble) where SDL finds one and the
/// engine has a device; false when there is none.
bool RumbleDevice(float strength, int milliseconds);

/// Registers "AudioSource".
void RegisterAudioComponents(ComponentRegistry& registry);

/// Gives `engine` its audio system as a subsystem the engine owns, and registers the audio
/// components. Called once, right after AddPhysics.
AudioSystem& AddAudio(Engine& engine, AudioOptions options = {});

}  // namespace engine
