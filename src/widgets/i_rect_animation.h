#pragma once

#include "platform/core/math.h"
#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace platform {
class AudioSource;
class RectTransform;
}  // namespace platform

namespace widgets {

// Slides a UI element in from off-screen to where the scene laid it out, on unscaled time (so also
// while the game is paused). When it arrives holding a counting label, the label counts, and the
// slide has ended only once the count has. A slide may wait for another to end, so the rows of a
// panel come in one after the other.
class iRectAnimation final : public platform::Behaviour {
public:
    enum SlideFrom : int32_t { Left = 0, Right = 1, Top = 2, Buttom = 3 };

    static constexpr float kSlideSpeed = 4000;  // canvas units per second
    static constexpr float kArriveWithin = 0.05f;
    // Where an element waits: x for the sides, y for top and bottom (canvas units, not offsets).
    static constexpr float kSideStartX = 1000;
    static constexpr float kEdgeStartY = 500;

    SlideFrom slideFrom = Left;
    bool actWhenEnabled = false;                     // start over each time the element is enabled
    bool playSound = false;                          // play `slidingAudioSource` while sliding
    platform::Ref<platform::RectTransform> getRect;  // the element's rectangle, found at creation
    platform::Vec2 originalPosition;                 // the anchored position at creation: where it rests
    bool actNow = false;                             // sliding has been started
    bool endedAnimation = false;                     // the slide, and its label's count, have finished
    platform::Ref<iRectAnimation> playWhenThisEnds;  // optional: wait until that slide has ended
    platform::Ref<platform::AudioSource> slidingAudioSource;

    // Puts the element at its start position for `slideFrom`.
    void SetOffset();
    // Starts the slide.
    void Animate();

    friend auto reflectEnum(SlideFrom) {
        return platform::Enum<SlideFrom>("SlideFrom")
            .value("Left", Left)
            .value("Right", Right)
            .value("Top", Top)
            .value("Buttom", Buttom);
    }

    static platform::Reflect<iRectAnimation> reflect();

protected:
    void onCreate() override;
    void onEnable() override;
    // Every frame: one step toward the resting position, then the arrival.
    void onFrame() override;

private:
    void arrive();
    void end();
};

}  // namespace widgets
