#pragma once

#include <cmath>

namespace Nimbra::MathExtensions {

/// The fractional part towards minus infinity: in [0, 1) for finite input, so -0.25 gives 0.75.
inline float Frac(float val) { return val - std::floor(val); }
inline double Frac(double val) { return val - std::floor(val); }

} // namespace Nimbra::MathExtensions
