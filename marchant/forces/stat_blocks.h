#pragma once
// A ship class in each rule set's own terms: Standard shows the stored figures, the five
// others their own kind of ship stats on their own scales. docs/game_systems.md writes the
// mapping down.
#include <cstdint>
#include <string>
#include <vector>

#include "sector/force_records.h"

namespace marchant {

struct Stat {
    std::string name, value;
};
struct ShipBlock {
    std::string heading;  // "GURPS ship statistics"
    std::vector<Stat> stats;
};

// game_system 0..5; anything else throws std::invalid_argument.
ShipBlock ShipStatBlock(const ShipClassRecord& c, uint8_t game_system);

}  // namespace marchant
