/*
 * Plays script steps on the game's world: input goes to the input state or the UI system, calls
 * reach components through the type registry, and checks compare what the world holds with what
 * the script expects. Steps that can be refused return false and put a sentence for the script's
 * author in `failure`, which stays untouched on success. Objects are looked up by path afresh in
 * each call, so no pointer is kept while the game runs on between steps.
 */
#include "app/script_host.h"

#include <charconv>
#include <cstdio>

#include "platform/core/log.h"
#include "platform/scene/scene_dump.h"
#include "platform/services/analytics.h"
#include "platform/services/sdk_runtime.h"
#include "platform/store/prefs.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_system.h"

namespace app {
namespace {

// A call argument as the operation expects it: bool, int, float, string or an object path.
bool parseArg(const std::string& text, platform::ArgKind kind, platform::World& world, platform::Value& out,
              std::string& failure) {
    using platform::ArgKind;
    switch (kind) {
        case ArgKind::None:
            failure = "the operation takes no argument, found \"" + text + "\"";
            return false;
        case ArgKind::Bool:
            if (text == "true" || text == "false") {
                out = text == "true";
                return true;
            }
            failure = "expected true or false, found \"" + text + "\"";
            return false;
        case ArgKind::Int: {
            int32_t v = 0;
            // from_chars takes no leading space or plus sign and reports overflow, so 2147483648
            // is refused. The end pointer must also reach the end of the text: "12abc" yields 12
            // but stops at the a, and is refused too.
            auto r = std::from_chars(text.data(), text.data() + text.size(), v);
            if (r.ec == std::errc() && r.ptr == text.data() + text.size()) {
                out = v;
                return true;
            }
            failure = "expected a 32-bit integer, found \"" + text + "\"";
            return false;
        }
        case ArgKind::Float: {
            char* end = nullptr;
            float v = std::strtof(text.c_str(), &end);
            // An empty text leaves `end` at its own end, which would pass for a full parse, hence
            // the separate test. With "1.5x" the parse stops at the x and the argument is refused.
            if (!text.empty() && end == text.c_str() + text.size()) {
                out = v;
                return true;
            }
            failure = "expected a number, found \"" + text + "\"";
            return false;
        }
        case ArgKind::String:
            out = text;
            return true;
        case ArgKind::Object:
        // Both kinds are given as a path and passed on as a reference to the object; no component
        // is looked up at this point.
        case ArgKind::Component: {
            platform::Object* o = world.find(text);
            if (!o) {
                failure = "no object at \"" + text + "\"";
                return false;
            }
            out = platform::Ref<platform::Object>(o);
            return true;
        }
    }
    // Each case above returns, so only a kind the switch does not list gets here.
    return false;
}

}  // namespace

void GameScriptHost::press(platform::Key key) {
    game_.world().input().press(key);
}
void GameScriptHost::pad(platform::PadButton button, bool down) {
    down ? game_.world().input().padPress(button) : game_.world().input().padRelease(button);
}
void GameScriptHost::release(platform::Key key) {
    game_.world().input().release(key);
}
void GameScriptHost::setInt(const std::string& key, int value) {
    platform::prefs(game_.world()).setInt(key, value);
}
void GameScriptHost::setString(const std::string& key, const std::string& value) {
    platform::prefs(game_.world()).setString(key, value);
}

// Compares as text, whatever the stored kind: an integer 7 matches "7" but not "07". The first
// entry with the key decides, and a key that is not stored fails whatever value was expected.
bool GameScriptHost::expectPref(const std::string& key, const std::string& value, std::string& failure) {
    platform::Prefs& p = platform::prefs(game_.world());
    for (const auto& e : p.list()) {
        if (e.key != key) {
            continue;
        }
        if (e.kind == platform::Prefs::Kind::Int) {
            if (std::to_string(e.intValue) == value) {
                return true;
            }
            failure = "expected \"" + key + "\" to be " + value + ", found " + std::to_string(e.intValue);
            return false;
        }
        if (e.stringValue == value) {
            return true;
        }
        failure = "expected \"" + key + "\" to be \"" + value + "\", found \"" + e.stringValue + "\"";
        return false;
    }
    failure = "expected \"" + key + "\" to be " + value + ", found it not stored";
    return false;
}

// Resolves the type, then the operation, the target and the argument, and invokes the operation
// only once all four are settled, so a step refused on the way has changed nothing. A null `arg`
// means the script gave no argument, which differs from an empty one: an empty text is still a
// valid string argument.
bool GameScriptHost::call(const std::string& path, const std::string& type, const std::string& method,
                          const std::string* arg, std::string& failure) {
    const platform::TypeInfo* info = platform::types().find(type);
    if (!info) {
        failure = "no component type \"" + type + "\"";
        return false;
    }
    const platform::MethodInfo* m = info->method(method);
    if (!m) {
        failure = "\"" + type + "\" has no operation \"" + method + "\"";
        return false;
    }
    platform::Behaviour* target = nullptr;
    // Without a path the step means whichever component of the type the world finds first, so a
    // script that needs a particular one among several has to give its path.
    if (path.empty()) {
        target = game_.world().findFirst(*info);
        if (!target) {
            failure = "no active \"" + type + "\" in the loaded scenes";
            return false;
        }
    } else {
        platform::Object* o = game_.world().find(path);
        target = o ? o->getComponent(*info) : nullptr;
        if (!target) {
            // Tells a wrong path from a wrong type: the bracketed part appears only when there is
            // no object at the path.
            failure = "no \"" + type + "\" on " +
                      (o ? "\"" + path + "\"" : "an object at \"" + path + "\" (none is there)");
            return false;
        }
    }
    platform::Value v;
    if (arg) {
        // An argument given to an operation that takes none also goes through here, where
        // ArgKind::None refuses it rather than dropping it.
        if (!parseArg(*arg, m->arg, game_.world(), v, failure)) {
            return false;
        }
    } else if (m->arg != platform::ArgKind::None) {
        failure = "\"" + type + "." + method + "\" needs an argument";
        return false;
    }
    // The target is held as a Behaviour, so the type's own cast turns it into the pointer its
    // operations expect. For an operation without an argument `v` is still the default value.
    if (!m->call(info->cast(target), v)) {
        failure = "\"" + type + "." + method + "\" does not take that argument";
        return false;
    }
    return true;
}

bool GameScriptHost::logContains(const std::string& text) {
    return platform::log::contains(text);
}

bool GameScriptHost::eventSent(const std::string& name) {
    return platform::analytics(game_.world()).sent(name);
}

// Flushed at once, so that a program reading the output through a pipe has the whole dump when the
// step ends.
void GameScriptHost::dump() {
    std::string text = platform::scene::dumpWorld(game_.world(), false).dump(2);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Finds where a pointer has to go to hit the element, refusing one that a player could not press:
// it must exist, be active along with its parents, lie on a canvas and not be covered. `x` and `y`
// are written only on success.
bool GameScriptHost::pointerTarget(const std::string& path, float& x, float& y, std::string& failure) {
    platform::Object* o = game_.world().find(path);
    if (!o) {
        failure = "no object at \"" + path + "\"";
        return false;
    }
    if (!o->activeInHierarchy()) {
        failure = "\"" + path + "\" is inactive";
        return false;
    }
    auto& ui = game_.world().system<platform::UiSystem>();
    auto centre = ui.screenCenterOf(*o);
    // The centre is optional and is dereferenced below, so this test has to come first.
    if (!centre) {
        failure = "\"" + path + "\" is not on a canvas";
        return false;
    }
    if (ui.isCovered(*o)) {
        failure = "\"" + path + "\" is covered by another element";
        return false;
    }
    x = centre->x;
    y = centre->y;
    return true;
}

void GameScriptHost::leaveScreen() {
    game_.world().input().leaveScreen();
}

// Pointer steps go straight to the UI system, unlike keys and pad buttons, which go to the input
// state. `pointer` tells several pointers apart and should be the same from down to up.
void GameScriptHost::pointerDown(float x, float y, int pointer) {
    game_.world().system<platform::UiSystem>().pointerDown({x, y}, pointer);
}
void GameScriptHost::pointerMove(float x, float y, int pointer) {
    game_.world().system<platform::UiSystem>().pointerMove({x, y}, pointer);
}
void GameScriptHost::pointerUp(float x, float y, int pointer) {
    game_.world().system<platform::UiSystem>().pointerUp({x, y}, pointer);
}

// The whole text must match exactly, including case and spaces.
bool GameScriptHost::expectText(const std::string& path, const std::string& text, std::string& failure) {
    platform::Object* o = game_.world().find(path);
    platform::Label* label = o ? o->getComponent<platform::Label>() : nullptr;
    if (!label) {
        failure = "expected a label at \"" + path + "\", found " + (o ? "an object without one" : "nothing");
        return false;
    }
    if (label->text == text) {
        return true;
    }
    failure = "expected \"" + path + "\" to read \"" + text + "\", found \"" + label->text + "\"";
    return false;
}

bool GameScriptHost::expectActive(const std::string& path, bool active, std::string& failure) {
    platform::Object* o = game_.world().find(path);
    // A missing object counts as inactive. Expecting "inactive" at a path with no object therefore
    // passes, and "missing" is reported only when the object was expected to be active.
    bool is = o && o->activeInHierarchy();
    if (is == active) {
        return true;
    }
    failure = "expected \"" + path + "\" to be " + (active ? "active" : "inactive") + ", found it " +
              (o ? (is ? "active" : "inactive") : "missing");
    return false;
}

bool GameScriptHost::ad(const std::string& action, std::string& failure) {
    // Any action other than "close" and "skip" finishes the ad. A false result is reported as no
    // ad being on screen.
    bool done = action == "close"  ? platform::closeAd()
                : action == "skip" ? platform::skipAd()
                                   : platform::finishAd();
    if (!done) {
        failure = "expected an ad on screen to " + action + ", found none";
    }
    return done;
}

}  // namespace app
