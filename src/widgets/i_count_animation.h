#pragma once

#include <string>

#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace platform {
class AudioSource;
class Label;
}  // namespace platform

namespace widgets {

// Counts a number label up from 0 to the number it held, on unscaled time (so also while the
// game is paused), ticking while it counts. The slide it arrives with starts it.
class iCountAnimation final : public platform::Behaviour {
public:
    static constexpr float kCountSpeed = 1000;  // units of value per second
    static constexpr float kFinishWithin = 0.05f;

    platform::Ref<platform::Label> text;                       // the label on this object, found at creation
    std::string originalText;                                  // the label's text at creation
    float originalValue = 0;                                   // the number to count to
    float targetValue = 0;                                     // the number shown now
    bool actNow = false;                                       // counting has been started
    bool endedAnimation = false;                               // counting has finished
    platform::Ref<platform::AudioSource> countingAudioSource;  // ticks while counting

    // Reads the label's number (invariant: "." for decimals, "," for groups, a sign in front or
    // behind, blanks around) as the number to count to and shows "0". A text that is not a number
    // changes nothing.
    void GetNumber();
    // Starts counting; the ticking plays on through the pause and at its own volume.
    void Count();

    static platform::Reflect<iCountAnimation> reflect();

protected:
    void onCreate() override;
    // Every frame: one step of the count toward `originalValue`.
    void onFrame() override;
};

}  // namespace widgets
