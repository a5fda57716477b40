// Frames per second of the window at each quality level, beside a bare clear-and-swap loop of the
// same window: nitroyard-bench-render [--assets DIR] [--scene NAME] [--frames N] [--windowed WxH]
//                                      [--data-dir DIR]
#include <epoxy/gl.h>
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "app/desktop/front_end.h"
#include "app/game.h"
#include "platform/core/world.h"
#include "platform/render/quality_settings.h"
#include "platform/ui/ui_system.h"

namespace {

double secondsFor(int frames, const std::function<void()>& frame) {
    uint64_t start = SDL_GetPerformanceCounter();
    for (int i = 0; i < frames; ++i) {
        frame();
    }
    glFinish();
    return static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

int main(int argc, char** argv) {
    app::Options options;
    options.scene = "Game Play";
    int frames = 300;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
        if (a == "--assets" && next) {
            options.assetsDir = argv[++i];
        } else if (a == "--scene" && next) {
            options.scene = argv[++i];
        } else if (a == "--frames" && next) {
            frames = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--data-dir" && next) {
            options.dataDir = argv[++i];
        } else if (a == "--windowed" && next && std::sscanf(next, "%dx%d", &options.width, &options.height) == 2) {
            ++i;
        } else {
            std::fprintf(stderr, "nitroyard-bench-render: unknown argument \"%s\"\n", a.c_str());
            return 2;
        }
    }
    app::Game game(options);
    std::string error;
    if (!game.openDataFolder(error) || !game.loadAssets(error) || !game.startScene(error)) {
        std::fprintf(stderr, "nitroyard-bench-render: %s\n", error.c_str());
        return 2;
    }
    app::desktop::WindowDef def;
    def.width = options.width;
    def.height = options.height;
    def.vsync = false;
    app::desktop::FrontEnd front;
    if (!front.open(def, game.assetsDir(), error)) {
        std::fprintf(stderr, "nitroyard-bench-render: %s\n", error.c_str());
        return 2;
    }
    platform::World& world = game.world();
    world.system<platform::UiSystem>().setScreenSize(front.window().width(), front.window().height());
    std::printf("renderer: %s\n", front.window().renderer().c_str());
    std::printf("window: %dx%d, scene \"%s\", %d frames each\n", front.window().width(), front.window().height(),
                options.scene.c_str(), frames);

    auto pump = [] {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
    };
    auto clearAndSwap = [&] {
        pump();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, front.window().width(), front.window().height());
        glClearColor(0.2f, 0.3f, 0.4f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        front.present();
    };
    secondsFor(30, clearAndSwap);
    double empty = secondsFor(frames, clearAndSwap);
    std::printf("%-22s %8.1f fps  %6.2f ms\n", "clear and swap", frames / empty, 1000 * empty / frames);

    for (int level = 0; level < platform::QualitySettings::count(); ++level) {
        platform::QualitySettings::setLevel(level);
        auto frame = [&] {
            pump();
            game.frame(1.0f / 60.0f);
            front.draw(world);
            front.present();
        };
        secondsFor(30, frame);
        double s = secondsFor(frames, frame);
        std::string name = std::to_string(level) + " " + platform::QualitySettings::current().name;
        std::printf("%-22s %8.1f fps  %6.2f ms  (%d meshes drawn)\n", name.c_str(), frames / s, 1000 * s / frames,
                    front.drawnMeshes());
    }
    return 0;
}
