#include "common/math.h"

#include <cfenv>
#include <cmath>
#include <string>

#include "common/errors.h"

namespace {
int64_t ToInt64(long double value) {
    if (!std::isfinite(value) || value < -9.2e18L || value > 9.2e18L) {
        throw RangeError("Range check error: " + std::to_string(static_cast<double>(value)) +
                         " is not a representable integer");
    }
    return static_cast<int64_t>(value);
}
}  // namespace

int64_t Round(long double value) { return ToInt64(std::nearbyint(value)); }

int64_t Trunc(long double value) { return ToInt64(std::trunc(value)); }

float Power(float base, float exponent) {
    if (!(base > 0.0f)) return 0.0f;
    return std::pow(base, exponent);
}
