#pragma once

#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/core/reflect.h"
#include "platform/ui/label.h"

namespace platform::vehicle {

class StuntDetector;

// The HUD's stunt pop-up: as a stunt of the driven vehicle scores, it names it with its points
// ("Front Flip +500"; stunts landed together share the pop-up) and the combo it was scored with,
// pops in large, holds, then fades out.
class StuntPopup final : public Behaviour {
public:
    Ref<Object> popup;         // shown while a stunt is on screen; scaled as it pops in
    Ref<Label> stuntText;      // names and points
    Ref<Label> comboText;      // "COMBO x1.5" while a chain runs; may be empty
    float showSeconds = 1.8f;  // s on screen, the fade included

    static auto reflect() {
        return platform::Reflect<StuntPopup>("StuntPopup")
            .field("popup", &StuntPopup::popup)
            .field("stuntText", &StuntPopup::stuntText)
            .field("comboText", &StuntPopup::comboText)
            .field("showSeconds", &StuntPopup::showSeconds);
    }

    // What the pop-up says for a stunt (points rounded to whole ones).
    static std::string line(const std::string& name, float points);

protected:
    void onStart() override;
    // After the frame's work: the physics steps have scored what landed in this frame.
    void onLateFrame() override;

private:
    void show(const StuntDetector& stunts, float gained);

    Ref<StuntDetector> stunts_;
    float lastScore_ = 0;
    float age_ = 1e9f;
};

}  // namespace platform::vehicle
