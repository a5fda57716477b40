#pragma once

#include <memory>
#include <string>

#include "app/desktop/ad_overlay.h"
#include "app/desktop/gpu_resources.h"
#include "app/desktop/scene_renderer.h"
#include "app/desktop/ui_renderer.h"
#include "app/desktop/window.h"

namespace platform {
class World;
}

namespace app::desktop {

// The window with everything that draws into it: the 3-D view, the UI and the ads on top.
class FrontEnd {
public:
    FrontEnd() = default;
    ~FrontEnd();
    FrontEnd(const FrontEnd&) = delete;
    FrontEnd& operator=(const FrontEnd&) = delete;

    // Opens the window and builds the programs and fonts. False with the reason.
    bool open(const WindowDef& def, platform::AssetLibrary& assets, std::string& error);
    // Draws the world as it stands after its step (the picture is shown by present()).
    void draw(platform::World& world);
    void present() { window_->swap(); }

    Window& window() { return *window_; }
    AdOverlay& ads() { return ads_; }
    int drawnMeshes() const { return scene_ ? scene_->drawnMeshes() : 0; }

private:
    // Declared first so that the GL objects below go before the context.
    std::unique_ptr<Window> window_;
    std::unique_ptr<GpuResources> resources_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<UiRenderer> ui_;
    AdOverlay ads_;
};

}  // namespace app::desktop
