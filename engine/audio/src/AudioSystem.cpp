/*
 * Connects the game's sound calls to the mixer and decides who runs it. Playing a sound stores a
 * shared pointer to it, takes a voice id and queues a command; AudioSource holds such an id and
 * sends changes from LateUpdate. With a device, SDL's thread calls Mix through DeviceCallback;
 * otherwise Render runs Mix or Skip up to the frame's end, so the mixer has one consumer at a
 * time. BeginFrame passes on pauses, and Render also records the listener that HeardGain measures
 * from.
 */
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Audio.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Log.h"
#include "engine/Render.h"
#include "engine/Wav.h"

namespace engine {

namespace {

AudioSystem* gCurrent = nullptr;
constexpr int kFileBlock = 1024;  // samples mixed at a time for the file
constexpr char kTag[] = "audio";

std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", seconds);
    return text;
}

}  // namespace

// A file takes precedence over the device. When the file cannot be made no device is opened
// either, and Render only moves the voices on.
AudioSystem::AudioSystem(Engine& engine, AudioOptions options) : engine_(engine) {
    gCurrent = this;
    block_.resize(kFileBlock);
    if (!options.outFile.empty()) {
        auto wav = WavWriter::Create(options.outFile, kAudioSampleRate);
        if (wav) {
            wav_ = std::move(wav).value();
            Log::Write(LogType::Log, kTag, "writing the mix to " + options.outFile.string());
        } else {
            Log::Write(LogType::Warning, kTag, wav.error() + "; the mix is not written");
        }
    } else if (options.device) {
        OpenDevice();
    }
}

AudioSystem::~AudioSystem() {
    if (device_ != 0) {
        // Closing the device ends its callback before the mixer and the kept clips are destroyed;
        // the callback uses both.
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (wav_) wav_->Close();
    if (gCurrent == this) gCurrent = nullptr;
}

AudioSystem* AudioSystem::Current() {
    return gCurrent;
}

void AudioSystem::OpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Write(LogType::Warning, kTag,
                   std::string("no audio device (") + SDL_GetError() + "); the game runs silent");
        return;
    }
    SDL_AudioSpec want{};
    want.freq = kAudioSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = &AudioSystem::DeviceCallback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // The final 0 allows no changes to the format: SDL converts where the hardware differs, so the
    // callback can count on mono floats at 48 kHz and `have` needs no check. Blocks of 512 samples
    // last about 10.7 ms.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        Log::Write(LogType::Warning, kTag,
                   std::string("no audio device (") + SDL_GetError() + "); the game runs silent");
        // SDL's audio stays up for the rest of the process: quitting it here would wait for
        // its device-watching thread, which polls every 100 ms, in the middle of the start.
        return;
    }
    device_ = id;
    // SDL opens a device paused; the callback starts running from here.
    SDL_PauseAudioDevice(device_, 0);
    Log::Write(
        LogType::Log, kTag,
        std::string("playing on ") +
            (SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "the audio device"));
}

// Runs on SDL's audio thread, so it touches nothing but the mixer. SDL counts in bytes: 2048 of
// them are 512 samples.
void AudioSystem::DeviceCallback(void* self, std::uint8_t* stream, int bytes) {
    auto& system = *static_cast<AudioSystem*>(self);
    system.mixer_.Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)));
}

std::uint32_t AudioSystem::Play(const AudioClipPtr& clip, float gain, float pitch, bool loop,
                                AudioBus bus, float fadeSeconds) {
    if (!clip) return 0;
    // Kept before the command is queued, because the mixing thread may start reading the samples
    // at once. A clip played again is found here and not stored twice.
    if (std::find(kept_.begin(), kept_.end(), clip) == kept_.end()) kept_.push_back(clip);
    const std::uint32_t id = NextVoice();
    Count(mixer_.Play(id, *clip, bus, gain, pitch, loop, fadeSeconds));
    // The id comes back even when a full ring dropped the command; later calls with it then find
    // no voice and do nothing.
    return id;
}

std::uint32_t AudioSystem::NextVoice() {
    const std::uint32_t id = nextVoice_++;
    if (nextVoice_ == 0) nextVoice_ = 1;  // 0 names no voice
    return id;
}

std::uint32_t AudioSystem::PlayStream(const AudioStreamPtr& stream, float gain, AudioBus bus,
                                      float fadeSeconds) {
    if (!stream) return 0;
    if (std::find(keptStreams_.begin(), keptStreams_.end(), stream) == keptStreams_.end())
        keptStreams_.push_back(stream);
    const std::uint32_t id = NextVoice();
    Count(mixer_.PlayStream(id, *stream, bus, gain, fadeSeconds));
    return id;
}

void AudioSystem::PlayOneShot(const AudioClipPtr& clip, SoundShot shot) {
    // The id is let go, so the shot cannot be changed or stopped later and plays to its end.
    Play(clip, shot.volume, shot.pitch, false, shot.bus);
}

void AudioSystem::Set(std::uint32_t voice, float gain, float pitch, float rampSeconds) {
    // Id 0 is held back because the mixer marks free slots with it and would match one of them.
    if (voice != 0) Count(mixer_.Set(voice, gain, pitch, rampSeconds));
}

void AudioSystem::Stop(std::uint32_t voice, float fadeSeconds) {
    if (voice != 0) Count(mixer_.Stop(voice, fadeSeconds));
}

void AudioSystem::SetBusGain(AudioBus bus, float gain, float rampSeconds) {
    float& kept = busGains_[static_cast<int>(bus)];
    // An unchanged gain sends nothing, so callers may set it every frame without filling the ring.
    if (kept == gain) return;
    kept = gain;
    Count(mixer_.SetBusGain(bus, gain, rampSeconds));
}

float AudioSystem::busGain(AudioBus bus) const {
    return busGains_[static_cast<int>(bus)];
}

void AudioSystem::BeginFrame() {
    const bool covered = engine_.application().covered();
    // Acts only when the state changes, giving one command and one log line for each pause or
    // resume.
    if (covered == paused_) return;
    paused_ = covered;
    Count(mixer_.SetPaused(paused_));
    Log::Write(LogType::Log, kTag,
               (paused_ ? "paused at " : "resumed at ") + Seconds(engine_.frameTime().time) +
                   (paused_ ? " s: full-screen content covers the game" : " s"));
}

void AudioSystem::Render() {
    // Done before the device check, since spatial sources need the listener in every mode. Without
    // a main camera the last position stays.
    if (const Camera* camera = Camera::MainIn(engine_.world()))
        listener_ = camera->transform().position();
    // The device's callback is already draining the ring, which allows a single consumer.
    if (device_ != 0) return;
    // The mix runs to the end of this frame on the game clock.
    const FrameTime& t = engine_.frameTime();
    // Counted from the clock's absolute time, not by adding up frame lengths, so rounding does not
    // build up. A frame ending at 0.1 s is due 4800 samples; from an empty file that is four
    // blocks of 1024 and one of 704. Paused stretches count too, as silence.
    const auto due = static_cast<std::int64_t>(
        std::llround((t.time + static_cast<double>(t.deltaTime)) * kAudioSampleRate));
    while (written_ < due) {
        const int n = static_cast<int>(std::min<std::int64_t>(kFileBlock, due - written_));
        if (wav_) {
            mixer_.Mix(block_.data(), n);
            wav_->Write(block_.data(), n);
        } else {
            mixer_.Skip(n);  // nothing listens: the voices only move on
        }
        written_ += n;
    }
}

// AudioSource.

Status AudioSource::Load(const Fields& f, const LoadContext&) {
    volume = f.GetFloat("volume", volume);
    pitch = f.GetFloat("pitch", pitch);
    loop = f.GetBool("loop", loop);
    spatial = f.GetBool("spatial", spatial);
    minDistance = f.GetFloat("minDistance", minDistance);
    // Sets the music bus but does not reset it: false or a missing field leaves `bus` as it was.
    if (f.GetBool("music", false)) bus = AudioBus::Music;
    return Status::Ok();
}

float AudioSource::HeardGain() const {
    float gain = std::max(volume, 0.0f);
    if (!spatial) return gain;
    const AudioSystem* audio = AudioSystem::Current();
    if (!audio) return gain;
    const float d = Vector3::Distance(audio->listenerPosition(), transform().position());
    // With volume 0.5 and minDistance 8, a source 16 m away gives 0.5 * 8 / 16 = 0.25; within 8 m
    // the ratio is 1. The floor of 0.01 prevents a division by zero when the source sits on the
    // listener.
    return gain * std::max(minDistance, 0.01f) / std::max(d, std::max(minDistance, 0.01f));
}

void AudioSource::Play(float fadeSeconds) {
    AudioSystem* audio = AudioSystem::Current();
    if (!audio || !clip) return;
    // The previous voice fades out under its own id while the new one starts, so a restart
    // overlaps for about 10 ms. Without a clip the method returned earlier and the old voice goes
    // on.
    if (voice_ != 0) audio->Stop(voice_);
    sentGain_ = HeardGain();
    sentPitch_ = pitch;
    voice_ = audio->Play(clip, sentGain_, sentPitch_, loop, bus, fadeSeconds);
}

void AudioSource::Stop(float fadeSeconds) {
    if (voice_ == 0) return;
    if (AudioSystem* audio = AudioSystem::Current()) audio->Stop(voice_, fadeSeconds);
    // Cleared even without an audio system, so isPlaying turns false at once, although the voice
    // may still be fading.
    voice_ = 0;
}

void AudioSource::LateUpdate() {
    if (voice_ == 0) return;
    AudioSystem* audio = AudioSystem::Current();
    if (!audio) return;
    const float gain = HeardGain();
    // Small moves wait until they add up: the ring carries what is heard, not every frame.
    if (std::abs(gain - sentGain_) < 0.002f && std::abs(pitch - sentPitch_) < 0.001f) return;
    sentGain_ = gain;
    sentPitch_ = pitch;
    // A ramp of 800 samples, one frame at 60 frames per second, joins successive changes into a
    // smooth line.
    audio->Set(voice_, gain, pitch, 1.0f / 60.0f);
}

void AudioSource::OnDisable() {
    // The mixer knows nothing of components, so a looped voice would otherwise go on after its
    // object is disabled.
    Stop();
}

// Haptics.

bool RumbleDevice(float strength, int milliseconds) {
    AudioSystem* audio = AudioSystem::Current();
    if (!audio || !audio->live()) return false;
    // Tried once, at the first call with a live device; the result, null included, is kept for the
    // rest of the process.
    static SDL_Haptic* haptic = [] {
        if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0 || SDL_NumHaptics() < 1)
            return static_cast<SDL_Haptic*>(nullptr);
        SDL_Haptic* h = SDL_HapticOpen(0);
        if (h && SDL_HapticRumbleInit(h) != 0) {
            SDL_HapticClose(h);
            h = nullptr;
        }
        return h;
    }();
    if (!haptic) return false;
    // A negative time is raised to 0 first, because the unsigned cast would turn it into a very
    // long pulse.
    return SDL_HapticRumblePlay(haptic, std::clamp(strength, 0.0f, 1.0f),
                                static_cast<Uint32>(std::max(milliseconds, 0))) == 0;
}

void RegisterAudioComponents(ComponentRegistry& registry) {
    registry.Register<AudioSource>("AudioSource");
}

AudioSystem& AddAudio(Engine& engine, AudioOptions options) {
    auto system = std::make_unique<AudioSystem>(engine, std::move(options));
    // Taken before the move: ownership passes to the engine but the object stays where it is, so
    // the reference holds as long as the engine keeps it.
    AudioSystem& added = *system;
    engine.AddOwnedSubsystem(std::move(system));
    RegisterAudioComponents(engine.components());
    return added;
}

}  // namespace engine
