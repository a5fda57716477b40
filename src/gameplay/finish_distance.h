#pragma once

#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace platform {
class Label;
}

namespace gameplay {

// On a level won at a finish line, the HUD shows how far the finish is: the metres left along the
// level's driving line from the player's vehicle to the line (straight across without a driving
// line). Other levels hide the panel.
class FinishDistance final : public platform::Behaviour {
public:
    platform::Ref<platform::Object> panel;  // shown only on a finish-line level
    platform::Ref<platform::Label> text;    // "420 m"

    static platform::Reflect<FinishDistance> reflect();

    // Metres from `vehicle` to the finish line of `level`, or -1 when the level has none.
    static float metresLeft(const platform::Object& level, const platform::Object& vehicle);

protected:
    void onFrame() override;
};

}  // namespace gameplay
