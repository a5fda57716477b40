#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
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
    static std::string quoted(const std::string& s) { return "'" + s + "'"; }

    int run(const std::string& args) {
        std::string cmd = nytest::binaryCommand() + " --data-dir " + quoted(data.str()) + " " + args + " 2>&1";
        FILE* pipe = popen(cmd.c_str(), "r");
        if (!pipe) {
            return -1;
        }
        output.clear();
        std::array<char, 4096> buffer{};
        while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) {
            output.append(buffer.data(), n);
        }
        int status = pclose(pipe);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    int menuScript(const std::string& script) {
        return run("--headless --scene Selection --script " +
                   quoted(std::string(NY_FIXTURES) + "/../app/scripts/" + script));
    }

    nytest::TempFolder data;
    std::string output;
};

TEST_F(GaragePlay, ABoughtAndUpgradedVehicleSurvivesARestartAndPlays) {
    ASSERT_EQ(run("prefs set Cash int 20000"), 0) << output;
    // A player who has been through the settings dialogue once: it does not open by itself.
    ASSERT_EQ(run("prefs set ShowSettingDialogue int 1"), 0) << output;
    ASSERT_EQ(menuScript("garage_buy_and_upgrade.txt"), 0) << output;

    // The save file holds the purchase and the two steps.
    ASSERT_EQ(run("save dump"), 0) << output;
    std::vector<nlohmann::json> records;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line[0] == '{') {
            records.push_back(nlohmann::json::parse(line));
        }
    }
    ASSERT_EQ(records.size(), 5u) << output;
    EXPECT_EQ(records[1]["VehicleName"], "Runner Sport");
    EXPECT_EQ(records[1]["VehicleLocked"], false);
    EXPECT_EQ(records[1]["speedValue"]["currentUpgradeNo"], 2);
    EXPECT_EQ(records[1]["speedValue"]["currentValue"], 69);
    EXPECT_EQ(records[2]["VehicleLocked"], true);
    ASSERT_EQ(run("prefs get Cash"), 0) << output;
    EXPECT_NE(output.find("3500"), std::string::npos) << output;

    EXPECT_EQ(menuScript("garage_after_restart.txt"), 0) << output;
}

}  // namespace
