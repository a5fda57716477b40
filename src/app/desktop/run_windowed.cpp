#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <optional>

#include "app/desktop/desktop.h"
#include "app/desktop/front_end.h"
#include "app/desktop/input_mapper.h"
#include "app/desktop/screenshot.h"
#include "app/desktop/sdl_audio_backend.h"
#include "app/frame_loop.h"
#include "app/game.h"
#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/services/sdk_runtime.h"
#include "platform/ui/ui_system.h"

namespace app::desktop {

namespace {

int fail(const std::string& message, int status) {
    std::fprintf(stderr, "nitroyard: %s\n", message.c_str());
    return status;
}

// The pointer goes to an ad on screen first, else to the UI. A press an ad took stays with it
// until the release, so the UI never sees half of it.
class GamePointer final : public PointerSink {
public:
    GamePointer(platform::World& world, FrontEnd& front) : world_(world), front_(front) {}

    void down(platform::Vec2 at) override {
        auto* sdk = world_.findSystem<platform::SdkRuntime>();
        if (sdk && front_.ads().press(*sdk, at, front_.window().width(), front_.window().height())) {
            takenByAd_ = true;
            return;
        }
        world_.system<platform::UiSystem>().pointerDown(at);
    }
    void move(platform::Vec2 at) override {
        if (!takenByAd_) {
            world_.system<platform::UiSystem>().pointerMove(at);
        }
    }
    void up(platform::Vec2 at) override {
        if (takenByAd_) {
            takenByAd_ = false;
            return;
        }
        world_.system<platform::UiSystem>().pointerUp(at);
    }

private:
    platform::World& world_;
    FrontEnd& front_;
    bool takenByAd_ = false;
};

}  // namespace

int runWindowed(Game& game) {
    const Options& o = game.options();
    std::string error;
    if (!displayAvailable(error)) {
        return fail(error + "; run it with --headless to play without a window", 2);
    }
    // A script or a screenshot wants repeatable frames: fixed frame times, no waiting for the display.
    bool fixedFrames = !o.script.empty() || !o.screenshot.empty();
    WindowDef def;
    def.width = std::max(o.width, 1);
    def.height = std::max(o.height, 1);
    def.fullscreen = o.fullscreen;
    def.gles = o.gles;
    def.vsync = !fixedFrames;
    FrontEnd front;
    if (!front.open(def, game.assetsDir(), error)) {
        return fail(error + "; run it with --headless to play without a window", 2);
    }
    platform::log::info("desktop", "drawing with " + front.window().renderer());

    FrameLoop loop(game);
    if (!loop.start(error)) {
        return fail(error, 2);
    }
    platform::World& world = game.world();
    auto& ui = world.system<platform::UiSystem>();
    ui.setScreenSize(front.window().width(), front.window().height());

    auto audio = std::make_unique<SdlAudioBackend>();
    if (audio->open(error)) {
        world.system<platform::AudioSystem>().setBackend(std::move(audio));
    } else {
        platform::log::warn("desktop", error + "; the game runs silent");
    }

    InputMapper input;
    input.start();
    GamePointer pointer(world, front);
    uint64_t last = SDL_GetPerformanceCounter();
    double tick = 1.0 / static_cast<double>(SDL_GetPerformanceFrequency());
    while (true) {
        SDL_Event e;
        bool open = true;
        while (SDL_PollEvent(&e)) {
            open = input.handle(e, world.input(), pointer, front.window()) && open;
        }
        if (!open) {
            break;
        }
        if (front.window().refreshSize()) {
            ui.setScreenSize(front.window().width(), front.window().height());
        }
        uint64_t now = SDL_GetPerformanceCounter();
        // A stall (a dragged window, a debugger) must not become one huge step.
        auto dt = static_cast<float>(std::clamp(static_cast<double>(now - last) * tick, 0.0, 0.1));
        last = now;
        if (fixedFrames) {
            dt = o.dt;
        }
        try {
            input.update(dt, world.input());
            bool going = loop.step(dt);
            if (!loop.failure().empty()) {
                return fail(loop.failure(), 1);
            }
            if (!going) {
                break;
            }
            front.draw(world);
        } catch (const std::exception& ex) {
            platform::log::error("desktop", std::string("a frame failed: ") + ex.what());
        }
        // Unscaled time, so a game paused before the moment does not hold the screenshot back.
        if (!o.screenshot.empty() && world.time().unscaledTime + 1e-9 >= o.screenshotAt) {
            int w = front.window().width();
            int h = front.window().height();
            if (!writePng(o.screenshot, w, h, readWindowPixels(w, h), error)) {
                return fail("screenshot: " + error, 1);
            }
            return 0;
        }
        front.present();
        if (loop.shown()) {
            break;
        }
    }
    if (!o.screenshot.empty()) {
        return fail("the game ended before the screenshot at " + std::to_string(o.screenshotAt) + " s", 1);
    }
    return 0;
}

}  // namespace app::desktop
