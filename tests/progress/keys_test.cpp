#include "progress/keys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// The game's code names the store's keys and values by their constants: a string literal handed
// to the store, or any literal with the text of a key or value of the table, is one spelled a
// second time. Names that the scene files give classes, fields and operations may coincide.
TEST(Keys, NoKeyOrValueIsSpelledOutsideTheTableOfKeys) {
    const fs::path src = fs::path(NY_ASSETS).parent_path() / "src";
    const std::string table = nytest::readAll(src / "progress" / "keys.h");
    std::set<std::string> spelled;
    const std::regex constant(R"re(= "([^"]*)")re");
    for (auto it = std::sregex_iterator(table.begin(), table.end(), constant); it != std::sregex_iterator();
         ++it) {
        spelled.insert((*it)[1]);
    }
    ASSERT_GE(spelled.size(), 30u) << "the table of keys was not read";

    const std::regex literalKey(R"((getInt|setInt|getString|setString|has|setAll)\(\{*\s*")");
    const std::regex literal(R"re("([^"\\]*)")re");
    const std::regex reflection(R"(Reflect<|\.field\(|\.method\(|\.value\()");
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const std::string rel = entry.path().lexically_relative(src).generic_string();
        const std::string ext = entry.path().extension().string();
        // The engine knows nothing of the game's keys; the table is where they are spelled.
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h") || rel.rfind("platform/", 0) == 0 ||
            rel.rfind("progress/", 0) == 0) {
            continue;
        }
        std::istringstream lines(nytest::readAll(entry.path()));
        int number = 0;
        for (std::string line; std::getline(lines, line);) {
            ++number;
            const std::string code = line.substr(0, line.find("//"));
            bool bad = std::regex_search(code, literalKey);
            if (!std::regex_search(code, reflection)) {
                for (auto it = std::sregex_iterator(code.begin(), code.end(), literal);
                     it != std::sregex_iterator(); ++it) {
                    bad = bad || spelled.count((*it)[1]) > 0;
                }
            }
            if (bad) {
                found.push_back(rel + ":" + std::to_string(number));
            }
        }
    }
    EXPECT_TRUE(found.empty()) << "keys or values spelled as literals at: "
                               << ::testing::PrintToString(found);
}

// Each key is one string: two constants with the same text would be one key under two names.
TEST(Keys, EveryKeyIsDistinct) {
    const char* keys[] = {progress::kLevel,
                          progress::kUnlockedLevels,
                          progress::kVehicle,
                          progress::kPlayMode,
                          progress::kSelectedModeIndex,
                          progress::kEnvironmentMode,
                          progress::kWeatherMode,
                          progress::kMode,
                          progress::kState,
                          progress::kCash,
                          progress::kGold,
                          progress::kPoints,
                          progress::kStar,
                          progress::kControls,
                          progress::kControllerType,
                          progress::kQualityLevel,
                          progress::kQuality,
                          progress::kShowSettingDialogue,
                          progress::kSound,
                          progress::kMusic,
                          progress::kTiltLevel,
                          progress::kTiltSensitivity,
                          progress::kEngineQualityLevel,
                          progress::kRateUs,
                          progress::kRemoveAds,
                          progress::kName,
                          progress::kBestScoreOneWay,
                          progress::kBestScoreTwoWay,
                          progress::kBestScoreTimeAttack,
                          progress::kBestScoreBomb,
                          progress::kPendingPurchase,
                          progress::kBestStarsPrefix,
                          progress::kBestTimePrefix};
    std::set<std::string> distinct(std::begin(keys), std::end(keys));
    EXPECT_EQ(distinct.size(), std::size(keys));
}

}  // namespace
