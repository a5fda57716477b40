#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// The command line of nitroyard.
struct Options {
    bool help = false;
    bool headless = false;
    std::string dataDir;      // --data-dir DIR; empty: the platform default
    std::string assetsDir;    // --assets DIR; empty: found beside the binary or in the source tree
    std::string scene;        // --scene NAME; empty: the first scene of the game
    std::string script;       // --script FILE
    long long frames = -1;    // --frames N; < 0: no limit
    double seconds = -1;      // --seconds S since the start, paused ones too; < 0: no limit
    float dt = 1.0f / 60.0f;  // --dt SECONDS, the headless frame time
    uint64_t seed = 1;        // --seed N
    std::string adsMode;      // --ads fill|nofill|fail|slow
    bool autopilot = false;   // --autopilot
    // Window options.
    int width = 1280;  // --windowed WxH
    int height = 720;
    bool fullscreen = false;  // --fullscreen
    bool gles = false;        // --gles: draw with OpenGL ES 3.0, as a phone or a browser does
    std::string screenshot;   // --screenshot FILE
    double screenshotAt = 0;  // --at SECONDS since the start, in unscaled time (a pause does not stop it)
    bool screenshotAtGiven = false;  // --at was given (it needs --screenshot)
    // A subcommand and its arguments: prefs, check-assets, save, validate-levels.
    std::vector<std::string> command;

    // True once a run has lasted its --frames or --seconds. The seconds run on while the game is
    // paused, so a panel that waits for the player cannot hold a limited run open for ever.
    bool limitReached(long long framesRun, double secondsRun) const {
        return (frames >= 0 && framesRun >= frames) || (seconds >= 0 && secondsRun + 1e-9 >= seconds);
    }
};

// Parses argv. On a bad argument returns nullopt with `error` saying what was expected.
std::optional<Options> parseOptions(int argc, const char* const* argv, std::string& error);

const char* helpText();

}  // namespace app
