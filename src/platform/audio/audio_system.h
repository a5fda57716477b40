#pragma once

#include <memory>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/core/world.h"

namespace platform {

class AudioListener;
class AudioSource;

// The audio model of a world: advances every enabled source's playback in the frame's animation
// step, on unscaled time, and hands the sounds to the backend.
class AudioSystem final : public System {
public:
    explicit AudioSystem(World& world);

    void onAnimate() override;

    // The sounds playing now with their effective volume (0 when the listener silences them).
    std::vector<PlayingSound> playing() const;
    // A source's effective volume: its own, times AudioListener::volume unless it ignores it;
    // 0 when muted, held by the listener's pause, or when no listener is enabled.
    float effectiveVolume(const AudioSource& source) const;
    bool listenerEnabled() const;

    // The null backend until the front end sets its own.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }

    void add(AudioSource& s) { sources_.push_back(&s); }
    void remove(AudioSource& s);
    void add(AudioListener& l) { listeners_.push_back(&l); }
    void remove(AudioListener& l);

    uint64_t nextVoice() { return nextVoice_++; }

private:
    World& world_;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
    uint64_t nextVoice_ = 1;
};

}  // namespace platform
