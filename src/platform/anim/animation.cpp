/*
 * Plays one clip at a time on the component's object by handing it to a ClipPlayer. Enabling
 * registers the component with AnimSystem, whose step calls advance; disabling unregisters it
 * without stopping the player, so playback freezes where it is.
 */
#include "platform/anim/animation.h"

#include "platform/anim/anim_system.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace platform {

std::shared_ptr<const AnimationClip> Animation::GetClip(const std::string& name) const {
    return findClip(clip, clips, inlineClips, name);
}

bool Animation::Play() {
    if (!clip) {
        return false;
    }
    player_.play(clip, world().time().frameCount);
    return true;
}

bool Animation::Play(const std::string& name) {
    auto c = GetClip(name);
    if (!c) {
        log::warn("anim", "no clip named \"" + name + "\" on \"" + object().path() + "\"");
        return false;
    }
    player_.play(std::move(c), world().time().frameCount);
    return true;
}

void Animation::Stop() {
    player_.stop();
}

bool Animation::IsPlaying(const std::string& name) const {
    return player_.playing() && player_.clip() && player_.clip()->name == name;
}

std::string Animation::playingClip() const {
    return player_.playing() && player_.clip() ? player_.clip()->name : std::string();
}

void Animation::onEnable() {
    world().system<AnimSystem>().add(*this);
    // This runs at each enable, so enabling again restarts the default clip from 0, even if
    // another clip was frozen midway.
    if (playAutomatically && clip) {
        Play();
    }
}

void Animation::onDisable() {
    world().system<AnimSystem>().remove(*this);
}

void Animation::advance(float dt) {
    // A negative speed counts as 0, so time does not run backwards.
    player_.advance(object(), dt * std::max(0.0f, speed), world().time().frameCount);
}

}  // namespace platform
