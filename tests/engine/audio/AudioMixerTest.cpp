// The mixer as the audio device's callback runs it: what it mixes, and that it allocates
// nothing while it does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/AudioMixer.h"
#include "support/CountingNew.h"

namespace {

using engine::AudioBus;
using engine::AudioClip;
using engine::AudioMixer;

AudioClip Constant(float value, size_t samples) {
    return AudioClip{std::vector<float>(samples, value)};
}

// A stream of a constant that counts the samples asked of it.
struct Steady final : engine::AudioStream {
    long read = 0;
    void Read(float* out, int frames) noexcept override {
        std::fill(out, out + frames, 0.01f);
        read += frames;
    }
};

TEST(AudioMixer, ThirtyTwoVoicesMixWithoutAnAllocationInTheCallback) {
    AudioMixer mixer;
    const AudioClip clip = Constant(0.01f, 4800);
    Steady stream;
    std::vector<float> out(512);
    for (std::uint32_t id = 1; id <= 31; ++id)
        ASSERT_TRUE(mixer.Play(id, clip, AudioBus::Effects, 1.0f, 1.0f + 0.01f * id, true));
    ASSERT_TRUE(mixer.PlayStream(32, stream, AudioBus::Music, 1.0f));

    testing_support::CountingNew::Start();
    for (int block = 0; block < 20; ++block) {
        mixer.Set(1, 0.5f, 1.0f);
        mixer.Mix(out.data(), static_cast<int>(out.size()));
    }
    EXPECT_EQ(testing_support::CountingNew::Stop(), 0);
    EXPECT_EQ(mixer.activeVoices(), 32);
    EXPECT_NEAR(out.back(), 0.01f * 31.5f, 1e-4f);
    EXPECT_EQ(stream.read, 20 * 512) << "a stream is read once a sample";
}

TEST(AudioMixer, VoicesEndBusesSilenceAndAPauseHoldsWhereItStopped) {
    struct Case {
        const char* what;
        bool loop;
        void (*before)(AudioMixer&);
        float expected;  // the last sample of the second block
    };
    const Case cases[] = {
        {"a one-shot ends", false, [](AudioMixer&) {}, 0.0f},
        {"a loop goes on", true, [](AudioMixer&) {}, 0.5f},
        {"a muted bus is silent", true,
         [](AudioMixer& m) { m.SetBusGain(AudioBus::Effects, 0.0f); }, 0.0f},
        {"the other bus plays on", true, [](AudioMixer& m) { m.SetBusGain(AudioBus::Music, 0.0f); },
         0.5f},
        {"paused is silent", true, [](AudioMixer& m) { m.SetPaused(true); }, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AudioMixer mixer;
        const AudioClip shortClip = Constant(0.5f, 300);
        ASSERT_TRUE(mixer.Play(7, shortClip, AudioBus::Effects, 1.0f, 1.0f, c.loop));
        c.before(mixer);
        std::vector<float> out(512);
        mixer.Mix(out.data(), 512);
        mixer.Mix(out.data(), 512);
        EXPECT_EQ(out.back(), c.expected);
    }

    // A looped voice held by a pause goes on from the same sample when resumed.
    AudioMixer mixer;
    AudioClip ramp;
    for (int i = 0; i < 48000; ++i)
        ramp.samples.push_back(static_cast<float>(i) / 48000.0f);
    ASSERT_TRUE(mixer.Play(3, ramp, AudioBus::Music, 1.0f, 1.0f, true));
    std::vector<float> out(1000);
    mixer.Mix(out.data(), 1000);
    const float before = out.back();
    mixer.SetPaused(true);
    for (int i = 0; i < 10; ++i)
        mixer.Mix(out.data(), 1000);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float s) { return s == 0.0f; }));
    mixer.SetPaused(false);
    mixer.Mix(out.data(), 1000);
    // Less than the 1000 samples of the ten paused blocks and the fades further on.
    EXPECT_NEAR(out.back(), before + 1000.0f / 48000.0f, 600.0f / 48000.0f);
}

TEST(AudioMixer, AFullRingDropsTheCommandAndTellsTheCaller) {
    AudioMixer mixer;
    size_t taken = 0;
    while (mixer.Stop(1))
        ++taken;
    EXPECT_EQ(taken, AudioMixer::kCommandCapacity - 1);
    std::vector<float> out(64);
    mixer.Mix(out.data(), 64);  // the mixing side takes them all
    EXPECT_TRUE(mixer.Stop(1));
}

}  // namespace
