#pragma once
// What the sector map draws, loaded once per sector: every system as a point (its cell, the
// primary's type, its star count) and the overlays (native races' home systems, colonies by
// race). No Qt: the map window, benchmarks and future search tools share it.
#include <cstdint>
#include <string>
#include <vector>

#include "sector/star_legend.h"

struct MapSystem {
    int16_t x = 0, y = 0, z = 0;  // cell, parsecs
    uint8_t type = 0;             // primary star type
    uint8_t stars = 1;            // 1..3
};

struct ColonyMark {
    int32_t system = 0;  // .sun record
    uint16_t race = 0;   // colonists' race
};

// A trade lane between two systems (the trade file's links), drawn by class.
struct MapLane {
    int32_t from = 0, to = 0;  // .sun records
    uint8_t kind = 1;          // 1 minor, 2 major, 3 main
};

struct SectorMap {
    std::vector<MapSystem> systems;  // index = .sun record number
    std::vector<int32_t> homes;      // systems holding a native race's home planet
    std::vector<ColonyMark> colonies;
    std::vector<MapLane> lanes;      // set by the tools that read the trade file
    int16_t minX = 0, maxX = 0, minY = 0, maxY = 0, minZ = 0, maxZ = 0;
    // A flat sector has a single layer of cells; only a cube gets the depth slab.
    bool isCube() const { return maxZ > minZ; }
};

// Reads .sun in blocks, then the races' home planets, the colonies' worlds and the lanes. Damaged
// links (a record number outside its file) leave the mark out; a missing .sun is an empty map.
SectorMap LoadSectorMap(const std::string& base);
// The minor, major and main lanes of the sector's trade file; none when it has none, when it
// is damaged or when it was computed from another state of the sector.
std::vector<MapLane> LoadMapLanes(const std::string& base);

// The hover text of one system, read from the sector on demand: number, name, cell, stars
// and planet count; "" when the record cannot be read.
std::string DescribeSystem(const std::string& base, int32_t system);

// A colour per race for the colony overlay: distinct hues around the wheel.
ChartColour RaceColour(int race);
