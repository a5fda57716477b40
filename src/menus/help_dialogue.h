#pragma once

#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace menus {

// The help panel of the first level.
class HelpDialogue final : public platform::Behaviour {
public:
    platform::Ref<platform::Object> dialogue;  // the panel

    void ShowDialogue();
    void HideDialogue();
    bool isShown() const;

    static platform::Reflect<HelpDialogue> reflect();

protected:
    // Before the first frame: opens the panel in level 1.
    void onStart() override;
    // Once the level has ended the panel closes: the result dialogue takes the screen.
    void onFrame() override;
};

}  // namespace menus
