// One game per data folder, through the real binary: a second game and every writing command are
// refused while one runs; reading commands work beside it; a killed game blocks nothing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "run_binary.h"
#include "support/native_only.h"

namespace {

using nytest::runGame;
using nytest::TempDir;

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The game running headless on `data` until it is killed; waits until it holds the folder.
class RunningGame {
public:
    // The script only waits, which keeps the folder held for as long as a test needs. `execGame`
    // replaces the forked child, so `pid_` is the game's own process id and can be compared with
    // the one in the lock file.
    explicit RunningGame(const TempDir& data) {
        script_ = data.write("idle.txt", "wait 1000000 s\n");
        pid_ = ::fork();
        if (pid_ == 0) {
            // The child's output is dropped so that it does not mix with the test's own.
            int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
            nytest::execGame({"--headless", "--data-dir", data.str(), "--script", script_});
        }
        // The holder writes its process id once the lock is its own.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // The final newline is compared too, so a half-written id such as 12 out of 1234 is not
        // taken for a match. After a minute the wait simply ends, and the test has to check the
        // lock file itself.
        while (nytest::readAll(data / ".lock") != std::to_string(pid_) + "\n" &&
               std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    ~RunningGame() { kill(); }
    // SIGKILL leaves the game no chance to tidy up, which is the case under test. `waitpid` makes
    // sure it is really gone on return, and the -1 lets the destructor call this again without
    // effect.
    void kill() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }
    pid_t pid() const { return pid_; }

private:
    std::string script_;
    pid_t pid_ = -1;
};

TEST(DataFolderLock, WhileAGameRunsWritersAreRefusedAndReadersWork) {
    NY_NATIVE_ONLY("a running game killed with a signal");
    TempDir data;
    // Stored before the game takes the folder, to give the readers below a known value.
    ASSERT_EQ(runGame({"--data-dir", data.str(), "prefs", "set", "Cash", "int", "300"}).status, 0);
    // The menu writes the save file at its first start.
    ASSERT_EQ(
        runGame({"--headless", "--data-dir", data.str(), "--scene", "Selection", "--frames", "3"}).status, 0);
    RunningGame game(data);
    ASSERT_EQ(nytest::readAll(data / ".lock"), std::to_string(game.pid()) + "\n")
        << "the game did not take the folder";
    const std::string inUse = "the data folder " + data.str() +
                              " is in use by another copy of the game (process " +
                              std::to_string(game.pid()) + ")";

    const std::string jsonl = data.write("records.jsonl", "null\n");
    // One of each kind: a second game, a preference change and a save file write.
    const std::vector<std::vector<std::string>> writers = {
        {"--headless", "--data-dir", data.str(), "--frames", "1"},
        {"--data-dir", data.str(), "prefs", "set", "Cash", "int", "999999"},
        {"--data-dir", data.str(), "save", "write", jsonl, (data / "vehiclesInfo.dat").string()},
    };
    for (const auto& args : writers) {
        // Picks the word that tells the runs apart: `--frames`, `set` or `write`.
        SCOPED_TRACE(args[args.size() > 3 ? 3 : 1]);
        auto r = runGame(args);
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_TRUE(contains(r.err, inUse)) << r.err;
    }
    auto list = runGame({"--data-dir", data.str(), "prefs", "list"});
    EXPECT_EQ(list.status, 0) << list.err;
    // Still 300, which also shows that the refused write of 999999 left nothing behind.
    EXPECT_TRUE(contains(list.out, "Cash int 300")) << list.out;
    auto get = runGame({"--data-dir", data.str(), "prefs", "get", "Cash"});
    EXPECT_EQ(get.out, "300\n") << get.err;
    auto dump = runGame({"--data-dir", data.str(), "save", "dump"});
    EXPECT_EQ(dump.status, 0) << dump.err;
    EXPECT_TRUE(contains(dump.out, "\"VehicleLocked\"")) << dump.out;

    game.kill();
    auto after = runGame({"--data-dir", data.str(), "prefs", "set", "Cash", "int", "301"});
    EXPECT_EQ(after.status, 0) << "a killed game still blocks the folder: " << after.err;
}

// The superuser writes everywhere, so the folder is read-only for another user.
TEST(DataFolderLock, AReadOnlyFolderIsStillListed) {
    NY_NATIVE_ONLY("a running game killed with a signal");
    TempDir data;
    ASSERT_EQ(runGame({"--data-dir", data.str(), "prefs", "set", "Cash", "int", "42"}).status, 0);
    ::chmod(data.path().c_str(), 0555);
    ::chmod((data / "prefs.sqlite3").c_str(), 0444);
    int status = 0;
    // The checks run in a child because dropping the superuser's rights cannot be undone in the
    // test process. Its test failures would not reach the parent, so it reports by exit code, and
    // `_exit` skips the destructors that would otherwise clean up the parent's folder.
    pid_t pid = ::fork();
    if (pid == 0) {
        // The group has to change first: after `setuid` the process no longer has the right to do
        // it.
        if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            ::_exit(5);
        }
        auto list = runGame({"--data-dir", data.str(), "prefs", "list"});
        auto get = runGame({"--data-dir", data.str(), "prefs", "get", "Cash"});
        auto set = runGame({"--data-dir", data.str(), "prefs", "set", "Cash", "int", "1"});
        // Status 2 and its own message set an unwritable folder apart from one in use, which gives
        // status 1.
        bool ok = list.status == 0 && contains(list.out, "Cash int 42") && get.out == "42\n" &&
                  set.status == 2 && contains(set.err, "cannot be written");
        ::_exit(ok ? 0 : 7);
    }
    ::waitpid(pid, &status, 0);
    ::chmod(data.path().c_str(), 0755);
    // Checked after the folder is writable again, so a failure here does not get in the way of
    // removing it. The exit code means something only if the child ended by itself.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "5: no other user to run as; 7: a read failed or the write was not refused";
}

}  // namespace
