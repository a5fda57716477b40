#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/reflect.h"
#include "platform/core/world.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"

namespace garage {

// Swaps the main texture of one of a vehicle's materials for a texture picked by index (the
// garage's paint buttons). The material is shared, so every renderer that uses it changes with it.
class VehicleTexture final : public platform::Behaviour {
public:
    std::shared_ptr<platform::Material> material;
    std::vector<std::shared_ptr<platform::Texture>> textures;  // the choices

    // An index outside the list changes nothing.
    void SetTexture(std::int32_t index);

    static platform::Reflect<VehicleTexture> reflect();
};

}  // namespace garage
