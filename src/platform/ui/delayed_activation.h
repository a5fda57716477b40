#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/core/reflect.h"
#include "platform/ui/canvas_group.h"

namespace platform {

// Activates `target` once `delaySeconds` of real time have passed since this component started,
// fading `fadeIn` from transparent to opaque meanwhile: the game's title shows for a moment before
// whatever the target starts (the loading screen) takes over.
class DelayedActivation final : public Behaviour {
public:
    Ref<Object> target;         // activated when the delay is over
    float delaySeconds = 1.5f;  // s of unscaled time
    Ref<CanvasGroup> fadeIn;    // faded in over `fadeSeconds`; may be empty
    float fadeSeconds = 0.5f;   // s

    static auto reflect() {
        return Reflect<DelayedActivation>("DelayedActivation")
            .field("target", &DelayedActivation::target)
            .field("delaySeconds", &DelayedActivation::delaySeconds)
            .field("fadeIn", &DelayedActivation::fadeIn)
            .field("fadeSeconds", &DelayedActivation::fadeSeconds);
    }

protected:
    void onStart() override;
    void onFrame() override;

private:
    float waited_ = 0;
    bool done_ = false;
};

}  // namespace platform
