#pragma once

#include <charconv>

// Floating-point text conversions with the results of <charconv>'s. The browser build's C++
// library has the integer ones only; there they are made from printf and strtod in the "C"
// locale, to the same text and values (game text and stored numbers are compared as text).
namespace platform {

std::to_chars_result toChars(char* first, char* last, float value);
std::to_chars_result toChars(char* first, char* last, float value, std::chars_format format);
std::to_chars_result toChars(char* first, char* last, double value, std::chars_format format, int precision);

std::from_chars_result fromChars(const char* first, const char* last, float& value);
std::from_chars_result fromChars(const char* first, const char* last, double& value);

// The same made from printf and strtod: what the functions above are where <charconv> has no
// floating point, built everywhere so that they are checked against <charconv>.
namespace printed {
std::to_chars_result toChars(char* first, char* last, float value);
std::to_chars_result toChars(char* first, char* last, float value, std::chars_format format);
std::to_chars_result toChars(char* first, char* last, double value, std::chars_format format, int precision);
std::from_chars_result fromChars(const char* first, const char* last, float& value);
std::from_chars_result fromChars(const char* first, const char* last, double& value);
}  // namespace printed

}  // namespace platform
