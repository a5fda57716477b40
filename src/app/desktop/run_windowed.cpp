/*
 * Runs the game in a window, from opening it to the exit status. `start` sets up the window, the
 * game loop, sound and input in that order, and `frame` then repeats: events, size, timing, game
 * step, drawing, and either a screenshot or showing the picture. `over_` and `status_` carry the
 * outcome between the methods, and once `over_` is set `frame` does nothing more. Failures while
 * starting give status 2 and failures of a run under way give 1.
 */
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <optional>
#include <set>

#include "app/desktop/desktop.h"
#include "app/desktop/front_end.h"
#include "app/desktop/input_mapper.h"
#include "app/desktop/screenshot.h"
#include "app/desktop/sdl_audio_backend.h"
#include "app/desktop/windowed_run.h"
#include "app/frame_loop.h"
#include "app/game.h"
#include "platform/audio/audio_system.h"
#include "platform/core/asset.h"
#include "platform/core/log.h"
#include "platform/services/links.h"
#include "platform/services/sdk_runtime.h"
#include "platform/ui/ui_system.h"

namespace app::desktop {

namespace {

// A pointer goes to an ad on screen first, else to the UI. A press an ad took stays with it until
// its release, so the UI never sees half of it.
class GamePointer final : public PointerSink {
public:
    GamePointer(platform::World& world, FrontEnd& front) : world_(world), front_(front) {}

    // Without an `SdkRuntime` in the world there are no ads to ask, and the press goes straight to
    // the UI.
    void down(platform::Vec2 at, int pointer) override {
        auto* sdk = world_.findSystem<platform::SdkRuntime>();
        if (sdk && front_.ads().press(*sdk, at, front_.window().width(), front_.window().height())) {
            takenByAd_.insert(pointer);
            return;
        }
        world_.system<platform::UiSystem>().pointerDown(at, pointer);
    }
    void move(platform::Vec2 at, int pointer) override {
        if (!takenByAd_.contains(pointer)) {
            world_.system<platform::UiSystem>().pointerMove(at, pointer);
        }
    }
    void up(platform::Vec2 at, int pointer) override {
        // `erase` tells whether the pointer was an ad's and forgets it in the same step, so its
        // next press is offered afresh to the ad and then the UI.
        if (takenByAd_.erase(pointer) > 0) {
            return;
        }
        world_.system<platform::UiSystem>().pointerUp(at, pointer);
    }

private:
    // Held by reference: the world and the front end must outlive this object.
    platform::World& world_;
    FrontEnd& front_;
    std::set<int> takenByAd_;
};

}  // namespace

WindowedRun::WindowedRun(Game& game) : game_(game) {}

WindowedRun::~WindowedRun() = default;

// Always returns false, so that callers can report, end the run and return in one statement.
bool WindowedRun::fail(const std::string& message, int status) {
    std::fprintf(stderr, "nitroyard: %s\n", message.c_str());
    status_ = status;
    over_ = true;
    return false;
}

bool WindowedRun::start() {
    const Options& o = game_.options();
    std::string error;
    if (!displayAvailable(error)) {
        return fail(error + "; run it with --headless to play without a window", 2);
    }
    // A script or a screenshot wants repeatable frames: fixed frame times, no waiting for the display.
    fixedFrames_ = !o.script.empty() || !o.screenshot.empty();
    WindowDef def;
    // Width and height from the options are raised to at least 1, so a zero or negative one never
    // reaches the window.
    def.width = std::max(o.width, 1);
    def.height = std::max(o.height, 1);
    def.fullscreen = o.fullscreen;
    def.gles = o.gles;
    def.vsync = !fixedFrames_;
    if (!front_.open(def, platform::assets(game_.world()), error)) {
        return fail(error + "; run it with --headless to play without a window", 2);
    }
    platform::log::info("desktop", "drawing with " + front_.window().renderer());

    loop_.emplace(game_);
    if (!loop_->start(error)) {
        return fail(error, 2);
    }
    platform::World& world = game_.world();
    // `frame` passes the size on only when it changes, so the UI has to be given the first one
    // here.
    world.system<platform::UiSystem>().setScreenSize(front_.window().width(), front_.window().height());

    // Sound is optional: a backend that fails to open is dropped and the run goes on. One that
    // opens is handed over to the audio system.
    auto audio = std::make_unique<SdlAudioBackend>();
    if (audio->open(error)) {
        world.system<platform::AudioSystem>().setBackend(std::move(audio));
    } else {
        platform::log::warn("desktop", error + "; the game runs silent");
    }

    // A player's links open in the desktop's browser; a script's or a screenshot's run only logs them.
    if (!fixedFrames_) {
        platform::setLinkOpener(platform::LinkOpener::Desktop);
    }
    input_.start();
    pointer_ = std::make_unique<GamePointer>(world, front_);
    // The clock is read last, so the time spent starting up does not count towards the first
    // frame. `tick_` is seconds per count: at 10,000,000 counts a second, 166,667 counts are about
    // 0.0167 s.
    last_ = SDL_GetPerformanceCounter();
    tick_ = 1.0 / static_cast<double>(SDL_GetPerformanceFrequency());
    return true;
}

bool WindowedRun::frame() {
    if (over_) {
        return false;
    }
    const Options& o = game_.options();
    platform::World& world = game_.world();
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
        // `handle` stands on the left of `&&` so that it still runs for the events queued after a
        // close; the other way round they would be skipped.
        open = input_.handle(e, world.input(), *pointer_, front_.window()) && open;
    }
    if (!open) {
        return endRun();
    }
    if (front_.window().refreshSize()) {
        world.system<platform::UiSystem>().setScreenSize(front_.window().width(), front_.window().height());
    }
    uint64_t now = SDL_GetPerformanceCounter();
    // A stall (a dragged window, a debugger, a hidden page) must not become one huge step.
    auto dt = static_cast<float>(std::clamp(static_cast<double>(now - last_) * tick_, 0.0, 0.1));
    last_ = now;
    // The measured time is replaced altogether, so a scripted run steps equally on a fast and a
    // slow machine.
    if (fixedFrames_) {
        dt = o.dt;
    }
    // An exception costs only the rest of this frame's work: it is logged, and the run carries on
    // below with whatever was drawn.
    try {
        input_.update(dt, world.input());
        bool going = loop_->step(dt);
        // Looked at before `going`, so that a loop that stopped because of a failure ends with its
        // message and status 1, not as an ordinary end.
        if (!loop_->failure().empty()) {
            return fail(loop_->failure(), 1);
        }
        if (!going) {
            return endRun();
        }
        front_.draw(world);
    } catch (const std::exception& ex) {
        platform::log::error("desktop", std::string("a frame failed: ") + ex.what());
    }
    // Unscaled time, so a game paused before the moment does not hold the screenshot back.
    if (!o.screenshot.empty() && world.time().unscaledTime + 1e-9 >= o.screenshotAt) {
        // Taken after drawing but before `present`, since a swap leaves the back buffer's contents
        // undefined. The 1e-9 above lets a sum of frame times that rounds just short of the moment
        // still count.
        takeScreenshot();
        over_ = true;
        return false;
    }
    front_.present();
    // Asked after `present`, so the last frame reaches the screen before the run ends.
    if (loop_->shown()) {
        return endRun();
    }
    return true;
}

// Ends a run that stopped by itself. `frame` returns on its own once it has taken a screenshot, so
// getting here with one still wanted means it was never taken, and the run counts as failed.
bool WindowedRun::endRun() {
    over_ = true;
    if (!game_.options().screenshot.empty()) {
        return fail(
            "the game ended before the screenshot at " + std::to_string(game_.options().screenshotAt) + " s",
            1);
    }
    return false;
}

// On failure the status is set through `fail`, which is how the result reaches `runWindowed`;
// `frame` ends the run either way.
bool WindowedRun::takeScreenshot() {
    int w = front_.window().width();
    int h = front_.window().height();
    std::string error;
    if (!writePng(game_.options().screenshot, w, h, readWindowPixels(w, h), error)) {
        return fail("screenshot: " + error, 1);
    }
    return true;
}

// A failed start skips the frames, and its status is returned like that of a finished run.
int runWindowed(Game& game) {
    WindowedRun run(game);
    if (run.start()) {
        while (run.frame()) {
        }
    }
    return run.status();
}

}  // namespace app::desktop
