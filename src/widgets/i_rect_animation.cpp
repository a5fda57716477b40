/*
 * Moves an element from a start position at one side to its resting place, a step per frame.
 * onCreate records the resting place, SetOffset moves the element away from it, and onFrame brings
 * it back once Animate or onEnable has set actNow. On arrival the slide either ends at once or
 * hands over to a counting label below it, whose last step sets endedAnimation here.
 */
#include "widgets/i_rect_animation.h"

#include "platform/audio/audio_source.h"
#include "platform/ui/rect_transform.h"
#include "widgets/i_count_animation.h"

namespace widgets {
namespace {

// Returns the target itself once it lies within one step, so the result cannot overshoot.
// Otherwise the offset is scaled down to the step: from (-1000, 0) to (0, 0) with a step of 80,
// the factor is 0.08 and the result (-920, 0).
platform::Vec2 moveTowards(platform::Vec2 from, platform::Vec2 to, float maxDistance) {
    platform::Vec2 d = to - from;
    float length = d.length();
    if (length <= maxDistance || length == 0) {
        return to;
    }
    return from + d * (maxDistance / length);
}

}  // namespace

void iRectAnimation::onCreate() {
    getRect = getComponent<platform::RectTransform>();
    if (getRect) {
        // This must be read before SetOffset overwrites the position, or the start position would
        // become the resting place.
        originalPosition = getRect->anchoredPosition;
    }
    SetOffset();
}

void iRectAnimation::onEnable() {
    if (actWhenEnabled) {
        SetOffset();
        actNow = true;
        endedAnimation = false;
    }
}

// Replaces one coordinate and keeps the other from the resting place: with a rest at (120, -40),
// Left gives (-1000, -40) and Top gives (120, 500).
void iRectAnimation::SetOffset() {
    if (!getRect) {
        return;
    }
    switch (slideFrom) {
        case Left:
            getRect->anchoredPosition = {-kSideStartX, originalPosition.y};
            break;
        case Right:
            getRect->anchoredPosition = {kSideStartX, originalPosition.y};
            break;
        case Top:
            getRect->anchoredPosition = {originalPosition.x, kEdgeStartY};
            break;
        case Buttom:
            getRect->anchoredPosition = {originalPosition.x, -kEdgeStartY};
            break;
        default:
            break;
    }
}

void iRectAnimation::Animate() {
    actNow = true;
}

void iRectAnimation::onFrame() {
    if (!actNow || endedAnimation || !getRect) {
        return;
    }
    // While it waits, the element stays at its start position. The other slide's flag also covers
    // that slide's count, so this one starts after the number is complete.
    if (playWhenThisEnds && !playWhenThisEnds->endedAnimation) {
        return;
    }
    if (slidingAudioSource && playSound && !slidingAudioSource->isPlaying()) {
        slidingAudioSource->Play();
    }
    getRect->anchoredPosition = moveTowards(getRect->anchoredPosition, originalPosition,
                                            kSlideSpeed * world().time().unscaledDeltaTime);
    if ((getRect->anchoredPosition - originalPosition).length() < kArriveWithin) {
        arrive();
    }
}

// Runs again on each frame while the label is counting, because endedAnimation is still false
// then; the check of actNow below keeps Count from being called a second time.
void iRectAnimation::arrive() {
    if (slidingAudioSource && playSound && slidingAudioSource->isPlaying()) {
        slidingAudioSource->Stop();
    }
    getRect->anchoredPosition = originalPosition;
    iCountAnimation* count = object().getComponentInChildren<iCountAnimation>();
    // A label that has already counted (a second slide-in) will not count again, so the slide
    // ends here rather than wait for it forever.
    if (!count || count->endedAnimation) {
        end();
        return;
    }
    if (!count->actNow) {
        count->Count();
    }
}

void iRectAnimation::end() {
    endedAnimation = true;
    // A slide that starts over on enabling stays enabled, ready for the next onEnable.
    if (!actWhenEnabled) {
        setEnabled(false);
    }
}

platform::Reflect<iRectAnimation> iRectAnimation::reflect() {
    return platform::Reflect<iRectAnimation>("iRectAnimation")
        .field("slideFrom", &iRectAnimation::slideFrom)
        .field("actWhenEnabled", &iRectAnimation::actWhenEnabled)
        .field("playSound", &iRectAnimation::playSound)
        .field("getRect", &iRectAnimation::getRect)
        .field("originalPosition", &iRectAnimation::originalPosition)
        .field("actNow", &iRectAnimation::actNow)
        .field("endedAnimation", &iRectAnimation::endedAnimation)
        .field("playWhenThisEnds", &iRectAnimation::playWhenThisEnds)
        .field("slidingAudioSource", &iRectAnimation::slidingAudioSource)
        .method("SetOffset", &iRectAnimation::SetOffset)
        .method("Animate", &iRectAnimation::Animate);
}

}  // namespace widgets
