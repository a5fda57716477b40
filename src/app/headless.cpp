/*
 * Plays a run without a window, at the fixed frame time of the options, and turns its end into an
 * exit status.
 */
#include <cstdio>

#include "app/frame_loop.h"
#include "app/game.h"
#include "app/tilt_stand_in.h"

namespace app {

int runHeadless(Game& game) {
    const Options& o = game.options();
    FrameLoop loop(game);
    std::string error;
    if (!loop.start(error)) {
        std::fprintf(stderr, "nitroyard: %s\n", error.c_str());
        return 2;
    }
    platform::World& world = game.world();
    TiltStandIn tilt;
    // Tested before the first step, so a limit already met runs no frame.
    while (!loop.limitReached()) {
        bool going = loop.step(o.dt, [&] { tilt.update(o.dt, world.input()); });
        // step() returns false for a failed script and for a normal quit alike; the failure text
        // tells them apart.
        if (!loop.failure().empty()) {
            std::fprintf(stderr, "nitroyard: %s\n", loop.failure().c_str());
            return 1;
        }
        if (!going || loop.shown()) {
            break;
        }
    }
    return 0;
}

}  // namespace app
