/*
 * Makes the animation components known to the type registry and wraps the clip loader so that its
 * result is handed on as a base Asset pointer.
 */
#include "platform/anim/register_types.h"

#include "platform/anim/animation.h"
#include "platform/anim/animator.h"
#include "platform/core/reflect.h"

namespace platform {

void registerAnimTypes() {
    types().add<Animation>();
    types().add<Animator>();
    registerAssetLoader(AnimationClip::kAssetKind,
                        [](AssetLibrary& from, const std::string& path, std::string& error) {
                            return std::shared_ptr<Asset>(loadAnimationClip(from, path, error));
                        });
}

}  // namespace platform
