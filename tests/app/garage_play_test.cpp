/*
 * Plays the garage through scripted runs of the game that share one data folder, so what one run
 * stores the next must find. The first test buys and upgrades a vehicle, reads the save and the
 * cash back with the command line tools, then runs a second script on the same data. The second
 * test runs the purchase confirmation's keyboard script.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "run_binary.h"
#include "support/temp_folder.h"

namespace {

// The garage on the real binary across two sessions of one player.
class GaragePlay : public ::testing::Test {
protected:
    int run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--data-dir", data.str()});
        nytest::RunResult r = nytest::runGame(args);
        // Replaced by each run, so a test has to read it before starting the next one.
        output = r.out + r.err;
        return r.status;
    }
    int menuScript(const std::string& script) {
        return run({"--headless", "--scene", "Selection", "--script",
                    std::string(NY_FIXTURES) + "/../app/scripts/" + script});
    }

    // The framework builds a new fixture for each test, so no test sees another's purchases.
    nytest::TempFolder data;
    std::string output;
};

TEST_F(GaragePlay, ABoughtAndUpgradedVehicleSurvivesARestartAndPlays) {
    ASSERT_EQ(run({"prefs", "set", "Cash", "int", "20000"}), 0) << output;
    // A player who has been through the settings dialogue once: it does not open by itself.
    ASSERT_EQ(run({"prefs", "set", "ShowSettingDialogue", "int", "1"}), 0) << output;
    ASSERT_EQ(menuScript("garage_buy_and_upgrade.txt"), 0) << output;

    // The save file holds the purchase and the two steps.
    ASSERT_EQ(run({"save", "dump"}), 0) << output;
    std::vector<nlohmann::json> records;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        // Only lines that begin with a brace are parsed as records; other output is passed over.
        if (!line.empty() && line[0] == '{') {
            records.push_back(nlohmann::json::parse(line));
        }
    }
    // Fatal on a mismatch, because the checks below index into the records.
    ASSERT_EQ(records.size(), 5u) << output;
    EXPECT_EQ(records[1]["VehicleName"], "Runner Sport");
    EXPECT_EQ(records[1]["VehicleLocked"], false);
    EXPECT_EQ(records[1]["speedValue"]["currentUpgradeNo"], 2);
    EXPECT_EQ(records[1]["speedValue"]["currentValue"], 69);
    EXPECT_EQ(records[2]["VehicleLocked"], true);
    ASSERT_EQ(run({"prefs", "get", "Cash"}), 0) << output;
    // The purchase and two upgrade steps together cost 20000 - 16640 = 3360.
    EXPECT_NE(output.find("16640"), std::string::npos) << output;

    EXPECT_EQ(menuScript("garage_after_restart.txt"), 0) << output;
}

TEST_F(GaragePlay, ThePurchaseConfirmationTakesTheKeyboard) {
    ASSERT_EQ(run({"prefs", "set", "Cash", "int", "20000"}), 0) << output;
    ASSERT_EQ(run({"prefs", "set", "ShowSettingDialogue", "int", "1"}), 0) << output;
    EXPECT_EQ(menuScript("garage_confirm_by_keyboard.txt"), 0) << output;
}

}  // namespace
