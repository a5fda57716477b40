/*
 * Turns the command line into an Options value or into one message saying what was refused. A
 * single table describes the options: parseOptions() looks arguments up in it and calls the row's
 * setter, and makeHelpText() prints the same rows, so a new row is both accepted and documented.
 * The first word that is not an option must be a known command, and the words after it are
 * gathered in order as its arguments. Rules that involve several options are checked after the
 * last argument, so options can be typed in any order.
 */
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
    // The whole text has to be a number: "12x", " 5" and "+5" are refused, and so is a value too
    // large for long long. "12x" still stores 12 before it is refused, so out means nothing after
    // a false.
    return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool toDouble(const std::string& s, double& out) {
    std::istringstream in(s);
    // The classic locale keeps the point as decimal separator, whatever locale the program runs
    // in.
    in.imbue(std::locale::classic());
    in >> out;
    // Reaching the end of the text proves that nothing follows the number: "1.5s" stops at the "s"
    // and is refused. Infinities do not pass either.
    return !s.empty() && !in.fail() && in.eof() && std::isfinite(out);
}

// The smallest headless frame time: below it the world's clock no longer advances in float seconds.
constexpr double kMinDt = 1e-6;

bool isCommand(const std::string& a) {
    return a == "prefs" || a == "check-assets" || a == "save" || a == "validate-levels";
}

// A script that names a folder (or nothing readable) would run as an empty script.
bool checkScriptFile(const std::string& file, std::string& error) {
    // The error_code overload does not throw, so a path that cannot be examined ends up as "does
    // not exist". A pipe or device passes, being neither a folder nor missing.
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

// One option of the command line: its name, what its value is (none for a switch), its line of
// --help, and what it sets.
struct Option {
    // Compared as a whole, so "--seed=5" does not match "--seed"; the value has to be the next
    // argument.
    const char* name;
    // Being non-null is also what makes parseOptions() consume the next argument.
    const char* value;  // "N", "DIR", ...; null for a switch
    // Completes the message for an option at the very end of the line, such as "--seed needs a
    // whole number". Null for a switch, which cannot lack a value.
    const char* needs;  // what a message says the value is: "a path", "a whole number"
    const char* help;   // may hold "\n" and an indented second line
    // Sets the option from its value (empty for a switch); false with `error` when refused.
    bool (*set)(Options& o, const std::string& name, const std::string& value, std::string& error);
};

bool setText(std::string& field, const std::string& name, const std::string& value, std::string& error) {
    // An empty text is refused because an empty field stands for "not given": Game, for one,
    // replaces an empty scene name with "Splash".
    if (value.empty()) {
        error = name + " needs a value, found an empty one";
        return false;
    }
    field = value;
    return true;
}

bool setCount(long long& field, const std::string& name, const std::string& value, std::string& error) {
    // Negative counts are refused because the frame loop takes a negative limit to mean that there
    // is none. The field may already hold the refused number, which does no harm as parsing ends
    // there.
    if (!toInt(value, field) || field < 0) {
        error = name + " expects a whole number of 0 or more, found \"" + value + "\"";
        return false;
    }
    return true;
}

bool setSeconds(double& field, const std::string& name, const std::string& value, std::string& error) {
    // Fractions such as "0.5" are fine, and 0 is a valid time.
    if (!toDouble(value, field) || field < 0) {
        error = name + " expects seconds of 0 or more, found \"" + value + "\"";
        return false;
    }
    return true;
}

// The order of the rows is their order in --help. A switch returns its own assignment, which sets
// the flag and reports success in one expression; a setter that can refuse must fill the error
// before it returns false.
const Option kOptions[] = {
    {"--data-dir", "DIR", "a path",
     "where the game keeps its files (default $XDG_DATA_HOME/nitroyard,\n"
     "else ~/.local/share/nitroyard)",
     [](Options& o, const std::string& n, const std::string& v, std::string& e) {
         return setText(o.dataDir, n, v, e);
     }},
    {"--assets", "DIR", "a path", "another assets folder (default: beside the binary, else the source tree)",
     [](Options& o, const std::string& n, const std::string& v, std::string& e) {
         return setText(o.assetsDir, n, v, e);
     }},
    {"--scene", "NAME", "a scene name", "start in this scene (default \"Splash\")",
     [](Options& o, const std::string& n, const std::string& v, std::string& e) {
         return setText(o.scene, n, v, e);
     }},
    {"--frames", "N", "a whole number", "stop after N frames",
     [](Options& o, const std::string& n, const std::string& v, std::string& e) {
         return setCount(o.frames, n, v, e);
     }},
    {"--seconds", "S", "a number of seconds", "stop after S seconds since the start (paused ones too)",
     [](Options& o, const std::string& n, const std::string& v, std::string& e) {
         return setSeconds(o.seconds, n, v, e);
     }},
    {"--dt", "SECONDS", "a number of seconds", "headless frame time (default 1/60; 0.000001 to 1)",
     [](Options& o, const std::string& n, const std::string& v, std::string& e) {
         // Parsed into a local, so o.dt keeps its default unless the value is accepted.
         double d = 0;
         // The frame time is used as a float: checked after the conversion, where 1e-46 is 0.
         if (!toDouble(v, d) ||
             !(static_cast<float>(d) >= static_cast<float>(kMinDt) && static_cast<float>(d) <= 1)) {
             e = n + " expects seconds from 0.000001 to 1, found \"" + v + "\"";
             return false;
         }
         o.dt = static_cast<float>(d);
         return true;
     }},
    {"--seed", "N", "a whole number", "seed of the random source (default 1)",
     [](Options& o, const std::string& n, const std::string& v, std::string& e) {
         // Read as a signed number, so the largest seed is 9223372036854775807 although the field
         // is unsigned 64-bit.
         long long seed = 0;
         if (!setCount(seed, n, v, e)) {
             return false;
         }
         o.seed = static_cast<uint64_t>(seed);
         return true;
     }},
    {"--script", "FILE", "a path", "run an input script (see README)",
     [](Options& o, const std::string& n, const std::string& v, std::string& e) {
         return setText(o.script, n, v, e);
     }},
    {"--ads", "MODE", "a mode", "test ads: fill, nofill, fail or slow",
     [](Options& o, const std::string& n, const std::string& v, std::string& e) {
         // Game dereferences the parsed mode without a check, so a mode added here must be known
         // to parseAdsMode() too.
         if (v != "fill" && v != "nofill" && v != "fail" && v != "slow") {
             e = n + " expects fill, nofill, fail or slow, found \"" + v + "\"";
             return false;
         }
         o.adsMode = v;
         return true;
     }},
    {"--autopilot", nullptr, nullptr, "drive the player's vehicle along the level's driving line",
     [](Options& o, const std::string&, const std::string&, std::string&) { return o.autopilot = true; }},
    {"--headless", nullptr, nullptr, "run without window or sound, at a fixed frame time",
     [](Options& o, const std::string&, const std::string&, std::string&) { return o.headless = true; }},
    {"--windowed", "WxH", "a size WxH", "window size (default 1280x720)",
     [](Options& o, const std::string& n, const std::string& v, std::string& e) {
         size_t x = v.find('x');
         long long w = 0;
         long long h = 0;
         // "1280x720" splits at index 4 into "1280" and "720". A missing "x" is tested first,
         // before the position is used to cut the text. "1280x720x2" leaves "720x2" for the
         // height, which toInt() refuses. The range is checked while the values are still long
         // long, so the casts to int below cannot overflow.
         if (x == std::string::npos || !toInt(v.substr(0, x), w) || !toInt(v.substr(x + 1), h) || w < 64 ||
             h < 64 || w > 16384 || h > 16384) {
             e = n + " expects WIDTHxHEIGHT such as 1280x720 (64 to 16384 each), found \"" + v + "\"";
             return false;
         }
         o.width = static_cast<int>(w);
         o.height = static_cast<int>(h);
         return true;
     }},
    {"--gles", nullptr, nullptr, "draw with OpenGL ES 3.0, as phones and browsers do (default OpenGL 3.3)",
     [](Options& o, const std::string&, const std::string&, std::string&) { return o.gles = true; }},
    {"--fullscreen", nullptr, nullptr, "start in fullscreen (F11 toggles)",
     [](Options& o, const std::string&, const std::string&, std::string&) { return o.fullscreen = true; }},
    {"--screenshot", "FILE", "a path",
     "save a PNG of the window's frame at --at SECONDS, then exit (not headless)",
     [](Options& o, const std::string& n, const std::string& v, std::string& e) {
         return setText(o.screenshot, n, v, e);
     }},
    {"--at", "SECONDS", "a number of seconds",
     "when to take the screenshot, in seconds since the start that run on while\n"
     "the game is paused (default 0)",
     [](Options& o, const std::string& n, const std::string& v, std::string& e) {
         // The time alone cannot show whether --at was typed, since "--at 0" equals the default;
         // the check for a missing --screenshot needs this flag.
         o.screenshotAtGiven = true;
         return setSeconds(o.screenshotAt, n, v, e);
     }},
    {"--help", nullptr, nullptr, "this text",
     [](Options& o, const std::string&, const std::string&, std::string&) { return o.help = true; }},
};

// Returns null for an unknown name. The pointer leads into the static table, so it stays valid.
const Option* findOption(const std::string& name) {
    for (const Option& option : kOptions) {
        if (name == option.name) {
            return &option;
        }
    }
    return nullptr;
}

std::string makeHelpText() {
    std::string out = R"(usage: nitroyard [OPTIONS]                 play in a window
       nitroyard --headless [OPTIONS]      run without window or sound
       nitroyard [OPTIONS] COMMAND ...     a tool (see below)

options:
)";
    // Help texts start at this column. "  --seed N" is 10 characters long and gets 12 spaces; a
    // head of up to 20 fits, which leaves at least two spaces before the text.
    constexpr size_t kColumn = 22;
    for (const Option& option : kOptions) {
        std::string head =
            std::string("  ") + option.name + (option.value ? std::string(" ") + option.value : "");
        // A name too long for its column takes a line of its own.
        out += head.size() + 2 <= kColumn ? head + std::string(kColumn - head.size(), ' ')
                                          : head + "\n" + std::string(kColumn, ' ');
        for (const char* c = option.help; *c; ++c) {
            out += *c;
            // Indents the second line of a help text so that it stays in the same column.
            if (*c == '\n') {
                out += std::string(kColumn, ' ');
            }
        }
        out += '\n';
    }
    out += R"(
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
    return out;
}

}  // namespace

const char* helpText() {
    // Built on the first call and kept until the program ends, so the returned pointer stays
    // valid.
    static const std::string text = makeHelpText();
    return text.c_str();
}

// Walks the arguments once and stops at the first one refused. An option given twice keeps its
// last value. In "save dump --seed 3 out.txt" the command receives "save", "dump" and "out.txt",
// while --seed takes the 3.
std::optional<Options> parseOptions(int argc, const char* const* argv, std::string& error) {
    Options o;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // A command's own arguments may start with '-' (a negative number), never with "--".
        if (!o.command.empty() && (optionsEnded || a.rfind("--", 0) != 0)) {
            // This is how "prefs set KEY int -5" gets its -5 through. Once "--" has been seen,
            // even "--frames" or a second "--" lands here.
            o.command.push_back(a);
            continue;
        }
        // Without a command before it, "--" has nothing to separate and is reported as an unknown
        // option.
        if (a == "--" && !o.command.empty()) {
            optionsEnded = true;
            continue;
        }
        const Option* option = findOption(a == "-h" ? "--help" : a);
        if (option) {
            std::string value;
            if (option->value) {
                if (i + 1 >= argc) {
                    error = a + " needs " + option->needs;
                    return std::nullopt;
                }
                // Taken whatever it looks like, so "--frames -1" reaches the setter, whose message
                // names the bad number.
                value = argv[++i];
            }
            if (!option->set(o, a, value, error)) {
                return std::nullopt;
            }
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
    // Placed after the loop because --at may come before --screenshot.
    if (o.screenshotAtGiven && o.screenshot.empty()) {
        error = "--at needs --screenshot FILE";
        return std::nullopt;
    }
    if (!o.screenshot.empty() && o.headless) {
        error = "--screenshot needs a window; it cannot be used with --headless";
        return std::nullopt;
    }
    // These commands would otherwise drop extra words silently; the message names the first one.
    if (!o.command.empty() && (o.command[0] == "check-assets" || o.command[0] == "validate-levels") &&
        o.command.size() > 1) {
        error = o.command[0] + " takes no arguments, found \"" + o.command[1] + "\"";
        return std::nullopt;
    }
    // The one check that looks at the disk, left until the command line itself has been accepted.
    if (!o.script.empty() && !checkScriptFile(o.script, error)) {
        return std::nullopt;
    }
    return o;
}

}  // namespace app
