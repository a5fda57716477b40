/*
 * Points a material's main texture at one entry of a list, and leaves the material as it was when
 * the index falls outside the list or no material is set.
 */
#include "garage/vehicle_texture.h"

namespace garage {

platform::Reflect<VehicleTexture> VehicleTexture::reflect() {
    return platform::Reflect<VehicleTexture>("VehicleTexture")
        .field("material", &VehicleTexture::material)
        .field("textures", &VehicleTexture::textures)
        .method("SetTexture", &VehicleTexture::SetTexture);
}

void VehicleTexture::SetTexture(std::int32_t index) {
    if (!material || index < 0 || static_cast<std::size_t>(index) >= textures.size()) {
        return;
    }
    material->mainTexture = textures[static_cast<std::size_t>(index)];
}

}  // namespace garage
