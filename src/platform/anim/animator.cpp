/*
 * Runs a small state machine over one ClipPlayer. SetBool stores a value and nothing more; the
 * next advance takes the first transition that matches, enters its state and steps the player in
 * the same call. Live values sit in values_, and a declared parameter missing there falls back to
 * its default.
 */
#include "platform/anim/animator.h"

#include "platform/anim/anim_system.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace platform {

void Animator::onCreate() {
    for (const AnimatorParameter& p : parameters) {
        // emplace keeps an existing entry, so a value set before creation survives, and the first
        // of two parameters with the same name wins.
        values_.emplace(p.name, p.defaultValue);
    }
}

void Animator::onEnable() {
    world().system<AnimSystem>().add(*this);
    // The default state is entered on the first enable alone; later ones resume the current state
    // and clip position.
    if (!entered_) {
        entered_ = true;
        std::string first =
            !defaultState.empty() ? defaultState : (states.empty() ? std::string() : states[0].name);
        if (!first.empty()) {
            enter(first);
        }
    }
}

void Animator::onDisable() {
    world().system<AnimSystem>().remove(*this);
}

void Animator::SetBool(const std::string& name, bool value) {
    auto it = values_.find(name);
    if (it == values_.end()) {
        bool declared = false;
        for (const AnimatorParameter& p : parameters) {
            declared = declared || p.name == name;
        }
        if (!declared) {
            log::warn("anim",
                      "the animator on \"" + object().path() + "\" has no parameter \"" + name + "\"");
            return;
        }
        it = values_.emplace(name, false).first;
    }
    it->second = value;
}

bool Animator::GetBool(const std::string& name) const {
    auto it = values_.find(name);
    if (it != values_.end()) {
        return it->second;
    }
    for (const AnimatorParameter& p : parameters) {
        if (p.name == name) {
            return p.defaultValue;
        }
    }
    return false;
}

void Animator::enter(const std::string& state) {
    current_ = state;
    for (const AnimatorState& s : states) {
        if (s.name != state) {
            continue;
        }
        auto clip = s.clip.empty() ? nullptr : findClip(nullptr, clips, inlineClips, s.clip);
        if (!clip && !s.clip.empty()) {
            log::warn("anim",
                      "the animator state \"" + state + "\" names the missing clip \"" + s.clip + "\"");
        }
        // A null clip halts playback and leaves the object in its last pose.
        player_.play(std::move(clip), world().time().frameCount);
        return;
    }
    // current_ already holds the unknown name, so the transition that led here is not retried in
    // each frame.
    log::warn("anim", "the animator on \"" + object().path() + "\" has no state \"" + state + "\"");
    player_.stop();
}

void Animator::advance(float dt) {
    for (const AnimatorTransition& t : transitions) {
        // Skipping the current state keeps a transition from any state from restarting its clip in
        // each frame. An undeclared parameter reads as false and so matches a transition that asks
        // for false.
        if ((t.from.empty() || t.from == current_) && t.to != current_ && GetBool(t.parameter) == t.value) {
            enter(t.to);
            break;
        }
    }
    player_.advance(object(), dt * std::max(0.0f, speed), world().time().frameCount);
}

}  // namespace platform
