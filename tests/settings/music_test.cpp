#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/register_types.h"
#include "platform/core/asset.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "settings/level_music.h"
#include "settings/music_ducking.h"
#include "settings/sound_settings.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// A scene's background music as the sounds prefab sets it up: the menus' tune, switched by the
// scene's sound settings.
struct MusicScene {
    MusicScene() {
        platform::registerAudioTypes();
        music = world.createObjectWith<platform::AudioSource>("Music");
        music->loop = true;
        music->volume = 0.4f;
        music->clip = tune("generated:music");
        auto* settings = world.createObjectWith<settings::SoundSettings>("Sounds");
        settings->backgrondSound = music;
    }
    std::shared_ptr<platform::AudioClip> tune(const std::string& name) {
        std::string error;
        auto clip = platform::assets(world).load<platform::AudioClip>(name, error);
        EXPECT_TRUE(clip) << error;
        return clip;
    }

    platform::World world;
    platform::AudioSource* music = nullptr;
};

// The level put in play brings its look's tune, playing on at once if the music was playing, and
// a level without one leaves the scene's tune alone.
TEST(LevelMusic, TheLevelInPlayBringsItsOwnTune) {
    for (bool playing : {true, false}) {
        SCOPED_TRACE(playing);
        MusicScene scene;
        if (playing) {
            scene.music->Play();
        }
        scene.world.step(kFrame);
        const auto menus = scene.music->clip;
        scene.world.createObjectWith<settings::LevelMusic>("Level Without A Tune");
        scene.world.step(kFrame);
        EXPECT_EQ(scene.music->clip, menus);
        auto* level = scene.world.createObject("Level 7");
        level->setActive(false);
        auto* tune = level->addComponent<settings::LevelMusic>();
        tune->clip = scene.tune("generated:music_desert");
        scene.world.step(kFrame);
        EXPECT_EQ(scene.music->clip, menus) << "a level that is not in play changes nothing";
        level->setActive(true);
        scene.world.step(kFrame);
        EXPECT_EQ(scene.music->clip, tune->clip);
        EXPECT_EQ(scene.music->isPlaying(), playing);
    }
}

// While a panel is shown the music fades down to its ducked share, in real time even though the
// panel pauses the game, and back up once the panel closes.
TEST(MusicDucking, TheMusicGoesQuietUnderAShownPanel) {
    MusicScene scene;
    auto* panel = scene.world.createObject("Pause Panel");
    panel->setActive(false);
    auto* ducking = scene.world.createObjectWith<settings::MusicDucking>("Ducking");
    ducking->music = scene.music;
    ducking->panels = {panel};
    ducking->duckedShare = 0.25f;
    ducking->fadeSeconds = 0.3f;
    for (int i = 0; i < 30; ++i) {
        scene.world.step(kFrame);
    }
    EXPECT_FLOAT_EQ(scene.music->volume, 0.4f);
    panel->setActive(true);
    scene.world.time().timeScale = 0;
    scene.world.step(kFrame);
    EXPECT_LT(scene.music->volume, 0.4f);
    EXPECT_GT(scene.music->volume, 0.1f) << "it fades rather than drops";
    for (int i = 0; i < 30; ++i) {
        scene.world.step(kFrame);
    }
    EXPECT_FLOAT_EQ(scene.music->volume, 0.4f * 0.25f);
    panel->setActive(false);
    scene.world.time().timeScale = 1;
    for (int i = 0; i < 30; ++i) {
        scene.world.step(kFrame);
    }
    EXPECT_FLOAT_EQ(scene.music->volume, 0.4f);
}

}  // namespace
