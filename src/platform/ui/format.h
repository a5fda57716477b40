#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Numbers as the game shows them on screen and reads them back from labels. Every function takes
// any value, huge, negative, NaN or infinite included, and never fails.
namespace platform::format {

// The separators of a locale's numbers.
struct NumberLocale {
    std::string name;              // "en", "de", "fr", "invariant"
    std::string decimalSeparator;  // "." in English
    std::string groupSeparator;    // "," in English; groups of three digits
    std::string negativeSign = "-";
    std::string nanSymbol = "NaN";
    std::string infinitySymbol = "\u221E";
};

// The locale numbers are formatted and parsed in; English ("en") until set.
const NumberLocale& locale();
// Switches to a known locale ("en", "de", "fr", "invariant"); false, and no change, for others.
bool setLocale(std::string_view name);
// The locale of numbers that are the same on every device: "." and ",".
const NumberLocale& invariantLocale();

// Plain decimal digits, a minus sign for negatives, no grouping: "-12345".
std::string integer(int64_t value);

// The "n0" format: rounded to a whole number (halves away from zero), group separators, no
// decimals: 12345.5 gives "12,346" in English.
std::string n0(double value);

// The "F0" format: rounded (halves away from zero), no separators: 2.5 gives "3".
std::string f0(double value);

// The general format of a float: the shortest digits that read back as the same float, in
// scientific notation only for very large or very small values: 75 gives "75", 62.5 gives "62.5",
// 1e-5 gives "1E-05".
std::string general(float value);

// Reads a number as written in the current locale: blanks around it, one sign in front or behind,
// group separators in the whole part, one decimal separator. No exponent, no currency. Empty when
// the text is not such a number or does not fit a double.
std::optional<double> parseNumber(std::string_view text);
// The same in a given locale.
std::optional<double> parseNumber(std::string_view text, const NumberLocale& in);

}  // namespace platform::format
