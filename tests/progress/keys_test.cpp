#include "progress/keys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// The game's code names the store's keys by their constants: a string literal handed to the store
// anywhere in the game's folders is a key spelled a second time.
TEST(Keys, NoKeyIsSpelledOutsideTheTableOfKeys) {
    const fs::path src = fs::path(NY_ASSETS).parent_path() / "src";
    const std::regex literalKey(R"((getInt|setInt|getString|setString|has|setAll)\(\{*\s*")");
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const std::string rel = entry.path().lexically_relative(src).generic_string();
        const std::string ext = entry.path().extension().string();
        // The engine knows nothing of the game's keys; the table is where they are spelled.
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h") || rel.rfind("platform/", 0) == 0 ||
            rel.rfind("progress/", 0) == 0) {
            continue;
        }
        const std::string text = nytest::readAll(entry.path());
        for (auto it = std::sregex_iterator(text.begin(), text.end(), literalKey);
             it != std::sregex_iterator(); ++it) {
            const auto line = std::count(text.begin(), text.begin() + it->position(), '\n') + 1;
            found.push_back(rel + ":" + std::to_string(line));
        }
    }
    EXPECT_TRUE(found.empty()) << "keys spelled as literals at: " << ::testing::PrintToString(found);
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
                          progress::kPendingPurchase};
    std::set<std::string> distinct(std::begin(keys), std::end(keys));
    EXPECT_EQ(distinct.size(), std::size(keys));
}

}  // namespace
