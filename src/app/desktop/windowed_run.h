#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/desktop/front_end.h"
#include "app/desktop/input_mapper.h"
#include "app/frame_loop.h"

namespace app {
class Game;
}

namespace app::desktop {

// A run of the game in a window, one frame at a time: the desktop calls frame() in a loop, a
// browser calls it from its animation frames.
class WindowedRun {
public:
    explicit WindowedRun(Game& game);
    ~WindowedRun();
    WindowedRun(const WindowedRun&) = delete;
    WindowedRun& operator=(const WindowedRun&) = delete;

    // Opens the window, the sound and the first scene; false when the run cannot start
    // (status() says how it ends).
    bool start();
    // Reads the input, steps the world and shows the frame. False once the run is over.
    bool frame();
    // The exit status of an ended run: 2 when no window could be opened, 1 when an input script
    // or the screenshot failed, else 0.
    int status() const { return status_; }
    InputMapper& input() { return input_; }

private:
    bool fail(const std::string& message, int status);
    // Ends the run where the game or its limits ended it.
    bool endRun();
    bool takeScreenshot();

    Game& game_;
    FrontEnd front_;
    std::optional<FrameLoop> loop_;
    InputMapper input_;
    std::unique_ptr<PointerSink> pointer_;
    bool fixedFrames_ = false;
    uint64_t last_ = 0;
    double tick_ = 0;
    int status_ = 0;
    bool over_ = false;
};

}  // namespace app::desktop
