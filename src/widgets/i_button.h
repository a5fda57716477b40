#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/core/reflect.h"
#include "platform/core/world.h"
#include "platform/ui/sprite.h"

namespace widgets {

// A switch drawn by the image on its own object: one sprite when on, another when off.
class iButton final : public platform::Behaviour {
public:
    std::shared_ptr<platform::Sprite> OnImage;   // shown in the "on" state
    std::shared_ptr<platform::Sprite> OffImage;  // shown in the "off" state
    // "On" or "Off" once switched; no value before the first switch. A label on a child of the switch
    // reads "ON" or "OFF" with it.
    std::optional<std::string> state;

    void SetOnState();
    void SetOffState();

    static platform::Reflect<iButton> reflect();
};

}  // namespace widgets
