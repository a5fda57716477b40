#include <cstdio>

#include "app/autopilot.h"
#include "app/game.h"
#include "app/script_host.h"
#include "app/tilt_stand_in.h"
#include "platform/core/log.h"

namespace app {

int runHeadless(Game& game) {
    const Options& o = game.options();
    std::optional<ScriptRunner> runner;
    GameScriptHost host(game);
    if (!o.script.empty()) {
        std::string error;
        auto script = loadScript(o.script, error);
        if (!script) {
            std::fprintf(stderr, "nitroyard: %s\n", error.c_str());
            return 2;
        }
        runner.emplace(std::move(*script), host);
        runner->frameSeconds = o.dt;
    }
    std::string error;
    if (!game.startScene(error)) {
        std::fprintf(stderr, "nitroyard: %s\n", error.c_str());
        return 2;
    }
    platform::World& world = game.world();
    TiltStandIn tilt;
    long long frame = 0;
    while (true) {
        if (o.limitReached(frame, world.time().unscaledTime)) {
            break;
        }
        if (runner) {
            runner->runFrame();
            if (runner->failed()) {
                std::fprintf(stderr, "nitroyard: %s\n", runner->failure().c_str());
                return 1;
            }
            if (host.quitRequested()) {
                break;
            }
        }
        tilt.update(o.dt, world.input());
        game.frame(o.dt);
        ++frame;
        if (game.quitRequested()) {
            break;
        }
        if (runner && runner->finished() && o.frames < 0 && o.seconds < 0) {
            break;
        }
    }
    return 0;
}

}  // namespace app
