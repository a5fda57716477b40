/*
 * Runs the count-up of a number label, step by step in onFrame. GetNumber has to come before
 * Count, because it stores the goal and resets the label to "0"; a sliding parent then calls Count
 * on arrival. When the goal is reached, the count marks that parent slide as ended, which releases
 * a slide waiting for it.
 */
#include "widgets/i_count_animation.h"

#include <algorithm>
#include <cfloat>

#include "platform/audio/audio_source.h"
#include "platform/ui/format.h"
#include "platform/ui/label.h"
#include "widgets/i_rect_animation.h"

namespace widgets {

void iCountAnimation::onCreate() {
    text = getComponent<platform::Label>();
    if (text) {
        originalText = text->text;
    }
}

// A label that is missing or holds no number leaves the goal as it was, 0 by default, and the
// count then ends on its first frame.
void iCountAnimation::GetNumber() {
    if (!text) {
        return;
    }
    std::optional<double> number =
        platform::format::parseNumber(text->text, platform::format::invariantLocale());
    if (!number) {
        return;
    }
    // A number past the float range counts to the largest float instead of to infinity.
    originalValue =
        static_cast<float>(std::clamp(*number, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
    text->text = "0";
}

void iCountAnimation::Count() {
    if (countingAudioSource) {
        countingAudioSource->ignoreListenerPause = true;
        countingAudioSource->ignoreListenerVolume = true;
    }
    actNow = true;
}

void iCountAnimation::onFrame() {
    if (!actNow || endedAnimation) {
        return;
    }
    // Starting the clip again whenever it has run out keeps the ticking going for the whole count.
    if (countingAudioSource && !countingAudioSource->isPlaying()) {
        countingAudioSource->Play();
    }
    // At 1000 units per second, a frame of 0.02 s adds 20, so a count to 500 takes 25 frames.
    targetValue = platform::math::moveTowards(targetValue, originalValue,
                                              kCountSpeed * world().time().unscaledDeltaTime);
    if (text) {
        text->text = platform::format::f0(targetValue);
    }
    if (originalValue - targetValue > kFinishWithin) {
        return;
    }
    if (countingAudioSource && countingAudioSource->isPlaying()) {
        countingAudioSource->Stop();
    }
    if (text) {
        text->text = platform::format::f0(originalValue);
    }
    // The slide leaves its own end to the count, so this flag must be set here even when there is
    // no label to write to.
    if (auto* slide = object().getComponentInParent<iRectAnimation>()) {
        slide->endedAnimation = true;
    }
    endedAnimation = true;
    setEnabled(false);
}

platform::Reflect<iCountAnimation> iCountAnimation::reflect() {
    return platform::Reflect<iCountAnimation>("iCountAnimation")
        .field("text", &iCountAnimation::text)
        .field("originalText", &iCountAnimation::originalText)
        .field("originalValue", &iCountAnimation::originalValue)
        .field("targetValue", &iCountAnimation::targetValue)
        .field("actNow", &iCountAnimation::actNow)
        .field("endedAnimation", &iCountAnimation::endedAnimation)
        .field("countingAudioSource", &iCountAnimation::countingAudioSource)
        .method("GetNumber", &iCountAnimation::GetNumber)
        .method("Count", &iCountAnimation::Count);
}

}  // namespace widgets
