#pragma once

#include <string>
#include <string_view>

#include "platform/audio/audio_clip.h"

namespace platform {

// Synthesises one of the game's built-in sounds (name without "generated:"): "engine" and "skid"
// loop seamlessly (pitch them with the source), "coin", "checkpoint", "click", "swoosh", "crash",
// "fanfare" and "jingle" are short effects, "tick" ticks when looped, "boost" is a looping roar,
// "music" is the menus' looping tune and "music_rural", "music_desert", "music_city",
// "music_forest" and "music_yard" those of the levels' looks.
// False for an unknown name.
bool synthesizeSound(std::string_view name, AudioClip& out);
std::string generatedSoundNames();

}  // namespace platform
