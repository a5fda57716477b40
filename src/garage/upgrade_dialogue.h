#pragma once

#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace garage {

// Opens and closes the garage's upgrade panel.
class UpgradeDialogue final : public platform::Behaviour {
public:
    platform::Ref<platform::Object> dialogue;  // the upgrade panel

    void ShowDialogue();
    void HideDialogue();

    bool isOpen() const;

    static platform::Reflect<UpgradeDialogue> reflect();
};

}  // namespace garage
