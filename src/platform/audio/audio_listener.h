#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/reflect.h"

namespace platform {

// The ears of the scene. While no listener is enabled on an active object the scene is silent:
// every source's effective volume is 0, also for sources that ignore the listener's volume.
class AudioListener final : public Behaviour {
public:
    // Master volume 0..1 of every source that does not ignore it.
    static inline float volume = 1;
    // Holds every source that does not ignore the pause where it is, silent.
    static inline bool pause = false;

    static auto reflect() { return Reflect<AudioListener>("AudioListener"); }

protected:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace platform
