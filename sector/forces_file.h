#pragma once
// A sector's forces read whole: the records of the seven forces files, checked against their
// header, their links and the sector's races and colonies. The one reader every program uses.
#include <optional>
#include <string>
#include <vector>

#include "sector/force_records.h"

// The records in file order. A race's classes and fleets lie together (its navy names the
// first and the count), a fleet's squadrons too; garrison i is colony i's.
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

// The sector's forces; nothing when it has none. Forces whose header does not match their
// files (another version, counts that disagree, links out of range) are damaged, and forces
// raised for other races or colonies than the sector's are stale: nothing, and `problem`
// says why.
std::optional<Forces> ReadForces(const std::string& base, std::string* problem = nullptr);
