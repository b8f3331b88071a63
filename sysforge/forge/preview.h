#pragma once
// What the window shows before anything is written: one row per star, planet, belt, moon and
// ring, with the texts of each column, and the system's full log from the library.
#include <cstdint>
#include <string>
#include <vector>

#include "sector/system_unit.h"

namespace forge {

struct OverviewRow {
    int depth = 0;            // 0 stars, 1 planets and belts, 2 moons and rings
    std::string label;        // "Primary", "Planet 2", "Moon 5": record numbers, as in the log
    std::string picture;      // file in the pictures folder
    std::string type;         // "G2 V", "Terran"
    std::string orbit;        // "1.0 A.U.", "400 000 km"
    std::string temperature;  // "15 °C"
    std::string gravity;      // "0.98 g"
    std::string atmosphere;   // "Standard, Nitrogen-Oxygen"
    std::string verdict;      // air and habitability to humans: "breathable; habitable"
    std::string moons;        // number of moons and rings
    std::string race;         // the native race, if any
};

std::vector<OverviewRow> Overview(const SystemUnit& unit);

// "G2 V + M5 V, 4 planets, 1 belt, 7 moons, 1 native race at 3, -4, 7".
std::string Summary(const SystemUnit& unit);

// The system's log in the rule set, as the library writes it for a system in a sector: the
// unit goes into a private temporary sector that is removed afterwards. IoError on failure.
std::string SystemLog(const SystemUnit& unit, uint8_t game_system);

}  // namespace forge
