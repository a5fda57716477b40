/*
 * Runs the game frame by frame: after start() has loaded the script and the first scene, the
 * caller alternates step() and shown() until one of them ends the run. The script's host acts on
 * the same Game that is stepped.
 */
#include "app/frame_loop.h"

namespace app {

FrameLoop::FrameLoop(Game& game) : game_(game), host_(game) {}

bool FrameLoop::start(std::string& error) {
    const Options& o = game_.options();
    if (!o.script.empty()) {
        auto script = loadScript(o.script, error);
        if (!script) {
            return false;
        }
        runner_.emplace(std::move(*script), host_);
        runner_->frameSeconds = o.dt;
    }
    return game_.startScene(error);
}

bool FrameLoop::step(float dt, const std::function<void()>& input) {
    if (runner_) {
        runner_->runFrame();
        if (runner_->failed()) {
            failure_ = runner_->failure();
            return false;
        }
        if (host_.quitRequested()) {
            return false;
        }
    }
    if (input) {
        input();
    }
    game_.frame(dt);
    return !game_.quitRequested();
}

bool FrameLoop::limitReached() const {
    return game_.options().limitReached(frames_, game_.world().time().unscaledTime);
}

bool FrameLoop::shown() {
    ++frames_;
    const Options& o = game_.options();
    if (limitReached()) {
        return true;
    }
    // With --seconds 5, a script that finishes after 2 seconds does not end the run; the limit
    // does.
    bool limited = o.frames >= 0 || o.seconds >= 0;
    return runner_ && runner_->finished() && !limited && o.screenshot.empty();
}

}  // namespace app
