/*
 * Turns the stored vehicle number into a list index at start and puts that one texture on up to
 * three shared materials.
 */
#include "garage/set_bike_textures.h"

#include "platform/core/math.h"
#include "platform/store/prefs.h"
#include "progress/keys.h"
#include "progress/progress.h"

namespace garage {

platform::Reflect<SetBikeTextures> SetBikeTextures::reflect() {
    return platform::Reflect<SetBikeTextures>("SetBikeTextures")
        .field("mat1", &SetBikeTextures::mat1)
        .field("mat2", &SetBikeTextures::mat2)
        .field("mat3", &SetBikeTextures::mat3)
        .field("textures", &SetBikeTextures::textures)
        .field("index", &SetBikeTextures::index)
        .method("SetTexture", &SetBikeTextures::SetTexture);
}

void SetBikeTextures::onStart() {
    // Replaces whatever index the scene set. Stored 3 gives index 2; the saturating subtraction
    // keeps the smallest integer from overflowing.
    index = platform::math::saturatingSub(progress::Progress(platform::prefs(world())).vehicle(0), 1);
    if (index < 0 || static_cast<std::size_t>(index) >= textures.size()) {
        return;
    }
    const std::shared_ptr<platform::Texture>& texture = textures[static_cast<std::size_t>(index)];
    // Looping over pointers reaches the members themselves without copying them; an empty material
    // is skipped.
    for (const std::shared_ptr<platform::Material>* mat : {&mat1, &mat2, &mat3}) {
        if (*mat) {
            (*mat)->mainTexture = texture;
        }
    }
}

void SetBikeTextures::SetTexture() {}

}  // namespace garage
