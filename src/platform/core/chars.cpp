/*
 * Converts floating-point numbers to and from text, through <charconv> where the library supports
 * it and otherwise through the functions in printed. Those build the text with snprintf, searching
 * for the fewest digits that read back as the same value, and parse with strtof or strtod after
 * filtering out forms that <charconv> refuses. The printed functions are compiled in both cases,
 * and the #if at the end only picks what the public ones call.
 */
#include "platform/core/chars.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace platform {

namespace printed {
namespace {

// Like std::to_chars, this writes no terminating zero. If the text does not fit, nothing is
// written and the result points at last.
std::to_chars_result copyOut(char* first, char* last, const std::string& text) {
    if (text.size() > static_cast<size_t>(last - first)) {
        return {last, std::errc::value_too_large};
    }
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

std::string formatted(char conversion, int precision, double value) {
    // Builds "%.*e" or the like at run time; the star takes the precision from the argument list.
    char format[] = {'%', '.', '*', conversion, '\0'};
    char buffer[1500];
    int n = std::snprintf(buffer, sizeof buffer, format, precision, value);
    // snprintf returns the length the full text would have had, so it is capped at what the buffer
    // holds without its terminator.
    return n < 0 ? std::string()
                 : std::string(buffer, static_cast<size_t>(std::min<int>(n, sizeof buffer - 1)));
}

// Reads back in the type of the value: a float needs fewer digits than the double it is widened to
// for printing, so 0.1f is already matched by "0.1".
template <typename T>
bool readsBack(const std::string& text, T value) {
    if constexpr (sizeof(T) == sizeof(float)) {
        return std::strtof(text.c_str(), nullptr) == value;
    } else {
        return std::strtod(text.c_str(), nullptr) == value;
    }
}

// The fewest digits of `conversion` ('e' or 'f') that read back as the same value.
template <typename T>
std::string shortest(char conversion, T value) {
    // Trying precisions upwards makes the first match the shortest. Infinity matches at once, as
    // its text ignores the precision.
    for (int precision = 0; precision < 1100; ++precision) {
        std::string text = formatted(conversion, precision, static_cast<double>(value));
        if (readsBack(text, value)) {
            return text;
        }
    }
    // Reached by NaN, which never compares equal to itself.
    return formatted(conversion, 17, static_cast<double>(value));
}

template <typename T>
std::string shortestOf(T value, std::chars_format format) {
    if (format == std::chars_format::scientific) {
        return shortest('e', value);
    }
    if (format == std::chars_format::fixed) {
        return shortest('f', value);
    }
    // The shorter of the two; fixed on a tie.
    std::string e = shortest('e', value);
    // For 0.1f the choice is between "1e-01" and "0.1", giving "0.1"; 100000 gives "1e+05" over
    // "100000"; 10000 ties at five characters and stays "10000".
    std::string f = shortest('f', value);
    return f.size() <= e.size() ? f : e;
}

// On success the result points behind the last character used; on failure value is left untouched.
template <typename T>
std::from_chars_result parse(const char* first, const char* last, T& value) {
    // Like <charconv>: no leading blanks or plus sign, and no hexadecimal form without asking.
    const char* at = first;
    if (at < last && *at == '-') {
        ++at;
    }
    // strtod would skip blanks and accept a plus sign, so both are refused first, also after a
    // minus sign.
    if (at == last || *at == '+' || *at == ' ' || *at == '\t' || *at == '\n' || *at == '\r' || *at == '\f' ||
        *at == '\v') {
        return {first, std::errc::invalid_argument};
    }
    // The input range need not end in a zero, which strtof and strtod rely on, hence the copy.
    std::string text(first, last);
    size_t digitsAt = static_cast<size_t>(at - first);
    if (text.size() > digitsAt + 1 && text[digitsAt] == '0' &&
        (text[digitsAt + 1] == 'x' || text[digitsAt + 1] == 'X')) {
        // Cut after the zero, "-0x1F" becomes "-0": the result is minus zero and parsing stops at
        // the "x", as it does in <charconv>.
        text.resize(digitsAt + 1);
    }
    // The C functions set errno on a range error but do not clear it on success, so an old ERANGE
    // would be mistaken for a new one.
    errno = 0;
    char* end = nullptr;
    T parsed;
    if constexpr (sizeof(T) == sizeof(float)) {
        parsed = std::strtof(text.c_str(), &end);
    } else {
        parsed = std::strtod(text.c_str(), &end);
    }
    if (end == text.c_str()) {
        return {first, std::errc::invalid_argument};
    }
    // The copy starts with the same characters as the input, so an offset in one holds in the
    // other.
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) {
        return {stop, std::errc::result_out_of_range};
    }
    value = parsed;
    return {stop, std::errc()};
}

}  // namespace

std::to_chars_result toChars(char* first, char* last, float value) {
    return copyOut(first, last, shortestOf(value, std::chars_format::general));
}
std::to_chars_result toChars(char* first, char* last, float value, std::chars_format format) {
    return copyOut(first, last, shortestOf(value, format));
}
std::to_chars_result toChars(char* first, char* last, double value, std::chars_format format, int precision) {
    // The precision counts digits after the point for 'e' and 'f' (0.5 with 2 gives "0.50" in
    // fixed), but significant digits for 'g'.
    char conversion = format == std::chars_format::scientific ? 'e'
                      : format == std::chars_format::fixed    ? 'f'
                                                              : 'g';
    return copyOut(first, last, formatted(conversion, precision, value));
}
std::from_chars_result fromChars(const char* first, const char* last, float& value) {
    return parse(first, last, value);
}
std::from_chars_result fromChars(const char* first, const char* last, double& value) {
    return parse(first, last, value);
}

}  // namespace printed

#if defined(__cpp_lib_to_chars)
std::to_chars_result toChars(char* first, char* last, float value) {
    return std::to_chars(first, last, value);
}
std::to_chars_result toChars(char* first, char* last, float value, std::chars_format format) {
    return std::to_chars(first, last, value, format);
}
std::to_chars_result toChars(char* first, char* last, double value, std::chars_format format, int precision) {
    return std::to_chars(first, last, value, format, precision);
}
std::from_chars_result fromChars(const char* first, const char* last, float& value) {
    return std::from_chars(first, last, value);
}
std::from_chars_result fromChars(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}

#else

std::to_chars_result toChars(char* first, char* last, float value) {
    return printed::toChars(first, last, value);
}
std::to_chars_result toChars(char* first, char* last, float value, std::chars_format format) {
    return printed::toChars(first, last, value, format);
}
std::to_chars_result toChars(char* first, char* last, double value, std::chars_format format, int precision) {
    return printed::toChars(first, last, value, format, precision);
}
std::from_chars_result fromChars(const char* first, const char* last, float& value) {
    return printed::fromChars(first, last, value);
}
std::from_chars_result fromChars(const char* first, const char* last, double& value) {
    return printed::fromChars(first, last, value);
}

#endif

}  // namespace platform
