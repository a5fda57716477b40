#include "app/options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <locale>
#include <sstream>
#include <system_error>

namespace app {
namespace {

bool toInt(const std::string& s, long long& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool toDouble(const std::string& s, double& out) {
    std::istringstream in(s);
    in.imbue(std::locale::classic());
    in >> out;
    return !s.empty() && !in.fail() && in.eof() && std::isfinite(out);
}

// The smallest headless frame time: below it the world's clock no longer advances in float seconds.
constexpr double kMinDt = 1e-6;

bool isCommand(const std::string& a) {
    return a == "prefs" || a == "check-assets" || a == "save" || a == "validate-levels";
}

// A script that names a folder (or nothing readable) would run as an empty script.
bool checkScriptFile(const std::string& file, std::string& error) {
    std::error_code ec;
    std::filesystem::file_status status = std::filesystem::status(file, ec);
    if (std::filesystem::is_directory(status)) {
        error = "--script expects a script file, found the folder \"" + file + "\"";
        return false;
    }
    if (!std::filesystem::exists(status)) {
        error = "--script: \"" + file + "\" does not exist";
        return false;
    }
    return true;
}

}  // namespace

const char* helpText() {
    return R"(usage: nitroyard [OPTIONS]                 play in a window
       nitroyard --headless [OPTIONS]      run without window or sound
       nitroyard [OPTIONS] COMMAND ...     a tool (see below)

options:
  --data-dir DIR      where the game keeps its files (default $XDG_DATA_HOME/nitroyard,
                      else ~/.local/share/nitroyard)
  --assets DIR        another assets folder (default: beside the binary, else the source tree)
  --scene NAME        start in this scene (default "Splash")
  --frames N          stop after N frames
  --seconds S         stop after S seconds since the start (paused ones too)
  --dt SECONDS        headless frame time (default 1/60; 0.000001 to 1)
  --seed N            seed of the random source (default 1)
  --script FILE       run an input script (see README)
  --ads MODE          test ads: fill, nofill, fail or slow
  --autopilot         drive the player's vehicle along the level's driving line
  --windowed WxH      window size (default 1280x720)
  --fullscreen        start in fullscreen (F11 toggles)
  --screenshot FILE   save a PNG of the window's frame at --at SECONDS, then exit (not headless)
  --at SECONDS        when to take the screenshot, in seconds since the start that run on while
                      the game is paused (default 0)
  --help              this text

Options may also follow the command; after "--" every argument belongs to the command.

commands:
  prefs list | get KEY | set KEY int N | set KEY string S
                      read and write the preference store of the data folder
  check-assets        load every scene and prefab and report every problem (exit 1 if any)
  save dump [FILE]    print the vehicle records of a save file as JSON Lines
  save write JSONL FILE
                      write JSON Lines of vehicle records as a save file
  validate-levels     play every level with the autopilot and report (exit 1 if a level fails)
)";
}

std::optional<Options> parseOptions(int argc, const char* const* argv, std::string& error) {
    Options o;
    bool explicitAt = false;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char* what) -> std::optional<std::string> {
            if (i + 1 >= argc) {
                error = a + " needs " + what;
                return std::nullopt;
            }
            return std::string(argv[++i]);
        };
        // A command's own arguments may start with '-' (a negative number), never with "--".
        if (!o.command.empty() && (optionsEnded || a.rfind("--", 0) != 0)) {
            o.command.push_back(a);
            continue;
        }
        if (a == "--" && !o.command.empty()) {
            optionsEnded = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--autopilot") {
            o.autopilot = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--data-dir" || a == "--assets" || a == "--scene" || a == "--script" ||
                   a == "--ads" || a == "--screenshot") {
            auto v = value(a == "--scene" ? "a scene name" : a == "--ads" ? "a mode" : "a path");
            if (!v) {
                return std::nullopt;
            }
            if (v->empty()) {
                error = a + " needs a value, found an empty one";
                return std::nullopt;
            }
            if (a == "--data-dir") {
                o.dataDir = *v;
            } else if (a == "--assets") {
                o.assetsDir = *v;
            } else if (a == "--scene") {
                o.scene = *v;
            } else if (a == "--script") {
                o.script = *v;
            } else if (a == "--screenshot") {
                o.screenshot = *v;
            } else {
                if (*v != "fill" && *v != "nofill" && *v != "fail" && *v != "slow") {
                    error = "--ads expects fill, nofill, fail or slow, found \"" + *v + "\"";
                    return std::nullopt;
                }
                o.adsMode = *v;
            }
        } else if (a == "--frames" || a == "--seed") {
            auto v = value("a whole number");
            if (!v) {
                return std::nullopt;
            }
            long long n = 0;
            if (!toInt(*v, n) || n < 0) {
                error = a + " expects a whole number of 0 or more, found \"" + *v + "\"";
                return std::nullopt;
            }
            if (a == "--frames") {
                o.frames = n;
            } else {
                o.seed = static_cast<uint64_t>(n);
            }
        } else if (a == "--seconds" || a == "--dt" || a == "--at") {
            auto v = value("a number of seconds");
            if (!v) {
                return std::nullopt;
            }
            double d = 0;
            // The frame time is used as a float: checked after the conversion, where 1e-46 is 0.
            if (!toDouble(*v, d) || d < 0 ||
                (a == "--dt" &&
                 !(static_cast<float>(d) >= static_cast<float>(kMinDt) && static_cast<float>(d) <= 1))) {
                error =
                    a +
                    (a == "--dt" ? " expects seconds from 0.000001 to 1" : " expects seconds of 0 or more") +
                    ", found \"" + *v + "\"";
                return std::nullopt;
            }
            if (a == "--seconds") {
                o.seconds = d;
            } else if (a == "--dt") {
                o.dt = static_cast<float>(d);
            } else {
                o.screenshotAt = d;
                explicitAt = true;
            }
        } else if (a == "--windowed") {
            auto v = value("a size WxH");
            if (!v) {
                return std::nullopt;
            }
            size_t x = v->find('x');
            long long w = 0;
            long long h = 0;
            if (x == std::string::npos || !toInt(v->substr(0, x), w) || !toInt(v->substr(x + 1), h) ||
                w < 64 || h < 64 || w > 16384 || h > 16384) {
                error = "--windowed expects WIDTHxHEIGHT such as 1280x720 (64 to 16384 each), found \"" + *v +
                        "\"";
                return std::nullopt;
            }
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
        } else if (!a.empty() && a[0] == '-') {
            error = "unknown option \"" + a + "\" (see --help)";
            return std::nullopt;
        } else if (isCommand(a)) {
            o.command.push_back(a);
        } else {
            error = "unknown command \"" + a + "\" (see --help)";
            return std::nullopt;
        }
    }
    if (explicitAt && o.screenshot.empty()) {
        error = "--at needs --screenshot FILE";
        return std::nullopt;
    }
    if (!o.screenshot.empty() && o.headless) {
        error = "--screenshot needs a window; it cannot be used with --headless";
        return std::nullopt;
    }
    if (!o.command.empty() && (o.command[0] == "check-assets" || o.command[0] == "validate-levels") &&
        o.command.size() > 1) {
        error = o.command[0] + " takes no arguments, found \"" + o.command[1] + "\"";
        return std::nullopt;
    }
    if (!o.script.empty() && !checkScriptFile(o.script, error)) {
        return std::nullopt;
    }
    return o;
}

}  // namespace app
