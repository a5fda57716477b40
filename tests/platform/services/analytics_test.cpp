/*
 * Checks the analytics event file, the in-memory event list, the log output and the parsing of ads
 * mode names. Each file test opens a DataFolder inside a temporary directory, hands it to
 * Analytics with setFolder, sends events and reads the raw file back. Events sent without a folder
 * are kept in memory only, where sent() finds them.
 */
#include "platform/services/analytics.h"

#include <gtest/gtest.h>

#include <regex>

#include "platform/services/ads_mode.h"
#include "platform/services/services_test_util.h"
#include "platform/store/data_folder.h"

using platform::Analytics;
using servicestest::LogCapture;
using servicestest::readAll;
using servicestest::TempDir;

namespace {

// The folder lies inside the TempDir, so dir has to outlive every use of the result. An empty
// result means it could not be opened, which callers assert on first.
std::optional<platform::DataFolder> openFolder(const TempDir& dir) {
    return platform::DataFolder::open(dir.path() / "data");
}

TEST(Analytics, EventsGoToTheFileOneObjectALineAndToTheLog) {
    TempDir dir;
    auto folder = openFolder(dir);
    ASSERT_TRUE(folder);
    LogCapture log({"analytics"});
    Analytics a;
    a.setFolder(*folder);
    a.customEvent("Level 3 start with car 2");
    // The name holds quotes, a backslash, a newline and a control byte, and each must come out
    // escaped. A raw newline would split the event over two lines and make the count below 3.
    a.customEvent("say \"hi\"\\\n\x01");

    std::string text = readAll(folder->path() / Analytics::kFileName);
    std::regex line(R"re(\{"time":"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z","name":"([^\n]*)"\}\n)re");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(text, m, line)) << text;
    EXPECT_EQ(m[1], "Level 3 start with car 2");
    EXPECT_NE(text.find(R"("name":"say \"hi\"\\\n\u0001"})"
                        "\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
    EXPECT_TRUE(log.has("Level 3 start with car 2"));
}

TEST(Analytics, SentMatchesExactNamesOfThisRunOnly) {
    Analytics a;
    a.customEvent("Level 1 Complete");
    EXPECT_TRUE(a.sent("Level 1 Complete"));
    // A prefix, a trailing space and another case each miss: the whole name has to be equal.
    EXPECT_FALSE(a.sent("Level 1"));
    EXPECT_FALSE(a.sent("Level 1 Complete "));
    EXPECT_FALSE(a.sent("level 1 complete"));
    a.clearEvents();
    EXPECT_FALSE(a.sent("Level 1 Complete"));
}

TEST(Analytics, WithoutAFolderEventsStayInMemory) {
    TempDir dir;
    auto folder = openFolder(dir);
    ASSERT_TRUE(folder);
    Analytics a;
    a.customEvent("Level Selection");
    EXPECT_TRUE(a.sent("Level Selection"));
    EXPECT_FALSE(folder->exists(Analytics::kFileName));
}

TEST(Analytics, ALineTornByACrashIsEndedBeforeTheNextOne) {
    TempDir dir;
    auto folder = openFolder(dir);
    ASSERT_TRUE(folder);
    {
        // The block closes the stream, so the half line is on disk before Analytics opens the
        // folder.
        std::ofstream torn(folder->path() / Analytics::kFileName, std::ios::binary);
        torn << "{\"time\":\"2024-01-01T00:00:00.000Z\",\"na";
    }
    Analytics a;
    a.setFolder(*folder);
    a.customEvent("Level 2 Failed");
    std::string text = readAll(folder->path() / Analytics::kFileName);
    // The first newline must be the one that ends the torn line. The nine characters after it are
    // the start of a fresh event object.
    size_t second = text.find('\n');
    ASSERT_NE(second, std::string::npos);
    EXPECT_EQ(text.substr(second + 1, 9), "{\"time\":\"");
    EXPECT_NE(text.find("\"name\":\"Level 2 Failed\"}\n"), std::string::npos);
}

// The file stays under its limit however long the game runs: full, it becomes the one older copy.
TEST(Analytics, AFullFileBecomesTheOlderCopy) {
    TempDir dir;
    auto folder = openFolder(dir);
    ASSERT_TRUE(folder);
    LogCapture log({"analytics"});
    Analytics a;
    a.setFolder(*folder, 600);
    // A line such as "Level 10 start" takes 60 bytes, so 600 bytes hold about ten lines and 100
    // events fill the file several times over. The older copy is thus replaced again and again,
    // and no second one appears.
    for (int i = 0; i < 100; ++i) {
        a.customEvent("Level " + std::to_string(i) + " start");
    }
    const auto file = folder->path() / Analytics::kFileName;
    const std::string current = readAll(file);
    const std::string older = readAll(file.string() + ".1");
    EXPECT_LE(current.size(), 600u);
    EXPECT_GT(older.size(), 500u);
    EXPECT_LE(older.size(), 600u);
    EXPECT_NE(current.find("\"Level 99 start\""), std::string::npos) << current;
    // The file is turned over between events, so the older copy ends with a complete line.
    EXPECT_EQ(older.back(), '\n');
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".2"));
}

TEST(AdsMode, NamesAndTheModeFile) {
    for (auto mode : {platform::AdsMode::Fill, platform::AdsMode::NoFill, platform::AdsMode::Fail,
                      platform::AdsMode::Slow}) {
        EXPECT_EQ(platform::parseAdsMode(platform::adsModeName(mode)), mode);
    }
    // Names match by exact case, and an empty name is no mode.
    EXPECT_FALSE(platform::parseAdsMode("Fill"));
    EXPECT_FALSE(platform::parseAdsMode(""));

    TempDir dir;
    auto folder = openFolder(dir);
    ASSERT_TRUE(folder);
    EXPECT_FALSE(platform::readAdsModeFile(*folder));
    // Spaces and newlines around the name are ignored, so a file written by hand or with echo
    // works.
    ASSERT_TRUE(folder->writeFileAtomic("ads-mode", "  nofill\n"));
    EXPECT_EQ(platform::readAdsModeFile(*folder), platform::AdsMode::NoFill);

    LogCapture log({"ads"});
    ASSERT_TRUE(folder->writeFileAtomic("ads-mode", "sometimes"));
    // An unknown word gives no mode, just as a missing file does, but it also leaves a line in the
    // log.
    EXPECT_FALSE(platform::readAdsModeFile(*folder));
    EXPECT_TRUE(log.has("names no mode"));
}

}  // namespace
