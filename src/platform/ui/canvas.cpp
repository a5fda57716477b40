/*
 * Answers a canvas's size questions from the world's UiSystem on each call.
 */
#include "platform/ui/canvas.h"

#include "platform/core/world.h"
#include "platform/ui/ui_system.h"

namespace platform {

float Canvas::scaleFactor() const {
    return world().system<UiSystem>().scaleOf(*this);
}

Vec2 Canvas::size() const {
    // Pixels over pixels per unit: 1920 by 1080 at scale 1.5 gives 1280 by 720.
    return world().system<UiSystem>().screenSize() / scaleFactor();
}

void Canvas::onCreate() {
    world().system<UiSystem>();
}

}  // namespace platform
