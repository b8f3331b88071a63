#pragma once
// Temperature, hydrosphere, clouds and albedo of a world, settled by iteration, and the final
// type of temperate worlds. Also the day-night swing the pipeline and the library share.
#include <cstdint>

#include "generator/physics/stars.h"

class Dice;
class Diagnostics;

// Mean surface temperature (deg C) at orbit (tenths of an A.U.) for an atmosphere class,
// planet type, albedo (percent) and effective luminosity.
int16_t Temperature(int16_t orbit, uint8_t atmosphere, uint8_t type, uint8_t albedo, float l_eff);

struct ClimateResult {
    int16_t temperature = 0;  // deg C
    uint8_t water_pct = 0;
    uint8_t ice_pct = 0;
    uint8_t cloud_pct = 0;
    uint8_t albedo = 0;       // percent
    uint8_t water_type = 1;   // 1..6
    uint8_t planet_type = 0;  // the type on entry, refined for Terran worlds
};

// What a world's climate is settled from; named fields, so two swapped floats cannot compile silently.
struct ClimateInputs {
    HabitableZone hz;            // mid not used
    int16_t orbit = 0;           // tenths of an A.U.
    float escape_velocity = 0;   // cm/s
    uint8_t atmosphere = 0;      // class 1..6
    int32_t diameter = 0;        // km
    float pressure = 0;          // atm
    float gravity = 0;           // Earth gravities
    float l_eff = 0;             // effective luminosity, Sun = 1
    float A = 0;                 // volatile factor
    uint8_t type = 0;            // planet type on entry
};

ClimateResult Climate(const ClimateInputs& in, Dice& dice, Diagnostics& diag);

// Final type of a Terran world from its settled water and temperature (Arid .. Post Garden);
// Dense air may turn it into a Pre Garden (one 1d50 for its seas) or a Post Garden.
void RefineTerran(ClimateResult& climate, uint8_t atmosphere, Dice& dice);

uint8_t WaterPercent(int32_t diameter, int16_t temperature, float A);
uint8_t IcePercent(uint8_t water, int16_t temperature);
uint8_t CloudPercent(int16_t temperature, uint8_t water, uint8_t type, float retained_weight);
// Rolls four dice: clouds, rock, water, ice.
uint8_t PlanetAlbedo(uint8_t water, uint8_t clouds, uint8_t ice, float pressure, Dice& dice);

// Day-night temperature swing (deg C) of a planet: the lesser of a rotation term and a heat
// term, capped so the hot side stays at or below 2000 K.
int16_t DayNightSwing(float l_eff, int16_t orbit, uint8_t atmosphere, int32_t rotation, int16_t temperature);
