#pragma once

#include <optional>
#include <string>

// Numbers on screen are whole numbers without decimals.
namespace UI::WholeNumber {

/// Rounded to the nearest whole number, halves away from zero: 99.6 shows as "100".
std::string Rounded(float value);
/// Cut toward zero: a count passing 179.9 still shows "179".
std::string Truncated(float value);
/// The whole number a label shows, or nothing when it holds no number.
std::optional<float> Parse(const std::string& text);

} // namespace UI::WholeNumber
