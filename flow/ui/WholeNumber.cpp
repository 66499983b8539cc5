/*
 * Turns floats into whole-number text and back, with both formatters sharing one guarded integer
 * conversion.
 */
#include "flow/ui/WholeNumber.h"

#include <charconv>
#include <cmath>

namespace UI::WholeNumber {
namespace {

// Far beyond any coin total; keeps the integer conversion defined for any float.
constexpr double Limit = 9.0e15;

std::string Format(double whole)
{
    // Clamping cannot mend NaN, so NaN and the infinities both show as "0".
    if (!std::isfinite(whole)) {
        return "0";
    }
    whole = std::fmax(-Limit, std::fmin(Limit, whole));
    return std::to_string(static_cast<long long>(whole));
}

} // namespace

std::string Rounded(float value) { return Format(std::round(static_cast<double>(value))); }

std::string Truncated(float value) { return Format(std::trunc(static_cast<double>(value))); }

std::optional<float> Parse(const std::string& text)
{
    long long number = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    const auto [last, error] = std::from_chars(begin, end, number);
    // The whole text must be one number: "12" gives 12, while "", "12a", "1.5" and an overflowing
    // number give nothing.
    if (error != std::errc{} || last != end) {
        return std::nullopt;
    }
    return static_cast<float>(number);
}

} // namespace UI::WholeNumber
