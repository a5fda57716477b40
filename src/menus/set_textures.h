#pragma once

#include <memory>
#include <vector>

#include "platform/core/reflect.h"
#include "platform/core/world.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"

namespace menus {

// Gives a scene with the level environment its stored day or night look when the scene starts:
// the sky, the main textures of the environment's materials and the lighting rigs.
class SetTextures final : public platform::Behaviour {
public:
    std::vector<std::shared_ptr<platform::Material>> environmentMaterials;  // materials whose texture changes
    std::vector<std::shared_ptr<platform::Texture>> dayTextures;    // for the material at the same index
    std::vector<std::shared_ptr<platform::Texture>> nightTextures;  // for the material at the same index
    std::vector<std::shared_ptr<platform::Material>> skyBoxes;      // index 0 day, index 1 night
    platform::Ref<platform::Object> dayLight;                       // the day's lighting rig
    platform::Ref<platform::Object> nightLight;                     // the night's lighting rig

    void SetDayMode();
    void SetNightMode();

    static platform::Reflect<SetTextures> reflect();

protected:
    // Before the first frame: "Mode" "Day" or "Night" picks the look; anything else keeps the scene's.
    void onStart() override;

private:
    void apply(size_t sky, const std::vector<std::shared_ptr<platform::Texture>>& textures,
               const platform::Ref<platform::Object>& on, const platform::Ref<platform::Object>& off);
};

}  // namespace menus
