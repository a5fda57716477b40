#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/game.h"
#include "app/script.h"
#include "app/script_host.h"

namespace app {

// The frames of one run as every front end drives them (headless, the window): the options'
// input script, the world's step, and the limits of the command line. A front end adds its own
// input, drawing and presenting around each frame.
class FrameLoop {
public:
    explicit FrameLoop(Game& game);

    // Loads the options' script and the first scene; false with the reason (the run exits 2).
    bool start(std::string& error);

    // One frame of `dt` seconds: this frame's script commands, then `input` (the front end's input
    // that follows the script's, if any), then the world's step. False when the run ends here:
    // the script or the game quit, or the script failed (failure() says why; the run exits 1).
    bool step(float dt, const std::function<void()>& input = {});

    // Counts a frame shown; true once the run has lasted its --frames or --seconds, or, with
    // neither and no screenshot to take, its script has run to the end.
    bool shown();
    // True when the run's limits are reached before a frame (frames counted by shown()).
    bool limitReached() const;

    const std::string& failure() const { return failure_; }

private:
    Game& game_;
    std::optional<ScriptRunner> runner_;
    GameScriptHost host_;
    long long frames_ = 0;
    std::string failure_;
};

}  // namespace app
