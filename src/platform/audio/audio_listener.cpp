/*
 * Registers the listener with its world's AudioSystem while it is enabled and removes it on
 * disable.
 */
#include "platform/audio/audio_listener.h"

#include "platform/audio/audio_system.h"
#include "platform/core/world.h"

namespace platform {

void AudioListener::onEnable() {
    world().system<AudioSystem>().add(*this);
}

void AudioListener::onDisable() {
    world().system<AudioSystem>().remove(*this);
}

}  // namespace platform
