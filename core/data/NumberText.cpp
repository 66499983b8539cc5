/*
 * Spells a float as text by answering NaN, the infinities and zero directly, then adjusting what
 * the formatter returns.
 */
#include "core/data/NumberText.h"

#include "engine/core/FloatChars.h"

#include <array>
#include <cmath>

namespace Nimbra {

std::string NumberText::General(float value)
{
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    // Negative zero compares equal to 0.0f, so it also ends here and loses its sign.
    if (value == 0.0f) {
        return "0";
    }
    // FloatToChars never consults the C locale, unlike printf.
    std::array<char, 32> buffer{};
    auto [end, error] = Engine::FloatToChars(buffer.data(), buffer.data() + buffer.size(), value, 7);
    std::string text(buffer.data(), end);
    for (char& c : text) {
        if (c == 'e') {
            c = 'E';
        }
    }
    return text;
}

} // namespace Nimbra
