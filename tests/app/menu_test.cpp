/*
 * Drives the main menu by running the game's binary as a separate headless process on the
 * Selection scene, with a script of input and expectations. Each test prepares a temporary data
 * folder, seeds preferences through the binary's own prefs command, and then starts the scripted
 * run on that same folder. The seeding has to come first, because the menu's opening state depends
 * on what is stored. The verdict is the exit status: 0 means the script's expectations held, and
 * the captured error stream is printed otherwise.
 */
#include <gtest/gtest.h>

#include "run_binary.h"

using nytest::runGame;
using nytest::TempDir;

namespace {

// A player who has set the controls once: the settings do not open by themselves over the menu.
void setControlsOnce(TempDir& data) {
    // An ASSERT macro returns from the enclosing function, so this helper has to return void. A
    // failure here is recorded against the calling test but leaves only the helper.
    ASSERT_EQ(runGame({"--data-dir", data.str(), "prefs", "set", "Controls", "string", "Buttons"}).status, 0);
}

// Builds the path of a script kept on disk, reached from the fixtures folder: "a.txt" becomes
// NY_FIXTURES/../app/scripts/a.txt.
std::string script(const std::string& name) {
    return std::string(NY_FIXTURES) + "/../app/scripts/" + name;
}

// Both walks end in a started level: by the pointer from a fresh game (whose settings open by
// themselves first) and back home, and by the keyboard alone.
TEST(Menu, ClicksOrKeysAloneLeadFromTheMainMenuToALevel) {
    // controlsSet must match what the script expects to see first: the click script begins with
    // the settings open over the menu, the keyboard script with the bare menu.
    struct Case {
        const char* script;
        bool controlsSet;
    } cases[] = {{"menu_to_level_by_clicks.txt", false}, {"menu_by_keyboard.txt", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // A new folder for each case, so that the controls and progress stored by one walk cannot
        // change how the next one starts.
        TempDir data;
        if (c.controlsSet) {
            setControlsOnce(data);
        }
        auto r = runGame(
            {"--headless", "--data-dir", data.str(), "--scene", "Selection", "--script", script(c.script)});
        EXPECT_EQ(r.status, 0) << r.err;
    }
}

TEST(Menu, FreeRideGoesFromTheGarageStraightToTheFreeLevel) {
    TempDir data;
    setControlsOnce(data);
    // write returns the path that is handed to --script. The script checks both the stored mode
    // and the garage before pressing Select, then expects the level's environment and its start
    // event with no level list in between.
    std::string s = data.write("free.txt",
                               "wait 2 frames\n"
                               "click \"MenuCanvas/Main Menu/Free Ride Button\"\n"
                               "wait 2 frames\n"
                               "expect-pref PlayMode FreeMode\n"
                               "expect-active MenuCanvas/Garage true\n"
                               "click MenuCanvas/Garage/Select\n"
                               "wait 3 frames\n"
                               "expect-active \"Environment\" true\n"
                               "expect-event Level 1 start with car 1\n");
    auto r = runGame({"--headless", "--data-dir", data.str(), "--scene", "Selection", "--script", s});
    EXPECT_EQ(r.status, 0) << r.err;
    // A second process reads the same folder after the game has ended. Status 1 is expected here,
    // where a successful prefs command gives 0, so a run that stored UnlockedLevels would fail.
    EXPECT_EQ(runGame({"--data-dir", data.str(), "prefs", "get", "UnlockedLevels"}).status, 1)
        << "free ride never opens the level list";
}

TEST(Menu, EscapeOnTheMainMenuOpensTheExitDialogAndItsYesQuits) {
    TempDir data;
    setControlsOnce(data);
    // The dialog is opened three times and left in three ways: by Escape, by No and by Yes. The
    // last line expects a log text that is not meant to appear, so the script can only succeed if
    // Yes ends the process during the 600 frames before it. If the game kept running, that
    // expectation would fail and the status would not be 0.
    std::string s = data.write("exit.txt",
                               "wait 1 s\n"
                               "tap Escape\n"
                               "wait 2 frames\n"
                               "expect-active \"MenuCanvas/Main Menu/Exit Dialog\" true\n"
                               "ad close\n"
                               // Escape on the dialog is its No; on the bare menu again it asks again.
                               "wait 1 s\n"
                               "tap Escape\n"
                               "wait 2 frames\n"
                               "expect-active \"MenuCanvas/Main Menu/Exit Dialog\" false\n"
                               "tap Escape\n"
                               "wait 2 frames\n"
                               "expect-active \"MenuCanvas/Main Menu/Exit Dialog\" true\n"
                               "ad close\n"
                               "call \"MenuCanvas/Main Menu/Exit Dialog/Panel/No Button:Button.Press\"\n"
                               "wait 2 frames\n"
                               "expect-active \"MenuCanvas/Main Menu/Exit Dialog\" false\n"
                               "click \"MenuCanvas/Main Menu/Bottom Row/Exit Button\"\n"
                               "wait 2 frames\n"
                               "click \"MenuCanvas/Main Menu/Exit Dialog/Panel/Yes Button\"\n"
                               "wait 600 frames\n"
                               "expect-log never reached\n");
    auto r = runGame({"--headless", "--data-dir", data.str(), "--scene", "Selection", "--script", s});
    EXPECT_EQ(r.status, 0) << "Yes quits before the script's last line: " << r.err;
}

// The first-run settings over the main menu: Escape closes them and nothing else, even in the
// frame in which they close; the next Escape, on the bare menu, asks whether to leave.
TEST(Menu, EscapeOnTheSettingsClosesOnlyTheSettings) {
    TempDir data;
    // The controls are deliberately not set beforehand, since the settings dialogue opens by
    // itself only for a player without them. Checking the exit dialog right after the first Escape
    // catches one key press acting on both.
    std::string s = data.write("settings.txt",
                               "wait 1 s\n"
                               "expect-active \"Settings Dialogue/Dialogue\" true\n"
                               "tap Escape\n"
                               "wait 2 frames\n"
                               "expect-active \"Settings Dialogue/Dialogue\" false\n"
                               "expect-active \"MenuCanvas/Main Menu/Exit Dialog\" false\n"
                               "wait 1 s\n"
                               "tap Escape\n"
                               "wait 2 frames\n"
                               "expect-active \"MenuCanvas/Main Menu/Exit Dialog\" true\n"
                               "quit\n");
    auto r = runGame({"--headless", "--data-dir", data.str(), "--scene", "Selection", "--script", s});
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST(Menu, TheRateInvitationOpensTheStorePageOnce) {
    TempDir data;
    setControlsOnce(data);
    // The stored level has to be in place before the game starts, because the invitation is
    // expected two frames into the run.
    ASSERT_EQ(runGame({"--data-dir", data.str(), "prefs", "set", "Level", "int", "4"}).status, 0);
    // Pressing Rate has three effects to check: the dialog closes, RateUs becomes 1, and the store
    // page's address shows up in the log.
    std::string rate =
        data.write("rate.txt",
                   "wait 2 frames\n"
                   "expect-active \"MenuCanvas/Main Menu/Rate Dialog\" true\n"
                   "expect-text \"MenuCanvas/Main Menu/Rate Dialog/Panel/Title\" Enjoying Nitro Yard?\n"
                   "click \"MenuCanvas/Main Menu/Rate Dialog/Panel/Rate Button\"\n"
                   "wait 2 frames\n"
                   "expect-active \"MenuCanvas/Main Menu/Rate Dialog\" false\n"
                   "expect-pref RateUs 1\n"
                   "expect-log details?id=com.nitroyard.game\n");
    auto r = runGame({"--headless", "--data-dir", data.str(), "--scene", "Selection", "--script", rate});
    EXPECT_EQ(r.status, 0) << r.err;
    // The second run uses the same data folder, with Level still seeded at 4, so what keeps the
    // dialog closed must have been stored by the first run.
    std::string again =
        data.write("again.txt", "wait 2 frames\nexpect-active \"MenuCanvas/Main Menu/Rate Dialog\" false\n");
    r = runGame({"--headless", "--data-dir", data.str(), "--scene", "Selection", "--script", again});
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST(Menu, ThePagedLayoutPlaysAnUnlockedLevelAndLocksTheRest) {
    TempDir data;
    setControlsOnce(data);
    // With 3 stored, level 3 is the last open one and level 4 the first locked one, so the script
    // tests both sides of the limit.
    ASSERT_EQ(runGame({"--data-dir", data.str(), "prefs", "set", "UnlockedLevels", "int", "3"}).status, 0);
    // Two clicks on Next lead from page 1 to page 3, where Next disappears, just as Previous is
    // absent on page 1. Level 17 is beyond the limit of 3, so clicking it must bring up the lock
    // dialog instead of a level. After OK and two clicks back, level 3 starts, and both the Level
    // preference and the start event must say 3.
    std::string s = data.write("pages.txt",
                               "wait 2 frames\n"
                               "call SelectionManager.ShowLevelSelection\n"
                               "wait 2 frames\n"
                               "click \"MenuCanvas/Level Selection/Pages Button\"\n"
                               "wait 2 frames\n"
                               "expect-active \"MenuCanvas/Level Selection\" false\n"
                               "expect-active \"MenuCanvas/Level Pages/Pages/Page 1\" true\n"
                               "expect-active \"MenuCanvas/Level Pages/Previous Page\" false\n"
                               "click \"MenuCanvas/Level Pages/Next Page\"\n"
                               "click \"MenuCanvas/Level Pages/Next Page\"\n"
                               "wait 2 frames\n"
                               "expect-active \"MenuCanvas/Level Pages/Pages/Page 3\" true\n"
                               "expect-active \"MenuCanvas/Level Pages/Next Page\" false\n"
                               "click \"MenuCanvas/Level Pages/Pages/Page 3/Level 17\"\n"
                               "wait 2 frames\n"
                               "expect-active \"MenuCanvas/Level Pages/Lock Dialog\" true\n"
                               "click \"MenuCanvas/Level Pages/Lock Dialog/Panel/OK Button\"\n"
                               "wait 2 frames\n"
                               "click \"MenuCanvas/Level Pages/Previous Page\"\n"
                               "click \"MenuCanvas/Level Pages/Previous Page\"\n"
                               "wait 2 frames\n"
                               "expect-active \"MenuCanvas/Level Pages/Lock Dialog\" false\n"
                               "expect-text \"MenuCanvas/Level Pages/Pages/Page 1/Level 3/Number\" 3\n"
                               "expect-active \"MenuCanvas/Level Pages/Pages/Page 1/Level 4/Lock\" true\n"
                               "click \"MenuCanvas/Level Pages/Pages/Page 1/Level 3\"\n"
                               "wait 3 frames\n"
                               "expect-pref Level 3\n"
                               "expect-event Level 3 start with car 1\n");
    auto r = runGame({"--headless", "--data-dir", data.str(), "--scene", "Selection", "--script", s});
    EXPECT_EQ(r.status, 0) << r.err;
}

}  // namespace
