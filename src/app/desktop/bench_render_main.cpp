// Frames per second of the window at each quality level, beside a bare clear-and-swap loop of the
// same window and the floor (one full-screen quad sampling a 1024 x 1024 texture tiled twice,
// trilinear), timed before and after the levels; each level's frame is also given in floors, its
// time over the floor's, which holds across the machine's changes of speed. With the CPU time of
// all the process's threads per frame (the software rasteriser's too):
//   nitroyard-bench-render [--assets DIR] [--scene NAME] [--frames N] [--windowed WxH]
//                          [--data-dir DIR] [--level N] [--play N] [--autopilot]
// --level picks one quality level; --play the career level to play (stored in the data folder,
// unlocked with all before it); --autopilot drives it, as a player would.
#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/desktop/floor_quad.h"
#include "app/desktop/front_end.h"
#include "app/game.h"
#include "platform/core/asset.h"
#include "platform/core/world.h"
#include "platform/render/quality_settings.h"
#include "platform/store/prefs.h"
#include "platform/ui/ui_system.h"
#include "progress/keys.h"
#include "progress/progress.h"

namespace {

double cpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Timing {
    double wall = 0;  // seconds
    double cpu = 0;   // seconds of all the process's threads (the rasteriser's too)
    double main = 0;  // seconds of this thread: the game, vertex work and handing out the frame
};

Timing timeFrames(int frames, const std::function<void()>& frame) {
    uint64_t start = SDL_GetPerformanceCounter();
    double cpuStart = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    double mainStart = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    for (int i = 0; i < frames; ++i) {
        frame();
    }
    glFinish();
    Timing t;
    t.wall = static_cast<double>(SDL_GetPerformanceCounter() - start) /
             static_cast<double>(SDL_GetPerformanceFrequency());
    t.cpu = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;
    t.main = cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - mainStart;
    return t;
}

void report(const std::string& name, int frames, const Timing& t, const std::string& extra) {
    std::printf("%-22s %8.1f fps  %6.2f ms  cpu %6.2f ms, main thread %5.2f ms%s\n", name.c_str(),
                frames / t.wall, 1000 * t.wall / frames, 1000 * t.cpu / frames, 1000 * t.main / frames,
                extra.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    app::Options options;
    options.scene = "Game Play";
    int frames = 300;
    int only = -1;
    int play = 0;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
        if (a == "--assets" && next) {
            options.assetsDir = argv[++i];
        } else if (a == "--scene" && next) {
            options.scene = argv[++i];
        } else if (a == "--frames" && next) {
            frames = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--level" && next) {
            only = std::atoi(argv[++i]);
        } else if (a == "--play" && next) {
            play = std::atoi(argv[++i]);
        } else if (a == "--autopilot") {
            options.autopilot = true;
        } else if (a == "--gles") {
            options.gles = true;
        } else if (a == "--data-dir" && next) {
            options.dataDir = argv[++i];
        } else if (a == "--windowed" && next &&
                   std::sscanf(next, "%dx%d", &options.width, &options.height) == 2) {
            ++i;
        } else {
            std::fprintf(stderr, "nitroyard-bench-render: unknown argument \"%s\"\n", a.c_str());
            return 2;
        }
    }
    app::Game game(options);
    std::string error;
    if (game.openDataFolder(error) != app::Game::FolderStatus::Opened) {
        std::fprintf(stderr, "nitroyard-bench-render: %s\n", error.c_str());
        return 2;
    }
    if (play > 0) {
        platform::Prefs& store = platform::prefs(game.world());
        progress::Progress(store).setLevel(play);
        progress::Progress(store).setUnlockedLevels(
            std::max(play, progress::Progress(store).unlockedLevels(1)));
    }
    if (!game.loadAssets(error) || !game.startScene(error)) {
        std::fprintf(stderr, "nitroyard-bench-render: %s\n", error.c_str());
        return 2;
    }
    app::desktop::WindowDef def;
    def.width = options.width;
    def.height = options.height;
    def.vsync = false;
    def.gles = options.gles;
    app::desktop::FrontEnd front;
    if (!front.open(def, platform::assets(game.world()), error)) {
        std::fprintf(stderr, "nitroyard-bench-render: %s\n", error.c_str());
        return 2;
    }
    platform::World& world = game.world();
    world.system<platform::UiSystem>().setScreenSize(front.window().width(), front.window().height());
    std::printf("renderer: %s\n", front.window().renderer().c_str());
    std::printf("window: %dx%d, scene \"%s\", %d frames each\n", front.window().width(),
                front.window().height(), options.scene.c_str(), frames);
    if (play > 0) {
        std::printf("playing level %d%s\n", progress::Progress(platform::prefs(world)).level(0),
                    options.autopilot ? ", driven by the autopilot" : "");
    }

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
    timeFrames(30, clearAndSwap);
    report("clear and swap", frames, timeFrames(frames, clearAndSwap), "");

    app::desktop::FloorQuad floor;
    if (!floor.create(error)) {
        std::fprintf(stderr, "nitroyard-bench-render: %s\n", error.c_str());
        return 2;
    }
    auto floorFrame = [&] {
        pump();
        floor.draw(front.window().width(), front.window().height());
        front.present();
    };
    timeFrames(30, floorFrame);
    Timing floorBefore = timeFrames(frames, floorFrame);
    report("floor", frames, floorBefore, "");
    std::vector<std::pair<std::string, double>> levels;  // a level's name and its seconds a frame

    for (int level = 0; level < platform::QualitySettings::count(); ++level) {
        if (only >= 0 && level != only) {
            continue;
        }
        platform::QualitySettings::setLevel(level);
        auto frame = [&] {
            pump();
            game.frame(1.0f / 60.0f);
            front.draw(world);
            front.present();
        };
        timeFrames(30, frame);
        Timing t = timeFrames(frames, frame);
        const std::string name = std::to_string(level) + " " + platform::QualitySettings::current().name;
        report(name, frames, t, "  (" + std::to_string(front.drawnMeshes()) + " meshes drawn)");
        levels.emplace_back(name, t.wall / frames);
    }
    timeFrames(30, floorFrame);
    Timing floorAfter = timeFrames(frames, floorFrame);
    report("floor again", frames, floorAfter, "");
    const double floorFrameSeconds = (floorBefore.wall + floorAfter.wall) / 2 / frames;
    for (const auto& [name, seconds] : levels) {
        std::printf("%-22s %8.2f floors\n", name.c_str(), seconds / floorFrameSeconds);
    }
    return 0;
}
