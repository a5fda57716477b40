#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/animation_clip.h"
#include "platform/anim/clip_player.h"
#include "platform/core/behaviour.h"
#include "platform/core/reflect.h"

namespace platform {

// A boolean parameter of an animator, with its value when the component is created.
struct AnimatorParameter {
    std::string name;
    bool defaultValue = false;

    static auto reflect() {
        return Reflect<AnimatorParameter>("AnimatorParameter")
            .field("name", &AnimatorParameter::name)
            .field("defaultValue", &AnimatorParameter::defaultValue);
    }
};

// A state plays one clip of the animator (by the clip's name) while it is current.
struct AnimatorState {
    std::string name;
    std::string clip;  // name of a clip in `clips` or `inlineClips`; empty: holds the pose

    static auto reflect() {
        return Reflect<AnimatorState>("AnimatorState")
            .field("name", &AnimatorState::name)
            .field("clip", &AnimatorState::clip);
    }
};

// Moves from one state to another as soon as a parameter has the value asked for.
struct AnimatorTransition {
    std::string from;  // state name; empty: from any state
    std::string to;
    std::string parameter;
    bool value = true;

    static auto reflect() {
        return Reflect<AnimatorTransition>("AnimatorTransition")
            .field("from", &AnimatorTransition::from)
            .field("to", &AnimatorTransition::to)
            .field("parameter", &AnimatorTransition::parameter)
            .field("value", &AnimatorTransition::value);
    }
};

// States with clips and transitions driven by boolean parameters: a dialogue box's "IsOpen"
// opens and closes it. Transitions are taken in the animation step, at most one per frame, in
// list order; the new state's clip starts from its beginning.
class Animator final : public Behaviour {
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;                           // empty: the first state
    std::vector<std::shared_ptr<AnimationClip>> clips;  // clip files
    std::vector<AnimationClip> inlineClips;             // clips written in the scene
    bool unscaledTime = false;                          // runs while the game is paused
    float speed = 1;                                    // multiplies the clock

    // Sets a parameter; an unknown name changes nothing (with a log line).
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    const std::string& currentState() const { return current_; }
    bool isPlaying() const { return player_.playing(); }

    static auto reflect() {
        return Reflect<Animator>("Animator")
            .field("parameters", &Animator::parameters)
            .field("states", &Animator::states)
            .field("transitions", &Animator::transitions)
            .field("defaultState", &Animator::defaultState)
            .field("clips", &Animator::clips)
            .field("inlineClips", &Animator::inlineClips)
            .field("unscaledTime", &Animator::unscaledTime)
            .field("speed", &Animator::speed);
    }

protected:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

private:
    friend class AnimSystem;
    void advance(float dt);
    void enter(const std::string& state);

    std::map<std::string, bool, std::less<>> values_;
    std::string current_;
    bool entered_ = false;
    ClipPlayer player_;
};

}  // namespace platform
