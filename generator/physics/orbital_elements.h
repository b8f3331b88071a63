#pragma once
// Orbital elements, day length and moon counts of a planet.
#include <cstdint>

#include "common/dice.h"
#include "sector/codes.h"

// Year in days for an orbit (tenths of an A.U.) around a star of starMass solar masses.
int32_t OrbitalPeriod(int16_t orbit, float starMass);

struct RotationInputs {
    int16_t orbit = 0;         // tenths of an A.U.
    int32_t diameter = 0;      // km
    uint8_t moon_count = 0;
    float mass = 0;            // Earth masses
    float gravity = 0;         // Earth gravities
    float star_mass = 0;       // Sun = 1
    float eccentricity = 0;    // thousandths
    uint8_t water_type = 0;    // 1..6
    int32_t period = 0;        // days
    uint8_t planet_type = 0;
};

// Day length in hours; clears the day-locked bit of flags and sets it when the day is tied to
// the year.
int32_t Rotation(const RotationInputs& in, uint8_t& flags);

uint16_t Eccentricity(Dice& dice);              // thousandths
uint8_t Inclination(int16_t orbit, Dice& dice);  // degrees
uint8_t AxialTilt(Dice& dice);                   // degrees
uint8_t MoonCount(uint8_t planetType, Dice& dice);
// Moon orbit in planet diameters (the caller multiplies by the planet's diameter × 0.001).
uint16_t MoonOrbitFactor(int32_t moonDiameter, Dice& dice);
