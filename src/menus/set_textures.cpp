/*
 * Gives the scene one of two looks from a stored setting. onStart picks SetDayMode or
 * SetNightMode, and both come down to apply, which gets a sky index, a texture list, the light to
 * turn on and the one to turn off. The materials are shared and changed in place, so whatever else
 * uses the same material changes with them.
 */
#include "menus/set_textures.h"

#include "platform/core/log.h"
#include "platform/render/render_system.h"
#include "platform/store/prefs.h"
#include "progress/keys.h"

namespace menus {

void SetTextures::onStart() {
    // A setting that was never stored reads as kDay, so the day look is the default.
    std::string mode = platform::prefs(world()).getString(progress::kMode, progress::kDay);
    if (mode == progress::kDay) {
        SetDayMode();
    } else if (mode == progress::kNight) {
        SetNightMode();
    }
}

void SetTextures::SetDayMode() {
    apply(0, dayTextures, dayLight, nightLight);
}
void SetTextures::SetNightMode() {
    apply(1, nightTextures, nightLight, dayLight);
}

void SetTextures::apply(size_t sky, const std::vector<std::shared_ptr<platform::Texture>>& textures,
                        const platform::Ref<platform::Object>& on,
                        const platform::Ref<platform::Object>& off) {
    // A missing sky skips only this step: with one entry in skyBoxes, night's index 1 fails the
    // size test and the present sky stays, while textures and lights still change.
    if (sky < skyBoxes.size() && skyBoxes[sky]) {
        world().system<platform::RenderSystem>().settings.sky = skyBoxes[sky];
    }
    // A scene with fewer textures than materials keeps the textures it has for the rest.
    if (textures.size() < environmentMaterials.size()) {
        platform::log::warn("menus", "SetTextures on \"" + object().path() + "\" has " +
                                         std::to_string(textures.size()) + " textures for " +
                                         std::to_string(environmentMaterials.size()) + " materials");
    }
    // Stops at the shorter list: with 5 materials and 3 textures, i runs from 0 to 2 and materials
    // 3 and 4 are left alone.
    for (size_t i = 0; i < environmentMaterials.size() && i < textures.size(); ++i) {
        if (environmentMaterials[i]) {
            environmentMaterials[i]->mainTexture = textures[i];
        }
    }
    if (on) {
        on->setActive(true);
    }
    if (off) {
        off->setActive(false);
    }
}

platform::Reflect<SetTextures> SetTextures::reflect() {
    return platform::Reflect<SetTextures>("SetTextures")
        .field("environmentMaterials", &SetTextures::environmentMaterials)
        .field("dayTextures", &SetTextures::dayTextures)
        .field("nightTextures", &SetTextures::nightTextures)
        .field("skyBoxes", &SetTextures::skyBoxes)
        .field("dayLight", &SetTextures::dayLight)
        .field("nightLight", &SetTextures::nightLight)
        .method("SetDayMode", &SetTextures::SetDayMode)
        .method("SetNightMode", &SetTextures::SetNightMode);
}

}  // namespace menus
