// cmake --install as a user runs it: the installed game finds its own assets from any folder.
#include <gtest/gtest.h>

#include <cstdlib>

#include "run_binary.h"
#include "support/native_only.h"

namespace {

namespace fs = std::filesystem;

// Installs the build into a temporary prefix, checks the files laid out there, then starts the
// installed binary with its own data folder and reads its output.
TEST(Install, TheInstalledGameRunsFromAnywhereWithItsOwnAssets) {
    NY_NATIVE_ONLY("the installed native program");
    nytest::TempFolder prefix;
    nytest::TempFolder data;
    // Single quotes keep paths with spaces whole. The shell opens the log before cmake starts, so
    // the prefix folder must already exist.
    std::string install = "'" + std::string(NY_CMAKE) + "' --install '" + NY_BUILD_DIR + "' --prefix '" +
                          prefix.str() + "' > '" + (prefix / "install.log").string() + "' 2>&1";
    // Fatal, since everything below reads the installed tree.
    ASSERT_EQ(std::system(install.c_str()), 0) << nytest::readAll(prefix / "install.log");

    const fs::path binary = prefix / "bin/nitroyard";
    const fs::path assets = prefix / "share/nitroyard/assets";
    EXPECT_TRUE(fs::is_regular_file(binary));
    EXPECT_TRUE(fs::is_regular_file(assets / "scenes/Game Play.json"));
    EXPECT_TRUE(fs::is_regular_file(prefix / "share/icons/hicolor/256x256/apps/nitroyard.png"));
    const std::string entry = nytest::readAll(prefix / "share/applications/nitroyard.desktop");
    // The newline in the search pins the end of the value: "Exec=nitroyard --x" would not match.
    EXPECT_NE(entry.find("Exec=nitroyard\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("Icon=nitroyard\n"), std::string::npos) << entry;
    // Where the validator is not installed, command -v exits non-zero and this check is skipped.
    if (std::system("command -v desktop-file-validate > /dev/null") == 0) {
        std::string validate =
            "desktop-file-validate '" + (prefix / "share/applications/nitroyard.desktop").string() + "'";
        EXPECT_EQ(std::system(validate.c_str()), 0);
    }

    // From the root folder, so nothing relative to the working folder or the source tree is found.
    std::string emulator = NY_EMULATOR;
    std::string run = "cd / && " + (emulator.empty() ? "" : "'" + emulator + "' ") + "'" + binary.string() +
                      "' --data-dir '" + data.str() + "' check-assets > '" + (data / "out").string() +
                      "' 2>&1";
    EXPECT_EQ(std::system(run.c_str()), 0) << nytest::readAll(data / "out");
    // The message must name the installed assets folder; exit status 0 alone would not show which
    // assets were loaded.
    EXPECT_NE(nytest::readAll(data / "out")
                  .find("every scene, prefab and asset file under " + assets.string() + " loads"),
              std::string::npos)
        << nytest::readAll(data / "out");
}

}  // namespace
