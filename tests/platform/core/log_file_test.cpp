#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/log.h"
#include "support/temp_folder.h"

namespace {

namespace log = platform::log;

// The log file stays under its limit however long the game runs: full, it becomes the one older
// copy, also when a run starts with a full file left by the last one.
TEST(LogFile, AFullFileBecomesTheOlderCopy) {
    nytest::TempFolder dir;
    const std::string file = (dir / "log.txt").string();
    std::ofstream(file) << std::string(1000, 'x') << "\n";
    log::setStderr(false);
    ASSERT_TRUE(log::setFile(file, nullptr, 500));
    EXPECT_EQ(nytest::readAll(file + ".1").size(), 1001u) << "the last run's full log is the older copy";
    for (int i = 0; i < 40; ++i) {
        log::info("test", "line " + std::to_string(i));
    }
    log::setFile("");
    log::setStderr(true);
    const std::string current = nytest::readAll(file);
    const std::string older = nytest::readAll(file + ".1");
    EXPECT_LE(current.size(), 500u);
    EXPECT_LE(older.size(), 530u);
    EXPECT_NE(current.find("[info] test: line 39\n"), std::string::npos) << current;
    EXPECT_EQ(older.find("xxx"), std::string::npos) << "the copy is replaced, never a second one kept";
    EXPECT_FALSE(std::filesystem::exists(file + ".2"));
}

}  // namespace
