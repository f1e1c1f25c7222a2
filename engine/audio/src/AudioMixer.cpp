/*
 * Turns queued commands into mixed samples. The command methods pack their arguments into a
 * Command that Push puts in `ring_`; Mix and Skip both begin by draining it through TakeCommands
 * and Apply, so after construction the voices, ramps and pause flag belong to the mixing thread
 * and need no lock. Mix then works in blocks of at most 256 samples: gain ramps first, then the
 * voices summed in, then the soft limit. A voice slot is free while its id is 0.
 */
#include "engine/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kPauseFade = 0.005f;  // seconds
// Where the output's soft limit starts bending samples towards 1.
constexpr float kKnee = 0.8f;

// The curve leaves the knee with slope 1, so there is no corner at 0.8, and tanh keeps the result
// from passing 1. A sum of 1.0 gives 0.8 + 0.2 * tanh(1), about 0.95.
float Limit(float x) noexcept {
    const float a = std::abs(x);
    if (a <= kKnee) return x;
    const float bent = kKnee + (1.0f - kKnee) * std::tanh((a - kKnee) / (1.0f - kKnee));
    return x < 0.0f ? -bent : bent;
}

}  // namespace

void AudioMixer::Ramp::To(float to, float seconds) noexcept {
    target = to;
    // At least one sample, so a ramp of 0 seconds lands on the next Next() instead of dividing by
    // zero. From 0 to 1 in 0.01 s is 480 samples, a step of about 0.0021.
    const float samples = std::max(1.0f, seconds * static_cast<float>(kAudioSampleRate));
    step = std::max(std::abs(target - value) / samples, 1e-7f);
}

// The min and max stop the value exactly on the target, which a plain sum of float steps could
// miss; the tests for a finished fade rely on it.
float AudioMixer::Ramp::Next() noexcept {
    if (value < target) {
        value = std::min(target, value + step);
    } else if (value > target) {
        value = std::max(target, value - step);
    }
    return value;
}

AudioMixer::AudioMixer() {
    // A Ramp starts at 0, which would leave the mix silent until the first bus command.
    for (Ramp& bus : buses_) {
        bus.value = 1.0f;
        bus.target = 1.0f;
    }
    master_.value = 1.0f;
    master_.target = 1.0f;
}

bool AudioMixer::Push(const Command& command) {
    const std::size_t head = head_.load(std::memory_order_relaxed);
    const std::size_t next = (head + 1) % kCommandCapacity;
    // One slot stays empty so that a full ring differs from an empty one (head equal to tail);
    // 2047 commands fit. The acquire pairs with the release in TakeCommands: a slot is written
    // again only after its old command was applied.
    if (next == tail_.load(std::memory_order_acquire)) return false;
    ring_[head] = command;
    // Released after the slot is filled, so a mixing thread that sees the new head also sees the
    // whole command.
    head_.store(next, std::memory_order_release);
    return true;
}

bool AudioMixer::Play(std::uint32_t id, const AudioClip& clip, AudioBus bus, float gain,
                      float pitch, bool loop, float fadeSeconds) {
    // The command carries a bare pointer: the caller keeps the clip alive and unchanged for as
    // long as the voice may read it.
    return Push({.op = Op::Play,
                 .bus = bus,
                 .flag = loop,
                 .id = id,
                 .clip = &clip,
                 .gain = gain,
                 .pitch = pitch,
                 .ramp = fadeSeconds});
}

bool AudioMixer::PlayStream(std::uint32_t id, AudioStream& stream, AudioBus bus, float gain,
                            float fadeSeconds) {
    return Push({.op = Op::Play,
                 .bus = bus,
                 .id = id,
                 .stream = &stream,
                 .gain = gain,
                 .ramp = fadeSeconds});
}

bool AudioMixer::Set(std::uint32_t id, float gain, float pitch, float rampSeconds) {
    return Push({.op = Op::Set, .id = id, .gain = gain, .pitch = pitch, .ramp = rampSeconds});
}

bool AudioMixer::Stop(std::uint32_t id, float fadeSeconds) {
    return Push({.op = Op::Stop, .id = id, .ramp = fadeSeconds});
}

bool AudioMixer::SetBusGain(AudioBus bus, float gain, float rampSeconds) {
    return Push({.op = Op::Bus, .bus = bus, .gain = gain, .ramp = rampSeconds});
}

bool AudioMixer::SetPaused(bool paused) {
    return Push({.op = Op::Pause, .flag = paused});
}

AudioMixer::Voice* AudioMixer::Find(std::uint32_t id) noexcept {
    for (Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

AudioMixer::Voice& AudioMixer::FreeVoice() noexcept {
    Voice* quietest = &voices_[0];
    for (Voice& v : voices_) {
        if (v.id == 0) return v;
        // Compares targets, not present values: a voice still fading in counts at its full gain,
        // while a stopping one has target 0 and goes early. Equal gains keep the earlier slot.
        if (v.gain.target < quietest->gain.target) quietest = &v;
    }
    return *quietest;
}

void AudioMixer::Apply(const Command& c) noexcept {
    switch (c.op) {
        case Op::Play: {
            // MixVoice reads a sample before it checks the length, so an empty clip must not get a
            // voice; id 0 would mark the slot as free.
            if ((!c.stream && (!c.clip || c.clip->samples.empty())) || c.id == 0) return;
            Voice& v = FreeVoice();
            v = Voice{};
            v.id = c.id;
            v.stream = c.stream;
            if (c.clip) {
                v.samples = c.clip->samples.data();
                v.length = c.clip->samples.size();
            }
            // A negative pitch would carry the position below 0 and the index out of the clip.
            // Pitch 0 holds on one sample.
            v.pitch = std::max(c.pitch, 0.0f);
            v.loop = c.flag;
            v.bus = c.bus;
            // With a fade the voice rises from 0; without one it starts at its full gain, so the
            // attack of a short sound is kept.
            v.gain.value = c.ramp > 0.0f ? 0.0f : c.gain;
            v.gain.To(c.gain, c.ramp);
            return;
        }
        case Op::Set:
            // A stopping voice ignores Set, which would otherwise turn its fade round and leave it
            // marked as stopping but still sounding.
            if (Voice* v = Find(c.id); v && !v->stopping) {
                v->gain.To(c.gain, c.ramp);
                v->pitch = std::max(c.pitch, 0.0f);
            }
            return;
        case Op::Stop:
            if (Voice* v = Find(c.id)) {
                // The slot is not freed here: MixVoice or Skip does that once the gain has come
                // down to 0.
                v->stopping = true;
                v->gain.To(0.0f, c.ramp);
            }
            return;
        case Op::Bus:
            buses_[static_cast<std::size_t>(c.bus)].To(c.gain, c.ramp);
            return;
        case Op::Pause:
            paused_ = c.flag;
            master_.To(paused_ ? 0.0f : 1.0f, kPauseFade);
            return;
    }
}

// Adds the voice to `out`, so the caller clears the block first. `frames` may not exceed kBlock,
// the length of both the stream buffer and the bus gains.
void AudioMixer::MixVoice(Voice& v, float* out, int frames, const float* busGain) noexcept {
    if (v.stream) {
        v.stream->Read(streamBlock_.data(), frames);
        for (int i = 0; i < frames; ++i)
            out[i] += streamBlock_[static_cast<std::size_t>(i)] * v.gain.Next() * busGain[i];
        if (v.stopping && v.gain.value <= 0.0f) v.id = 0;
        return;
    }
    for (int i = 0; i < frames; ++i) {
        const auto at = static_cast<std::size_t>(v.position);
        const float frac = static_cast<float>(v.position - static_cast<double>(at));
        const float a = v.samples[at];
        // The last sample blends into the first when looping and into itself otherwise, so nothing
        // past the end is read. At position 2.25 the result is a quarter of the way from sample 2
        // to sample 3.
        const std::size_t nextAt = at + 1 < v.length ? at + 1 : (v.loop ? 0 : at);
        const float sample = a + (v.samples[nextAt] - a) * frac;
        out[i] += sample * v.gain.Next() * busGain[i];
        v.position += v.pitch;
        if (v.position >= static_cast<double>(v.length)) {
            if (!v.loop) {
                v.id = 0;
                return;
            }
            // Keeps the overshoot, so a loop stays in time: with length 1000, position 1001
            // becomes 1. fmod also covers a pitch that jumps over the whole clip.
            v.position = std::fmod(v.position, static_cast<double>(v.length));
        }
    }
    if (v.stopping && v.gain.value <= 0.0f) v.id = 0;
}

void AudioMixer::TakeCommands() noexcept {
    // Head is read once: commands pushed while these are applied wait for the next call, which
    // bounds the work done here.
    const std::size_t head = head_.load(std::memory_order_acquire);
    std::size_t tail = tail_.load(std::memory_order_relaxed);
    while (tail != head) {
        Apply(ring_[tail]);
        tail = (tail + 1) % kCommandCapacity;
    }
    tail_.store(tail, std::memory_order_release);
}

void AudioMixer::Skip(int frames) noexcept {
    TakeCommands();
    master_.value = master_.target;
    for (Ramp& bus : buses_)
        bus.value = bus.target;
    // Comes after the commands, so the ring still drains during a pause and a resume can get
    // through.
    if (paused_) return;  // holds: nothing moves
    for (Voice& v : voices_) {
        if (v.id == 0) continue;
        v.gain.value = v.gain.target;
        if (v.stopping && v.gain.value <= 0.0f) {
            v.id = 0;
            continue;
        }
        if (v.stream) continue;  // nobody hears where it is
        v.position += static_cast<double>(v.pitch) * frames;
        if (v.position < static_cast<double>(v.length)) continue;
        if (v.loop) {
            v.position = std::fmod(v.position, static_cast<double>(v.length));
        } else {
            v.id = 0;
        }
    }
}

void AudioMixer::Mix(float* out, int frames) noexcept {
    TakeCommands();

    for (int done = 0; done < frames; done += kBlock) {
        const int n = std::min(kBlock, frames - done);
        float* block = out + done;
        std::fill(block, block + n, 0.0f);
        // The voices play on through the 240-sample pause fade and hold once master reaches 0.
        // Commands are still taken meanwhile.
        if (paused_ && master_.value <= 0.0f) continue;  // holds: nothing moves
        std::array<float, kBlock> master{};
        for (int i = 0; i < n; ++i)
            master[static_cast<std::size_t>(i)] = master_.Next();
        // Bus and master ramps advance once per sample here, ahead of the voices. If each voice
        // called Next() on its bus, a ramp would run faster the more voices shared it.
        for (std::size_t b = 0; b < buses_.size(); ++b) {
            for (int i = 0; i < n; ++i) {
                const auto at = static_cast<std::size_t>(i);
                busGains_[b][at] = buses_[b].Next() * master[at];
            }
        }
        for (Voice& v : voices_) {
            if (v.id != 0) MixVoice(v, block, n, busGains_[static_cast<std::size_t>(v.bus)].data());
        }
        // Voices that add up beyond full scale bend instead of clipping.
        for (int i = 0; i < n; ++i)
            block[i] = Limit(block[i]);
    }
}

// Includes voices that are fading out after a stop.
int AudioMixer::activeVoices() const noexcept {
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.id != 0; }));
}

}  // namespace engine
