/*
 * Builds object graphs in memory and compares the bytes write() makes of them with golden streams.
 * The shared check also reads the golden bytes back and writes them once more, so the reader must
 * agree on the same form. Ids in a graph are only labels: the writer numbers objects anew, and the
 * expected streams show the order in which it does so. The last test covers graphs that must be
 * refused.
 */
#include "platform/store/nrbf_writer.h"

#include <gtest/gtest.h>

#include "platform/store/nrbf_bytes.h"
#include "platform/store/nrbf_reader.h"

namespace {

using namespace platform::nrbf;
using nrbf_test::Bytes;

Object stringObject(std::int32_t id, std::string text) {
    Object o;
    o.kind = Object::Kind::String;
    o.id = id;
    o.text = std::move(text);
    return o;
}

// Items are pairs of index and value. An index without an item is a null element, so an empty list
// gives an array of nulls.
Object objectArray(std::int32_t id, std::int32_t length, std::vector<ArrayItem> items) {
    Object o;
    o.kind = Object::Kind::Array;
    o.arrayRecord = RecordType::ArraySingleObject;
    o.elementType.binary = BinaryType::Object;
    o.id = id;
    o.length = length;
    o.items = std::move(items);
    return o;
}

// Two digits and a space per byte, so a failed comparison shows readable bytes. The loop variable
// is unsigned because a negative char would give a negative index.
std::string hex(std::string_view s) {
    static const char* d = "0123456789abcdef";
    std::string out;
    for (unsigned char c : s) {
        out += d[c >> 4];
        out += d[c & 15];
        out += ' ';
    }
    return out;
}

// A failed ASSERT in here leaves only this helper; the calling test goes on.
void expectBytes(const Graph& g, const Bytes& expected) {
    Result<std::string> out = write(g);
    ASSERT_TRUE(out) << out.error().text();
    EXPECT_EQ(hex(*out), hex(expected.str()));
    // And the golden bytes read back to a graph that writes them again.
    Result<Graph> back = read(expected);
    ASSERT_TRUE(back) << back.error().text();
    Result<std::string> again = write(*back);
    ASSERT_TRUE(again);
    EXPECT_EQ(hex(*again), hex(expected.str()));
}

TEST(NrbfWriter, StringRoot) {
    Graph g;
    g.rootId = 40;  // ids are given anew: the root is always 1
    g.add(stringObject(40, "abc"));
    expectBytes(g, Bytes().header().string(1, "abc").end());
}

TEST(NrbfWriter, LengthPrefixIsSevenBitEncoded) {
    // The sizes sit on both sides of the points where the prefix grows: 127 is the last with one
    // byte, 16383 the last with two.
    for (std::size_t n : {0u, 127u, 128u, 200u, 16383u, 16384u, 20000u}) {
        SCOPED_TRACE(n);
        std::string text(n, 'x');
        Graph g;
        g.add(stringObject(1, text));
        Result<std::string> out = write(g);
        ASSERT_TRUE(out);
        // Byte 22 follows the 17-byte header, the record type and the 4-byte id.
        std::string prefix = out->substr(22, n < 128 ? 1 : n < 16384 ? 2 : 3);
        std::uint32_t length = 0;
        for (std::size_t i = 0; i < prefix.size(); ++i) {
            auto b = static_cast<unsigned char>(prefix[i]);
            // Only the last prefix byte has its high bit clear. For 128 the prefix is 80 01, which
            // adds up to 0 + (1 << 7).
            EXPECT_EQ((b & 0x80) != 0, i + 1 < prefix.size());
            length |= static_cast<std::uint32_t>(b & 0x7f) << (7 * i);
        }
        EXPECT_EQ(length, n);
        EXPECT_EQ(out->size(), 17 + 5 + prefix.size() + n + 1);
        Result<Graph> back = read(*out);
        ASSERT_TRUE(back) << back.error().text();
        EXPECT_EQ(back->root()->text, text);
    }
    Graph g;
    g.add(stringObject(1, std::string(200, 'x')));
    // 200 is 128 + 72: the low seven bits with the high bit set give c8, and the rest is 01.
    EXPECT_EQ(hex(write(g)->substr(22, 2)), "c8 01 ");
}

TEST(NrbfWriter, StringsOnceThenReferencesAndNullRuns) {
    // object[] { s, s, null, null, null, 7, null x 256 }
    Graph g;
    g.add(stringObject(9, "a"));
    // Indexes 2 to 4 have no item and become one run of 3. After index 5 there are 262 - 6 = 256
    // nulls, one too many for a one-byte count, so the Int32 form is used.
    g.add(objectArray(
        1, 262, {{0, Value::reference(9)}, {1, Value::reference(9)}, {5, Value::of(Primitive::ofInt32(7))}}));
    Bytes expected;
    // The string has id 9 in the graph but 2 here, and is written in full only where it is first
    // met.
    expected.header().objectArray(1, 262).string(2, "a").ref(2).u8(13).u8(3).u8(8).u8(8).i32(7);
    expected.u8(14).i32(256).end();
    expectBytes(g, expected);
}

TEST(NrbfWriter, NullRunsAsTheStandardWriterPutsThem) {
    for (std::int32_t n : {1, 2, 255, 256, 1000}) {
        SCOPED_TRACE(n);
        Graph g;
        g.add(objectArray(1, n, {}));
        Bytes expected;
        expected.header().objectArray(1, n);
        if (n == 1) {
            expected.null();
        } else if (n < 256) {
            expected.u8(13).u8(static_cast<std::uint8_t>(n));
        } else {
            expected.u8(14).i32(n);
        }
        expectBytes(g, expected.end());
    }
}

TEST(NrbfWriter, ClassMetadataOnceLibraryWhenFirstNeededObjectsInReferenceOrder) {
    // The three objects below share this one ClassInfo through copies of the pointer.
    auto point = std::make_shared<ClassInfo>();
    point->name = "P";
    point->libraryId = 77;
    point->memberNames = {"x", "next"};
    point->memberTypes = {MemberType::ofPrimitive(PrimitiveType::Int32), MemberType::ofClass("P", 77)};
    Graph g;
    g.libraries.push_back({77, "Geo"});
    g.add(objectArray(1, 2, {{0, Value::reference(10)}, {1, Value::reference(20)}}));
    Object a;
    a.id = 10;
    a.cls = point;
    a.values = {Value::of(Primitive::ofInt32(1)), Value::reference(30)};
    Object b = a;
    b.id = 20;
    b.values = {Value::of(Primitive::ofInt32(2)), Value::null()};
    Object c = a;
    c.id = 30;
    c.values = {Value::of(Primitive::ofInt32(3)), Value::null()};
    g.add(a);
    g.add(b);
    g.add(c);
    Bytes expected;
    // Ids are given when a reference is first written: a gets 2 and b gets 3 before either record
    // appears, and c gets 5 when a's record refers to it, after the library took 4.
    expected.header().objectArray(1, 2).ref(2).ref(3);
    expected.library(4, "Geo");  // the library takes the next id when the first record needs it
    expected.u8(5).i32(2).str("P").i32(2).str("x").str("next").u8s({0, 4}).u8(8).str("P").i32(4).i32(4);
    expected.i32(1).ref(5);
    // The short record gives its own id and then 2, the object whose record carried the class
    // metadata.
    expected.u8(1).i32(3).i32(2).i32(2).null();
    expected.u8(1).i32(5).i32(2).i32(3).null();
    expectBytes(g, expected.end());
}

TEST(NrbfWriter, RefusesGraphsItCannotWrite) {
    Graph dangling;
    dangling.add(objectArray(1, 1, {{0, Value::reference(5)}}));
    Result<std::string> a = write(dangling);
    ASSERT_FALSE(a);
    EXPECT_EQ(a.error().kind, ErrorKind::InvalidGraph);

    Graph noRoot;
    EXPECT_FALSE(write(noRoot));

    auto cls = std::make_shared<ClassInfo>();
    cls->name = "C";
    cls->memberNames = {"n"};
    cls->memberTypes = {MemberType::ofPrimitive(PrimitiveType::Int32)};
    cls->libraryId = 3;
    Graph badType;
    // The library is present, so the wrong kind of value is the only fault in this graph.
    badType.libraries.push_back({3, "L"});
    Object o;
    o.id = 1;
    o.cls = cls;
    o.values = {Value::of(Primitive::ofBoolean(true))};
    badType.add(o);
    Result<std::string> b = write(badType);
    ASSERT_FALSE(b);
    EXPECT_NE(b.error().text().find("not a Int32"), std::string::npos) << b.error().text();

    Graph noLibrary;
    // Now the value fits its member, and only the missing library 3 is left as a reason to refuse.
    o.values = {Value::of(Primitive::ofInt32(1))};
    noLibrary.add(o);
    EXPECT_FALSE(write(noLibrary));
}

}  // namespace
