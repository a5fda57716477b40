/*
 * Runs the prefs subcommand against the game's store: lists the entries, prints one, or writes
 * one. args[0] is not looked at; args[1] picks the action. Results go to stdout and complaints to
 * stderr. The returned status is 0 when done, 1 for a key that is not stored or a write that
 * failed, and 2 for arguments that do not fit.
 */
#include <charconv>
#include <cstdio>

#include "app/game.h"
#include "platform/store/prefs.h"

namespace app {
namespace {

// Keys are names the game looks up; an empty one or one with control characters is a typing
// mistake that no reader would ever find.
bool validKey(const std::string& key) {
    if (key.empty()) {
        std::fputs("nitroyard: prefs set: expected a key, found an empty one\n", stderr);
        return false;
    }
    // Unsigned, so that bytes of 0x80 and above in UTF-8 keys do not turn negative and fall under
    // the 0x20 test.
    for (unsigned char ch : key) {
        if (ch < 0x20 || ch == 0x7f) {
            std::fprintf(stderr,
                         "nitroyard: prefs set: expected a key without control characters, found one (%u)\n",
                         ch);
            return false;
        }
    }
    return true;
}

int stored(const platform::Prefs& p, bool ok) {
    if (!ok) {
        std::fprintf(stderr, "nitroyard: prefs set: %s\n", p.writeError().c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int runPrefsCommand(Game& game, const std::vector<std::string>& args) {
    platform::Prefs& p = platform::prefs(game.world());
    auto usage = [] {
        std::fputs("nitroyard: expected prefs list | get KEY | set KEY int N | set KEY string S\n", stderr);
        return 2;
    };
    if (args.size() == 2 && args[1] == "list") {
        for (const auto& e : p.list()) {
            if (e.kind == platform::Prefs::Kind::Int) {
                std::printf("%s int %d\n", e.key.c_str(), e.intValue);
            } else {
                std::printf("%s string %s\n", e.key.c_str(), e.stringValue.c_str());
            }
        }
        return 0;
    }
    if (args.size() == 3 && args[1] == "get") {
        // Searching the list finds the kind along with the value, and tells a missing key from a
        // stored default.
        for (const auto& e : p.list()) {
            if (e.key == args[2]) {
                if (e.kind == platform::Prefs::Kind::Int) {
                    std::printf("%d\n", e.intValue);
                } else {
                    std::printf("%s\n", e.stringValue.c_str());
                }
                return 0;
            }
        }
        std::fprintf(stderr, "nitroyard: \"%s\" is not stored\n", args[2].c_str());
        return 1;
    }
    if (args.size() >= 4 && args[1] == "set") {
        const std::string& key = args[2];
        if (!validKey(key)) {
            return 2;
        }
        if (args[3] == "int" && args.size() == 5) {
            int32_t v = 0;
            const std::string& s = args[4];
            auto r = std::from_chars(s.data(), s.data() + s.size(), v);
            // from_chars stops at the first character it cannot use, so "12x" is caught by the end
            // check and 3000000000 by the error code.
            if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size()) {
                std::fprintf(stderr, "nitroyard: prefs set: expected a 32-bit integer, found \"%s\"\n",
                             s.c_str());
                return 2;
            }
            return stored(p, p.setInt(key, v));
        }
        if (args[3] == "string") {
            std::string value;
            // Words are joined with single spaces; with none after "string" the empty string is
            // stored.
            for (size_t i = 4; i < args.size(); ++i) {
                value += (i > 4 ? " " : "") + args[i];
            }
            return stored(p, p.setString(key, value));
        }
    }
    return usage();
}

}  // namespace app
