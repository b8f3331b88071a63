#pragma once
// Orbits of a star and the bulk of the body on each orbit.
#include <cstdint>

#include "common/dice.h"
#include "sector/codes.h"
#include "sector/records.h"

// Fills planet_count of star (1..3) and that star's column of the orbit table. Star types
// without a count rule leave planet_count as the caller set it (0). minCompanion in tenths of
// an A.U. (used only when starCount >= 2).
void GenerateOrbits(SystemRecord& system, uint8_t starType, float starMass, float minCompanion,
                    float lEff, int star, uint8_t starCount, Dice& dice);

struct BodySize {
    int32_t diameter = 0;  // km
    uint8_t density = 0;   // tenths of Earth's
};
// Decides giant or not (sets or clears the giant bit of flags) and rolls size and density.
BodySize PlanetSize(int16_t orbit, int16_t hzInner, int16_t hzOuter, uint8_t& flags, Dice& dice);

struct BulkResult {
    float mass = 0;             // Earth masses
    float gravity = 0;          // Earth gravities
    float escape_velocity = 0;  // cm/s
};
BulkResult BulkProperties(uint8_t density, int32_t diameter);

// cm/s; 0 for a body without diameter (a ring).
float EscapeVelocity(int32_t diameter, float mass);
