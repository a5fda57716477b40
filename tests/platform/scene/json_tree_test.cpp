/*
 * Holds JsonTree to nlohmann::json as the reference: the same text must give an equal document, or
 * the same error text and byte position. parse() fills the tree and returns false on a syntax
 * error; root() is read only after it has succeeded.
 */
#include "platform/scene/json_tree.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::scene::JsonTree;

TEST(JsonTree, GivesTheSameDocumentAsNlohmann) {
    const char* cases[] = {
        R"({"b": 1, "a": [true, false, null], "c": {"z": -3, "y": 18446744073709551615, "x": 2.5e-3}})",
        R"({"name": "A", "name": "B", "tag": {"k": 1}, "tag": [1, 2], "": "\u00e9\ud83d\ude00 \"q\" \\ \n"})",
        R"([[], {}, [[[]]], "", 0, -0, 1e300, -9223372036854775808])",
        R"("just a string")",
        "  7  ",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        JsonTree tree;
        std::string error;
        size_t byte = 0;
        ASSERT_TRUE(tree.parse(text, error, byte)) << error;
        EXPECT_EQ(tree.root().toJson(), nlohmann::json::parse(text));
        // Comparing with == treats 1 and 1.0 as equal; the dumped text also tells integers from
        // floats.
        EXPECT_EQ(tree.root().toJson().dump(), nlohmann::json::parse(text).dump());
    }
}

TEST(JsonTree, FindsMembersByKeyAndKeepsTheLastOfARepeatedOne) {
    JsonTree tree;
    std::string error;
    size_t byte = 0;
    ASSERT_TRUE(tree.parse(R"({"b": 1, "a": 2, "b": 3})", error, byte));
    const auto& root = tree.root();
    ASSERT_EQ(root.size(), 2u);
    // Members are in key order and not in file order, and the repeated b takes up one place.
    EXPECT_EQ(root[0].key(), "a");
    ASSERT_NE(root.find("b"), nullptr);
    EXPECT_EQ(root.find("b")->unsignedInteger(), 3u);
    EXPECT_EQ(root.find("c"), nullptr);
}

TEST(JsonTree, ReportsASyntaxErrorAsNlohmannDoes) {
    const char* text = "{\"a\": [1, 2,]}";
    JsonTree tree;
    std::string error;
    size_t byte = 0;
    EXPECT_FALSE(tree.parse(text, error, byte));
    try {
        nlohmann::json doc = nlohmann::json::parse(text);
        FAIL() << "nlohmann accepted " << doc.dump();
    } catch (const nlohmann::json::parse_error& e) {
        EXPECT_EQ(error, e.what());
        EXPECT_EQ(byte, e.byte);
    }
    // 1e400 is beyond a double's range, which comes out as an exception and not as a false return.
    EXPECT_THROW(tree.parse("[1e400]", error, byte), nlohmann::json::out_of_range);
}

}  // namespace
