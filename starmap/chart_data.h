#pragma once
// What the flat map shows of a sector, read once: every system of a flat sector or of a slab
// of a cube (a range of Z seen from above), with its name, primary star, the symbols a game
// master looks for, its main world and its owner. No Qt.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "display/main_world.h"

namespace chart {

struct ChartSystem {
    int32_t record = 0;            // .sun record
    int16_t x = 0, y = 0, z = 0;   // cell, parsecs
    std::string name;              // UTF-8; may be empty
    uint8_t star_type = 0, star_subclass = 0;  // primary
    uint8_t stars = 1;             // 1..3
    std::string star;              // "G2 V", "K5 V + M3 V"
    bool gas_giant = false, belt = false, water = false;  // water: liquid on the main world
    int gas_giants = 0, belts = 0, worlds = 0;            // counts; worlds: planets and belts
    bool native_race = false;      // a race's home world is in the system
    bool capital = false;          // a colony of the capital class
    bool naval_base = false, military_base = false;  // colony facilities
    bool fleet_base = false;       // a fleet of the sector's forces (.flt) is based here
    int starport = 0;              // best colony starport 1..5 (1 = Excellent), 0 none
    int owner = -1;                // race owning the system's largest colony, -1 none
    int race = -1;                 // native race (.aln record), -1 none
    int stacked = 0;               // other systems of the slab hidden in the same cell
    std::optional<display::WorldSummary> main;  // main world; none without planets
    std::string label() const;     // the name, else the cell "S+010+005+000"
};

// A line between two systems of the chart (trade lanes, a fleet's route): drawn under the
// systems when present.
struct ChartLane {
    int32_t a = 0, b = 0;  // indices into ChartData::systems
    uint8_t kind = 0;      // 0 jump lane, 1 route, 2 trade lane
};

struct ChartData {
    std::string sector_name;
    std::vector<ChartSystem> systems;     // one per occupied cell, in .sun order
    std::vector<std::string> race_names;  // UTF-8, index = .aln record
    int16_t minX = 0, maxX = 0, minY = 0, maxY = 0;
    int zLo = 0, zHi = 0;                 // the slab shown
    bool cube = false;                    // the sector has more than one layer
    std::vector<ChartLane> lanes;         // routes and trade lanes handed in by a tool
    std::string raceName(int race) const;
};

// Which layers of a cube to project; a flat sector has one.
struct Slab {
    std::optional<int> zLo, zHi;  // inclusive; unset = the sector's own bound
};

// Reads the sector; a missing .sun is an empty chart. Damaged links leave a mark out. Where a
// slab puts several systems in one cell, the one with the weightiest main world is shown and
// the others are counted in `stacked`. `colonies`, when given, stand for the sector's .col:
// the colonies of another year of its chronicle. Without them the chart carries the lanes of
// the sector's current trade file.
ChartData LoadChart(const std::string& base, const Slab& slab = {}, const std::vector<ColonyRecord>* colonies = nullptr);

// Owners from elsewhere (the chronicle at a given year): owner per .sun record, -1 none.
// Records past the vector keep their owner.
void ApplyOwners(ChartData& chart, const std::vector<int>& ownerBySystem);

}  // namespace chart
