#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>

#include "app/run_binary.h"
#include "support/shell.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// The game's assets with "Game Play" cut down to level 1 (time limit `totalTime`) and the free run.
void writeAssetsWithLevelOne(const fs::path& assets, float totalTime) {
    fs::remove_all(assets);
    fs::copy(NY_ASSETS, assets, fs::copy_options::recursive);
    fs::path scenePath = assets / "scenes" / "Game Play.json";
    nlohmann::json scene = nlohmann::json::parse(std::ifstream(scenePath));
    for (auto& o : scene["objects"]) {
        if (o.value("id", "") == "gameManager") {
            for (auto& c : o["components"]) {
                if (c.value("type", "") == "GameManager") {
                    c["Levels"] = nlohmann::json::array({"@level1"});
                }
            }
        }
        if (o.value("id", "") == "level1") {
            o["overrides"] = {{"", {{"LevelManager", {{"totalTime", totalTime}}}}}};
        }
    }
    std::ofstream(scenePath) << scene.dump(1);
}

// The autopilot drives level 1 in about 17 s: a time limit that leaves it under a fifth of the time
// or over half of it fails the check, as does one it cannot beat; the free run is only driven.
TEST(ValidateLevels, KeepsEveryCareerLevelBetweenAFifthAndHalfOfItsTimeLeft) {
    struct Case {
        float totalTime;
        int status;
        const char* verdict;
    } cases[] = {
        {27, 0, "ok"},
        {19, 1, "TOO SLOW"},
        {200, 1, "TOO LONG"},
        {12, 1, "NOT WON"},
    };
    nytest::TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "time limit " << c.totalTime << " s");
        writeAssetsWithLevelOne(folder / "assets", c.totalTime);
        nytest::TempFolder data;
        nytest::RunResult r = nytest::runGame(
            {"--assets", (folder / "assets").string(), "--data-dir", data.str(), "validate-levels"});
        EXPECT_EQ(r.status, c.status) << r.out << r.err;
        size_t at = r.out.find("Level 1 ");
        ASSERT_NE(at, std::string::npos) << r.out;
        std::string line = r.out.substr(at);
        line = line.substr(0, line.find('\n'));
        EXPECT_NE(line.find(c.verdict), std::string::npos) << line;
        EXPECT_NE(r.out.find("free run"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("Level 2 "), std::string::npos) << "only the levels of the list are played";
        EXPECT_EQ(r.out.find("between 20 % and 50 % of its time left") != std::string::npos, c.status == 1)
            << r.out;
    }
}

// Levels 6 to 20 and the free run are written by scripts/make-levels from short descriptions; a
// hand edit of its output would be lost at the next run, so the committed files must match it.
TEST(MakeLevels, CommittedLevelsAreWhatTheGeneratorWrites) {
    if (nytest::shell("command -v python3 >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "python3 is not installed: scripts/make-levels cannot run here";
    }
    std::string script = (fs::path(NY_ASSETS).parent_path() / "scripts" / "make-levels").string();
    EXPECT_EQ(nytest::shell("python3 '" + script + "' --check '" + NY_ASSETS + "'"), 0);

    nytest::TempFolder folder;
    fs::copy(NY_ASSETS, folder / "assets", fs::copy_options::recursive);
    fs::path level = folder / "assets" / "prefabs" / "levels" / "level_12.json";
    std::ofstream(level, std::ios::app) << " ";
    EXPECT_NE(
        nytest::shell("python3 '" + script + "' --check '" + (folder / "assets").string() + "' 2>/dev/null"),
        0)
        << "a changed level is reported";
}

// The cumulative cash of a player who wins each career level once is the curve docs/economy.md
// gives, within each level's own pay-out: a change to a level that moves the economy shows here.
TEST(ValidateLevels, TheCareersCashFollowsTheEconomysCurve) {
    std::map<int, long> curve;
    std::ifstream doc(fs::path(NY_ASSETS).parent_path() / "docs" / "economy.md");
    const std::regex tableRow(R"(^\| (\d+) \| (\d+) \|)");
    for (std::string line; std::getline(doc, line);) {
        std::smatch m;
        if (std::regex_search(line, m, tableRow)) {
            curve[std::stoi(m[1])] = std::stol(m[2]);
        }
    }
    ASSERT_EQ(curve.size(), 20u) << "docs/economy.md's table of the curve";

    nytest::TempFolder data;
    nytest::RunResult r = nytest::runGame({"--data-dir", data.str(), "validate-levels"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const std::regex levelRow(R"(^Level (\d+) .* (\d+) +(\d+) +ok)");
    int rows = 0;
    std::istringstream out(r.out);
    for (std::string line; std::getline(out, line);) {
        std::smatch m;
        if (!std::regex_search(line, m, levelRow)) {
            continue;
        }
        ++rows;
        const int level = std::stoi(m[1]);
        const long paid = std::stol(m[2]);
        const long cash = std::stol(m[3]);
        SCOPED_TRACE(line);
        ASSERT_TRUE(curve.count(level));
        EXPECT_LE(std::labs(cash - curve[level]), paid) << "the curve gives " << curve[level];
    }
    EXPECT_EQ(rows, 20) << r.out;
}

}  // namespace
