#pragma once
// What a world's gravity holds against its star's heat: retained weight, surface pressure and
// atmosphere class, the first planet type, and the chemical composition of the air.
#include <cstdint>

#include "generator/physics/stars.h"

class Dice;
class Diagnostics;

// Nothing lighter than this is retained when the formula runs off the scale.
constexpr uint8_t kNothingRetained = 121;

// Lightest molecular weight kept at orbit (tenths of an A.U.) for a zone bound z and an escape
// velocity in cm/s. A zero orbit reports and yields 121; so does a zero escape velocity.
float MinMolecularWeight(int16_t zone, int16_t orbit, float escape_velocity, Diagnostics& diag);

struct AtmosphereResult {
    uint8_t atmosphere = 6;              // class 1 Massive .. 6 Vacuum
    float pressure = 0;                  // atm; 900 for bodies of 10 Earth masses and more
    uint8_t min_molecular_weight = 121;  // 0..121, 121 = nothing retained
    float A = 0;                         // volatile factor
};

// Class of a surface pressure (atm).
uint8_t AtmosphereClass(float pressure);

struct AtmosphereInputs {
    HabitableZone hz;            // outer not used
    int16_t orbit = 0;           // tenths of an A.U.
    float mass = 0;              // Earth masses
    float gravity = 0;           // Earth gravities
    int32_t diameter = 0;        // km
    bool giant = false;          // low-density body
    float escape_velocity = 0;   // cm/s
};

AtmosphereResult Atmosphere(const AtmosphereInputs& in, Diagnostics& diag);

struct InitialTypeInputs {
    uint8_t atmosphere = 0;  // class 1..6
    HabitableZone hz;
    int16_t orbit = 0;       // tenths of an A.U.
    int32_t diameter = 0;    // km
    bool giant = false;      // low-density body
};
// First planet type from the air and the orbit; Chunk below 1000 km, Ring at 0 km.
uint8_t InitialType(const InitialTypeInputs& in);

// Lightest weight of each composition code 1..21; 0 outside the table.
uint8_t CompositionWeight(uint8_t comp);

struct CompositionInputs {
    uint8_t atmosphere = 0;            // class 1..6
    uint8_t type = 0;                  // settled planet type
    uint8_t min_molecular_weight = 0;  // 0..121
    float pressure = 0;                // atm
    float gravity = 0;                 // Earth gravities
};

// Composition of the air for the settled type.
uint8_t AtmComposition(const CompositionInputs& in, Dice& dice, Diagnostics& diag);

// Oxygen partial pressure at the surface, atm: the life of open water and land makes it, ice
// covers it, a stronger pull holds a heavier column. 0 for air without free oxygen.
float OxygenPressure(uint8_t ice_pct, uint8_t water_pct, uint8_t atmosphere_comp, float gravity);
