/*
 * Swaps the clip of the background music once, at start, through the first SoundSettings found in
 * the world.
 */
#include "settings/level_music.h"

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "settings/sound_settings.h"

namespace settings {

void LevelMusic::onStart() {
    SoundSettings* sound = world().findFirst<SoundSettings>();
    platform::AudioSource* music = sound ? sound->backgrondSound.get() : nullptr;
    if (!music || !clip || music->clip == clip) {
        return;
    }
    const bool playing = music->isPlaying();
    music->clip = clip;
    // A source that was playing is restarted on the new clip; a silent one stays silent.
    if (playing) {
        music->Stop();
        music->Play();
    }
}

platform::Reflect<LevelMusic> LevelMusic::reflect() {
    return platform::Reflect<LevelMusic>("LevelMusic").field("clip", &LevelMusic::clip);
}

}  // namespace settings
