#pragma once
// What a world's gravity holds against its star's heat: retained weight, surface pressure and
// atmosphere class, the first planet type, and the chemical composition of the air.
#include <cstdint>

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

// hz_outer is accepted for symmetry with the other steps and not used.
AtmosphereResult Atmosphere(int16_t hz_inner, int16_t hz_mid, int16_t hz_outer, int16_t orbit, float mass,
                            float gravity, int32_t diameter, bool giant, float escape_velocity,
                            Diagnostics& diag);

// First planet type from the air and the orbit; Chunk below 1000 km, Ring at 0 km.
uint8_t InitialType(uint8_t atmosphere, int16_t hz_inner, int16_t hz_mid, int16_t hz_outer, int16_t orbit,
                    int32_t diameter, bool giant);

// Lightest weight of each composition code 1..21; 0 outside the table.
uint8_t CompositionWeight(uint8_t comp);

// Composition of the air for the settled type. hz_mid, orbit and escape velocity are accepted
// and not used.
uint8_t AtmComposition(uint8_t atmosphere, uint8_t type, int16_t hz_mid, uint8_t min_molecular_weight,
                       int16_t orbit, float escape_velocity, float pressure, float gravity, Dice& dice,
                       Diagnostics& diag);
