#pragma once
// Orbits of a star and the bulk of the body on each orbit.
#include <cstdint>

#include "common/dice.h"
#include "sector/codes.h"
#include "sector/records.h"

// The star whose orbits are made.
struct OrbitInputs {
    int star = 1;                // 1..3
    uint8_t star_type = 0;
    float star_mass = 0;         // solar masses
    float l_eff = 0;             // effective luminosity
    uint8_t star_count = 1;      // stars of the system
    float min_companion = 0;     // tenths of an A.U.; used only when star_count >= 2
};
// Fills planet_count of the star and that star's column of the orbit table. Star types without
// a count rule leave planet_count as the caller set it (0).
void GenerateOrbits(SystemRecord& system, const OrbitInputs& in, Dice& dice);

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
