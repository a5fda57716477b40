#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/reflect.h"
#include "platform/core/world.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"

namespace garage {

// Gives three materials, once at start, the texture that belongs to the vehicle stored under
// "Vehicle": the vehicles share the materials and each has a texture of its own.
class SetBikeTextures final : public platform::Behaviour {
public:
    std::shared_ptr<platform::Material> mat1;
    std::shared_ptr<platform::Material> mat2;
    std::shared_ptr<platform::Material> mat3;
    std::vector<std::shared_ptr<platform::Texture>> textures;  // entry i for vehicle number i + 1
    std::int32_t index = 0;                                    // stored "Vehicle" - 1, taken at start

    void SetTexture();

    static platform::Reflect<SetBikeTextures> reflect();

protected:
    // Before the first frame: reads "Vehicle" and applies its texture; a number outside the list
    // (none stored gives -1) changes nothing.
    void onStart() override;
};

}  // namespace garage
