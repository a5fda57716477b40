/*
 * Turns script text into a list of commands and plays them against a host, frame by frame.
 * loadScript reads the file and hands its text to parseScript, where a Parser looks up each line's
 * first word in a table and lets the matching method read the rest; the first bad line ends
 * parsing without a script. ScriptRunner then runs commands until one ends the frame. What a tap,
 * click, drag or wait still has to do stays in members, and the next runFrame() works that off
 * before it starts a new command. A failure, once recorded, stops the run for good.
 */
#include "app/script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace app {
namespace {

using Op = ScriptCommand::Op;

// The result is a view into the caller's text, which must outlive it. '\r' counts as a blank so
// that files with CRLF line ends parse like the others.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

// Takes the next blank-separated word; a word may be double-quoted to hold blanks.
std::string_view nextWord(std::string_view& rest) {
    // `rest` belongs to the caller and is moved past the word, so repeated calls read the line
    // word by word. From "a b" 3 with its quotes, the first call returns a b and leaves the 3 for
    // the next.
    rest = trim(rest);
    if (rest.empty()) {
        return {};
    }
    // A quote without a partner falls through and is read as part of a plain word. An empty pair
    // of quotes gives an empty word, which callers cannot tell from the end of the line.
    if (rest.front() == '"') {
        size_t end = rest.find('"', 1);
        if (end != std::string_view::npos) {
            std::string_view w = rest.substr(1, end - 1);
            rest.remove_prefix(end + 1);
            return w;
        }
    }
    size_t end = rest.find_first_of(" \t");
    std::string_view w = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
    return w;
}

// "\n" in a text stands for a line feed and "\\" for one backslash; any other backslash stays.
std::string unescape(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // Both characters of a pair are consumed at once, so two backslashes followed by n give
        // one backslash and an n, not a line feed. The bounds test lets a backslash at the very
        // end stay as it is.
        if (s[i] == '\\' && i + 1 < s.size() && (s[i + 1] == 'n' || s[i + 1] == '\\')) {
            out += s[i + 1] == 'n' ? '\n' : '\\';
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

bool parseInt(std::string_view s, long long& out) {
    if (s.empty()) {
        return false;
    }
    // The whole word must be used up: "12x" stops at the x and fails the pointer test, and a
    // number too large for long long sets the error code.
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool parseFloat(std::string_view s, double& out) {
    if (s.empty()) {
        return false;
    }
    std::string copy(s);
    std::istringstream in(copy);
    // The classic locale keeps the point as the decimal sign whatever the global locale is.
    in.imbue(std::locale::classic());
    in >> out;
    // eof() holds only if the number ran to the end of the word, so "1.5x" is refused.
    return !in.fail() && in.eof() && std::isfinite(out);
}

// Reads one line at a time into a ScriptCommand. parseScript counts `line` up, and the methods
// return false after bad() has filled `error`. As parsing stops at the first problem, `error` is
// empty until then, and wait() and drag() rely on that. `file` is a reference and must outlive the
// parser.
struct Parser {
    const std::string& file;
    int line = 0;
    std::string error;

    // Returns false in every case, so a reader can report and leave in one statement.
    bool bad(const std::string& why) {
        error = file + ": line " + std::to_string(line) + ": " + why;
        return false;
    }

    bool key(std::string_view word, ScriptCommand& c) {
        if (word.empty()) {
            return bad("a key is missing");
        }
        auto k = platform::keyFromName(word);
        if (!k) {
            return bad("unknown key \"" + std::string(word) +
                       "\" (keys: Return, Escape, Up, Down, Left, Right, W, A, S, D, Space, LeftShift, R, P, "
                       "F11, Back)");
        }
        c.keyCode = *k;
        return true;
    }

    bool int32(std::string_view word, const char* what, long long& v) {
        // The word is read as long long first, so that 3000000000 arrives intact and fails the
        // range test. A value that passes can be cast to int without loss.
        if (!parseInt(word, v) || v < INT32_MIN || v > INT32_MAX) {
            return bad(std::string("expected ") + what + " as a 32-bit integer, found \"" +
                       std::string(word) + "\"");
        }
        return true;
    }

    bool number(std::string_view word, const char* what, double& v) {
        if (!parseFloat(word, v)) {
            return bad(std::string("expected ") + what + " as a number, found \"" + std::string(word) + "\"");
        }
        return true;
    }

    // For commands with a fixed number of words; those that take the rest of the line as text do
    // not call it.
    bool end(std::string_view rest) {
        if (!trim(rest).empty()) {
            return bad("unexpected \"" + std::string(trim(rest)) + "\" at the end of the line");
        }
        return true;
    }

    bool parse(std::string_view text, ScriptCommand& c);

    // Each command's words after its name, into `c`.
    bool wait(std::string_view, std::string_view rest, ScriptCommand& c) {
        long long i = 0;
        double d = 0;
        // Both words are taken before the amount is checked, because the unit decides what it may
        // be: "wait 1.5 s" is fine, "wait 1.5 frames" is not.
        std::string_view amount = nextWord(rest);
        std::string_view unit = nextWord(rest);
        if (unit == "frames" || unit == "frame") {
            if (!int32(amount, "a frame count", i) || i < 0) {
                // If int32() failed, its message is already in `error` and is kept. For "wait -3
                // frames" it succeeds and `error` is still empty, so the negative count gets its
                // own message.
                return error.empty() ? bad("a frame count cannot be negative") : false;
            }
            c.op = Op::WaitFrames;
            c.count = static_cast<int>(i);
        } else if (unit == "s") {
            if (!number(amount, "seconds", d) || d < 0) {
                return error.empty() ? bad("seconds cannot be negative") : false;
            }
            // Beyond this the frame count of the wait no longer fits a frame counter.
            if (d > 1e6) {
                return bad("expected at most 1000000 seconds, found \"" + std::string(amount) + "\"");
            }
            c.op = Op::WaitSeconds;
            c.number = d;
        } else {
            return bad("expected \"wait N frames\" or \"wait S s\"");
        }
        return end(rest);
    }

    bool keyCommand(std::string_view cmd, std::string_view rest, ScriptCommand& c) {
        c.op = cmd == "press" ? Op::Press : cmd == "release" ? Op::Release : Op::Tap;
        // The && fixes the order: nextWord() has moved `rest` past the key before end() checks
        // what is left.
        return key(nextWord(rest), c) && end(rest);
    }

    bool pad(std::string_view, std::string_view rest, ScriptCommand& c) {
        c.op = Op::Pad;
        std::string_view word = nextWord(rest);
        auto button = platform::padButtonFromName(word);
        if (!button) {
            return bad("unknown gamepad button \"" + std::string(word) +
                       "\" (buttons: A, B, Start, Up, Down, Left, Right)");
        }
        c.pad = *button;
        return end(rest);
    }

    bool set(std::string_view, std::string_view rest, ScriptCommand& c) {
        long long i = 0;
        c.key = std::string(nextWord(rest));
        std::string_view kind = nextWord(rest);
        if (c.key.empty()) {
            return bad("expected \"set KEY int N\" or \"set KEY string S\"");
        }
        if (kind == "int") {
            c.op = Op::SetInt;
            if (!int32(nextWord(rest), "the value", i)) {
                return false;
            }
            // A double holds every 32-bit integer exactly, so the cast back to int in run() gives
            // the same number.
            c.number = static_cast<double>(i);
            return end(rest);
        }
        // No text after "string" is valid and sets an empty value. Quotes and backslashes are kept
        // as written.
        if (kind == "string") {
            c.op = Op::SetString;
            // The rest of the line without the blanks around it.
            c.text = std::string(trim(rest));
            return true;
        }
        return bad("expected \"int\" or \"string\" after the key, found \"" + std::string(kind) + "\"");
    }

    bool expectPref(std::string_view, std::string_view rest, ScriptCommand& c) {
        c.op = Op::ExpectPref;
        c.key = std::string(nextWord(rest));
        // The value may be empty; only the key is required.
        c.text = std::string(trim(rest));
        if (c.key.empty()) {
            return bad("expected \"expect-pref KEY VALUE\"");
        }
        return true;
    }

    bool call(std::string_view, std::string_view rest, ScriptCommand& c) {
        c.op = Op::Call;
        std::string_view target = nextWord(rest);
        // PATH:Type.Method: the path is everything before the last colon (names hold no colon).
        size_t colon = target.rfind(':');
        // "Yard/Car:Motor.Stop 5" gives path "Yard/Car", key "Motor", text "Stop" and arg "5".
        // Without a colon the path stays empty.
        if (colon != std::string_view::npos) {
            c.path = std::string(target.substr(0, colon));
            target.remove_prefix(colon + 1);
        }
        size_t dot = target.find('.');
        // Refuses a target with no dot, with nothing before or after it (".Stop", "Motor."), and
        // one that starts with its only colon, since an empty path would otherwise pass for "no
        // path given".
        if (dot == std::string_view::npos || dot == 0 || dot + 1 == target.size() ||
            (colon != std::string_view::npos && c.path.empty())) {
            return bad("expected \"call [PATH:]Type.Method [ARG]\", found \"" + std::string(target) + "\"");
        }
        c.key = std::string(target.substr(0, dot));
        c.text = std::string(target.substr(dot + 1));
        std::string_view arg = trim(rest);
        // Lets run() hand the host a null pointer when no argument was written.
        c.hasArg = !arg.empty();
        c.arg = std::string(arg);
        return true;
    }

    bool expectLogOrEvent(std::string_view cmd, std::string_view rest, ScriptCommand& c) {
        c.op = cmd == "expect-log" ? Op::ExpectLog : Op::ExpectEvent;
        c.text = std::string(trim(rest));
        if (c.text.empty()) {
            return bad("expected the text to look for after \"" + std::string(cmd) + "\"");
        }
        return true;
    }

    bool dumpOrQuit(std::string_view cmd, std::string_view rest, ScriptCommand& c) {
        c.op = cmd == "dump" ? Op::Dump : Op::Quit;
        return end(rest);
    }

    bool click(std::string_view, std::string_view rest, ScriptCommand& c) {
        c.op = Op::Click;
        c.key = std::string(trim(rest));
        // The whole rest of the line is the path, so blanks need no quotes here, but one pair
        // around it is dropped. The size test keeps a single quote character from counting as both
        // ends.
        if (c.key.size() >= 2 && c.key.front() == '"' && c.key.back() == '"') {
            c.key = c.key.substr(1, c.key.size() - 2);
        }
        if (c.key.empty()) {
            return bad("expected \"click PATH\"");
        }
        return true;
    }

    bool drag(std::string_view, std::string_view rest, ScriptCommand& c) {
        long long i = 0;
        double d = 0;
        c.op = Op::Drag;
        c.key = std::string(nextWord(rest));
        if (c.key.empty()) {
            return bad("expected \"drag PATH DX DY [FRAMES]\"");
        }
        if (!number(nextWord(rest), "DX", d)) {
            return false;
        }
        c.x = static_cast<float>(d);
        if (!number(nextWord(rest), "DY", d)) {
            return false;
        }
        c.y = static_cast<float>(d);
        // The default when FRAMES is left out. DX and DY are the whole distance, which run()
        // divides by this count.
        c.count = 10;
        std::string_view frames = nextWord(rest);
        if (!frames.empty()) {
            // Zero must not get through, as run() divides by the count.
            if (!int32(frames, "FRAMES", i) || i < 1) {
                return error.empty() ? bad("a drag takes at least 1 frame") : false;
            }
            c.count = static_cast<int>(i);
        }
        return end(rest);
    }

    bool pointer(std::string_view cmd, std::string_view rest, ScriptCommand& c) {
        double d = 0;
        c.op = cmd == "pointer-down"   ? Op::PointerDown
               : cmd == "pointer-move" ? Op::PointerMove
                                       : Op::PointerUp;
        if (!number(nextWord(rest), "X", d)) {
            return false;
        }
        c.x = static_cast<float>(d);
        if (!number(nextWord(rest), "Y", d)) {
            return false;
        }
        c.y = static_cast<float>(d);
        std::string_view finger = nextWord(rest);
        // Without a FINGER the count keeps its default of 0, the mouse.
        if (!finger.empty()) {
            long long n = 0;
            if (!parseInt(finger, n) || n < 0 || n > 9) {
                return bad("expected a FINGER from 0 (the mouse) to 9, found \"" + std::string(finger) +
                           "\"");
            }
            c.count = static_cast<int>(n);
        }
        return end(rest);
    }

    bool leaveScreen(std::string_view, std::string_view rest, ScriptCommand& c) {
        c.op = Op::LeaveScreen;
        return end(rest);
    }

    bool expectText(std::string_view, std::string_view rest, ScriptCommand& c) {
        c.op = Op::ExpectText;
        c.key = std::string(nextWord(rest));
        // A script line cannot contain a line feed, so multi-line text has to be written with
        // escapes. This is the only command that resolves them.
        c.text = unescape(trim(rest));
        if (c.key.empty()) {
            return bad("expected \"expect-text PATH TEXT\"");
        }
        return true;
    }

    bool expectActive(std::string_view, std::string_view rest, ScriptCommand& c) {
        c.op = Op::ExpectActive;
        c.key = std::string(nextWord(rest));
        std::string_view value = nextWord(rest);
        if (c.key.empty() || (value != "true" && value != "false")) {
            return bad("expected \"expect-active PATH true|false\"");
        }
        c.flag = value == "true";
        return end(rest);
    }

    bool ad(std::string_view, std::string_view rest, ScriptCommand& c) {
        c.op = Op::Ad;
        c.key = std::string(nextWord(rest));
        if (c.key != "close" && c.key != "skip" && c.key != "finish") {
            return bad("expected \"ad close\", \"ad skip\" or \"ad finish\"");
        }
        return end(rest);
    }
};

// The commands of a script, each with what reads the rest of its line.
struct Command {
    const char* name;
    bool (Parser::*read)(std::string_view cmd, std::string_view rest, ScriptCommand& c);
};

// The name must match exactly. Commands that share a method are told apart there by the `cmd`
// passed along. A new command needs a row here, an Op and a case in ScriptRunner::run().
const Command kCommands[] = {
    {"wait", &Parser::wait},
    {"press", &Parser::keyCommand},
    {"release", &Parser::keyCommand},
    {"tap", &Parser::keyCommand},
    {"pad", &Parser::pad},
    {"set", &Parser::set},
    {"expect-pref", &Parser::expectPref},
    {"call", &Parser::call},
    {"expect-log", &Parser::expectLogOrEvent},
    {"expect-event", &Parser::expectLogOrEvent},
    {"dump", &Parser::dumpOrQuit},
    {"quit", &Parser::dumpOrQuit},
    {"click", &Parser::click},
    {"drag", &Parser::drag},
    {"pointer-down", &Parser::pointer},
    {"pointer-move", &Parser::pointer},
    {"pointer-up", &Parser::pointer},
    {"expect-text", &Parser::expectText},
    {"expect-active", &Parser::expectActive},
    {"ad", &Parser::ad},
    {"leave-screen", &Parser::leaveScreen},
};

bool Parser::parse(std::string_view text, ScriptCommand& c) {
    // Kept with the command so that a failure while running can name its line too.
    c.line = line;
    std::string_view rest = text;
    std::string_view cmd = nextWord(rest);
    for (const Command& command : kCommands) {
        if (cmd == command.name) {
            return (this->*command.read)(cmd, rest, c);
        }
    }
    return bad("unknown command \"" + std::string(cmd) + "\"");
}

}  // namespace

std::optional<Script> parseScript(const std::string& file, const std::string& text, std::string& error) {
    Script script;
    script.file = file;
    Parser parser{file, 0, {}};
    std::istringstream in(text);
    std::string raw;
    while (std::getline(in, raw)) {
        // Counted before blank lines and comments are skipped, so that messages match the line
        // numbers in an editor.
        ++parser.line;
        std::string_view line = raw;
        std::string_view t = trim(line);
        // '#' starts a comment only as the first character after the indent; further on it is part
        // of the command.
        if (t.empty() || t.front() == '#') {
            continue;
        }
        // Keep the line's own spacing for values that are the rest of the line; only the indent goes.
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
            line.remove_prefix(1);
        }
        // A fresh command for each line, so nothing carries over from the one before and omitted
        // words keep their defaults.
        ScriptCommand c;
        if (!parser.parse(line, c)) {
            error = parser.error;
            return std::nullopt;
        }
        script.commands.push_back(std::move(c));
    }
    return script;
}

std::optional<Script> loadScript(const std::string& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file + ": cannot be read";
        return std::nullopt;
    }
    std::ostringstream text;
    // An empty file leaves the text empty, which parses as a script without commands, not as an
    // error.
    text << in.rdbuf();
    return parseScript(file, text.str(), error);
}

bool ScriptRunner::fail(const ScriptCommand& c, const std::string& why) {
    // The file and line prefix makes the text non-empty even if `why` is blank, and failed() tests
    // just that.
    failure_ = script_.file + ": line " + std::to_string(c.line) + ": " + why;
    return false;
}

bool ScriptRunner::runFrame() {
    if (failed()) {
        return false;
    }
    if (continueLastFrame()) {
        return true;
    }
    while (next_ < script_.commands.size()) {
        // next_ moves on before the command runs. A command that ends the frame is therefore not
        // repeated, and Quit can set next_ itself without the step being added afterwards.
        switch (run(script_.commands[next_++])) {
            case Step::Next:
                break;
            case Step::EndFrame:
                return true;
            case Step::Failed:
                return false;
        }
    }
    // Reaching the end of the script is no failure; finished() reports it.
    return true;
}

// Releases come first and do not use up the frame: after a tap or click, the next command runs in
// the same frame as the release. Only a drag or a wait makes this return true.
bool ScriptRunner::continueLastFrame() {
    for (platform::Key k : tapped_) {
        host_.release(k);
    }
    tapped_.clear();
    for (platform::PadButton b : padTapped_) {
        host_.pad(b, false);
    }
    padTapped_.clear();
    if (clickUp_) {
        clickUp_ = false;
        host_.pointerUp(dragX_, dragY_, 0);
    }
    if (dragFrames_ > 0) {
        dragX_ += dragStepX_;
        dragY_ += dragStepY_;
        host_.pointerMove(dragX_, dragY_, 0);
        // The last move and the release share a frame, which the drag still takes. With 10 frames,
        // the pointer goes down in frame 0, moves in frames 1 to 10 and is released in frame 10;
        // the next command runs in frame 11.
        if (--dragFrames_ == 0) {
            host_.pointerUp(dragX_, dragY_, 0);
        }
        return true;
    }
    if (waitFrames_ > 0) {
        --waitFrames_;
        return true;
    }
    return false;
}

ScriptRunner::Step ScriptRunner::run(const ScriptCommand& c) {
    std::string failure;
    // A command that checks something fails the script with what it found.
    auto check = [&](bool ok) {
        if (ok) {
            return Step::Next;
        }
        fail(c, failure);
        return Step::Failed;
    };
    switch (c.op) {
        case Op::WaitFrames:
            if (c.count > 0) {
                // The current frame is one of those waited for: "wait 3 frames" ends this one and
                // leaves 2 for continueLastFrame(). A wait of 0 goes straight on to the next
                // command.
                waitFrames_ = c.count - 1;
                return Step::EndFrame;
            }
            return Step::Next;
        case Op::WaitSeconds: {
            // Rounded to the nearest frame: at 1/60 s a frame, 0.5 s is 30 frames, while 0.005 s
            // comes to 0.3 and does not wait at all.
            long frames = std::lround(std::min(c.number / static_cast<double>(frameSeconds), 1e15));
            if (frames > 0) {
                waitFrames_ = frames - 1;
                return Step::EndFrame;
            }
            return Step::Next;
        }
        case Op::Press:
            host_.press(c.keyCode);
            return Step::Next;
        case Op::Release:
            host_.release(c.keyCode);
            return Step::Next;
        // Ending the frame lets a world step run with the key down before it is released. Press
        // and Release do not end it.
        case Op::Tap:
            host_.press(c.keyCode);
            tapped_.push_back(c.keyCode);
            return Step::EndFrame;  // the release comes next frame
        case Op::Pad:
            host_.pad(c.pad, true);
            padTapped_.push_back(c.pad);
            return Step::EndFrame;
        case Op::SetInt:
            host_.setInt(c.key, static_cast<int>(c.number));
            return Step::Next;
        case Op::SetString:
            host_.setString(c.key, c.text);
            return Step::Next;
        case Op::ExpectPref:
            return check(host_.expectPref(c.key, c.text, failure));
        case Op::Call:
            return check(host_.call(c.path, c.key, c.text, c.hasArg ? &c.arg : nullptr, failure));
        case Op::ExpectLog:
            // logContains() and eventSent() report no reason of their own, so the message is
            // prepared before the check.
            failure = "expected a log line containing \"" + c.text + "\", found none";
            return check(host_.logContains(c.text));
        case Op::ExpectEvent:
            failure = "expected the analytics event \"" + c.text + "\", it was not sent";
            return check(host_.eventSent(c.text));
        case Op::Dump:
            host_.dump();
            return Step::Next;
        case Op::Quit:
            host_.quit();
            // Skips whatever commands follow, so none of them runs after quit().
            next_ = script_.commands.size();
            return Step::EndFrame;
        case Op::Click:
            // The target's centre goes straight into dragX_ and dragY_, where continueLastFrame()
            // finds it for the release. Click and Drag can share them, since each is over before
            // another command starts.
            if (!host_.pointerTarget(c.key, dragX_, dragY_, failure)) {
                return check(false);
            }
            host_.pointerDown(dragX_, dragY_, 0);
            clickUp_ = true;
            return Step::EndFrame;  // the release comes next frame
        case Op::Drag:
            if (!host_.pointerTarget(c.key, dragX_, dragY_, failure)) {
                return check(false);
            }
            host_.pointerDown(dragX_, dragY_, 0);
            // "drag P 100 0 10" moves 10 pixels a frame. The first move comes in the next frame,
            // after the press has had this one.
            dragStepX_ = c.x / static_cast<float>(c.count);
            dragStepY_ = c.y / static_cast<float>(c.count);
            dragFrames_ = c.count;
            return Step::EndFrame;
        // These three do not end the frame, so a script that wants a world step between a press
        // and its release has to put a wait there.
        case Op::PointerDown:
            host_.pointerDown(c.x, c.y, c.count);
            return Step::Next;
        case Op::PointerMove:
            host_.pointerMove(c.x, c.y, c.count);
            return Step::Next;
        case Op::PointerUp:
            host_.pointerUp(c.x, c.y, c.count);
            return Step::Next;
        case Op::LeaveScreen:
            host_.leaveScreen();
            return Step::Next;
        case Op::ExpectText:
            return check(host_.expectText(c.key, c.text, failure));
        case Op::ExpectActive:
            return check(host_.expectActive(c.key, c.flag, failure));
        case Op::Ad:
            return check(host_.ad(c.key, failure));
    }
    return Step::Next;
}

}  // namespace app
