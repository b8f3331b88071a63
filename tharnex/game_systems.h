#pragma once
// How a race reads in each rule set: Standard shows the stored ratings, the five others their
// own attributes on their own scales, the figures those games derive from them (hit points,
// move, size) and the race's special abilities as that game's kind of trait. The tables of
// game_systems.cpp are written down in docs/game_systems.md.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sector/records.h"

namespace tharnex {

struct Attribute {
    std::string name;
    std::string value;
};

struct AbilityBlock {
    std::string heading;                // "GURPS attributes (10 = average human)"
    std::vector<Attribute> attributes;  // the game's own stats, in its order
    std::vector<Attribute> derived;     // hit points, move, size modifier, ...
    // The special abilities in the game's terms, by the game's kind of trait:
    // {"Advantages", "Night Vision, Flight"}, {"Disadvantages", "None"}.
    std::vector<Attribute> traits;
};

// game_system 0..5; anything else throws tharnex::Error.
AbilityBlock RaceAbilities(const AlienRecord& race, uint8_t game_system);

// Checks the rule set index before any output is written.
void CheckGameSystem(uint8_t game_system);

// How the system log shows lengths and temperatures: some games measure worlds in miles and
// Kelvin.
struct WorldUnits {
    bool miles = false;
    bool kelvin = false;
};
WorldUnits WorldUnitsOf(uint8_t game_system);

}  // namespace tharnex
