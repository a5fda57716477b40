/*
 * Switches the scene's music source and its listener from the stored choices. With autoSet both
 * happen at start; otherwise each waits for a call, such as the one SettingDialogue makes after
 * storing a music change.
 */
#include "settings/sound_settings.h"

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/store/prefs.h"
#include "progress/keys.h"

namespace settings {

void SoundSettings::onStart() {
    if (autoSet) {
        SetMusic();
        SetSound();
    }
}

void SoundSettings::SetMusic() {
    if (backgrondSound) {
        backgrondSound->setEnabled(platform::prefs(world()).getInt(progress::kMusic, 0) != 0);
    }
}

// A missing value reads as 0 and means off. A stored 2 would count as on here, while Sounds
// accepts only 1.
void SoundSettings::SetSound() {
    if (audioListener) {
        audioListener->setEnabled(platform::prefs(world()).getInt(progress::kSound, 0) != 0);
    }
}

platform::Reflect<SoundSettings> SoundSettings::reflect() {
    return platform::Reflect<SoundSettings>("SoundSettings")
        .field("audioListener", &SoundSettings::audioListener)
        .field("backgrondSound", &SoundSettings::backgrondSound)
        .field("autoSet", &SoundSettings::autoSet)
        .method("SetMusic", &SoundSettings::SetMusic)
        .method("SetSound", &SoundSettings::SetSound);
}

}  // namespace settings
