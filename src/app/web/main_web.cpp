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
#include "app/script_host.h"
#include "app/start.h"
#include "platform/core/world.h"
#include "platform/services/links.h"
#include "platform/services/quit.h"
#include "platform/services/sdk_runtime.h"
#include "platform/store/data_folder.h"
#include "platform/store/prefs.h"
#include "platform/ui/label.h"
#include "platform/vehicle/vehicle_root.h"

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

// The picture a run's --screenshot wrote into the page's memory, handed to the browser as a download.
// clang-format off
EM_JS(void, offerDownload, (const char* path), {
    const file = UTF8ToString(path);
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([FS.readFile(file)], { type: "image/png" }));
    link.download = file.split("/").pop();
    document.body.appendChild(link);
    link.click();
    link.remove();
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
        const std::string& picture = web.game->options().screenshot;
        if (web.run->status() == 0 && !picture.empty()) {
            offerDownload(picture.c_str());
        }
        announceEnd(web.run->status());
    }
}

// The device's motion sensor: gravity in the screen's axes (x right, y up the screen, z out of
// it), in g, as the game reads a phone's tilt. The browser reports the reaction to gravity in the
// device's own axes, so it is turned by the screen's angle and flipped.
EM_BOOL onMotion(int, const EmscriptenDeviceMotionEvent* event, void* data) {
    // The event's field flags read as none in this emscripten even with a full reading: a device
    // without the sensor shows as a reading of nothing instead.
    double x = event->accelerationIncludingGravityX;
    double y = event->accelerationIncludingGravityY;
    double z = event->accelerationIncludingGravityZ;
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z) || x * x + y * y + z * z < 1) {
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

WebRun& theRun() {
    // Lives as long as the page: the browser calls its frames after main has returned.
    static WebRun web;
    return web;
}

}  // namespace

// What the page's tests ask of the running game, as a script's expectations see it: `what` is
// "where" (the centre of a UI element, in canvas pixels: "X Y"), "text" (a label's text), "active"
// ("true" or "false"), "pref" (a stored value), "vehicle" (the player's position, "X Y Z"), "tilt"
// (the device's reading as the game has it, in g) or "ad" (whether a full-screen ad is up). An
// answer starting "error:" says what was not found.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ny_query(const char* what, const char* path) {
    static std::string answer;
    WebRun& web = theRun();
    if (!web.game || !what || !path) {
        return "error: the game is not running";
    }
    std::string kind = what;
    platform::World& world = web.game->world();
    platform::Object* o = world.find(path);
    if (kind == "where") {
        app::GameScriptHost host(*web.game);
        float x = 0;
        float y = 0;
        std::string failure;
        answer = host.pointerTarget(path, x, y, failure) ? std::to_string(x) + " " + std::to_string(y)
                                                         : "error: " + failure;
    } else if (kind == "text") {
        auto* label = o ? o->getComponent<platform::Label>() : nullptr;
        answer = label ? label->text : "error: no label at \"" + std::string(path) + "\"";
    } else if (kind == "active") {
        answer = o && o->activeInHierarchy() ? "true" : "false";
    } else if (kind == "pref") {
        answer = "error: \"" + std::string(path) + "\" is not stored";
        for (const auto& e : platform::prefs(world).list()) {
            if (e.key == path) {
                answer = e.kind == platform::Prefs::Kind::Int ? std::to_string(e.intValue) : e.stringValue;
            }
        }
    } else if (kind == "vehicle") {
        auto* vehicle = world.findFirst<platform::vehicle::VehicleRoot>();
        platform::Vec3 at = vehicle ? vehicle->object().position() : platform::Vec3{};
        answer = vehicle ? std::to_string(at.x) + " " + std::to_string(at.y) + " " + std::to_string(at.z)
                         : "error: no vehicle";
    } else if (kind == "tilt") {
        platform::Vec3 g = world.input().acceleration();
        answer = std::to_string(g.x) + " " + std::to_string(g.y) + " " + std::to_string(g.z);
    } else if (kind == "ad") {
        auto* sdk = world.findSystem<platform::SdkRuntime>();
        answer = sdk && sdk->adOnScreen() ? "true" : "false";
    } else {
        answer = "error: unknown question \"" + kind + "\" (where, text, active, pref, vehicle, tilt, ad)";
    }
    return answer.c_str();
}

namespace {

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
    // What only a desktop's window or terminal can do: said plainly, never silently ignored.
    if (named(args, "--headless")) {
        std::fputs(
            "nitroyard: --headless: the page always draws on its canvas (run nitroyard.js under node "
            "for a headless game)\n",
            stderr);
        announceEnd(2);
        return 2;
    }
    for (const char* windowOnly : {"--windowed", "--fullscreen"}) {
        if (named(args, windowOnly)) {
            std::fprintf(stderr, "nitroyard: %s: the page's canvas follows the browser's window (ignored)\n",
                         windowOnly);
        }
    }
    std::vector<const char*> argvWeb;
    for (const std::string& a : args) {
        argvWeb.push_back(a.c_str());
    }
    platform::setDurableWriteListener(persistData);
    platform::setQuitAvailable(false);
    // A tab of the page's browser, scripted runs too: it leaves the game's page as it is.
    platform::setLinkOpener(platform::LinkOpener::Desktop);

    WebRun& web = theRun();
    if (auto status = app::startGame(static_cast<int>(argvWeb.size()), argvWeb.data(), web.game)) {
        announceEnd(*status);
        return *status;
    }
    web.run = std::make_unique<app::desktop::WindowedRun>(*web.game);
    if (!web.run->start()) {
        announceEnd(web.run->status());
        return web.run->status();
    }
    web.run->input().useSensorOnly();
    emscripten_set_devicemotion_callback(&web, EM_FALSE, onMotion);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibility);
    // One frame per animation frame of the browser: each is shown.
    emscripten_set_main_loop_arg(frame, &web, 0, 0);
    return 0;
}
