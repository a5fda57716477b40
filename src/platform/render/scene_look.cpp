/*
 * Copies the component's look into the render system's shared settings once per enable, so the
 * last one enabled wins.
 */
#include "platform/render/scene_look.h"

#include "platform/core/world.h"
#include "platform/render/render_system.h"

namespace platform {

void SceneLook::onEnable() {
    RenderSettings& s = world().system<RenderSystem>().settings;
    s.sky = sky;
    s.ambientColor = ambientColor;
    s.fog = fog;
    s.fogColor = fogColor;
    s.fogStart = fogStart;
    s.fogEnd = fogEnd;
}

}  // namespace platform
