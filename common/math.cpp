#include "common/math.h"

#include <cfenv>
#include <cmath>
#include <string>

#include "common/errors.h"

namespace {
// Range test by plain comparisons (NaN fails them too): these run millions of times a sweep.
long double CheckedInteger(long double value) {
    if (!(value >= -9.2e18L && value <= 9.2e18L)) {
        throw RangeError("Range check error: " + std::to_string(static_cast<double>(value)) +
                         " is not a representable integer");
    }
    return value;
}
}  // namespace

// llrint in the default rounding mode rounds halves to even like nearbyint, without the
// floating-point environment save and restore that makes nearbyintl slow.
void ThrowNotAnInteger(double value) {
    throw RangeError("Range check error: " + std::to_string(value) + " is not a representable integer");
}

int64_t Round(long double value) { return std::llrint(CheckedInteger(value)); }

int64_t Trunc(long double value) { return static_cast<int64_t>(CheckedInteger(value)); }

float Power(float base, float exponent) {
    if (!(base > 0.0f)) return 0.0f;
    return std::pow(base, exponent);
}
