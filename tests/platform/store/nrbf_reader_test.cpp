/*
 * Feeds hand-built streams to read() and checks either the graph that comes back or the exact
 * error. Several good streams are also passed on to write() and must come out byte for byte the
 * same, which ties reader and writer to one form. For bad streams a table gives the expected error
 * kind and byte offset; the offsets follow from the sizes of the records before the fault, so a
 * change to the builder's output moves them. The rest covers cut-off streams, trailing bytes and
 * the adjustable limits on nesting, objects and values.
 */
#include "platform/store/nrbf_reader.h"

#include <gtest/gtest.h>

#include "platform/store/nrbf_bytes.h"
#include "platform/store/nrbf_writer.h"

namespace {

using namespace platform::nrbf;
using nrbf_test::Bytes;

// A stream as the standard writer makes it for `new Point[] { new Point { x = 1, y = -2 }, null }`
// plus a string member: header, library 2, BinaryArray 1 of class Point, one reference, one
// null, the class record with an inline string, MessageEnd.
Bytes pointStream() {
    // The ids are the ones write() would give: root 1, then library 2, the object 3 and its string
    // 4. With other numbers the round trip below could not match byte for byte.
    Bytes b;
    b.header().library(2, "Geo");
    b.u8(7).i32(1).u8(0).i32(1).i32(2).u8(4).str("Point").i32(2);  // BinaryArray Single, rank 1, length 2
    // The reference points forward to a record that has not been read yet, so it can only be
    // resolved later.
    b.ref(3).null();
    // Three type bytes but only two extra codes: x and y are primitives and each needs its 8 for
    // Int32, while the string type of label has none.
    b.u8(5).i32(3).str("Point").i32(3).str("x").str("y").str("label").u8s({0, 0, 1}).u8s({8, 8}).i32(2);
    b.i32(1).i32(-2).string(4, "p");
    b.end();
    return b;
}

TEST(NrbfReader, ReadsAClassArrayWithMembersByName) {
    // The stream is a temporary that is gone after this line, so the checks below rely on the
    // graph holding its own data.
    Result<Graph> g = read(pointStream());
    ASSERT_TRUE(g) << g.error().text();
    const Object* root = g->root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->kind, Object::Kind::Array);
    EXPECT_EQ(root->length, 2);
    EXPECT_EQ(root->elementType, MemberType::ofClass("Point", 2));
    ASSERT_TRUE(root->element(0).isReference());
    EXPECT_TRUE(root->element(1).isNull());
    const Object* p = g->find(root->element(0).ref);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->cls->name, "Point");
    EXPECT_EQ(p->member("y")->primitive.asInt32(), -2);
    EXPECT_EQ(p->member("x")->primitive.asInt32(), 1);
    EXPECT_EQ(g->find(p->member("label")->ref)->text, "p");
    EXPECT_EQ(p->member("z"), nullptr);
    ASSERT_EQ(g->libraries.size(), 1u);
    EXPECT_EQ(g->libraries[0], (Library{2, "Geo"}));
}

TEST(NrbfReader, GraphWritesBackToTheSameBytes) {
    Bytes b = pointStream();
    Result<Graph> g = read(b);
    ASSERT_TRUE(g) << g.error().text();
    Result<std::string> again = write(*g);
    ASSERT_TRUE(again) << again.error().text();
    EXPECT_EQ(*again, b.str());
}

TEST(NrbfReader, LongRunOfNullsCostsNothing) {
    Bytes b;
    // Five bytes, a type and a count, stand for 2147483647 nulls. The reader must not store one
    // item per element, so items stays empty and element() answers null for an index without an
    // item.
    b.header().u8(16).i32(1).i32(0x7fffffff).u8(14).i32(0x7fffffff).end();
    Result<Graph> g = read(b);
    ASSERT_TRUE(g) << g.error().text();
    EXPECT_EQ(g->root()->length, 0x7fffffff);
    EXPECT_TRUE(g->root()->items.empty());
    EXPECT_TRUE(g->root()->element(123456).isNull());
    Result<std::string> again = write(*g);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, b.str());
}

TEST(NrbfReader, PrimitiveArraysAndTypedPrimitives) {
    Bytes b;
    b.header().u8(15).i32(1).i32(3).u8(8).i32(7).i32(-1).i32(0x7fffffff).end();
    Result<Graph> g = read(b);
    ASSERT_TRUE(g) << g.error().text();
    ASSERT_EQ(g->root()->items.size(), 3u);
    EXPECT_EQ(g->root()->element(1).primitive.asInt32(), -1);

    Bytes o;  // object[] { 5L, 'é', "s" } with a boxed Int64 and a Char
    // Int64 5 is written as low word 5 and high word 0. The Char is UTF-8 in the stream but kept
    // as its code: c3 a9 gives (3 << 6) + 0x29 = 0xe9.
    o.header().objectArray(1, 3).u8(8).u8(9).i32(5).i32(0).u8(8).u8(3).u8s({0xc3, 0xa9}).string(2, "s").end();
    Result<Graph> og = read(o);
    ASSERT_TRUE(og) << og.error().text();
    EXPECT_EQ(og->root()->element(0).primitive.type, PrimitiveType::Int64);
    EXPECT_EQ(og->root()->element(1).primitive.bits, 0xe9u);
    Result<std::string> again = write(*og);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, o.str());
}

// One refused stream. It owns a copy of the bytes, because the temporary builder behind most
// entries ends with the statement that adds them.
struct Hostile {
    const char* name;
    std::string bytes;
    ErrorKind kind;
    std::size_t offset;
};

// Returns the first n bytes of b; n must not exceed its size, since the index is not checked.
Bytes cut(const Bytes& b, std::size_t n) {
    Bytes c;
    for (std::size_t i = 0; i < n; ++i) {
        c.u8(static_cast<std::uint8_t>(b.str()[i]));
    }
    return c;
}

// The offsets are counted by hand: the header fills bytes 0-16, so the first record starts at 17,
// and a library with the default name takes 1 + 4 + 4 = 9 more, so the next one starts at 26.
// Depending on the fault, the offset names the bad field, the first byte of its record or the
// place where the input ends.
std::vector<Hostile> hostileFiles() {
    std::vector<Hostile> t;
    t.push_back({"empty", "", ErrorKind::Truncated, 0});
    t.push_back({"not a header", Bytes().u8(11).str(), ErrorKind::BadRecord, 0});
    t.push_back(
        {"version 2.0", Bytes().u8(0).i32(1).i32(-1).i32(2).i32(0).end().str(), ErrorKind::BadValue, 9});
    t.push_back({"no message end", Bytes().header().string(1, "a").str(), ErrorKind::Truncated, 24});
    // The header's root id sits at byte 1, so a root that never appears is reported there,
    // although that is known only once the records have been read.
    t.push_back(
        {"root missing", Bytes().header(5).string(1, "a").end().str(), ErrorKind::DanglingReference, 1});
    // A string claiming 2^31 - 1 bytes (five-byte length prefix).
    t.push_back({"huge string", Bytes().header().u8(6).i32(1).u8s({0xff, 0xff, 0xff, 0xff, 0x07}).str(),
                 ErrorKind::TooLarge, 22});
    // The fifth prefix byte carries the bits from 28 up. The 0x07 above fills them to bit 30,
    // while 0x7f also sets higher ones, so the number itself is invalid and not merely too big for
    // the stream.
    t.push_back({"length prefix over 31 bits",
                 Bytes().header().u8(6).i32(1).u8s({0xff, 0xff, 0xff, 0xff, 0x7f}).str(), ErrorKind::BadValue,
                 22});
    t.push_back({"huge member count", Bytes().header().library(2).u8(5).i32(1).str("C").i32(0x7fffffff).str(),
                 ErrorKind::TooLarge, 33});
    t.push_back({"negative member count", Bytes().header().library(2).u8(5).i32(1).str("C").i32(-1).str(),
                 ErrorKind::BadValue, 33});
    // Elements of type 9 take 8 bytes, so the count asks for about 17 billion bytes while five
    // remain.
    t.push_back({"huge primitive array",
                 Bytes().header().u8(15).i32(1).i32(0x7fffffff).u8(9).i32(0).end().str(), ErrorKind::TooLarge,
                 17});
    t.push_back(
        {"negative array length", Bytes().header().objectArray(1, -5).end().str(), ErrorKind::BadValue, 22});
    t.push_back({"null run past the end", Bytes().header().objectArray(1, 3).u8(13).u8(4).end().str(),
                 ErrorKind::BadValue, 26});
    t.push_back({"null run of zero", Bytes().header().objectArray(1, 3).u8(13).u8(0).end().str(),
                 ErrorKind::BadValue, 26});
    t.push_back({"null run outside an array",
                 Bytes().header().library(2).classObjects(1, "C", {"a"}, 2).u8(13).u8(2).end().str(),
                 ErrorKind::BadRecord, 44});
    t.push_back({"dangling reference", Bytes().header().objectArray(1, 1).ref(9).end().str(),
                 ErrorKind::DanglingReference, 26});
    // Libraries have ids too, but a library is not an object that a reference may name.
    t.push_back({"reference to a library", Bytes().header().library(2).objectArray(1, 1).ref(2).end().str(),
                 ErrorKind::DanglingReference, 35});
    t.push_back({"self reference",
                 Bytes().header().library(2).classObjects(1, "C", {"me"}, 2).ref(1).end().str(),
                 ErrorKind::Cycle, 45});
    // Object 1 fills bytes 26-46 and its reference 47-51. The second record starts at 52, and its
    // reference back to 1, which closes the loop, is at 52 + 9 = 61.
    t.push_back({"cycle of two",
                 Bytes()
                     .header()
                     .library(2)
                     .classObjects(1, "C", {"next"}, 2)
                     .ref(3)
                     .u8(1)
                     .i32(3)
                     .i32(1)
                     .ref(1)
                     .end()
                     .str(),
                 ErrorKind::Cycle, 61});
    t.push_back({"metadata that never came", Bytes().header().u8(1).i32(1).i32(7).end().str(),
                 ErrorKind::DanglingReference, 22});
    // The library id is the last field of the class record: 17 + 1 + 4 + 2 + 4 + 2 + 1 + 1 = 32.
    t.push_back({"undeclared library", Bytes().header().classInts(1, "C", {"a"}, 4).i32(0).end().str(),
                 ErrorKind::DanglingReference, 32});
    t.push_back({"duplicate id", Bytes().header().objectArray(1, 1).string(1, "x").end().str(),
                 ErrorKind::DuplicateId, 27});
    t.push_back({"id zero", Bytes().header().string(0, "x").end().str(), ErrorKind::BadValue, 18});
    t.push_back({"bad binary type",
                 Bytes().header().library(2).u8(5).i32(1).str("C").i32(1).str("a").u8(9).str(),
                 ErrorKind::BadValue, 39});
    t.push_back({"bad primitive type",
                 Bytes().header().library(2).u8(5).i32(1).str("C").i32(1).str("a").u8(0).u8(4).str(),
                 ErrorKind::BadValue, 40});
    t.push_back({"rectangular array",
                 Bytes().header().u8(7).i32(1).u8(2).i32(2).i32(1).i32(1).u8(2).end().str(),
                 ErrorKind::Unsupported, 22});
    t.push_back({"method call", Bytes().header().u8(21).str(), ErrorKind::Unsupported, 17});
    t.push_back({"unknown record", Bytes().header().u8(99).str(), ErrorKind::BadRecord, 17});
    t.push_back({"reference at top level", Bytes().header().ref(1).end().str(), ErrorKind::BadRecord, 17});
    t.push_back({"invalid char", Bytes().header().objectArray(1, 1).u8(8).u8(3).u8(0xff).end().str(),
                 ErrorKind::BadValue, 28});

    // Arrays written inline in arrays, 100 deep.
    Bytes deep;
    deep.header();
    for (int i = 1; i <= 100; ++i) {
        deep.objectArray(i, 1);
    }
    deep.null();
    deep.end();
    // By default 64 arrays may be open at once. Each takes 9 bytes, so the refused 65th starts at
    // 17 + 64 * 9 = 593.
    t.push_back({"deep nesting", deep.str(), ErrorKind::TooDeep, 17 + 64 * 9});

    // 2000 objects, each referring to the next.
    Bytes chain;
    chain.header().library(5000).classObjects(1, "N", {"next"}, 5000).ref(2);
    for (int i = 2; i <= 2000; ++i) {
        chain.u8(1).i32(i).i32(1).ref(i + 1);
    }
    // Object 2001 ends the chain with a null, so the length is the only thing wrong with this
    // stream.
    chain.u8(1).i32(2001).i32(1).null().end();
    // The root is 1; the reference from object 1000 to 1001 makes the chain 1001 long. Object 1's
    // record takes bytes 26-46 and its reference 47-51; object i (from 2) starts at 52 + 14 (i - 2).
    t.push_back({"long reference chain", chain.str(), ErrorKind::TooDeep, 52 + 998 * 14 + 9});
    return t;
}

TEST(NrbfReader, RefusesHostileFilesWithKindAndByte) {
    for (const Hostile& h : hostileFiles()) {
        SCOPED_TRACE(h.name);
        Result<Graph> g = read(h.bytes);
        ASSERT_FALSE(g);
        EXPECT_EQ(g.error().kind, h.kind) << g.error().text();
        EXPECT_EQ(g.error().offset, h.offset) << g.error().text();
        // rfind from position 0 can match only at the start, so the text must begin with the same
        // byte number as the offset field.
        EXPECT_EQ(g.error().text().rfind("byte " + std::to_string(h.offset) + ": ", 0), 0u)
            << g.error().text();
    }
}

TEST(NrbfReader, EveryPrefixOfAStreamIsRefused) {
    Bytes b = pointStream();
    for (std::size_t n = 0; n < b.size(); ++n) {
        SCOPED_TRACE(n);
        Result<Graph> g = read(cut(b, n));
        ASSERT_FALSE(g);
        // A cut can leave a length or count that asks for more than remains, so TooLarge is
        // accepted as well as Truncated.
        EXPECT_TRUE(g.error().kind == ErrorKind::Truncated || g.error().kind == ErrorKind::TooLarge)
            << g.error().text();
        EXPECT_LE(g.error().offset, n);
    }
}

TEST(NrbfReader, LimitsCanBeRaised) {
    Bytes deep;
    deep.header();
    for (int i = 1; i <= 100; ++i) {
        deep.objectArray(i, 1);
    }
    deep.null().end();
    ReadLimits limits;
    // The same stream is refused at the default limit, as the deep nesting entry shows.
    limits.maxNesting = 200;
    EXPECT_TRUE(read(deep, limits));
}

TEST(NrbfReader, ObjectAndValueCountsAreLimited) {
    Bytes strings;  // 6 bytes per object
    strings.header().objectArray(1, 5);
    for (int i = 2; i <= 6; ++i) {
        strings.string(i, "");
    }
    strings.end();
    ReadLimits limits;
    limits.maxObjects = 5;
    Result<Graph> g = read(strings, limits);
    ASSERT_FALSE(g);
    EXPECT_EQ(g.error().kind, ErrorKind::TooLarge);
    // The array is the first object and the strings with ids 2 to 6 are the others. Four whole
    // strings lie before the failing one, so its id is at 17 + 9 + 24 + 1 = 51.
    EXPECT_EQ(g.error().offset, 17u + 9 + 4 * 6 + 1);  // the id of the sixth object
    limits.maxObjects = 6;
    EXPECT_TRUE(read(strings, limits));

    // All six objects fit now, but the five array elements exceed the value limit; the fifth is
    // refused at its record's first byte, 50.
    limits.maxValues = 4;
    g = read(strings, limits);
    ASSERT_FALSE(g);
    EXPECT_EQ(g.error().kind, ErrorKind::TooLarge);
    EXPECT_EQ(g.error().offset, 17u + 9 + 4 * 6);  // the fifth element
}

TEST(NrbfReader, TrailingBytesAfterMessageEndAreIgnored) {
    Bytes b = pointStream();
    b.u8s({1, 2, 3});
    EXPECT_TRUE(read(b));
}

TEST(NrbfError, TextNamesTheByte) {
    EXPECT_EQ((Error{ErrorKind::Truncated, 18, "unexpected end"}).text(), "byte 18: unexpected end");
    // kNoOffset drops the byte prefix, for errors that belong to a graph and not to a place in a
    // stream.
    EXPECT_EQ((Error{ErrorKind::InvalidGraph, Error::kNoOffset, "no root"}).text(), "no root");
    EXPECT_EQ(errorKindName(ErrorKind::Cycle), "cycle");
}

}  // namespace
