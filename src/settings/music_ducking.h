#pragma once

#include <vector>

#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace platform {
class AudioSource;
}

namespace settings {

// Keeps the music under what the player reads: while any of `panels` is shown (a pause menu, a
// result panel, a settings panel), the music fades down to a share of its volume, and back up
// when they close.
class MusicDucking final : public platform::Behaviour {
public:
    platform::Ref<platform::AudioSource> music;  // the background music
    std::vector<platform::Ref<platform::Object>> panels;
    float duckedShare = 0.35f;  // of the music's own volume while a panel is shown
    float fadeSeconds = 0.3f;   // s from full to ducked and back

    static platform::Reflect<MusicDucking> reflect();

    // The share of its own volume the music plays at now, 1 when nothing is shown.
    float share() const { return share_; }

protected:
    void onStart() override;
    void onLateFrame() override;

private:
    float volume_ = 1;  // the music's own volume, as its scene set it
    float share_ = 1;
};

}  // namespace settings
