/*
 * Opens a window and composes each frame in it from the 3-D scene, the UI and the ads. Both
 * renderers hold a reference to one shared set of GPU resources, so that set is created before
 * them and destroyed after them, while the window outlives all three. A successful open() must
 * come before draw().
 */
#include "app/desktop/front_end.h"

#include "platform/core/world.h"
#include "platform/services/sdk_runtime.h"
#include "platform/ui/ui_system.h"

namespace app::desktop {

FrontEnd::~FrontEnd() {
    // GL objects first, while their context still exists.
    ui_.reset();
    scene_.reset();
    resources_.reset();
    window_.reset();
}

bool FrontEnd::open(const WindowDef& def, platform::AssetLibrary& assets, std::string& error) {
    window_ = std::make_unique<Window>();
    if (!window_->open(def, error)) {
        return false;
    }
    resources_ = std::make_unique<GpuResources>();
    resources_->create();
    scene_ = std::make_unique<SceneRenderer>(*resources_);
    ui_ = std::make_unique<UiRenderer>(*resources_);
    return scene_->create(error) && ui_->create(assets, error);
}

void FrontEnd::draw(platform::World& world) {
    int w = window_->width();
    int h = window_->height();
    ui_->prepare(world.system<platform::UiSystem>().collectDrawList(), w, h);
    // The UI is prepared before the scene is drawn because the scene is told what the UI will
    // cover; the prepared UI then goes on top.
    scene_->drawWorld(world, w, h, ui_->opaqueCover());
    ui_->drawPrepared();
    if (auto* sdk = world.findSystem<platform::SdkRuntime>()) {
        ads_.draw(*sdk, *ui_, w, h);
    }
    // Comes last, when the frame's draws no longer need what it may delete.
    resources_->collect();
}

}  // namespace app::desktop
