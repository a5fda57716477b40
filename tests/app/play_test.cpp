#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "run_binary.h"
#include "support/shell.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Runs the real game headless in a data folder of its own, as a player's session would run.
class Play : public ::testing::Test {
protected:
    static std::string quoted(const std::string& s) { return "'" + s + "'"; }

    // The exit status of the binary with `args`; its output goes to `output`.
    int run(const std::string& args) {
        std::string cmd =
            nytest::binaryCommand() + " --data-dir " + quoted(dataDir.string()) + " " + args + " 2>&1";
        return nytest::shell(cmd, &output);
    }
    int store(const std::string& key, int value) {
        return run("prefs set " + key + " int " + std::to_string(value));
    }
    int playScript(const std::string& script, bool autopilot) {
        return run(std::string("--headless --scene 'Game Play'") + (autopilot ? " --autopilot" : "") +
                   " --script " + quoted(std::string(NY_FIXTURES) + "/../app/scripts/" + script));
    }

    nytest::TempFolder data;
    // This refers into `data`, so `data` has to be declared first: members are initialised in the
    // order of their declaration.
    const fs::path& dataDir = data.path();
    std::string output;
};

TEST_F(Play, AutopilotWinsLevelOneAndNextOpensLevelTwo) {
    ASSERT_EQ(store("Level", 1), 0) << output;
    ASSERT_EQ(store("UnlockedLevels", 1), 0) << output;
    EXPECT_EQ(playScript("play_level_one.txt", true), 0) << output;
    ASSERT_EQ(run("prefs get Cash"), 0) << output;
    EXPECT_NE(output.find("319"), std::string::npos) << "the result's total stays in the store: " << output;
}

TEST_F(Play, TimeAttackRacesTheGhostOfTheBestRunAndKeepsABetterOne) {
    ASSERT_EQ(store("Level", 1), 0) << output;
    ASSERT_EQ(store("SelectedModeIndex", 3), 0) << output;
    EXPECT_EQ(playScript("time_attack_ghost.txt", true), 0) << output;
    ASSERT_EQ(run("prefs list"), 0) << output;
    EXPECT_NE(output.find("TimeAttackBest1 int 1660"), std::string::npos) << output;
    EXPECT_TRUE(fs::is_regular_file(dataDir / "ghost_level_01.dat"))
        << "the ghost is kept in the data folder";
}

TEST_F(Play, TheResultRowsSlideInAndCountUpWhileThePanelIsPaused) {
    ASSERT_EQ(store("Level", 1), 0) << output;
    EXPECT_EQ(playScript("result_counts_while_paused.txt", true), 0) << output;
}

TEST_F(Play, EachPauseShowsAnInterstitial) {
    EXPECT_EQ(playScript("pause_twice.txt", true), 0) << output;
}

TEST_F(Play, LeavingTheScreenPausesTheLevel) {
    EXPECT_EQ(playScript("leave_screen.txt", false), 0) << output;
}

TEST_F(Play, DrivingIntoTheRiverFailsTheLevel) {
    ASSERT_EQ(store("Level", 4), 0) << output;
    EXPECT_EQ(playScript("river_fall.txt", false), 0) << output;
}

TEST_F(Play, RunningOutOfTimeEndsAsTimeUpAndUnlocksNothing) {
    ASSERT_EQ(store("Level", 1), 0) << output;
    ASSERT_EQ(store("UnlockedLevels", 1), 0) << output;
    EXPECT_EQ(playScript("time_up.txt", false), 0) << output;
}

TEST_F(Play, TheSignalZoneHandsTheTicketInTheDialogueBox) {
    ASSERT_EQ(store("Level", 1), 0) << output;
    EXPECT_EQ(playScript("signal_ticket.txt", true), 0) << output;
}

TEST_F(Play, StandingInTheParkingSpotCompletesLevelTwo) {
    ASSERT_EQ(store("Level", 2), 0) << output;
    EXPECT_EQ(playScript("park_level_two.txt", true), 0) << output;
}

// The level's panels take the keyboard: the focus frame starts on the button a player most likely
// wants (Let's Go, Resume, Next), Return presses it, and Escape on the help panel only closes it.
TEST_F(Play, ThePanelsOfALevelAreDrivenByTheKeyboard) {
    EXPECT_EQ(playScript("panels_by_keyboard.txt", false), 0) << output;
    EXPECT_EQ(playScript("help_escape.txt", false), 0) << output;
    EXPECT_EQ(playScript("result_by_keyboard.txt", true), 0) << output;
}

// Time the player cannot use does not count: the help panel left open costs none of the limit.
TEST_F(Play, TheHelpPanelLeftOpenCostsNoTime) {
    EXPECT_EQ(playScript("help_left_open.txt", false), 0) << output;
}

// A new player's first minutes from the splash, by the keyboard alone and by the gamepad's buttons.
TEST_F(Play, TheFirstMinutesByKeyboardAndByGamepad) {
    for (const char* script : {"first_minutes_by_keyboard.txt", "first_minutes_by_gamepad.txt"}) {
        SCOPED_TRACE(script);
        fs::remove_all(dataDir);
        EXPECT_EQ(
            run("--headless --script " + quoted(std::string(NY_FIXTURES) + "/../app/scripts/" + script)), 0)
            << output;
    }
}

TEST_F(Play, AScriptThatExpectsTheWrongTotalFails) {
    fs::path script = dataDir / "wrong.txt";
    FILE* f = std::fopen(script.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("wait 27 s\nexpect-pref Cash 20\n", f);
    std::fclose(f);
    EXPECT_EQ(run("--headless --scene 'Game Play' --autopilot --script " + quoted(script.string())), 1)
        << output;
    EXPECT_NE(output.find("found 319"), std::string::npos) << output;
}

}  // namespace
