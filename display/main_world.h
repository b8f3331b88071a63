#pragma once
// The one world a map, a gazetteer or an export shows for a whole system, and its one-line
// profile. A system has many bodies; a game master wants the one that matters: where people
// live, else where they could, else the biggest. GUI-free.
#include <cstdint>
#include <string>
#include <vector>

#include "display/verdicts.h"

namespace display {

// What the choice and the profile look at of one planet or moon.
struct WorldSummary {
    bool moon = false;
    int64_t record = -1;     // .pln or .mon record
    int type = 0;            // planet type code
    int diameter = 0;        // km; 0 for belts and rings
    int atmosphere = 0;      // density class
    int composition = 0;
    Air air = Air::kVacuum;
    bool insidious = false;  // characteristic "Insidious Atmosphere"
    int water_pct = 0;
    bool liquid_water = false;  // open oceans, not ice
    int temperature = 0;     // degrees C
    bool habitable = false;  // unprotected human life
    int native_race = -1;    // .aln record of a race born here
    int colony = -1;         // .col record of the largest colony here
    int population = -1;     // that colony's population code; -1 without one
    int colony_type = 0;     // 1..11, 0 without a colony
    int starport = 0;        // 1..5, 0 without a colony
    int government = 0;      // colony's, else 0
    int law = 0;             // colony's 1..10, else 0
    int tech = 0;            // race tech level 1..10 of the natives or colonists, 0 unknown
};

// Fills the physical half of a summary (type, size, air, water, temperature, habitability).
WorldSummary SummaryOf(const PlanetRecord& planet, int64_t record);
WorldSummary SummaryOf(const MoonRecord& moon, int64_t record);

// True when people live on the world: a native race or a colony.
inline bool IsInhabited(const WorldSummary& w) { return w.native_race >= 0 || w.colony >= 0; }

// The main world among a system's bodies, by one rule: an inhabited world (native race or
// colony) first, then one where humans live unprotected, then the larger diameter; the
// earlier record wins a tie (planets are listed before moons). -1 for an empty list.
int MainWorldIndex(const std::vector<WorldSummary>& worlds);

// "Terran, 12,756 km, air Standard, breathable, 71% water, 15 °C, Capital of 600 millions,
// port Good, tech 7"; an uninhabited world ends with "uninhabited".
std::string ProfileLine(const WorldSummary& world);

}  // namespace display
