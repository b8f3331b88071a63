#pragma once
// Mineral resource ratings and the forty unusual characteristics, native life included.
#include <array>
#include <cstdint>

#include "sector/codes.h"

class Dice;

using ResourceRatings = std::array<uint8_t, 5>;      // Metal, Radioactive, Precious, Crystal, Gems
using Characteristics = CharacteristicSet;        // flags 1..40

// size: diameter in km, 0 for a ring, -1 for an asteroid belt; density in tenths of Earth's.
ResourceRatings Resources(int32_t size, uint8_t density, Dice& dice);

// What a world's magnetic field depends on. Callers fill it by name: a swapped day and mass
// would compile silently as plain arguments.
struct MagneticInputs {
    bool locked = false;    // tidally locked to its star
    uint8_t density = 0;    // tenths of Earth's
    uint8_t type = 0;       // planet or moon type
    int32_t rotation = 0;   // hours
    float mass = 0;         // Earth masses
};
// Field strength in gauss. A day of 0 hours yields 0.
float MagneticField(const MagneticInputs& in);

// Everything the characteristic step reads about a finished planet.
struct CharacteristicInputs {
    uint8_t atmosphere = 6;    // class 1..6
    uint8_t planet_type = 0;
    uint8_t moon_count = 0;
    uint8_t water_type = 1;
    uint8_t water_pct = 0;
    uint8_t axial_tilt = 0;    // degrees
    uint8_t density = 0;       // tenths of Earth's
    int32_t rotation = 0;      // hours
    uint8_t flags = 0;         // bit 1 giant, bit 2 tidally locked
    bool twin = false;
    bool roche = false;
    uint16_t eccentricity = 0; // thousandths
    int16_t temperature = 0;   // deg C
    int16_t swing = 0;         // day-night swing, deg C
    float gravity = 0;         // Earth gravities
    float mass = 0;            // Earth masses
    uint8_t radioactive = 0;   // resource rating 2
    uint8_t cloud_pct = 0;
};

// Clears and sets the characteristics; volcanic contamination may change atmosphere_comp.
void UnusualCharacteristics(const CharacteristicInputs& in, uint8_t& atmosphere_comp,
                            Characteristics& characteristics, Dice& dice);
