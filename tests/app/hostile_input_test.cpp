// The tools and the runner as a new user meets them: options in any place, arguments that
// cannot run, a full disk. Each is a clear refusal with the status the README gives.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include "run_binary.h"
#include "support/native_only.h"

using nytest::runGame;
using nytest::TempDir;

namespace {

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(HostileInput, BadArgumentsAreRefusedWithWhatWasExpected) {
    TempDir data;
    std::filesystem::create_directory(data / "scripts");
    // 1e300 is a finite double, so it reads as a valid number and has to be refused by the limit
    // on its size.
    std::string hugeWait = data.write("wait.txt", "wait 1e300 s\n");
    // Each case pairs arguments with a part of the message they must give. 1e-300 and 1e-46 are
    // above zero as doubles but become 0 as floats, so a step that passed a check for being
    // positive could still end up as no time at all. The "--" before "--frames" turns it into a
    // plain argument, while "--teleport" without one is read as an option.
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--headless", "--data-dir", data.str(), "--dt", "1e-300", "--frames", "1"},
         "--dt expects seconds from 0.000001 to 1"},
        {{"--headless", "--data-dir", data.str(), "--dt", "1e-46", "--frames", "1"},
         "--dt expects seconds from 0.000001 to 1"},
        {{"--headless", "--data-dir", data.str(), "--script", hugeWait},
         "wait.txt: line 1: expected at most 1000000 seconds"},
        {{"--headless", "--data-dir", data.str(), "--script", data.str() + "/scripts"},
         "--script expects a script file, found the folder"},
        {{"--headless", "--data-dir", data.str(), "--screenshot", data.str() + "/shot.png"},
         "--screenshot needs a window"},
        {{"--data-dir", data.str(), "check-assets", "everything"},
         "check-assets takes no arguments, found \"everything\""},
        {{"--data-dir", data.str(), "validate-levels", "--", "--frames"},
         "validate-levels takes no arguments, found \"--frames\""},
        {{"--data-dir", data.str(), "check-assets", "--teleport"}, "unknown option \"--teleport\""},
        {{"--data-dir", data.str(), "prefs", "set", "", "int", "1"}, "expected a key, found an empty one"},
        {{"--data-dir", data.str(), "prefs", "set", "Ca\nsh", "int", "1"},
         "expected a key without control characters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        auto r = runGame(c.args);
        // Status 2 stands for arguments that cannot run; the tests below expect 1 where the
        // command ran and found or met a failure.
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_TRUE(contains(r.err, c.message)) << r.err;
    }
    // All the cases share this data folder and none may store anything, so the list has to be
    // completely empty.
    EXPECT_EQ(runGame({"--data-dir", data.str(), "prefs", "list"}).out, "") << "a refused key was stored";
}

// Options count after the command as before it; after "--" everything is the command's.
TEST(HostileInput, OptionsAfterTheCommandAreUsed) {
    TempDir data;
    TempDir assets;
    std::filesystem::create_directories(assets / "scenes");
    // Well-formed JSON whose only object has no contents, so the complaint concerns the object and
    // not the syntax. The path in the report counts from 0.
    assets.write("scenes/Broken.json", "{\"scene\": \"Broken\", \"objects\": [{}]}");
    auto checked = runGame({"check-assets", "--assets", assets.str(), "--data-dir", data.str()});
    EXPECT_EQ(checked.status, 1) << checked.err;
    EXPECT_TRUE(contains(checked.out, "scenes/Broken.json at /objects/0")) << checked.out;

    // No value follows the type, so an empty string is stored and reading it back prints only the
    // line end.
    EXPECT_EQ(runGame({"prefs", "set", "Name", "string", "--data-dir", data.str()}).status, 0);
    EXPECT_EQ(runGame({"prefs", "get", "Name", "--data-dir", data.str()}).out, "\n")
        << "the option is no part of the value";
    // The option sits in the middle of the command's own words. After "--" the word "--fast" is
    // part of the value, and the two remaining words are joined with a space.
    EXPECT_EQ(
        runGame({"prefs", "--data-dir", data.str(), "set", "Name", "string", "--", "--fast", "one"}).status,
        0);
    EXPECT_EQ(runGame({"prefs", "get", "Name", "--data-dir", data.str()}).out, "--fast one\n");
    // A negative number begins with a dash too, yet is taken as the value without needing "--".
    EXPECT_EQ(runGame({"prefs", "set", "Cash", "int", "-5", "--data-dir", data.str()}).status, 0);
    EXPECT_EQ(runGame({"--data-dir", data.str(), "prefs", "get", "Cash"}).out, "-5\n");
}

TEST(HostileInput, CheckAssetsReportsWhatTheGameWouldRefuse) {
    TempDir data;
    TempDir assets;
    std::filesystem::create_directories(assets / "scenes");
    // The object list is empty, so the sky setting is the one thing to report. It names a file
    // that exists on many systems but is not a material.
    assets.write("scenes/Sky.json", R"({"scene": "Sky", "settings": {"sky": "/etc/passwd"}, "objects": []})");
    auto sky = runGame({"--data-dir", data.str(), "--assets", assets.str(), "check-assets"});
    EXPECT_EQ(sky.status, 1) << sky.err;
    EXPECT_TRUE(
        contains(sky.out, "scenes/Sky.json at /settings/sky: the material \"/etc/passwd\" cannot be loaded"))
        << sky.out;

    // The folder exists but holds no scenes folder, which has to be an error and not a check that
    // passes because it found nothing to look at.
    TempDir empty;
    auto none = runGame({"--data-dir", data.str(), "--assets", empty.str(), "check-assets"});
    EXPECT_EQ(none.status, 1) << none.err;
    EXPECT_TRUE(contains(none.out, "scenes: expected a folder of scene files")) << none.out;
}

// Every file of the folder as the game would meet it: each damaged font, picture, link or
// oversized file is one line naming it, and none of them hangs or crashes the check.
TEST(HostileInput, CheckAssetsLoadsEveryAssetFileAndNamesEachBadOne) {
    NY_NATIVE_ONLY("a FIFO among the assets, which node's files read as empty");
    TempDir data;
    TempDir assets;
    for (const char* folder : {"scenes", "prefabs", "fonts", "textures", "sprites"}) {
        std::filesystem::create_directories(assets / folder);
    }
    assets.write("scenes/Empty.json", R"({"scene": "Empty", "objects": []})");
    std::string font = nytest::readAll(std::string(NY_ASSETS) + "/fonts/DejaVuSans.ttf");
    assets.write("fonts/Good.ttf", font);
    // A cut font still begins like a whole one, so the damage shows only when what lies past the
    // cut is needed.
    assets.write("fonts/Cut.ttf", font.substr(0, 50000));
    // The first eight bytes are the real PNG signature, so looking at the signature alone would
    // accept the file.
    assets.write("textures/bad.png", "\x89PNG\r\n\x1a\nnot really");
    assets.write("sprites/empty.png", "");
    // 17 << 20 bytes is 17 MiB, one more than the limit named in the expected message.
    std::string big(17u << 20, 'x');
    assets.write("textures/huge.png", big);
    // Opening a FIFO for reading normally waits until something opens it for writing, and nothing
    // here does. A check that opened the file before looking at its kind would hang.
    ASSERT_EQ(::mkfifo((assets / "scenes/Pipe.json").c_str(), 0644), 0);
    // Reading /dev/zero never reaches an end. The report has to name a device, so the link is
    // followed to what it points at.
    std::filesystem::create_symlink("/dev/zero", assets / "prefabs/zero.json");

    auto r = runGame({"--data-dir", data.str(), "--assets", assets.str(), "check-assets"});
    EXPECT_EQ(r.status, 1) << r.err;
    // The first three entries fix only the file and that a reason follows it; the last three fix
    // the reason as well.
    for (const char* line : {"fonts/Cut.ttf: ", "textures/bad.png: ", "sprites/empty.png: ",
                             "textures/huge.png: 17 MiB, more than the 16 MiB an asset file may have",
                             "scenes/Pipe.json: expected a regular file, found a FIFO",
                             "prefabs/zero.json: expected a regular file, found a device"}) {
        EXPECT_TRUE(contains(r.out, line)) << line << "\n" << r.out;
    }
    // The whole font and the valid scene must stay out of the report, or naming every file would
    // pass the checks above.
    EXPECT_FALSE(contains(r.out, "Good.ttf")) << r.out;
    EXPECT_FALSE(contains(r.out, "Empty.json")) << r.out;
}

// The binary with a file size limit of 0, as a full disk behaves: every write that would grow a
// file fails. Output goes through pipes, which the limit does not reach.
nytest::RunResult runOnAFullDisk(const std::vector<std::string>& args) {
    int out[2];
    int err[2];
    nytest::RunResult r;
    if (::pipe(out) != 0 || ::pipe(err) != 0) {
        return r;
    }
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        // By default this signal ends a process that writes past its limit. Ignored, the write
        // fails with an error the program can handle, and an ignored signal stays ignored across
        // an exec.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{0, 0};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        // Only the soft limit drops to 0 and the hard one keeps the value just read. The limit is
        // set in the child, so the test process can still write its own files.
        limit.rlim_cur = 0;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        nytest::execGame(args);
    }
    ::close(out[1]);
    ::close(err[1]);
    // Reads until the pipe ends. That happens only once every write end is closed, which is why
    // the parent closes its own two first; otherwise the read would wait for ever.
    auto drain = [](int fd) {
        std::string text;
        char buffer[4096];
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
            text.append(buffer, static_cast<size_t>(n));
        }
        ::close(fd);
        return text;
    };
    r.out = drain(out[0]);
    r.err = drain(err[0]);
    int raw = 0;
    ::waitpid(pid, &raw, 0);
    // A child ended by a signal gives -1, so a crash cannot pass for the 0 or 1 the tests expect.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

TEST(HostileInput, AFullDiskIsAnErrorAndHidesNoStoredValue) {
    NY_NATIVE_ONLY("a full disk (a file size limit)");
    TempDir data;
    // Stored without the limit, so there is an older value that the failed write could damage or
    // hide.
    ASSERT_EQ(runGame({"--data-dir", data.str(), "prefs", "set", "Cash", "int", "500"}).status, 0);

    auto set = runOnAFullDisk({"--data-dir", data.str(), "prefs", "set", "Cash", "int", "700"});
    EXPECT_EQ(set.status, 1) << set.err;
    EXPECT_TRUE(contains(set.err, "prefs set: cannot write \"Cash\" to the preference store")) << set.err;
    // Reading has to work under the same limit: 500 shows that the refused 700 neither replaced
    // the old value nor made the store unreadable.
    auto get = runOnAFullDisk({"--data-dir", data.str(), "prefs", "get", "Cash"});
    EXPECT_EQ(get.status, 0) << get.err;
    EXPECT_EQ(get.out, "500\n");
    // The game shows the stored cash on a full disk too.
    std::string script = data.write("cash.txt", "wait 2 frames\nexpect-pref Cash 500\nquit\n");
    // The script's expect-pref line makes the comparison inside the running game, where the
    // command line tool used above plays no part.
    auto game =
        runOnAFullDisk({"--headless", "--data-dir", data.str(), "--scene", "Selection", "--script", script});
    EXPECT_EQ(game.status, 0) << game.err;
    // Read once more without the limit, to show that none of the limited runs changed what is
    // stored.
    EXPECT_EQ(runGame({"--data-dir", data.str(), "prefs", "get", "Cash"}).out, "500\n");
}

// A purchase on a full disk: the store refuses the cash and the record together, the garage says
// the purchase was not saved, and the next run finds the cash and the vehicle as they were.
TEST(HostileInput, APurchaseOnAFullDiskIsNotMadeAndTheGarageSaysSo) {
    NY_NATIVE_ONLY("a full disk (a file size limit)");
    TempDir data;
    ASSERT_EQ(runGame({"--data-dir", data.str(), "prefs", "set", "Cash", "int", "20000"}).status, 0);
    ASSERT_EQ(runGame({"--data-dir", data.str(), "prefs", "set", "ShowSettingDialogue", "int", "1"}).status,
              0);
    // A short run without the limit comes first, so the dump taken next has vehicle records to
    // compare with.
    ASSERT_EQ(
        runGame({"--headless", "--data-dir", data.str(), "--scene", "Selection", "--frames", "3"}).status, 0);
    const std::string before = runGame({"--data-dir", data.str(), "save", "dump"}).out;
    // Without a locked vehicle there would be nothing to buy, and the comparison at the end would
    // prove nothing.
    ASSERT_NE(before.find("\"VehicleLocked\":true"), std::string::npos) << before;

    // The script steps to the next vehicle, presses Buy and confirms. The notice must then be
    // showing with the lock still in place and the cash whole, and OK must close the notice. The
    // waits give the menu frames in which to react before the next step.
    std::string script = data.write("buy.txt",
                                    "wait 3 frames\n"
                                    "call SelectionManager.ShowVehicleSelection\n"
                                    "wait 2 frames\n"
                                    "tap Right\n"
                                    "wait 2 frames\n"
                                    "click \"MenuCanvas/Garage/Lock/Buy\"\n"
                                    "wait 2 frames\n"
                                    "click \"MenuCanvas/Garage/Confirm Purchase/Box/Yes\"\n"
                                    "wait 2 frames\n"
                                    "expect-active \"MenuCanvas/Garage/Not Saved\" true\n"
                                    "expect-active \"MenuCanvas/Garage/Lock\" true\n"
                                    "expect-pref Cash 20000\n"
                                    "click \"MenuCanvas/Garage/Not Saved/Box/OK\"\n"
                                    "wait 2 frames\n"
                                    "expect-active \"MenuCanvas/Garage/Not Saved\" false\n"
                                    "quit\n");
    auto buy =
        runOnAFullDisk({"--headless", "--data-dir", data.str(), "--scene", "Selection", "--script", script});
    EXPECT_EQ(buy.status, 0) << buy.err;
    EXPECT_EQ(runGame({"--data-dir", data.str(), "prefs", "get", "Cash"}).out, "20000\n");
    // The whole dump is compared as text, so a change to any record would show, not only one to
    // the vehicle being bought.
    EXPECT_EQ(runGame({"--data-dir", data.str(), "save", "dump"}).out, before);
}

}  // namespace
