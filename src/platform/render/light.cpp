/*
 * Registers the light with the render system when enabled and removes it when disabled.
 */
#include "platform/render/light.h"

#include "platform/core/world.h"
#include "platform/render/render_system.h"

namespace platform {

void Light::onEnable() {
    world().system<RenderSystem>().add(*this);
}

void Light::onDisable() {
    world().system<RenderSystem>().remove(*this);
}

}  // namespace platform
