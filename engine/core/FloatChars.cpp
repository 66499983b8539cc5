/*
 * Converts floats to and from text by two routes that report results in the same form: the C
 * library's strtof and snprintf, and the standard charconv calls. The C forms are compiled in
 * every build; the preprocessor test at the end picks which route FloatFromChars and FloatToChars
 * forward to.
 */
#include "engine/core/FloatChars.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace Engine {

std::from_chars_result CFloatFromChars(const char* first, const char* last, float& value)
{
    const char* digits = first != last && *first == '-' ? first + 1 : first;
    // strtof would also take blanks and '+', which from_chars refuses.
    if (digits == last || *digits == ' ' || *digits == '\t' || *digits == '\n' || *digits == '+') {
        return {first, std::errc::invalid_argument};
    }
    // Nor does from_chars read hexadecimal: "0x1p3" is the number 0 followed by "x1p3".
    if (last - digits >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        last = digits + 1;
    }
    // strtof needs a terminating null, which [first, last) need not have. For "-0x1p3" the copy is
    // just "-0".
    const std::string text(first, last);
    char* end = nullptr;
    // strtof leaves errno alone on success, so a stale ERANGE would reject a good number.
    errno = 0;
    const float parsed = std::strtof(text.c_str(), &end);
    if (end == text.c_str()) {
        return {first, std::errc::invalid_argument};
    }
    // The offset in the copy, carried back to the caller's buffer. An out-of-range number still
    // counts as consumed, but value keeps what it had.
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) {
        return {stop, std::errc::result_out_of_range};
    }
    value = parsed;
    return {stop, std::errc{}};
}

std::to_chars_result CFloatToChars(char* first, char* last, float value, int precision)
{
    char buffer[64];
    const int length = std::snprintf(buffer, sizeof buffer, "%.*g", precision, static_cast<double>(value));
    if (length < 0 || length > last - first) {
        return {last, std::errc::value_too_large};
    }
    return {std::copy(buffer, buffer + length, first), std::errc{}};
}

#if defined(__cpp_lib_to_chars)
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value)
{
    return std::from_chars(first, last, value);
}

std::to_chars_result FloatToChars(char* first, char* last, float value, int precision)
{
    return std::to_chars(first, last, value, std::chars_format::general, precision);
}
#else
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value)
{
    return CFloatFromChars(first, last, value);
}

std::to_chars_result FloatToChars(char* first, char* last, float value, int precision)
{
    return CFloatToChars(first, last, value, precision);
}
#endif

} // namespace Engine
