#pragma once
// Rounding and powers exactly as the generation rules use them.
#include <cstdint>

// Nearest integer, halves to the even neighbour: Round(2.5) = 2, Round(3.5) = 4.
int64_t Round(long double value);
// Drops the fraction toward zero.
int64_t Trunc(long double value);
// base ^ exponent in single precision for a base above 0, otherwise 0.
float Power(float base, float exponent);
