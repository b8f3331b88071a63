#pragma once
// Rounding and powers exactly as the generation rules use them.
#include <cmath>
#include <cstdint>

// Nearest integer, halves to the even neighbour: Round(2.5) = 2, Round(3.5) = 4.
int64_t Round(long double value);
// Drops the fraction toward zero.
int64_t Trunc(long double value);
// base ^ exponent in single precision for a base above 0, otherwise 0.
float Power(float base, float exponent);

[[noreturn]] void ThrowNotAnInteger(double value);

// Round and Trunc of a double, inlined: its value is the same as a long double, so the results
// and the range test are too, without the detour through the x87 unit.
inline int64_t Round(double value) {
    if (!(value >= -9.2e18 && value <= 9.2e18)) ThrowNotAnInteger(value);
    return std::llrint(value);
}

inline int64_t Trunc(double value) {
    if (!(value >= -9.2e18 && value <= 9.2e18)) ThrowNotAnInteger(value);
    return static_cast<int64_t>(value);
}

// The same rounding for doubles known to fit an int32, inlined for the generation's inner
// loops: std::rint rounds in the default mode, nearest with halves to even.
inline int32_t RoundInt(double value) {
    const double r = std::rint(value);
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) ThrowNotAnInteger(value);
    return static_cast<int32_t>(r);
}

inline int32_t TruncInt(double value) {
    if (!(value > -2147483649.0 && value < 2147483648.0)) ThrowNotAnInteger(value);
    return static_cast<int32_t>(value);
}
