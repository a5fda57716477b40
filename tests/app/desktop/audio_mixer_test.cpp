/*
 * Feeds clips with known sample values through the mixer and checks the numbers that come out.
 * Since ramp gives each sample a value that shows its index, an output value tells which clip
 * frame was read. Output is in stereo pairs, so frame i starts at out[2 * i]. The mixer keeps
 * voice positions between calls, so the order of the mix calls matters.
 */
#include "app/desktop/audio_mixer.h"

#include <gtest/gtest.h>

#include "platform/audio/audio_clip.h"

namespace app::desktop {
namespace {

// A mono clip of rising steps: sample i is i / 100.
platform::AudioClip ramp(int frames, int rate) {
    platform::AudioClip clip;
    clip.channels = 1;
    clip.sampleRate = rate;
    for (int i = 0; i < frames; ++i) {
        clip.samples.push_back(static_cast<float>(i) / 100.0f);
    }
    return clip;
}

platform::PlayingSound sound(const platform::AudioClip& clip, uint64_t voice, float volume) {
    platform::PlayingSound s;
    s.voice = voice;
    // Only the address is kept, so the clip must outlive the sound; the tests hold it in a local
    // variable.
    s.clip = &clip;
    s.volume = volume;
    return s;
}

TEST(AudioMixer, MixesAtTheEffectiveVolumeAndContinuesAcrossBlocks) {
    auto clip = ramp(100, 1000);
    AudioMixer mixer(1000);
    std::vector<float> out(2 * 10, 0.0f);
    mixer.mix({sound(clip, 7, 0.5f)}, 10, out.data());
    EXPECT_FLOAT_EQ(out[2 * 4], 0.04f * 0.5f);
    EXPECT_FLOAT_EQ(out[2 * 4 + 1], out[2 * 4]);  // mono reaches both ears
    std::fill(out.begin(), out.end(), 0.0f);
    // The model still says 0 s; the voice goes on from its own position, not from the start.
    mixer.mix({sound(clip, 7, 0.5f)}, 10, out.data());
    // Ten frames at equal rates used up samples 0 to 9, so this block opens on sample 10: 0.10 *
    // 0.5 = 0.05.
    EXPECT_FLOAT_EQ(out[0], 0.10f * 0.5f);
}

TEST(AudioMixer, PitchLoopAndTheEndOfAClip) {
    auto clip = ramp(10, 1000);
    AudioMixer mixer(1000);
    auto fast = sound(clip, 1, 1);
    fast.pitch = 2;
    fast.loop = true;
    std::vector<float> out(2 * 8, 0.0f);
    mixer.mix({fast}, 8, out.data());
    EXPECT_FLOAT_EQ(out[2 * 3], 0.06f);
    EXPECT_NEAR(out[2 * 5], 0.00f, 1e-6);  // frame 10 wrapped to 0

    AudioMixer once(1000);
    std::vector<float> tail(2 * 20, 0.0f);
    once.mix({sound(clip, 2, 1)}, 20, tail.data());
    EXPECT_FLOAT_EQ(tail[2 * 9], 0.09f);
    EXPECT_EQ(tail[2 * 15], 0.0f);
}

TEST(AudioMixer, SilencedHeldAndStoppedSoundsMakeNoSound) {
    auto clip = ramp(100, 1000);
    AudioMixer mixer(1000);
    auto held = sound(clip, 3, 1);
    held.held = true;
    std::vector<float> out(2 * 10, 0.0f);
    mixer.mix({sound(clip, 1, 0), held}, 10, out.data());
    for (float s : out) {
        EXPECT_EQ(s, 0.0f);
    }
    // Volume 0 and a hold both give silence but keep the voice; leaving a sound out of the list,
    // as the next call does, drops it.
    EXPECT_EQ(mixer.voiceCount(), 2u);
    mixer.mix({}, 10, out.data());
    EXPECT_EQ(mixer.voiceCount(), 0u);
}

TEST(AudioMixer, JumpsToTheModelWhenTheyDriftApart) {
    auto clip = ramp(2000, 1000);
    AudioMixer mixer(1000);
    std::vector<float> out(2, 0.0f);
    mixer.mix({sound(clip, 5, 1)}, 1, out.data());
    auto later = sound(clip, 5, 1);
    later.position = 1.0;  // a second in: far beyond the allowed drift
    out.assign(2, 0.0f);
    mixer.mix({later}, 1, out.data());
    // 1.0 s at 1000 Hz is sample 1000, or 10.0; going on from the first block would give sample 1,
    // or 0.01.
    EXPECT_FLOAT_EQ(out[0], 10.0f);
}

}  // namespace
}  // namespace app::desktop
