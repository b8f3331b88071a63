#pragma once
// Orbital elements, day length and moon counts of a planet.
#include <cstdint>

#include "common/dice.h"

// Day tied to the year: bit 2 of a planet's flags.
inline constexpr int kTidalLockBit = 2;

// Year in days for an orbit (tenths of an A.U.) around a star of starMass solar masses.
int32_t OrbitalPeriod(int16_t orbit, float starMass);

// Day length in hours; clears the tidal-lock bit of flags and sets it when the day is tied to
// the year. eccentricity in thousandths, period in days. density and age do not enter the
// result.
int32_t Rotation(int16_t orbit, int32_t diameter, uint8_t moonCount, float mass, float gravity,
                 float starMass, float eccentricity, uint8_t waterType, int32_t period,
                 uint8_t planetType, uint8_t& flags, uint8_t density, uint8_t age);

uint16_t Eccentricity(Dice& dice);              // thousandths
uint8_t Inclination(int16_t orbit, Dice& dice);  // degrees
uint8_t AxialTilt(Dice& dice);                   // degrees
uint8_t MoonCount(uint8_t planetType, Dice& dice);
// Moon orbit in planet diameters (the caller multiplies by the planet's diameter × 0.001).
uint16_t MoonOrbitFactor(int32_t moonDiameter, Dice& dice);
