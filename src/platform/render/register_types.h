#pragma once

namespace platform {

// Registers the render components (MeshRenderer, Light, Camera, SceneLook) and the loaders of
// the asset kinds "texture", "material" and "mesh". Safe to call more than once.
void registerRenderTypes();

}  // namespace platform
