#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/animation_clip.h"
#include "platform/anim/clip_player.h"
#include "platform/core/behaviour.h"
#include "platform/core/reflect.h"

namespace platform {

// Plays named clips on its object, one at a time: playing a clip stops the one that was playing.
// Playback advances with the frame's animation step, on game time unless `unscaledTime`.
class Animation final : public Behaviour {
public:
    std::shared_ptr<AnimationClip> clip;                // the default clip, also playable by name
    std::vector<std::shared_ptr<AnimationClip>> clips;  // clip files
    std::vector<AnimationClip> inlineClips;             // clips written in the scene
    bool playAutomatically = true;                      // plays `clip` whenever the component is enabled
    bool unscaledTime = false;                          // runs while the game is paused
    float speed = 1;                                    // multiplies the clock; 0 holds the pose

    // Plays the default clip; false when there is none.
    bool Play();
    // Plays the clip of that name from its start; false (playing on as before) when there is none.
    bool Play(const std::string& name);
    void Stop();
    bool isPlaying() const { return player_.playing(); }
    bool IsPlaying(const std::string& name) const;
    // The clip of that name, or null.
    std::shared_ptr<const AnimationClip> GetClip(const std::string& name) const;
    // The name of the clip playing, or empty.
    std::string playingClip() const;
    // Seconds into the clip playing.
    float time() const { return player_.time(); }

    static auto reflect() {
        return Reflect<Animation>("Animation")
            .field("clip", &Animation::clip)
            .field("clips", &Animation::clips)
            .field("inlineClips", &Animation::inlineClips)
            .field("playAutomatically", &Animation::playAutomatically)
            .field("unscaledTime", &Animation::unscaledTime)
            .field("speed", &Animation::speed)
            .method("Play", static_cast<bool (Animation::*)(const std::string&)>(&Animation::Play))
            .method("Stop", &Animation::Stop);
    }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class AnimSystem;
    void advance(float dt);

    ClipPlayer player_;
};

}  // namespace platform
