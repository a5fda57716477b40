/*
 * Turns numbers into on-screen text and such text back into numbers, using the separators and
 * symbols of a locale. One process-wide pointer picks the current locale from a fixed table;
 * setLocale moves it, and n0, f0, general and the one-argument parseNumber read it at each call.
 * The whole-number formats share one rounding path, while general lays out the shortest digits
 * itself. Parsing rewrites the text into plain ASCII digits with a '.' before converting it.
 */
#include "platform/ui/format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "platform/core/chars.h"

namespace platform::format {
namespace {

// The order matters: the first entry is the starting locale and invariantLocale() returns index 3.
// The table is never changed, so pointers and references into it stay valid.
const std::array<NumberLocale, 4>& knownLocales() {
    static const std::array<NumberLocale, 4> all{{
        {"en", ".", ","},
        {"de", ",", "."},
        {"fr", ",", "\u202F"},
        {"invariant", ".", ","},
    }};
    return all;
}

// Returns the pointer by reference so that setLocale can assign through it.
const NumberLocale*& current() {
    static const NumberLocale* l = &knownLocales()[0];
    return l;
}

// Digits of a whole, non-negative double; exact up to the largest double.
std::string wholeDigits(double v) {
    // The largest double has 309 whole digits, so the buffer also has room for the terminator.
    std::array<char, 400> buf{};
    std::snprintf(buf.data(), buf.size(), "%.0f", v);
    return buf.data();
}

// The first group takes the one to three digits left over: "12346" splits into "12" and "346".
// When the length divides evenly the first group is a full three, so no separator leads the text.
std::string grouped(const std::string& digits, const std::string& separator) {
    std::string out;
    size_t first = digits.size() % 3;
    if (first == 0) {
        first = 3;
    }
    out.append(digits, 0, first);
    for (size_t i = first; i < digits.size(); i += 3) {
        out += separator;
        out.append(digits, i, 3);
    }
    return out;
}

// Shared by n0 and f0: halves away from zero, and no "-0" for small negatives.
std::string rounded(double value, bool group) {
    const NumberLocale& l = locale();
    if (std::isnan(value)) {
        return l.nanSymbol;
    }
    if (std::isinf(value)) {
        return value < 0 ? l.negativeSign + l.infinitySymbol : l.infinitySymbol;
    }
    double r = std::round(value);
    if (r == 0) {
        return "0";
    }
    // The sign is put on last, so grouping sees digits only.
    std::string digits = wholeDigits(std::fabs(r));
    std::string body = group ? grouped(digits, l.groupSeparator) : digits;
    return r < 0 ? l.negativeSign + body : body;
}

// An empty part never matches; otherwise the parser could accept a separator without moving
// forward. `at` must not exceed the text's length, because substr throws beyond it.
bool startsWith(std::string_view text, size_t at, std::string_view part) {
    return !part.empty() && text.substr(at, part.size()) == part;
}

bool isBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

}  // namespace

const NumberLocale& locale() {
    return *current();
}

bool setLocale(std::string_view name) {
    for (const NumberLocale& l : knownLocales()) {
        if (l.name == name) {
            current() = &l;
            return true;
        }
    }
    return false;
}

const NumberLocale& invariantLocale() {
    return knownLocales()[3];
}

std::string integer(int64_t value) {
    return std::to_string(value);
}

std::string n0(double value) {
    return rounded(value, true);
}

std::string f0(double value) {
    return rounded(value, false);
}

std::string general(float value) {
    const NumberLocale& l = locale();
    if (std::isnan(value)) {
        return l.nanSymbol;
    }
    if (std::isinf(value)) {
        return value < 0 ? l.negativeSign + l.infinitySymbol : l.infinitySymbol;
    }
    // signbit also sees negative zero, so -0 comes out as "-0" here, unlike in n0 and f0.
    std::string sign = std::signbit(value) ? l.negativeSign : "";
    if (value == 0) {
        return sign + "0";
    }
    // Shortest round-trip digits, then the fixed or scientific layout of the general format.
    std::array<char, 64> buf{};
    // The value stays a float, so the digits are the shortest for a float, not a double. 62.5
    // gives "6.25e+01", hence digits "625", exponent 1 and scale 2, laid out below as "62.5".
    auto res = platform::toChars(buf.data(), buf.data() + buf.size(), std::fabs(value),
                                 std::chars_format::scientific);
    std::string sci(buf.data(), res.ptr);
    size_t e = sci.find('e');
    std::string digits;
    for (size_t i = 0; i < e; ++i) {
        if (sci[i] != '.') {
            digits += sci[i];
        }
    }
    int exponent = std::atoi(sci.c_str() + e + 1);
    int count = static_cast<int>(digits.size());
    int scale = exponent + 1;  // digits before the decimal point
    const int kMinSignificant = 9;
    // Numbers of up to nine whole digits stay fixed, so 1e9 (scale 10) becomes "1E+09". On the
    // small side 0.0001 (scale -3) stays fixed and 0.00001 (scale -4) becomes "1E-05".
    if (scale > std::max(count, kMinSignificant) || scale < -3) {
        std::string out = sign + digits.substr(0, 1);
        if (count > 1) {
            out += l.decimalSeparator + digits.substr(1);
        }
        int ax = std::abs(exponent);
        out += exponent < 0 ? "E-" : "E+";
        out += (ax < 10 ? "0" : "") + std::to_string(ax);
        return out;
    }
    if (scale <= 0) {
        // For 0.05 the scale is -1, which puts one zero between the separator and the digit 5.
        return sign + "0" + l.decimalSeparator + std::string(static_cast<size_t>(-scale), '0') + digits;
    }
    // No fraction is left, so zeros fill the missing places: 1200 has digits "12" and scale 4.
    if (scale >= count) {
        return sign + digits + std::string(static_cast<size_t>(scale - count), '0');
    }
    return sign + digits.substr(0, static_cast<size_t>(scale)) + l.decimalSeparator +
           digits.substr(static_cast<size_t>(scale));
}

std::optional<double> parseNumber(std::string_view text) {
    return parseNumber(text, locale());
}

std::optional<double> parseNumber(std::string_view text, const NumberLocale& l) {
    size_t i = 0;
    size_t n = text.size();
    while (i < n && isBlank(text[i])) {
        ++i;
    }
    bool negative = false;
    bool hasSign = false;
    if (startsWith(text, i, l.negativeSign)) {
        negative = hasSign = true;
        i += l.negativeSign.size();
    } else if (i < n && text[i] == '+') {
        hasSign = true;
        ++i;
    }
    // Collects the number without sign or group separators: in German "1.234,5" becomes "1234.5".
    std::string ascii;
    bool anyDigit = false;
    bool point = false;
    while (i < n) {
        char c = text[i];
        if (c >= '0' && c <= '9') {
            ascii += c;
            anyDigit = true;
            ++i;
        } else if (!point && startsWith(text, i, l.decimalSeparator)) {
            point = true;
            ascii += '.';
            i += l.decimalSeparator.size();
        } else if (!point && anyDigit && startsWith(text, i, l.groupSeparator)) {
            // Separators can be several bytes long, as the French one is, so the index moves by
            // their size. Group positions are not checked: "1,2,3" reads as 123 in English.
            i += l.groupSeparator.size();
        } else {
            break;
        }
    }
    if (!anyDigit) {
        return std::nullopt;
    }
    // A sign behind counts only when none stood in front: "5-" is -5, but "-5-" leaves a character
    // over and is refused below.
    if (!hasSign && startsWith(text, i, l.negativeSign)) {
        negative = true;
        i += l.negativeSign.size();
    } else if (!hasSign && i < n && text[i] == '+') {
        ++i;
    }
    while (i < n && isBlank(text[i])) {
        ++i;
    }
    // Leftover characters refuse the whole text, so "12a" gives no value rather than 12.
    if (i != n) {
        return std::nullopt;
    }
    double v = 0;
    auto res = platform::fromChars(ascii.data(), ascii.data() + ascii.size(), v);
    if (res.ec != std::errc() || res.ptr != ascii.data() + ascii.size() || std::isinf(v)) {
        return std::nullopt;
    }
    return negative ? -v : v;
}

}  // namespace platform::format
