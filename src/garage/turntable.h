#pragma once

#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace garage {

// The garage's turning stand: turns its object steadily about the vertical axis.
class Turntable final : public platform::Behaviour {
public:
    float degreesPerSecond = 20;  // positive turns clockwise seen from above

    static platform::Reflect<Turntable> reflect();

protected:
    void onFrame() override;
};

}  // namespace garage
