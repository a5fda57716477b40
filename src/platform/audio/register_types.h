#pragma once

namespace platform {

// Registers the audio components (AudioSource, AudioListener) and the loader of the asset kind
// "audio". Safe to call more than once.
void registerAudioTypes();

}  // namespace platform
