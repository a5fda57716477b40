/*
 * Drives the listener and the sounds object with one flag read from the store, at start and
 * whenever SettingDialogue has stored a new choice.
 */
#include "settings/sounds.h"

#include "platform/audio/audio_listener.h"
#include "platform/core/object.h"
#include "platform/store/prefs.h"
#include "progress/keys.h"

namespace settings {

void Sounds::onStart() {
    SetAudioListener();
}

// Takes no argument, so a caller must store the choice first.
void Sounds::SetAudioListener() {
    bool on = platform::prefs(world()).getInt(progress::kSound, 0) == 1;
    if (audioListener) {
        audioListener->setEnabled(on);
    }
    if (soundsObj) {
        soundsObj->setActive(on);
    }
}

platform::Reflect<Sounds> Sounds::reflect() {
    return platform::Reflect<Sounds>("Sounds")
        .field("audioListener", &Sounds::audioListener)
        .field("soundsObj", &Sounds::soundsObj)
        .method("SetAudioListener", &Sounds::SetAudioListener);
}

}  // namespace settings
