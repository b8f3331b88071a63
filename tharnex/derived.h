#pragma once
// Temperature figures a planet's page and its log both show, derived from the stored fields.
// One definition for every display.
#include <cstdint>
#include <optional>

#include "sector/codes.h"
#include "sector/records.h"

namespace tharnex {

struct SeasonalSwings {
    int32_t eccentricity = 0;  // +/- degrees C
    int32_t summer = 0;
    int32_t winter = 0;
    int32_t equator = 0;
    int32_t polar = 0;
};
SeasonalSwings SeasonalSwingsOf(uint16_t eccentricity, uint8_t axial_tilt, int32_t diameter);

// Boiling point of water in degrees C at a surface pressure in atm; -273 without atmosphere,
// nothing for pressures beyond the formula's range.
std::optional<int32_t> BoilingPoint(float pressure);

}  // namespace tharnex
