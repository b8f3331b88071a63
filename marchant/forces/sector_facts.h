#pragma once
// What raising forces needs to know of a sector: the races, their colonies and contacts, the
// empires' trade, where each colony lies and how heavy each home world is. Read once; the
// rules never touch a file.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "sector/records.h"

namespace marchant {

struct Place {
    int32_t system = -1;  // .sun record; -1 when a link is damaged
    std::array<int16_t, 3> xyz{};
};

struct SectorFacts {
    std::vector<AlienRecord> races;
    std::vector<ColonyRecord> colonies;
    std::vector<ContactRecord> contacts;
    std::vector<EmpireRecord> empires;  // may be shorter than races
    std::vector<Place> colony_place;    // one per colony
    std::vector<Place> home_place;      // one per race
    std::vector<float> home_gravity;    // one per race, Earth gravities (1 when unknown)
    // The wars of the sector's chronicle, when it has one: who, from when to when, in years
    // before the present (negative; `end` 0 for a war that lasts to the present).
    struct War {
        uint16_t a = 0, b = 0;
        int32_t start = 0, end = 0;
    };
    std::vector<War> chronicle_wars;
};

// Reads the sector's files; missing or damaged files and links give empty lists and
// unknown places, never an error. IoError only when the sector has no .aln at all.
SectorFacts ReadSectorFacts(const std::string& base);

double Distance(const Place& a, const Place& b);  // parsecs; huge when a place is unknown

}  // namespace marchant
