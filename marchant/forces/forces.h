#pragma once
// A sector's forces in memory: the records of the seven forces files, in file order. A race's
// classes and fleets lie together (its navy names the first and the count), a fleet's
// squadrons too; garrison i is colony i's.
#include <cstdint>
#include <string>
#include <vector>

#include "sector/force_records.h"

namespace marchant {

struct Forces {
    ForcesHeader header;
    std::vector<NavyRecord> navies;  // one per race
    std::vector<ShipClassRecord> classes;
    std::vector<FleetRecord> fleets;
    std::vector<SquadronRecord> squadrons;
    std::vector<GarrisonRecord> garrisons;  // one per colony
    std::vector<BattleRecord> battles;
    bool empty() const { return navies.empty() && garrisons.empty(); }
};

struct RaiseOptions {
    uint64_t seed = 0;                          // 0: from the sector's record counts
    uint8_t posture = posture::kFromContacts;   // one posture for every race, or each its own
    double aggression = 1.0;                    // 0..3, weight of militancy
    bool wars = true;                           // fight the wars of the contacts
};

// Recomputes a fleet's ships and strength and a navy's totals from their squadrons.
void Tally(Forces& forces);

}  // namespace marchant
