#pragma once
// How a race's abilities read in each rule set: Standard shows the stored ratings, the five
// others their own attributes on their own scales, derived by the tables of game_systems.cpp
// (written down in docs/game_systems.md).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sector/records.h"

namespace tharnex {

struct Attribute {
    std::string_view name;
    int value;
};

struct AbilityBlock {
    std::string heading;     // "Alternity attributes (4..16, typical human 9)"
    std::vector<Attribute> attributes;
};

// game_system 0..5; anything else throws tharnex::Error.
AbilityBlock RaceAbilities(const AlienRecord& race, uint8_t game_system);

// Checks the rule set index before any output is written.
void CheckGameSystem(uint8_t game_system);

}  // namespace tharnex
