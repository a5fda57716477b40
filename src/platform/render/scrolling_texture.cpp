#include "platform/render/scrolling_texture.h"

#include <cmath>

#include "platform/core/world.h"
#include "platform/render/mesh_renderer.h"

namespace platform {

void ScrollingTexture::onFrame() {
    auto* renderer = getComponent<MeshRenderer>();
    if (!renderer || !renderer->material) {
        return;
    }
    // Only the fraction matters to a repeating texture; keeping it small keeps it precise.
    double t = world().time().time;
    auto shift = [t](float perSecond) {
        double s = static_cast<double>(perSecond) * t;
        return static_cast<float>(s - std::floor(s));
    };
    renderer->material->offset = {shift(speed.x), shift(speed.y)};
}

}  // namespace platform
