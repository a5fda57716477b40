/*
 * Starts the game through runGame with whole command lines and judges it by exit status, standard
 * output and standard error. Tests that store something work in a TempDir of their own, and a
 * second runGame on the same folder shows what the first one left on disk. In these tests status 0
 * means success, 1 means that an expectation or a lookup failed, and 2 means that the input could
 * not be used. Log lines are looked for on standard error, results on standard output.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>

#include "run_binary.h"

using nytest::runGame;
using nytest::TempDir;

namespace {

TEST(Runner, ScriptDrivesTheGameAndItsExpectationsPass) {
    TempDir data;
    // The value of a string pref is the rest of its line, so `Free Roam` needs no quotes, neither
    // where it is set nor where it is expected.
    std::string script = data.write("play.txt",
                                    "# the menu pays through the economy\n"
                                    "set Level int 4\n"
                                    "wait 2 frames\n"
                                    "call EconomyManager.AddEarning 40\n"
                                    "expect-pref Cash 40\n"
                                    "set PlayMode string Free Roam\n"
                                    "expect-pref PlayMode Free Roam\n"
                                    "expect-log ads: second network\n"
                                    "wait 0.5 s\n"
                                    "expect-text MenuCanvas/CashPanel/Cash 40\n"
                                    "quit\n");
    auto r = runGame({"--headless", "--data-dir", data.str(), "--scene", "Selection", "--script", script});
    EXPECT_EQ(r.status, 0) << r.err;
    // A second run of the binary reads the value back, so a Cash of 40 that lived only in the
    // memory of the first run would fail here.
    auto stored = runGame({"--data-dir", data.str(), "prefs", "get", "Cash"});
    EXPECT_EQ(stored.status, 0);
    EXPECT_EQ(stored.out, "40\n") << "the write reached the store of the data folder";
}

// A new player's first level opens on the help panel, which holds game time still until it is
// closed: the limits of a run count every second and frame all the same.
TEST(Runner, FramesAndSecondsEndARunWhileAPanelWaitsForThePlayer) {
    for (const char* limit : {"--seconds", "--frames"}) {
        // Each limit gets a fresh folder: with the first run's data still there, the second would
        // no longer be a new player's first level. The two limits match, since 180 frames are 3
        // seconds at 60 frames a second.
        TempDir data;
        auto r = runGame({"--headless", "--data-dir", data.str(), "--scene", "Game Play", limit,
                          limit == std::string("--seconds") ? "3" : "180"});
        EXPECT_EQ(r.status, 0) << limit << ": " << r.err;
        // Status 0 alone would also fit a run that ended before the level began, so the log must
        // show that it started.
        EXPECT_NE(r.err.find("Level 1 start"), std::string::npos) << r.err;
    }
}

// Every option of the README's table is one the binary's --help names.
TEST(Runner, HelpNamesEveryOptionOfTheReadme) {
    auto r = runGame({"--help"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The README lies beside the assets folder. NY_ASSETS must not end in a slash, because
    // parent_path would then drop just the slash and stay inside the assets.
    const std::string readme = nytest::readAll(std::filesystem::path(NY_ASSETS).parent_path() / "README.md");
    // The group leaves out the backtick and stops at the first character that is neither a small
    // letter nor a dash, so "`--frames N`" gives "--frames".
    const std::regex name(R"(`(--[a-z-]+))");
    std::istringstream lines(readme);
    int rows = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("| `--", 0) != 0) {
            continue;
        }
        ++rows;
        // Cuts the row after its first cell, so that an option mentioned in the description beside
        // it is not counted as one the row defines.
        const std::string cell = line.substr(0, line.find(" |", 2));  // `--frames N`, `--seconds S`
        for (auto it = std::sregex_iterator(cell.begin(), cell.end(), name); it != std::sregex_iterator();
             ++it) {
            // The blanks around the name make it match as a whole word: without the one behind it,
            // a "--frame" in the table would be satisfied by "--frames" in the help. The help must
            // therefore keep two blanks before an option and one after it.
            EXPECT_NE(r.out.find("  " + (*it)[1].str() + " "), std::string::npos)
                << (*it)[1] << " is not in --help";
        }
    }
    // If the table changed its form, no row would match and the loop would pass without checking a
    // thing; this minimum makes that a failure.
    EXPECT_GE(rows, 10) << "the README's table of options was not found";
}

// The stand-in networks answer as --ads says, else as the data folder's ads-mode file says, else fill.
TEST(Runner, TheAdsModeComesFromTheOptionOrTheDataFolder) {
    struct Case {
        const char* name;
        std::vector<std::string> extra;
        const char* file;  // ads-mode's text, or none
        const char* answer;
    };
    // The blank and the line feed around "fail" show that the file's text is trimmed before it is
    // compared. In the third case the file says "fail", yet the answer must be the option's "No
    // fill".
    for (const Case& c : {Case{"option", {"--ads", "nofill"}, nullptr, "message: No fill"},
                          Case{"file", {}, " fail\n", "message: Network error"},
                          Case{"option over file", {"--ads", "nofill"}, "fail", "message: No fill"},
                          Case{"neither", {}, nullptr, "HandleInterstitialLoaded"}}) {
        SCOPED_TRACE(c.name);
        TempDir data;
        // A null file leaves the folder without an ads-mode file, which differs from writing an
        // empty one.
        if (c.file) {
            data.write("ads-mode", c.file);
        }
        std::vector<std::string> args = {"--headless", "--data-dir", data.str(), "--scene",
                                         "Selection",  "--seconds",  "3"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        auto r = runGame(args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.err.find(c.answer), std::string::npos) << r.err;
    }
}

TEST(Runner, FailedExpectationExitsOneAndSaysWhatWasFound) {
    TempDir data;
    std::string script = data.write("s.txt", "set Cash int 5\nexpect-pref Cash 6\n");
    auto r = runGame({"--headless", "--data-dir", data.str(), "--scene", "Selection", "--script", script});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("line 2: expected \"Cash\" to be 6, found 5"), std::string::npos) << r.err;
}

TEST(Runner, BadInputIsAClearMessageAndANonZeroExit) {
    TempDir data;
    std::string badLine = data.write("bad.txt", "wait 1 frames\nhonk twice\n");
    std::string badKey = data.write("key.txt", "press Horn\n");
    // A plain file stands where a folder is needed, so the path "/sub" below it cannot be created
    // and the run has to report its data folder.
    std::string blocker = data.write("file", "not a folder");
    // Status 2 marks input that cannot be used. Asking for a pref that is not stored is a valid
    // question with no answer, so that case expects 1.
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    } cases[] = {
        {{"--headless", "--data-dir", data.str(), "--script", badLine},
         2,
         "bad.txt: line 2: unknown command \"honk\""},
        {{"--headless", "--data-dir", data.str(), "--script", badKey},
         2,
         "key.txt: line 1: unknown key \"Horn\""},
        {{"--headless", "--data-dir", data.str(), "--scene", "Moon Base", "--frames", "1"},
         2,
         "no scene named \"Moon Base\""},
        {{"--headless", "--data-dir", blocker + "/sub", "--frames", "1"}, 2, "data folder"},
        {{"--headless", "--frames", "many"}, 2, "--frames expects a whole number"},
        {{"--teleport"}, 2, "unknown option \"--teleport\""},
        {{"--data-dir", data.str(), "prefs", "get", "Nothing"}, 1, "\"Nothing\" is not stored"},
        {{"--data-dir", data.str(), "--assets", data.str() + "/none", "check-assets"}, 2, "is not a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        auto r = runGame(c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

TEST(Runner, ClicksDispatchThroughTheCanvasToBoundOperations) {
    TempDir data;
    std::string fixture = std::string(NY_FIXTURES) + "/clicker";
    // Two clicks on Add take the text from 0 to 200, so each adds 100 and neither is lost or
    // counted twice. The click on Spend is the script's eighth line, the one the error must name.
    std::string script = data.write("click.txt",
                                    "wait 1 frames\n"
                                    "expect-text Canvas/Cash 0\n"
                                    "click Canvas/Add\n"
                                    "click Canvas/Add\n"
                                    "wait 1 frames\n"
                                    "expect-text Canvas/Cash 200\n"
                                    "expect-pref Cash 200\n"
                                    "click Canvas/Spend\n");
    auto r = runGame({"--headless", "--data-dir", data.str(), "--assets", fixture, "--scene", "Clicker",
                      "--script", script});
    EXPECT_EQ(r.status, 1) << "the last click lands on a panel that covers the button";
    EXPECT_NE(r.err.find("line 8: \"Canvas/Spend\" is covered by another element"), std::string::npos)
        << r.err;
    // The run ended with a failure, but the 200 written before it must still have reached the
    // store.
    auto cash = runGame({"--data-dir", data.str(), "prefs", "get", "Cash"});
    EXPECT_EQ(cash.out, "200\n");
}

TEST(Runner, PrefsToolReadsAndWritesTheStore) {
    TempDir data;
    EXPECT_EQ(runGame({"--data-dir", data.str(), "prefs", "set", "Controls", "string", "Tilt"}).status, 0);
    // A value that begins with a dash must be taken as the number -3, not as an option.
    EXPECT_EQ(runGame({"--data-dir", data.str(), "prefs", "set", "Level", "int", "-3"}).status, 0);
    auto list = runGame({"--data-dir", data.str(), "prefs", "list"});
    EXPECT_EQ(list.out, "Controls string Tilt\nLevel int -3\n");
    // An int pref takes whole numbers alone: 3.5 is refused with status 2 instead of being cut to
    // 3.
    EXPECT_EQ(runGame({"--data-dir", data.str(), "prefs", "set", "Level", "int", "3.5"}).status, 2);
}

TEST(Runner, DumpPrintsTheLoadedScenesOnStandardOutput) {
    TempDir data;
    std::string script = data.write("dump.txt", "wait 1 frames\ndump\nquit\n");
    auto r = runGame({"--headless", "--data-dir", data.str(), "--scene", "Selection", "--script", script});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"path\": \"MenuCanvas/Main Menu/Play Button\""), std::string::npos);
    EXPECT_NE(r.out.find("\"text\": \"Play\""), std::string::npos);
    // Standard output must hold nothing but the dump, so that another program can read it as it
    // is.
    EXPECT_EQ(r.out.find("[info]"), std::string::npos) << "log lines stay on standard error";
}

}  // namespace
