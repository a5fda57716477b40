/*
 * Sends vehicle records through `save write`, which turns lines of JSON into a save file, and
 * through `save dump`, which prints such a file as lines again. The text built by recordLine is
 * both the input and the expected output, so the round trip is compared byte for byte. The second
 * test checks that refused input leaves an existing file as it was.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/run_binary.h"

using nytest::readAll;
using nytest::runGame;
using nytest::TempDir;

namespace {

// One record as `save dump` prints it: every field in record order, on one line.
std::string recordLine(const std::string& name, int base, int price, bool locked) {
    // The order and the spelling of these keys must stay as they are, since the dump is compared
    // with this text as one string.
    const char* stats[] = {"speedValue",    "accelerationValue", "brakeValue",  "handlingValue",
                           "topspeedValue", "suspentionValue",   "engineValue", "turboValue"};
    std::string line = "{\"VehicleName\":\"" + name + "\"";
    int i = 0;
    for (const char* stat : stats) {
        // The value uses i before the increment and currentUpgradeNo below uses it after. With
        // base 40 the first stat gets 40, 70, 400 and upgrade 1, the second 41, 71, 410 and
        // upgrade 2, the third upgrade 0; swapped stats would therefore show.
        int v = base + i++;
        line += ",\"" + std::string(stat) + "\":{\"currentValue\":" + std::to_string(v) +
                ",\"maxValue\":" + std::to_string(v + 30) + ",\"upgradePrice\":" + std::to_string(v * 10) +
                ",\"currentUpgradeNo\":" + std::to_string(i % 3) + ",\"maxUpgradeNo\":4}";
    }
    line +=
        ",\"nos\":{\"equiptPrice\":1500,\"isEquipt\":true},\"turbo\":{\"equiptPrice\":2000,\"isEquipt\":"
        "false}";
    line += ",\"Price\":" + std::to_string(price) + ",\"VehicleLocked\":" + (locked ? "true" : "false") +
            ",\"UpgradeNo\":0,\"UpgradePrice\":0}\n";
    return line;
}

TEST(SaveTool, WriteThenDumpGivesTheRecordsBack) {
    TempDir data;
    // The records cover a null between two vehicles, quotes and a two-byte UTF-8 character in a
    // name, and the largest 32-bit price. recordLine does not escape the name, so the quotes are
    // passed in already escaped for JSON.
    const std::string records = recordLine("Runner", 40, 0, false) + "null\n" +
                                recordLine("Hauler \\\"Monster\\\" \xce\xa9", 55, 2147483647, true);
    const std::string jsonl = data.write("records.jsonl", records);
    // The third part of the test relies on this name: it is the file dump reads in the data folder
    // when none is given.
    const std::string file = (data.path() / "vehiclesInfo.dat").string();

    auto written = runGame({"--data-dir", data.str(), "save", "write", jsonl, file});
    ASSERT_EQ(written.status, 0) << written.err;
    EXPECT_EQ(written.out, "");

    auto dumped = runGame({"--data-dir", data.str(), "save", "dump", file});
    ASSERT_EQ(dumped.status, 0) << dumped.err;
    EXPECT_EQ(dumped.out, records);
    // Without a file, dump reads the data folder's save file.
    auto fromFolder = runGame({"--data-dir", data.str(), "save", "dump"});
    ASSERT_EQ(fromFolder.status, 0) << fromFolder.err;
    EXPECT_EQ(fromFolder.out, records);
}

TEST(SaveTool, ABadLineOrADamagedFileIsRefusedAndNamed) {
    TempDir data;
    const std::string file = (data.path() / "vehiclesInfo.dat").string();
    ASSERT_EQ(runGame({"--data-dir", data.str(), "save", "write",
                       data.write("good.jsonl", recordLine("Runner", 40, 0, false)), file})
                  .status,
              0);
    const std::string before = readAll(file);

    // A refused line is bad input, as a bad line of a script is: status 2, the file unchanged.
    struct BadLines {
        std::string text;
        std::string message;
    } badLines[] = {
        {"null\n{\"Price\":1}\n", "bad.jsonl: line 2: "},
        {"null\n{\"Price\":1e400}\n", "bad.jsonl: line 2: a number that does not fit a double"},
    };
    for (const BadLines& c : badLines) {
        SCOPED_TRACE(c.text);
        auto bad =
            runGame({"--data-dir", data.str(), "save", "write", data.write("bad.jsonl", c.text), file});
        EXPECT_EQ(bad.status, 2);
        EXPECT_NE(bad.err.find(c.message), std::string::npos) << bad.err;
        EXPECT_EQ(readAll(file), before);
    }

    // Half of a file with one record ends inside its data. The dump must fail without printing a
    // part of it.
    const std::string cut = data.write("cut.dat", before.substr(0, before.size() / 2));
    auto damaged = runGame({"--data-dir", data.str(), "save", "dump", cut});
    EXPECT_EQ(damaged.status, 1);
    EXPECT_EQ(damaged.out, "");
    EXPECT_NE(damaged.err.find("cut.dat: byte "), std::string::npos) << damaged.err;
    EXPECT_NE(damaged.err.find("; not a vehicle save file the game can read"), std::string::npos)
        << damaged.err;
}

}  // namespace
