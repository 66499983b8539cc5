#pragma once

#include <string>

namespace Nimbra {

/// Number texts whose exact spelling is part of a stored format.
class NumberText {
public:
    /// The general format with 7 significant digits: plain digits for whole numbers below 10 000 000
    /// ("1234", "-56"), shortest decimals otherwise ("12.5", "0.1"), exponent form for large or tiny
    /// magnitudes ("1.234568E+07", "1E-05": mantissa, E, the exponent's sign, at least two digits).
    /// Always a dot as decimal separator, whatever the device's locale: the text feeds stored
    /// checksums, which must not change when the user changes a language setting. Negative zero is
    /// "0"; NaN is "NaN" and the infinities "Infinity" and "-Infinity".
    static std::string General(float value);
};

} // namespace Nimbra
