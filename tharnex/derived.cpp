/*
 * Computes temperature figures from a planet's stored fields: seasonal swings, and a boiling point
 * that is a number, -273 or nothing.
 */
#include "tharnex/derived.h"

#include <cmath>

#include "common/math.h"

namespace tharnex {

SeasonalSwings SeasonalSwingsOf(uint16_t eccentricity, uint8_t axial_tilt, int32_t diameter) {
    SeasonalSwings s;
    s.eccentricity = static_cast<int32_t>(Trunc(eccentricity * 0.03L));
    s.summer = static_cast<int32_t>(Round(axial_tilt * 0.6L));
    s.winter = static_cast<int32_t>(Round(axial_tilt * 2.0L / 3.0L));
    const long double bulge = diameter / 3000.0L + 3.0L;
    // Tilt 23 and diameter 12756 give a bulge of 7.252, so equator is (6.9 + 10.878) / 2, rounded
    // to 9.
    s.equator = static_cast<int32_t>(Round((axial_tilt * 0.3L + bulge * 1.5L) * 0.5L));
    s.polar = static_cast<int32_t>(Round((axial_tilt + bulge * 6.0L) * 0.5L));
    return s;
}

std::optional<int32_t> BoilingPoint(float pressure) {
    // The negated test catches NaN as well as zero and negative pressures.
    if (!(pressure > 0)) return -273;
    if (!std::isfinite(pressure)) return std::nullopt;
    // 1 / (ln p * (-2/10101) + 1/373) K, rearranged so that 1 atm gives exactly 373 K.
    const long double denominator = 10101.0L - 746.0L * std::log(static_cast<long double>(pressure));
    if (!(denominator > 0)) return std::nullopt;  // beyond any pressure a world holds
    const long double kelvin = 373.0L * 10101.0L / denominator;
    // A denominator just above zero gives a huge quotient, stopped here before the int32_t cast.
    if (kelvin > 1e9L) return std::nullopt;
    return static_cast<int32_t>(Trunc(kelvin - 273.0L));
}

}  // namespace tharnex
