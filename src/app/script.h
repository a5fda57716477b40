#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/input.h"

// Input scripts: plain text, one command a line, '#' starts a comment. The whole language is here:
// parsing, and running against a host that does what each line asks.
namespace app {

struct ScriptCommand {
    enum class Op {
        WaitFrames,    // wait N frames
        WaitSeconds,   // wait S s (frames of the runner's frame time)
        Press,         // press KEY
        Release,       // release KEY
        Tap,           // tap KEY: press this frame, release the next
        SetInt,        // set KEY int N
        SetString,     // set KEY string S...
        ExpectPref,    // expect-pref KEY VALUE...
        Call,          // call [PATH:]Type.Method [ARG...]
        ExpectLog,     // expect-log TEXT...
        ExpectEvent,   // expect-event NAME...
        Dump,          // dump
        Quit,          // quit
        Click,         // click PATH...
        Drag,          // drag PATH DX DY [FRAMES]
        PointerDown,   // pointer-down X Y [FINGER]
        PointerMove,   // pointer-move X Y [FINGER]
        PointerUp,     // pointer-up X Y [FINGER]
        ExpectText,    // expect-text PATH TEXT... (PATH is the first word; paths with blanks are quoted)
        ExpectActive,  // expect-active PATH true|false
        Ad,            // ad close|skip|finish
        Pad,           // pad BUTTON: a gamepad button down this frame, up the next
        LeaveScreen,   // leave-screen: the game goes to the background (a hidden page, another app)
    };

    Op op = Op::Quit;
    int line = 0;
    std::string key;   // pref key, type name, path, ad action
    std::string path;  // call: the object whose component is called; empty: the first active one
    std::string text;  // string value, method name, log text, expected text
    std::string arg;   // call argument (rest of the line), may be empty
    bool hasArg = false;
    int count = 0;      // frames; the finger of a pointer command (0: the mouse)
    double number = 0;  // seconds, int value
    float x = 0;
    float y = 0;
    bool flag = false;
    platform::Key keyCode = platform::Key::Return;
    platform::PadButton pad = platform::PadButton::A;
};

struct Script {
    std::string file;
    std::vector<ScriptCommand> commands;
};

// Parses a script. On a bad line returns nullopt and sets `error` to "FILE: line N: problem".
std::optional<Script> parseScript(const std::string& file, const std::string& text, std::string& error);
std::optional<Script> loadScript(const std::string& file, std::string& error);

// What a running script needs from the game. Each operation returns false with `failure` set
// when an expectation or a pointer action cannot be met (the run then exits with status 1).
class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    virtual void press(platform::Key key) = 0;
    virtual void release(platform::Key key) = 0;
    virtual void pad(platform::PadButton button, bool down) = 0;
    virtual void setInt(const std::string& key, int value) = 0;
    virtual void setString(const std::string& key, const std::string& value) = 0;
    virtual bool expectPref(const std::string& key, const std::string& value, std::string& failure) = 0;
    // Calls an operation on the component of `type` on the object at `path`, or on the first
    // active one of that type when `path` is empty.
    virtual bool call(const std::string& path, const std::string& type, const std::string& method,
                      const std::string* arg, std::string& failure) = 0;
    virtual bool logContains(const std::string& text) = 0;
    virtual bool eventSent(const std::string& name) = 0;
    virtual void dump() = 0;
    // The centre of an object on screen, in pixels; false when the object is missing, inactive or
    // covered by another pointer target. Clicks and drags start there.
    virtual bool pointerTarget(const std::string& path, float& x, float& y, std::string& failure) = 0;
    // `pointer`: 0 for the mouse, 1, 2, ... for fingers on a touch screen.
    virtual void pointerDown(float x, float y, int pointer) = 0;
    virtual void pointerMove(float x, float y, int pointer) = 0;
    virtual void pointerUp(float x, float y, int pointer) = 0;
    virtual bool expectText(const std::string& path, const std::string& text, std::string& failure) = 0;
    virtual bool expectActive(const std::string& path, bool active, std::string& failure) = 0;
    virtual bool ad(const std::string& action, std::string& failure) = 0;
    virtual void leaveScreen() = 0;
    virtual void quit() = 0;
};

// Runs a script frame by frame: call runFrame() before each world step.
class ScriptRunner {
public:
    ScriptRunner(Script script, ScriptHost& host) : script_(std::move(script)), host_(host) {}

    // Runs commands until one waits. Returns false once the script failed (see failure()).
    bool runFrame();
    bool finished() const {
        return next_ >= script_.commands.size() && waitFrames_ == 0 && dragFrames_ == 0 && !clickUp_ &&
               tapped_.empty();
    }
    bool failed() const { return !failure_.empty(); }
    const std::string& failure() const { return failure_; }

private:
    enum class Step { Next, EndFrame, Failed };  // what a command leaves of the frame

    // The taps, clicks, drags and waits of the frames before: true when they take this frame.
    bool continueLastFrame();
    Step run(const ScriptCommand& c);
    bool fail(const ScriptCommand& c, const std::string& why);

    Script script_;
    ScriptHost& host_;
    size_t next_ = 0;
    long waitFrames_ = 0;
    std::vector<platform::Key> tapped_;
    std::vector<platform::PadButton> padTapped_;
    bool clickUp_ = false;  // a click's release is due this frame
    // A drag in progress: where the pointer is, where it goes, frames left.
    float dragX_ = 0;
    float dragY_ = 0;
    float dragStepX_ = 0;
    float dragStepY_ = 0;
    int dragFrames_ = 0;
    std::string failure_;

public:
    // The runner's frame time, for "wait S s".
    float frameSeconds = 1.0f / 60.0f;
};

}  // namespace app
