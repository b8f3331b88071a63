#pragma once
// The rules that turn a race's worlds into a war budget and tell what it can build: small
// functions of the race, its colonies and a few tables, in the order docs/marchant.md gives
// them.
#include <cstdint>
#include <vector>

#include "sector/codes.h"
#include "sector/force_records.h"
#include "sector/records.h"

namespace marchant {

struct Economy {
    uint64_t gnp = 0;            // MCr a year, the colonies owing the race allegiance
    uint64_t trade = 0;          // MCr a year, the empire's trade bonus
    uint64_t population = 0;     // thousands
    uint32_t colonies = 0;
    uint8_t best_starport = starport::kNone;
    uint32_t shipyards = 0;      // Excellent starports: any hull the tech allows
    uint32_t naval_bases = 0;
    uint32_t max_yard_hull = 0;  // tons the best yard can lay down
    uint64_t total() const { return gnp + trade; }
};

// Sums the colonies owing the race allegiance (others in the list are passed over); trade
// from its empire record when there is one.
Economy EconomyOf(uint16_t race, const std::vector<ColonyRecord>& colonies, const EmpireRecord* empire);

// Each race's peace, tension or war from its contacts: any war is war, any refusal of
// intercourse is tension; a race without contacts is at peace.
std::vector<uint8_t> PosturesOf(size_t races, const std::vector<ContactRecord>& contacts);

double GovernmentFactor(uint8_t government);  // 1..27; 1 for an unknown code
double PostureFactor(uint8_t posture);        // posture::Code 1..3
// Militancy 3..20 weighed by the aggression (0..3): 1 for an average race at aggression 1.
double MilitancyFactor(uint8_t militancy, double aggression);

// MCr a year the race spends on its forces.
double MilitaryBudget(const Economy& e, const AlienRecord& race, uint8_t posture, double aggression);
// Years the race has been building (its space age, at least a generation), and the value
// those years leave standing after upkeep: a fleet of up to ten years' budget.
int BuildingYears(const AlienRecord& race);
double StandingValue(double budget, int years);
inline constexpr double kUpkeep = 0.10;  // share of the forces' value spent each year to keep them

// Build limits: tons a race's tech can build, tons a starport's yards can lay down (a naval
// base doubles a good port's), and the jump range its drives reach.
uint32_t TechHullLimit(uint8_t tech);
uint32_t YardHullLimit(uint8_t starport, bool navalBase);
uint8_t JumpRange(uint8_t tech, uint8_t spatialAge);
inline uint32_t HullLimit(const AlienRecord& race, const Economy& e) {
    const uint32_t t = TechHullLimit(race.tech_level);
    return t < e.max_yard_hull ? t : e.max_yard_hull;
}

// 1..10: quality from tech level and progressiveness (and an academy), morale from
// determination, loyalty, militancy and a low racial tolerance.
uint8_t Quality(const AlienRecord& race, bool academy = false);
uint8_t Morale(const AlienRecord& race);

// A colony's ground forces, sized by its people and how militarised its owner is.
struct GroundForces {
    uint32_t infantry = 0, armour = 0, artillery = 0, marines = 0, militia = 0, psionic = 0;
    uint64_t total() const { return uint64_t{infantry} + armour + artillery + marines + militia + psionic; }
};
// `people` are the colonists' race (psionics, tech), `owner` the race ruling it (nullptr for
// an independent world).
GroundForces GroundForcesOf(const ColonyRecord& colony, const AlienRecord& people, const AlienRecord* owner,
                            uint8_t posture, double aggression);
// System defence points of a world (planetary guns, fighters, mines), from its own output.
uint32_t DefenceOf(const ColonyRecord& colony, const AlienRecord* owner, uint8_t posture, double aggression);

uint64_t ColonyPopulation(uint8_t code);  // thousands; 0 outside the scale

}  // namespace marchant
