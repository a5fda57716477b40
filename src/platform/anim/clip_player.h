#pragma once

#include <cstdint>
#include <memory>

#include "platform/anim/animation_clip.h"
#include "platform/core/ref.h"

namespace platform {

class Behaviour;

// Plays one clip onto an object: keeps the time, samples the pose and fires the events that
// playback passes, each once per pass. Shared by Animation and Animator.
class ClipPlayer {
public:
    // Starts `clip` from its beginning; the first advance fires events at time 0.
    void play(std::shared_ptr<const AnimationClip> clip, int64_t frame);
    void stop();
    bool playing() const { return playing_; }
    const AnimationClip* clip() const { return clip_.get(); }
    // Seconds into the current pass of the clip.
    float time() const { return localTime_; }

    // Moves playback on by `dt` seconds (none in the frame it was started), poses `root` and fires
    // the events passed. Events may stop or restart this player, or destroy the object: the
    // remaining events of the step are then dropped.
    void advance(Object& root, float dt, int64_t frame);

private:
    struct Window {
        float from;
        float to;
        bool includeFrom;
        bool forward;
    };
    void collect(const Window& w, std::vector<const AnimationEvent*>& out) const;

    std::shared_ptr<const AnimationClip> clip_;
    double time_ = 0;  // s since the start, not wrapped
    float localTime_ = 0;
    bool playing_ = false;
    bool fresh_ = false;  // nothing fired yet since play
    int64_t startFrame_ = -1;
    uint64_t serial_ = 0;  // changes with every play and stop
};

}  // namespace platform
