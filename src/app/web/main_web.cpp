// The game in a browser. The page's canvas is the window; the browser's animation frames call the
// frame function every windowed run has; the data folder lives in the page's storage (IndexedDB),
// copied there after each durable write of the stores and whenever the page is hidden.

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop/windowed_run.h"
#include "app/start.h"
#include "platform/store/data_folder.h"

namespace {

// Where the page puts the player's data (its storage, mounted before the game starts) and the
// assets (the package it downloads), unless its address names others.
constexpr const char* kDataDir = "/data";
constexpr const char* kAssetsDir = "/assets";
constexpr double kGravity = 9.80665;

// The page's copy of the data folder into its storage (index.html): one copy at a time, another
// after it when more was written meanwhile.
EM_JS(void, persistData, (), {
    if (Module.nyPersist) {
        Module.nyPersist();
    }
});

// The angle the page's content is turned by against the device's own axes (0, 90, 180, 270).
// JavaScript, which the formatter would lay out as C++.
// clang-format off
EM_JS(int, screenAngle, (), {
    if (screen.orientation && typeof screen.orientation.angle == "number") {
        return screen.orientation.angle;
    }
    return typeof window.orientation == "number" ? window.orientation : 0;
});
// clang-format on

struct WebRun {
    std::unique_ptr<app::Game> game;
    std::unique_ptr<app::desktop::WindowedRun> run;
};

// The last frame stays on the canvas; the console says the run is over, and how.
void announceEnd(int status) {
    persistData();
    if (status == 0) {
        std::puts("quit");
    } else {
        std::printf("quit %d\n", status);
    }
    std::fflush(stdout);
}

void frame(void* data) {
    auto& web = *static_cast<WebRun*>(data);
    if (!web.run->frame()) {
        emscripten_cancel_main_loop();
        announceEnd(web.run->status());
    }
}

// The device's motion sensor: gravity in the screen's axes (x right, y up the screen, z out of
// it), in g, as the game reads a phone's tilt. The browser reports the reaction to gravity in the
// device's own axes, so it is turned by the screen's angle and flipped.
EM_BOOL onMotion(int, const EmscriptenDeviceMotionEvent* event, void* data) {
    if (!(event->supportedFields & EMSCRIPTEN_DEVICE_MOTION_EVENT_SUPPORTS_ACCELERATION_INCLUDING_GRAVITY)) {
        return EM_FALSE;
    }
    double x = event->accelerationIncludingGravityX;
    double y = event->accelerationIncludingGravityY;
    double z = event->accelerationIncludingGravityZ;
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) {
        return EM_FALSE;
    }
    double angle = screenAngle() * M_PI / 180.0;
    double sx = x * std::cos(angle) - y * std::sin(angle);
    double sy = x * std::sin(angle) + y * std::cos(angle);
    auto& web = *static_cast<WebRun*>(data);
    web.run->input().sensorTilt({static_cast<float>(-sx / kGravity), static_cast<float>(-sy / kGravity),
                                 static_cast<float>(-z / kGravity)});
    return EM_FALSE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (event->hidden) {
        persistData();
    }
    return EM_FALSE;
}

bool named(const std::vector<std::string>& args, const std::string& option) {
    for (const std::string& a : args) {
        if (a == option || a.rfind(option + "=", 0) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    if (!named(args, "--data-dir")) {
        args.insert(args.begin() + 1, {"--data-dir", kDataDir});
    }
    if (!named(args, "--assets")) {
        args.insert(args.begin() + 1, {"--assets", kAssetsDir});
    }
    std::vector<const char*> argvWeb;
    for (const std::string& a : args) {
        argvWeb.push_back(a.c_str());
    }
    platform::setDurableWriteListener(persistData);

    // Lives as long as the page: the browser calls its frames after main has returned.
    static WebRun web;
    if (auto status = app::startGame(static_cast<int>(argvWeb.size()), argvWeb.data(), web.game)) {
        announceEnd(*status);
        return *status;
    }
    web.run = std::make_unique<app::desktop::WindowedRun>(*web.game);
    if (!web.run->start()) {
        announceEnd(web.run->status());
        return web.run->status();
    }
    emscripten_set_devicemotion_callback(&web, EM_FALSE, onMotion);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibility);
    emscripten_set_main_loop_arg(frame, &web, 0, 0);
    return 0;
}
