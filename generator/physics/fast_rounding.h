#pragma once
// Round (halves to even) and Trunc for the inner loops of the climate, atmosphere and resource
// steps. Same results as common Round/Trunc for every value those steps produce (finite doubles
// well inside int32), without the long double round trip that made them the sweep's hot spot.
#include <cmath>
#include <cstdint>
#include <string>

#include "common/errors.h"

namespace fast_rounding {
[[noreturn]] inline void OutOfRange(double value) {
    throw RangeError("Range check error: " + std::to_string(value) + " is not a representable integer");
}
}  // namespace fast_rounding

// std::rint rounds in the default mode, nearest with halves to even, and is inlined.
inline int32_t RoundInt(double value) {
    const double r = std::rint(value);
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) fast_rounding::OutOfRange(value);
    return static_cast<int32_t>(r);
}

inline int32_t TruncInt(double value) {
    if (!(value > -2147483649.0 && value < 2147483648.0)) fast_rounding::OutOfRange(value);
    return static_cast<int32_t>(value);
}
