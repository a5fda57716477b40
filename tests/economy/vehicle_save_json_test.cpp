/*
 * Pins down the text form of saved vehicles: one JSON object or null per line, fields in a fixed
 * order, and errors that name the line and the field. The literal record kRallyLine serves as the
 * exact output expected from the writer, as good input for the reader, and as the base that most
 * error cases damage by text replacement. Round trips run each sample through both directions and
 * compare contents, since the parsed records are new objects.
 */
#include <gtest/gtest.h>

#include "economy/vehicle_samples.h"
#include "economy/vehicle_save_file.h"

namespace {

using namespace economy;

// Has to match samples::vehicle("Rally", 1) byte for byte, so a change to the sample's numbers or
// to the field order must be made here too. The parts count up from 10/50 to 17/57, so two parts
// written in each other's place would show.
const char* kRallyLine =
    R"({"VehicleName":"Rally","speedValue":{"currentValue":10,"maxValue":50,"upgradePrice":150,"currentUpgradeNo":2,"maxUpgradeNo":5},)"
    R"("accelerationValue":{"currentValue":11,"maxValue":51,"upgradePrice":155,"currentUpgradeNo":3,"maxUpgradeNo":6},)"
    R"("brakeValue":{"currentValue":12,"maxValue":52,"upgradePrice":160,"currentUpgradeNo":0,"maxUpgradeNo":4},)"
    R"("handlingValue":{"currentValue":13,"maxValue":53,"upgradePrice":165,"currentUpgradeNo":1,"maxUpgradeNo":5},)"
    R"("topspeedValue":{"currentValue":14,"maxValue":54,"upgradePrice":170,"currentUpgradeNo":2,"maxUpgradeNo":6},)"
    R"("suspentionValue":{"currentValue":15,"maxValue":55,"upgradePrice":175,"currentUpgradeNo":3,"maxUpgradeNo":4},)"
    R"("engineValue":{"currentValue":16,"maxValue":56,"upgradePrice":180,"currentUpgradeNo":0,"maxUpgradeNo":5},)"
    R"("turboValue":{"currentValue":17,"maxValue":57,"upgradePrice":185,"currentUpgradeNo":1,"maxUpgradeNo":6},)"
    R"("nos":{"equiptPrice":1001,"isEquipt":false},"turbo":{"equiptPrice":2001,"isEquipt":false},)"
    R"("Price":5000,"VehicleLocked":true,"UpgradeNo":1,"UpgradePrice":250})";

TEST(VehicleJson, OneLinePerElementWithFieldNamesInOrder) {
    VehicleInfoArray vehicles = {samples::vehicle("Rally", 1), nullptr};
    EXPECT_EQ(vehiclesToJsonLines(vehicles), std::string(kRallyLine) + "\nnull\n");
    EXPECT_EQ(vehiclesToJsonLines({}), "");

    auto nameless = samples::vehicle(std::nullopt, 1);
    nameless->turboValue = nullptr;
    nameless->nos = nullptr;
    nlohmann::ordered_json j = vehicleToJson(nameless.get());
    EXPECT_TRUE(j["VehicleName"].is_null());
    EXPECT_TRUE(j["turboValue"].is_null());
    EXPECT_TRUE(j["nos"].is_null());
    // These two also prove that the keys above were written. On a non-const ordered_json,
    // operator[] appends a missing key as null, so a dropped "nos" would pass its is_null check
    // but then stand last instead of "UpgradePrice".
    EXPECT_EQ(j.begin().key(), "VehicleName");
    EXPECT_EQ((--j.end()).key(), "UpgradePrice");
}

TEST(VehicleJson, RoundTripsEveryCase) {
    for (const samples::Case& c : samples::cases()) {
        SCOPED_TRACE(c.name);
        JsonError error;
        std::optional<VehicleInfoArray> back = vehiclesFromJsonLines(vehiclesToJsonLines(c.vehicles), &error);
        ASSERT_TRUE(back) << error.message;
        EXPECT_TRUE(sameValues(*back, c.vehicles));
    }
}

TEST(VehicleJson, BlankLinesAndCarriageReturnsAreSkipped) {
    JsonError error;
    // Four lines go in and two elements come out: the empty line and the one with just spaces add
    // nothing, while null is an element of its own.
    std::optional<VehicleInfoArray> v =
        vehiclesFromJsonLines("\n" + std::string(kRallyLine) + "\r\n  \r\nnull\r\n", &error);
    ASSERT_TRUE(v) << error.message;
    ASSERT_EQ(v->size(), 2u);
    EXPECT_TRUE(sameValues(v->at(0).get(), samples::vehicle("Rally", 1).get()));
    EXPECT_EQ(v->at(1), nullptr);
}

TEST(VehicleJson, ErrorsNameTheLineAndThePointer) {
    auto withRally = [](const std::string& from, const std::string& to) {
        std::string line = kRallyLine;
        line.replace(line.find(from), from.size(), to);
        return "null\n" + line + "\n";
    };
    struct Bad {
        std::string text;
        std::string message;
    };
    // The brakeValue edit makes two errors at once, a wrong type and an unknown key b; the wrong
    // type is the one expected.
    std::vector<Bad> table = {
        {"null\n{oops\n", "line 2: [json.exception.parse_error"},
        {"[1]\n", "line 1: /: expected an object, got array"},
        {withRally("\"maxValue\":50", "\"maxValue\":1.5"),
         "line 2: /speedValue/maxValue: expected a 32-bit integer, got 1.5"},
        {withRally("\"Price\":5000", "\"Price\":2147483648"),
         "line 2: /Price: expected a 32-bit integer, got 2147483648"},
        {withRally("\"Price\":5000", "\"Price\":-2147483649"), "line 2: /Price: expected a 32-bit integer"},
        {withRally("\"VehicleLocked\":true", "\"VehicleLocked\":1"),
         "line 2: /VehicleLocked: expected true or false, got 1"},
        {withRally("\"VehicleName\":\"Rally\"", "\"VehicleName\":7"),
         "line 2: /VehicleName: expected a string or null, got 7"},
        {withRally("\"UpgradeNo\":1,", ""), "line 2: /UpgradeNo: missing"},
        {withRally("\"Price\"", "\"Colour\":1,\"Price\""), "line 2: /Colour: not a field of this record"},
        {withRally("\"isEquipt\":false}", "\"isEquipt\":false,\"x\":1}"),
         "line 2: /nos/x: not a field of this record"},
        {withRally("\"brakeValue\":{", "\"brakeValue\":[],\"b\":{"),
         "line 2: /brakeValue: expected an object, got array"},
        {withRally("\"currentUpgradeNo\":2,", ""), "line 2: /speedValue/currentUpgradeNo: missing"},
    };
    for (const Bad& b : table) {
        SCOPED_TRACE(b.text);
        JsonError error;
        EXPECT_FALSE(vehiclesFromJsonLines(b.text, &error));
        // rfind from position 0 can match just at the start, so this is a prefix test and the rest
        // of the message stays open.
        EXPECT_EQ(error.message.rfind(b.message, 0), 0u) << error.message;
    }
    // The largest and smallest 32-bit integers are fine.
    JsonError error;
    EXPECT_TRUE(vehiclesFromJsonLines(withRally("\"Price\":5000", "\"Price\":-2147483648"), &error))
        << error.message;
    EXPECT_TRUE(vehiclesFromJsonLines(withRally("\"Price\":5000", "\"Price\":2147483647"), &error))
        << error.message;
}

TEST(VehicleJson, InvalidUtf8NamesAreShownReplaced) {
    // The byte 0xFF cannot occur in UTF-8. It comes out as EF BF BD, which encodes the replacement
    // character U+FFFD.
    VehicleInfoArray v = {samples::vehicle(std::string("bad \xff name"), 1)};
    std::string text = vehiclesToJsonLines(v);
    EXPECT_NE(text.find("bad \xef\xbf\xbd name"), std::string::npos);
}

}  // namespace
