#include "platform/core/png_check.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/temp_folder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void put32(Bytes& b, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        b.push_back(static_cast<std::uint8_t>(v >> shift));
    }
}

// A PNG's signature and chunks; each chunk's length field says `claimed` bytes (its real size by
// default), with `data` after it and a CRC the check does not read.
struct Chunk {
    const char* type;
    Bytes data;
    std::int64_t claimed = -1;
};
Bytes png(std::initializer_list<Chunk> chunks) {
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (const Chunk& c : chunks) {
        put32(b, c.claimed >= 0 ? static_cast<std::uint32_t>(c.claimed)
                                : static_cast<std::uint32_t>(c.data.size()));
        b.insert(b.end(), c.type, c.type + 4);
        b.insert(b.end(), c.data.begin(), c.data.end());
        put32(b, 0);
    }
    return b;
}
Bytes header(std::uint32_t w, std::uint32_t h) {
    Bytes d;
    put32(d, w);
    put32(d, h);
    d.insert(d.end(), {8, 6, 0, 0, 0});
    return d;
}

// The fuzzer's finds: 118 bytes for which the decoder asked 2 GiB, and an empty first chunk of
// picture data that the decoder copies from a buffer it has not made.
TEST(PngCheck, LayoutsThatWouldMisleadTheDecoderAreRefused) {
    struct Case {
        const char* name;
        Bytes bytes;
        const char* says;  // null: accepted
    } cases[] = {
        {"a small picture", png({{"IHDR", header(64, 32)}, {"IDAT", Bytes(20, 0)}, {"IEND", {}}}), nullptr},
        {"a huge picture data chunk", png({{"IHDR", header(64, 32)}, {"IDAT", Bytes(20, 0), 0x40000000}}),
         "claims 1073741824 bytes, more than the file holds"},
        {"a picture of 10^10 pixels", png({{"IHDR", header(100000, 100000)}, {"IEND", {}}}),
         "is 100000 x 100000 pixels, more than the 16777216 pixels"},
        {"a chunk cut short", Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0}, "is cut short"},
        {"no header", png({{"IDAT", Bytes(4, 0)}, {"IEND", {}}}), "no picture header"},
        {"not a PNG", Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}, "not a PNG file"},
        {"an empty first picture data chunk",
         png({{"IHDR", header(64, 32)}, {"IDAT", {}}, {"IDAT", Bytes(9, 0)}}),
         "the first picture data chunk, at byte 33, is empty"},
        {"an empty later one", png({{"IHDR", header(64, 32)}, {"IDAT", Bytes(9, 0)}, {"IDAT", {}}}), nullptr},
        {"the fuzzer's second find",
         nytest::readBytes(std::string(NY_FIXTURES) + "/images/empty_first_data.png"), "is empty"},
        {"the fuzzer's find", nytest::readBytes(std::string(NY_FIXTURES) + "/images/huge_chunks.png"),
         "more than the file holds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        const bool ok = platform::checkPngLayout(c.bytes, why);
        EXPECT_EQ(ok, c.says == nullptr) << why;
        if (c.says) {
            EXPECT_NE(why.find(c.says), std::string::npos) << why;
        }
    }
}

}  // namespace
