/*
 * Checks the script language in two halves: parseScript turns text into commands or into an error
 * that names file and line, and ScriptRunner plays the commands frame by frame against a
 * ScriptHost. RecordingHost takes the place of the game and writes down requests with the number
 * of the frame they came in, so timing can be compared as a list of strings. The helper run joins
 * the halves and raises host.frame in step with runFrame.
 */
#include "app/script.h"

#include <gtest/gtest.h>

using namespace app;

namespace {

TEST(Script, BadLinesNameTheFileAndLine) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"wait 3 frames\njump\n", "f.txt: line 2: unknown command \"jump\""},
        {"press Banana", "f.txt: line 1: unknown key \"Banana\""},
        {"pad X",
         "f.txt: line 1: unknown gamepad button \"X\" (buttons: A, B, Start, Up, Down, Left, Right)"},
        {"pad A B", "f.txt: line 1: unexpected \"B\" at the end of the line"},
        {"# comment\n\nwait 3 minutes", "f.txt: line 3: expected \"wait N frames\" or \"wait S s\""},
        {"wait -1 frames", "f.txt: line 1: a frame count cannot be negative"},
        {"set Cash int lots", "f.txt: line 1: expected the value as a 32-bit integer, found \"lots\""},
        {"set Cash int 99999999999", "f.txt: line 1: expected the value as a 32-bit integer"},
        {"set Cash float 2", "f.txt: line 1: expected \"int\" or \"string\" after the key"},
        {"call GameManager", "f.txt: line 1: expected \"call [PATH:]Type.Method [ARG]\""},
        {"call :Level.Clicked", "f.txt: line 1: expected \"call [PATH:]Type.Method [ARG]\""},
        {"expect-log", "f.txt: line 1: expected the text to look for"},
        {"dump now", "f.txt: line 1: unexpected \"now\" at the end of the line"},
        {"drag A 1", "f.txt: line 1: expected DY as a number"},
        {"expect-active A maybe", "f.txt: line 1: expected \"expect-active PATH true|false\""},
        {"ad dismiss", "f.txt: line 1: expected \"ad close\", \"ad skip\" or \"ad finish\""},
        {"pointer-down 1 2 thumb",
         "f.txt: line 1: expected a FINGER from 0 (the mouse) to 9, found \"thumb\""},
        {"pointer-up 1 2 10", "f.txt: line 1: expected a FINGER from 0"},
        {"leave-screen now", "f.txt: line 1: unexpected \"now\" at the end of the line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(parseScript("f.txt", c.text, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(Script, ValuesKeepTheRestOfTheLine) {
    std::string error;
    // Blanks before a command, and those before and after a value, are dropped, while those inside
    // the value stay: " two  words " becomes "two  words" with its double blank.
    auto s = parseScript(
        "f",
        "set Name string  two  words \n  call Loader.LoadLevel Game Play\nexpect-text Canvas/Cash 1,200\n",
        error);
    ASSERT_TRUE(s) << error;
    // The checks below index the commands, so a wrong count has to end the test here.
    ASSERT_EQ(s->commands.size(), 3u);
    EXPECT_EQ(s->commands[0].text, "two  words");
    // A call keeps the type in key, the method in text and the rest of the line in arg, so "Game
    // Play" is one argument although it holds a blank.
    EXPECT_EQ(s->commands[1].key, "Loader");
    EXPECT_EQ(s->commands[1].text, "LoadLevel");
    EXPECT_EQ(s->commands[1].arg, "Game Play");
    EXPECT_EQ(s->commands[2].key, "Canvas/Cash");
    EXPECT_EQ(s->commands[2].text, "1,200");
}

TEST(Script, CallsNameTheirObjectAndTextsTakeLineFeeds) {
    // An empty text marks a line that must be refused. The last colon ends the path, so
    // "A:B:Level" gives the path "A:B" and the type "Level". In an expected text a backslash and n
    // become a line feed and two backslashes become one, while a backslash before t stays as
    // written.
    struct Case {
        const char* line;
        const char* key;   // type, or the expected text's path
        const char* path;  // call target
        const char* text;  // method, or the expected text
    } cases[] = {
        {"call GameManager.Pause", "GameManager", "", "Pause"},
        {"call \"Menu/Levels/Level 3:Level.Clicked\"", "Level", "Menu/Levels/Level 3", "Clicked"},
        {"call Pages/Page 1:Level.Clicked", "Pages/Page", "", ""},
        {"call A:B:Level.SetLevel 4", "Level", "A:B", "SetLevel"},
        {"expect-text Panel/Text one\\ntwo", "Panel/Text", "", "one\ntwo"},
        {"expect-text Panel/Text back\\\\slash \\t", "Panel/Text", "", "back\\slash \\t"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string error;
        auto s = parseScript("f", c.line, error);
        // A refused line yields no script, so there are no commands to compare and the loop moves
        // on.
        if (!*c.text) {
            EXPECT_FALSE(s) << "a path with blanks must be quoted";
            continue;
        }
        ASSERT_TRUE(s) << error;
        EXPECT_EQ(s->commands[0].key, c.key);
        EXPECT_EQ(s->commands[0].path, c.path);
        EXPECT_EQ(s->commands[0].text, c.text);
    }
}

// Writes down what the runner asks for, frame by frame.
class RecordingHost : public ScriptHost {
public:
    std::vector<std::string> log;
    int frame = 0;
    // expectPref fills in its failure text whatever it returns, so this flag alone decides whether
    // the runner sees a failure.
    bool prefOk = true;

    // The loop that drives the runner has to keep frame up to date: the number in front of a note
    // is whatever it holds at that moment.
    void note(const std::string& s) { log.push_back(std::to_string(frame) + " " + s); }
    void press(platform::Key k) override { note("press " + std::string(platform::keyName(k))); }
    void release(platform::Key k) override { note("release " + std::string(platform::keyName(k))); }
    // Notes the key the button stands for and not the button, so the mapping of Input::keyOf shows
    // in the log: pad A reads "Return".
    void pad(platform::PadButton b, bool down) override {
        note(std::string(down ? "pad down " : "pad up ") +
             std::string(platform::keyName(platform::Input::keyOf(b))));
    }
    void setInt(const std::string& k, int v) override { note("set " + k + " " + std::to_string(v)); }
    void setString(const std::string& k, const std::string& v) override { note("set " + k + " " + v); }
    bool expectPref(const std::string&, const std::string&, std::string& failure) override {
        failure = "expected \"Cash\" to be 5, found 4";
        return prefOk;
    }
    // Puts the parts back into the form "PATH:Type.Method ARG". A null arg means that the line had
    // no argument, and an empty path is left out with its colon.
    bool call(const std::string& p, const std::string& t, const std::string& m, const std::string* arg,
              std::string&) override {
        note("call " + (p.empty() ? "" : p + ":") + t + "." + m + (arg ? " " + *arg : ""));
        return true;
    }
    bool logContains(const std::string& t) override { return t == "present"; }
    bool eventSent(const std::string&) override { return false; }
    void dump() override { note("dump"); }
    // Resolves each path to the point 100,50, so clicks and drags in the expected logs start there
    // whatever element they name.
    bool pointerTarget(const std::string&, float& x, float& y, std::string&) override {
        x = 100;
        y = 50;
        return true;
    }
    // Pointer 0 is the mouse and gets no suffix; a finger is noted with its number, as in "down
    // 10,20 #1".
    void pointerDown(float x, float y, int pointer) override {
        note("down " + std::to_string(int(x)) + "," + std::to_string(int(y)) +
             (pointer ? " #" + std::to_string(pointer) : ""));
    }
    void pointerMove(float x, float y, int pointer) override {
        note("move " + std::to_string(int(x)) + "," + std::to_string(int(y)) +
             (pointer ? " #" + std::to_string(pointer) : ""));
    }
    void pointerUp(float x, float y, int pointer) override {
        note("up " + std::to_string(int(x)) + "," + std::to_string(int(y)) +
             (pointer ? " #" + std::to_string(pointer) : ""));
    }
    bool expectText(const std::string&, const std::string&, std::string&) override { return true; }
    bool expectActive(const std::string&, bool, std::string&) override { return true; }
    bool ad(const std::string& a, std::string&) override {
        note("ad " + a);
        return true;
    }
    void leaveScreen() override { note("leave-screen"); }
    void quit() override { note("quit"); }
};

// Plays a script from frame 0 and returns a copy of the host's log. The limit of 50 frames ends
// the loop for a script that does not finish. A false from runFrame means that the script failed,
// and the reason is then in runner.failure().
std::vector<std::string> run(const std::string& text, RecordingHost& host, std::string* failure = nullptr) {
    std::string error;
    auto s = parseScript("s.txt", text, error);
    EXPECT_TRUE(s) << error;
    ScriptRunner runner(std::move(*s), host);
    for (host.frame = 0; host.frame < 50 && !runner.finished(); ++host.frame) {
        if (!runner.runFrame()) {
            break;
        }
    }
    if (failure) {
        *failure = runner.failure();
    }
    return host.log;
}

TEST(Script, WaitsTapsClicksAndDragsTakeTheirFrames) {
    RecordingHost host;
    // The tap is down in frame 0 and up in frame 1, two frames of waiting lead to the click in
    // frame 3, and the drag begins in frame 4, where the click is released. Its 40 units over 4
    // frames make 10 a frame, from 100 to 140, and the next command follows in frame 9.
    auto log = run("tap Return\nwait 2 frames\nclick Menu/Play\ndrag Wheel 40 0 4\nset Level int 3\n", host);
    EXPECT_EQ(log,
              (std::vector<std::string>{"0 press Return", "1 release Return", "3 down 100,50", "4 up 100,50",
                                        "4 down 100,50", "5 move 110,50", "6 move 120,50", "7 move 130,50",
                                        "8 move 140,50", "8 up 140,50", "9 set Level 3"}));
}

// Two fingers at once, each a pointer of its own; a pointer without a finger is the mouse.
TEST(Script, PointerLinesNameTheirFinger) {
    RecordingHost host;
    // With no wait between them, all these lines run in frame 0: a pointer line takes no frame of
    // its own. Finger 2 goes up while finger 1 is still down, so the two must be kept apart.
    auto log =
        run("pointer-down 10 20 1\npointer-down 30 40 2\npointer-move 35 40 2\npointer-up 35 40 2\n"
            "pointer-up 10 20 1\npointer-down 5 5\nleave-screen\n",
            host);
    EXPECT_EQ(log,
              (std::vector<std::string>{"0 down 10,20 #1", "0 down 30,40 #2", "0 move 35,40 #2",
                                        "0 up 35,40 #2", "0 up 10,20 #1", "0 down 5,5", "0 leave-screen"}));
}

// A gamepad button goes down in its line's frame and up in the next, as the key it stands for.
TEST(Script, PadButtonsAreTappedAsTheirKeys) {
    RecordingHost host;
    auto log = run("pad A\npad B\npad Start\npad Up\nwait 1 frames\n", host);
    // The release of one button and the press of the next share a frame, so four pads in a row
    // take frames 0 to 4 and not eight frames.
    EXPECT_EQ(log, (std::vector<std::string>{"0 pad down Return", "1 pad up Return", "1 pad down Back",
                                             "2 pad up Back", "2 pad down Escape", "3 pad up Escape",
                                             "3 pad down Up", "4 pad up Up"}));
}

TEST(Script, WaitInSecondsUsesTheFrameTime) {
    RecordingHost host;
    std::string error;
    auto s = parseScript("s", "wait 0.5 s\ndump\n", error);
    ScriptRunner runner(std::move(*s), host);
    // Must be set before the first frame, since the wait is measured with it: 0.5 s at 0.1 s a
    // frame fills frames 0 to 4, and the dump comes in frame 5. The helper run has no way to set
    // it, so the test drives the runner itself.
    runner.frameSeconds = 0.1f;
    // The loop goes on after the script's last command; the log must still hold a single dump.
    for (host.frame = 0; host.frame < 10; ++host.frame) {
        runner.runFrame();
    }
    EXPECT_EQ(host.log, (std::vector<std::string>{"5 dump"}));
}

TEST(Script, FailedExpectationStopsWithTheLine) {
    RecordingHost host;
    host.prefOk = false;
    std::string failure;
    auto log = run("set A int 1\nexpect-log present\nexpect-pref Cash 5\ndump\n", host, &failure);
    EXPECT_EQ(failure, "s.txt: line 3: expected \"Cash\" to be 5, found 4");
    EXPECT_EQ(log, (std::vector<std::string>{"0 set A 1"}));
    // The host is used again, so the notes of the first script are cleared; run sets the frame
    // back to 0 itself.
    host.log.clear();
    run("expect-log absent\n", host, &failure);
    EXPECT_EQ(failure, "s.txt: line 1: expected a log line containing \"absent\", found none");
}

}  // namespace
