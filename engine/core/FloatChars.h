#pragma once

#include <charconv>

namespace Engine {

/// std::from_chars for a float on every standard library we build with (libc++ 13, the web toolchain's,
/// has only the integer forms): the same grammar (an optional '-', no leading blanks or '+', decimal or
/// scientific digits, inf and nan), never the C locale, the nearest float.
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value);

/// std::to_chars(first, last, value, std::chars_format::general, precision) on every standard library.
std::to_chars_result FloatToChars(char* first, char* last, float value, int precision);

/// The forms above built on the C library's conversions, which the web runtime uses (its only locale is
/// "C"). Declared here so every build can check them against the standard library's.
std::from_chars_result CFloatFromChars(const char* first, const char* last, float& value);
std::to_chars_result CFloatToChars(char* first, char* last, float value, int precision);

} // namespace Engine
