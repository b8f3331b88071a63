#pragma once
// One star system per occupied cell: stars, orbits, the planet or belt on every orbit, the
// moons of every planet and the native race of every world with intelligent life, appended to
// the sector as one unit.
#include <cstdint>
#include <vector>

#include "common/diagnostics.h"
#include "common/dice.h"
#include "generator/life/race.h"
#include "generator/physics/stars.h"
#include "sector/records.h"
#include "sector/sector_files.h"
#include "sector/system_unit.h"

// What every system of a sweep shares: chance, where messages go, the probability tables and
// the switches of the Create Sector dialog.
struct GenerationContext {
    Dice& dice;
    Diagnostics& diagnostics;
    const StellarThresholds& stellar;
    const AlienProbabilities& aliens;
    bool gaia = false;
    bool tot_al_disable = false;
    uint8_t max_spatial_age = 50;
    FixedStars fixed_stars = {};  // what a user fixed of this system's stars; the sweep fixes nothing
};

// Generates the system of cell (x, y, z) into unit (cleared first).
void GenerateSystem(SystemUnit& unit, const GenerationContext& ctx, int16_t x, int16_t y, int16_t z);

// Generates the system of cell (x, y, z) and appends it.
SystemCounts GenerateSystem(SectorAppender& files, const GenerationContext& ctx, int16_t x, int16_t y,
                            int16_t z);

// Adds the planets and belts of star (1..3) with their moons and races to the unit; planet
// numbers continue from p, which is advanced past them.
void GenerateStarPlanets(SystemRecord& system, PlanetRecord& planet, int star, float lEff, int32_t& p,
                         SystemUnit& unit, const GenerationContext& ctx);

// Fills the planet buffer for orbit table entry r >= 0 of star (1..3) and adds its moons and
// native race to the unit; planetRecord is the planet's number within the unit.
void GeneratePlanet(PlanetRecord& planet, int16_t r, const HabitableZone& hz, float lEff, const SystemRecord& system,
                    int star, int32_t planetRecord, SystemUnit& unit, const GenerationContext& ctx);

// Fills the belt fields of the planet buffer for orbit table entry r (< 0).
void GenerateBelt(PlanetRecord& planet, int16_t r, const HabitableZone& hz, float lEff, Dice& dice);

struct MoonFlags {
    bool twin = false;   // the last moon is a twin of its planet
    bool roche = false;  // ... a twin inside the Roche limit
};

// The finished planet whose moons are made, and where it lies.
struct MoonInputs {
    const PlanetRecord& planet;
    int32_t planet_record = 0;  // its record number
    HabitableZone hz;
    float l_eff = 0;            // effective luminosity of its star
    float planet_mass = 0;      // Earth masses
};
// Adds the planet's moon_count moons to moons.
MoonFlags GenerateMoons(const MoonInputs& in, std::vector<MoonRecord>& moons, const GenerationContext& ctx);
