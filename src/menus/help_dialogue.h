#pragma once

#include <string>

#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace platform {
class Label;
}

namespace menus {

// The help panel of the first level: how to drive with the control scheme in use, the keys only
// for a player who has used a keyboard, and a text of its own for the free run.
class HelpDialogue final : public platform::Behaviour {
public:
    platform::Ref<platform::Object> dialogue;  // the panel
    platform::Ref<platform::Label> helpText;   // filled when the panel opens; may be empty
    std::string goalText;                      // what a career level asks for
    std::string freeRunText;                   // what the free run is for
    std::string tiltText;                      // driving with the "Tilt" scheme
    std::string buttonsText;                   // with "Buttons"
    std::string wheelText;                     // with "Steering", the on-screen wheel
    std::string keysText;                      // the keys, once a keyboard was used

    void ShowDialogue();
    void HideDialogue();
    bool isShown() const;
    // The text for the play mode, the stored control scheme and the keyboard in use.
    std::string text() const;

    static platform::Reflect<HelpDialogue> reflect();

protected:
    // Before the first frame: opens the panel in level 1.
    void onStart() override;
    // Once the level has ended the panel closes: the result dialogue takes the screen.
    void onFrame() override;
};

}  // namespace menus
