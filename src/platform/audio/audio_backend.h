#pragma once

#include <cstdint>
#include <vector>

namespace platform {

class AudioClip;
class AudioSource;

// One sound that plays this frame, as a mixer reads it.
struct PlayingSound {
    uint64_t voice = 0;  // the same for as long as the sound plays
    const AudioSource* source = nullptr;
    const AudioClip* clip = nullptr;
    double position = 0;  // s into the clip, where the model stands
    float volume = 0;     // effective 0..1: source, listener and its volume; 0 when silenced
    float pitch = 1;
    bool loop = false;
    bool oneShot = false;
    bool held = false;  // held by the listener's pause
};

// Where the sounds go: the desktop front end mixes them to a device; headless nothing does.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // After each frame's audio step, with every sound that plays. A sound missing from the list
    // has stopped; a voice seen before continues (the mixer keeps its own position smooth and
    // drifts back to `position`).
    virtual void update(const std::vector<PlayingSound>& sounds) = 0;
};

// Plays nothing: headless runs and tests.
class NullAudioBackend final : public AudioBackend {
public:
    void update(const std::vector<PlayingSound>& sounds) override { (void)sounds; }
};

}  // namespace platform
