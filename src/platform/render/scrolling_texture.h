#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/reflect.h"

namespace platform {

// Slides the main texture of its renderer's material with game time, so water (or a conveyor, a
// flowing sign) moves. The material is shared: every renderer drawing it moves along, and several
// of these components on the same material agree, since the shift follows the clock rather than
// adding up frame by frame. The shift replaces the material's own offset.
class ScrollingTexture final : public Behaviour {
public:
    Vec2 speed{0.02f, 0.05f};  // texture repeats per second, in u and v

    static auto reflect() {
        return Reflect<ScrollingTexture>("ScrollingTexture").field("speed", &ScrollingTexture::speed);
    }

protected:
    void onFrame() override;
};

}  // namespace platform
