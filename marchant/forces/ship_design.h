#pragma once
// Ship classes designed per race: each role the race can build, sized by its tech and yards,
// fitted for its body (aquatic crews fly flooded hulls, heavy-world crews stand more thrust,
// big bodies need more room) and its temper (militant races mount more guns, determined ones
// more armour), priced by tech level and named in its own language.
#include <cstdint>
#include <string>
#include <vector>

#include "names/rng.h"
#include "names/words.h"
#include "sector/force_records.h"
#include "sector/records.h"

namespace marchant {

struct RoleRow {
    uint8_t role;
    const char* name;       // "Destroyer"
    uint32_t tons;          // nominal hull
    bool jumps;             // carries a jump drive (the defence boat does not)
    double weapon_share;    // of the dry hull, in batteries per 100 tons
    int armour_bias;
    double weight;          // share of the navy's value
};
const RoleRow& Role(uint8_t role);  // ship_role::Code; throws for an unknown one
const char* RoleName(uint8_t role); // "unknown" for a code outside the table

struct DesignInputs {
    const AlienRecord& race;
    uint16_t race_id = 0;
    uint32_t hull_limit = 0;  // tons (tech and yards)
    uint8_t jump = 0;         // the race's jump range
    float home_gravity = 1;
};

// The classes the race can build, in role order; none when no hull fits its limit.
std::vector<ShipClassRecord> DesignClasses(const DesignInputs& in, const names::Language& lang, names::NameRng& rng);

// One ship's combat value.
uint16_t ClassStrength(const ShipClassRecord& c);
// MCr of one ship.
inline double ClassCost(const ShipClassRecord& c) { return c.cost / 10.0; }

// A race's language for its forces' names, the same however often it is asked.
names::Language ForcesLanguage(uint16_t race, const std::string& raceName);

}  // namespace marchant
