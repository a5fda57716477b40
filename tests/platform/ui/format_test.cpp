/*
 * Pins down the exact text that the number formatters produce and the input that the parser
 * accepts. Most tests run a table of values through one function, tracing each row so that a
 * failure names its input. The separators come from a current locale shared by all these
 * functions, and the tables expect the English one, so a test that switches it must put it back.
 */
#include "platform/ui/format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace fmt = platform::format;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

// Restores English in the destructor, which also runs when a fatal assertion ends the test early.
// Otherwise the tables that expect commas for grouping would depend on test order.
class Locale : public ::testing::Test {
protected:
    ~Locale() override { fmt::setLocale("en"); }
};

TEST(Format, IntegerIsPlainDigits) {
    EXPECT_EQ(fmt::integer(0), "0");
    EXPECT_EQ(fmt::integer(12345), "12345");
    EXPECT_EQ(fmt::integer(-82), "-82");
    EXPECT_EQ(fmt::integer(2147483647), "2147483647");
    EXPECT_EQ(fmt::integer(-2147483648LL), "-2147483648");
}

TEST(Format, N0RoundsHalfAwayAndGroups) {
    struct Case {
        double value;
        const char* text;
    };
    // Rounding comes before grouping: 12345.5 becomes 12346 and then 12,346. A value that rounds
    // to zero loses its sign, as -0.4 does. 1e20 is beyond a 64-bit integer, so the digits cannot
    // be taken by way of one.
    const Case cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {12345.5, "12,346"},
        {12345.49, "12,345"},
        {2.5, "3"},
        {-2.5, "-3"},
        {0.5, "1"},
        {-0.4, "0"},
        {-1234567, "-1,234,567"},
        {2147483647.0, "2,147,483,647"},
        {1e20, "100,000,000,000,000,000,000"},
        {kNan, "NaN"},
        {kInf, "\u221E"},
        {-kInf, "-\u221E"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(fmt::n0(c.value), c.text);
    }
}

TEST(Format, F0RoundsWithoutSeparators) {
    struct Case {
        double value;
        const char* text;
    };
    // 2.5 giving 3 is the telling row, since rounding halves to even would give 2; 3.5 gives 4
    // either way.
    const Case cases[] = {
        {2500, "2500"}, {0.4, "0"},
        {2.5, "3"},     {3.5, "4"},
        {-2.5, "-3"},   {1234567.8, "1234568"},
        {-0.2, "0"},    {1e12, "1000000000000"},
        {kNan, "NaN"},  {-kInf, "-\u221E"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(fmt::f0(c.value), c.text);
    }
}

TEST(Format, GeneralIsShortestRoundTrip) {
    struct Case {
        float value;
        const char* text;
    };
    // The text has just enough digits to read back as the same float. For 123456792 eight digits
    // suffice, so the ninth is a filling zero. Small and large values switch to an exponent of at
    // least two digits: 0.0001 stays plain while 0.00001 becomes 1E-05. Unlike in n0, negative
    // zero keeps its sign.
    const Case cases[] = {
        {75, "75"},
        {62.5f, "62.5"},
        {0, "0"},
        {-0.0f, "-0"},
        {100, "100"},
        {0.1f, "0.1"},
        {1.0f / 3.0f, "0.33333334"},
        {-12.25f, "-12.25"},
        {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},
        {123456792.0f, "123456790"},
        {1e9f, "1E+09"},
        {3.4028235e38f, "3.4028235E+38"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {std::numeric_limits<float>::infinity(), "\u221E"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(fmt::general(c.value), c.text);
    }
}

TEST(Format, ParseNumberAcceptsTheNumberStyle) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    // Group separators may stand anywhere in the integer part once a digit has come, so 1,2,3
    // reads as 123, but not first and not after the decimal point. A sign may lead or trail, not
    // both, and must touch the number. Blanks are accepted only around the whole text, and
    // exponents are refused.
    const Case cases[] = {
        {"2500", 2500},
        {"  2500  ", 2500},
        {"\t12\n", 12},
        {"1,234,567", 1234567},
        {"1,2,3", 123},
        {"-45", -45},
        {"45-", -45},
        {"+7", 7},
        {"7+", 7},
        {"3.25", 3.25},
        {".5", 0.5},
        {"5.", 5},
        {"1,000.75", 1000.75},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"abc", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {",5", std::nullopt},
        {"-5-", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1e5", std::nullopt},
        {"1,000.5,0", std::nullopt},
        {"- 5", std::nullopt},
        {"12 34", std::nullopt},
        {"$5", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto got = fmt::parseNumber(c.text);
        // Fatal on mismatch, so both optionals hold a value wherever they are dereferenced below.
        ASSERT_EQ(got.has_value(), c.value.has_value());
        if (got) {
            EXPECT_DOUBLE_EQ(*got, *c.value);
        }
    }
}

TEST(Format, ParseRefusesWhatDoesNotFitADouble) {
    // 400 nines is close to 1e400, past the largest double of about 1.8e308; the parser reports
    // failure rather than infinity.
    std::string huge(400, '9');
    EXPECT_FALSE(fmt::parseNumber(huge).has_value());
}

TEST_F(Locale, SeparatorsFollowTheLocale) {
    EXPECT_EQ(fmt::locale().name, "en");
    ASSERT_TRUE(fmt::setLocale("de"));
    EXPECT_EQ(fmt::n0(1234567.4), "1.234.567");
    EXPECT_EQ(fmt::general(62.5f), "62,5");
    EXPECT_EQ(fmt::parseNumber("1.234,5"), 1234.5);
    // The comma is the decimal mark here, so a second one is an error, though the same text reads
    // as 123 in English.
    EXPECT_FALSE(fmt::parseNumber("1,2,3").has_value());
    ASSERT_TRUE(fmt::setLocale("fr"));
    // The escape takes exactly four hex digits, so the group separator is U+202F, a narrow
    // no-break space, and 346 is ordinary text.
    EXPECT_EQ(fmt::n0(12346), "12\u202F346");
    // An unknown name is refused and leaves the current locale in place.
    EXPECT_FALSE(fmt::setLocale("xx"));
    EXPECT_EQ(fmt::locale().name, "fr");
}

}  // namespace
