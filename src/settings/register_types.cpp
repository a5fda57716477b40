/*
 * Adds the settings behaviours to the platform's type registry, one call for each class, so a new
 * behaviour has to be added to this list to be registered with them.
 */
#include "settings/register_types.h"

#include "platform/core/reflect.h"
#include "settings/keyboard_controls.h"
#include "settings/level_music.h"
#include "settings/music_ducking.h"
#include "settings/set_controls.h"
#include "settings/setting_dialogue.h"
#include "settings/sound_settings.h"
#include "settings/sounds.h"

namespace settings {

void registerSettingsTypes() {
    auto& t = platform::types();
    t.add<SettingDialogue>();
    t.add<Sounds>();
    t.add<SoundSettings>();
    t.add<SetControls>();
    t.add<KeyboardControls>();
    t.add<LevelMusic>();
    t.add<MusicDucking>();
}

}  // namespace settings
