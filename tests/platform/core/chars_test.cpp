/*
 * Compares the platform's printf-made number conversions with std::to_chars and std::from_chars,
 * then checks that a written float reads back unchanged. The comparison tests are compiled only
 * where the standard library offers the floating-point versions, while the round trip runs in
 * every build. floats supplies the values, and text turns one conversion into a string so that
 * both sides can be compared as plain text.
 */
#include "platform/core/chars.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// Where <charconv> has floating point (the desktop's C++ library) the printf-made conversions of
// the browser build must give the very same text and values.
#if defined(__cpp_lib_to_chars)

template <typename F>
std::string text(F convert) {
    char buffer[2000];
    auto r = convert(buffer, buffer + sizeof buffer);
    EXPECT_EQ(r.ec, std::errc());
    // to_chars writes no terminating zero, so the end has to come from r.ptr.
    return std::string(buffer, r.ptr);
}

std::vector<float> floats() {
    // Picked by hand for the edges: the largest and smallest magnitudes, a subnormal, and both
    // zeros, which compare equal but print differently.
    std::vector<float> out = {0.1f,
                              1.0f / 3,
                              1e-4f,
                              100.0f,
                              1e30f,
                              123456789.0f,
                              16777216.0f,
                              0.5f,
                              2.5e-3f,
                              -7.25f,
                              1e-38f,
                              std::numeric_limits<float>::max(),
                              std::numeric_limits<float>::denorm_min(),
                              0.0f,
                              -0.0f};
    // The fixed seed repeats the same values on every run, so a failure can be reproduced.
    std::mt19937 random(7);
    std::uniform_int_distribution<uint32_t> bits;
    while (out.size() < 4000) {
        // Random bits, unlike random values in a range, reach every exponent. Infinities and NaNs
        // also turn up this way and are dropped.
        float f = std::bit_cast<float>(bits(random));
        if (std::isfinite(f)) {
            out.push_back(f);
        }
    }
    return out;
}

TEST(Chars, PrintedFloatsReadAsCharconvWritesThem) {
    for (float f : floats()) {
        SCOPED_TRACE(f);
        ASSERT_EQ(text([&](char* a, char* b) { return platform::printed::toChars(a, b, f); }),
                  text([&](char* a, char* b) { return std::to_chars(a, b, f); }));
        ASSERT_EQ(
            text([&](char* a, char* b) {
                return platform::printed::toChars(a, b, f, std::chars_format::scientific);
            }),
            text([&](char* a, char* b) { return std::to_chars(a, b, f, std::chars_format::scientific); }));
        // The factor yields a double with more digits than a float holds, so rounding to 15 digits
        // is really exercised.
        double d = f * 1.000123;
        ASSERT_EQ(
            text([&](char* a, char* b) {
                return platform::printed::toChars(a, b, d, std::chars_format::general, 15);
            }),
            text([&](char* a, char* b) { return std::to_chars(a, b, d, std::chars_format::general, 15); }));
    }
}

TEST(Chars, PrintedParsesAsCharconvParses) {
    // Many of these separate from_chars from the more lenient strtod: it refuses leading spaces
    // and a plus sign, reads only the 0 of "0x10", and stops after the 1 in "1e".
    const char* cases[] = {"0.1", "-2.5",      "1e3", "1E-3",  "  1",   "+1",    "0x10", "-0x1p3",
                           "inf", "-infinity", "nan", "1e999", ".5",    "5.",    "",     "-",
                           "abc", "3.25xyz",   "1e",  "1e+",   "1e-50", "00012", "7e-46"};
    for (const char* c : cases) {
        SCOPED_TRACE(c);
        std::string s = c;
        auto same = [&s](auto ours, auto theirs) {
            auto a = platform::printed::fromChars(s.data(), s.data() + s.size(), ours);
            auto b = std::from_chars(s.data(), s.data() + s.size(), theirs);
            EXPECT_EQ(a.ec, b.ec);
            EXPECT_EQ(a.ptr - s.data(), b.ptr - s.data());
            // The values are compared only after a successful parse, and NaN is left out because
            // it never equals itself.
            if (b.ec == std::errc() && !std::isnan(theirs)) {
                EXPECT_EQ(ours, theirs);
            }
        };
        // Run for both types because the range differs: 1e-50 fits in a double but is too small
        // for a float.
        same(-1.0, -1.0);
        same(-1.0f, -1.0f);
    }
}

#endif

// Everywhere: a number written is the number read back.
TEST(Chars, AFloatWrittenReadsBackTheSame) {
    for (float f : {0.1f, 1.0f / 3, 1e-4f, -7.25f, 1e30f, 3.4e38f, 1.4e-45f}) {
        char buffer[64];
        auto w = platform::toChars(buffer, buffer + sizeof buffer, f);
        ASSERT_EQ(w.ec, std::errc());
        float back = 0;
        auto r = platform::fromChars(buffer, w.ptr, back);
        EXPECT_EQ(r.ec, std::errc());
        // The whole text must be used up; stopping early could still give a close value.
        EXPECT_EQ(r.ptr, w.ptr);
        EXPECT_EQ(back, f) << std::string(buffer, w.ptr);
    }
}

}  // namespace
