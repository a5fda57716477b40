/*
 * Checks the mix that AudioSystem hands to its backend, how playback time advances, and what the
 * sound generator and the WAV decoder produce, without playing anything aloud. A RecordingBackend
 * copies each mix into the fixture's seen list, where a test reads it after World::step. Listener
 * volume and pause are static and outlast the World, so TearDown sets them back for the next test.
 * The generator and decoder tests need no world and work on plain buffers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_synth.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/register_types.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

using namespace platform;

namespace {

std::shared_ptr<AudioClip> sound(const char* name) {
    std::string error;
    // A library made without a directory is enough, as the callers ask for names that begin with
    // "generated:".
    AssetLibrary generated;
    auto c = generated.load<AudioClip>(name, error);
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value. After a failure the caller receives a null clip.
    EXPECT_TRUE(c) << error;
    return c;
}

// Keeps what the mixer was handed last.
class RecordingBackend final : public AudioBackend {
public:
    explicit RecordingBackend(std::vector<PlayingSound>& seen) : seen_(seen) {}
    // The whole list is replaced on each update, so a sound that has stopped is missing from it,
    // not left at volume 0.
    void update(const std::vector<PlayingSound>& sounds) override { seen_ = sounds; }

private:
    std::vector<PlayingSound>& seen_;
};

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerAudioTypes();
        log::setStderr(false);
        listener = world.createObjectWith<AudioListener>("Main Camera");
        world.system<AudioSystem>().setBackend(std::make_unique<RecordingBackend>(seen));
    }
    void TearDown() override {
        AudioListener::volume = 1;
        AudioListener::pause = false;
        log::setStderr(true);
    }
    AudioSource* source(const char* name, const char* clip, bool ignoreVolume = false,
                        bool ignorePause = false) {
        Object* o = world.createObject(name);
        // The source is set up while its object is inactive. Activating it starts playback with
        // the clip and volume already in place, which is why several tests never call Play.
        o->setActive(false);
        auto* s = o->addComponent<AudioSource>();
        s->clip = sound(clip);
        s->loop = true;
        s->volume = 0.8f;
        s->ignoreListenerVolume = ignoreVolume;
        s->ignoreListenerPause = ignorePause;
        o->setActive(true);
        return s;
    }
    float heard(const AudioSource* s) const {
        for (const PlayingSound& p : seen) {
            // One-shots carry the same source pointer, so they are skipped to find the source's
            // own clip.
            if (p.source == s && !p.oneShot) {
                return p.volume;
            }
        }
        // Kept apart from 0, which means that the sound is in the mix but silent.
        return -1;  // not in the mix at all
    }
    World world;
    AudioListener* listener = nullptr;
    std::vector<PlayingSound> seen;
};

TEST_F(AudioTest, ListenerSettingsDecideWhatEachSourceIsHeardAt) {
    AudioSource* music = source("Music", "generated:music");
    AudioSource* counter = source("Counter", "generated:click", true, true);
    // The source volume of 0.8 is multiplied by the master volume, so half master gives 0.4 for
    // the music. The counter ignores both master volume and pause and stays at 0.8, until the
    // listener itself is disabled.
    struct Case {
        const char* what;
        bool listenerOn;
        float master;
        bool pause;
        float music;
        float counter;
    } cases[] = {
        {"normal", true, 1, false, 0.8f, 0.8f},
        {"half master volume", true, 0.5f, false, 0.4f, 0.8f},
        {"listener paused", true, 1, true, 0, 0.8f},
        {"listener disabled: silent, whatever is ignored", false, 0.5f, false, 0, 0},
        {"disabled and paused", false, 1, true, 0, 0},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.what);
        listener->setEnabled(c.listenerOn);
        AudioListener::volume = c.master;
        AudioListener::pause = c.pause;
        world.step(0.1f);
        EXPECT_FLOAT_EQ(heard(music), c.music);
        EXPECT_FLOAT_EQ(heard(counter), c.counter);
        EXPECT_FLOAT_EQ(world.system<AudioSystem>().effectiveVolume(*music), c.music);
        EXPECT_TRUE(music->isPlaying());  // silenced, not stopped
    }
}

TEST_F(AudioTest, PlaybackRunsOnRealTimeAndTheListenersPauseHoldsIt) {
    AudioSource* engine = source("Engine", "generated:engine");
    AudioSource* ticker = source("Ticker", "generated:engine", false, true);
    engine->pitch = 2;
    world.time().timeScale = 0;  // the game's pause does not hold sounds
    world.step(0.1f);
    world.step(0.1f);
    // Two steps of 0.1 s at pitch 2 advance the clip by 0.4 s, even with the time scale at zero.
    EXPECT_NEAR(engine->time(), 0.4f, 1e-5f);  // twice the speed
    EXPECT_NEAR(ticker->time(), 0.2f, 1e-5f);
    AudioListener::pause = true;
    world.step(0.1f);
    EXPECT_NEAR(engine->time(), 0.4f, 1e-5f);
    EXPECT_NEAR(ticker->time(), 0.3f, 1e-5f);
    for (int i = 0; i < 10; ++i) {
        world.step(0.1f);
    }
    // Thirteen steps make 1.3 s, and the position wraps at the clip's length.
    EXPECT_NEAR(ticker->time(), std::fmod(1.3f, ticker->clip->length()), 1e-4f);  // looped round
}

TEST_F(AudioTest, ASoundThatDoesNotLoopEndsAndOneShotsMixOver) {
    AudioSource* s = source("Coin", "generated:coin");
    s->loop = false;
    s->Play();
    s->PlayOneShot(sound("generated:checkpoint"), 0.5f);
    world.step(0.1f);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NE(seen[0].voice, seen[1].voice);
    // The one-shot's scale of 0.5 is multiplied by the source's volume of 0.8.
    EXPECT_FLOAT_EQ(seen[1].volume, 0.4f);
    // Brings the total to 0.5 s, which lies between the ends of the two sounds.
    for (int i = 0; i < 4; ++i) {
        world.step(0.1f);
    }
    EXPECT_FALSE(s->isPlaying());  // 0.4 s clip
    ASSERT_EQ(seen.size(), 1u);    // the 0.7 s one-shot still plays
    EXPECT_TRUE(seen[0].oneShot);
    s->object().setActive(false);  // disabling stops everything it plays
    world.step(0.1f);
    EXPECT_TRUE(seen.empty());
    // With the object inactive, Play must not start anything.
    s->Play();
    EXPECT_FALSE(s->isPlaying());
}

TEST(AudioClip, GeneratedSoundsAreAudibleAndInRange) {
    for (const char* name :
         {"engine", "skid", "coin", "checkpoint", "click", "jingle", "music", "tick", "swoosh", "crash",
          "fanfare", "boost", "music_rural", "music_desert", "music_city", "music_forest", "music_yard"}) {
        SCOPED_TRACE(name);
        AudioClip c;
        ASSERT_TRUE(synthesizeSound(name, c));
        ASSERT_GT(c.frameCount(), 0);
        double energy = 0;
        for (float v : c.samples) {
            ASSERT_TRUE(std::isfinite(v));
            ASSERT_LE(std::fabs(v), 1.0f);
            energy += v * v;
        }
        // The root mean square measures loudness over the whole clip, so a nearly silent sound
        // with one loud sample does not pass.
        EXPECT_GT(std::sqrt(energy / static_cast<double>(c.samples.size())), 0.02);
    }
    AudioClip engine;
    synthesizeSound("engine", engine);
    // A loop without a click: the last sample leads smoothly into the first.
    EXPECT_LT(std::fabs(engine.samples.back() - engine.samples.front()), 0.1f);
}

// Builds a complete WAV file in memory: a 44-byte header followed by the given data. The format,
// channel and bit values are written as passed, even when they make no valid combination, so the
// same helper serves the failing cases.
std::vector<uint8_t> wav(uint16_t format, uint16_t channels, uint16_t bits, std::vector<uint8_t> data) {
    std::vector<uint8_t> b;
    // Writes the low n bytes of v, lowest first, as WAV requires: put(16, 4) gives 16, 0, 0, 0.
    auto put = [&](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) {
            b.push_back(static_cast<uint8_t>(v >> (8 * i)));
        }
    };
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out the first 8 bytes of the file, so it is the remaining 36 header
    // bytes plus the data.
    put(static_cast<uint32_t>(36 + data.size()), 4);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put(16, 4);
    put(format, 2);
    put(channels, 2);
    put(8000, 4);
    // Bytes per second, then bytes per frame: 16-bit stereo gives 32000 and 4.
    put(8000u * channels * bits / 8, 4);
    put(static_cast<uint32_t>(channels * bits / 8), 2);
    put(bits, 2);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    put(static_cast<uint32_t>(data.size()), 4);
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

TEST(AudioClip, WavFilesDecodeOrSayWhyNot) {
    AudioClip c;
    std::string error;
    // Stereo int16: full negative, zero; half positive, full positive.
    ASSERT_TRUE(decodeWav(wav(1, 2, 16, {0x00, 0x80, 0x00, 0x00, 0x00, 0x40, 0xff, 0x7f}), c, error))
        << error;
    EXPECT_EQ(c.channels, 2);
    // Eight data bytes at two channels of two bytes each make two frames.
    EXPECT_EQ(c.frameCount(), 2);
    EXPECT_FLOAT_EQ(c.samples[0], -1.0f);
    // Samples are interleaved, so index 2 is the first channel of the second frame: 0x4000 is
    // 16384, and 16384 / 32768 = 0.5.
    EXPECT_FLOAT_EQ(c.samples[2], 0.5f);
    float f = 0.25f;
    std::vector<uint8_t> bytes(4);
    // Copies the float in the machine's own byte order, which is the file's order on a
    // little-endian machine.
    std::memcpy(bytes.data(), &f, 4);
    ASSERT_TRUE(decodeWav(wav(3, 1, 32, bytes), c, error)) << error;
    EXPECT_FLOAT_EQ(c.samples[0], 0.25f);

    // The first input ends before the WAVE mark, the second has a format other than the integer
    // and float ones used above, and the third has too many channels.
    struct Bad {
        std::vector<uint8_t> bytes;
        const char* why;
    } cases[] = {
        {{'R', 'I', 'F', 'F'}, "RIFF/WAVE"},
        {wav(2, 1, 4, {0, 0}), "unsupported sample format"},
        {wav(1, 6, 16, {0, 0}), "6 channels"},
    };
    for (auto& b : cases) {
        SCOPED_TRACE(b.why);
        EXPECT_FALSE(decodeWav(b.bytes, c, error));
        EXPECT_NE(error.find(b.why), std::string::npos) << error;
    }
    std::vector<uint8_t> truncated = wav(1, 1, 16, {1, 2, 3, 4});
    // One data byte of the four promised remains, which is half a 16-bit sample. Decoding still
    // succeeds, with no complete frame.
    truncated.resize(truncated.size() - 3);  // the data chunk claims more than the file holds
    EXPECT_TRUE(decodeWav(truncated, c, error));
    EXPECT_EQ(c.frameCount(), 0);
}

}  // namespace
