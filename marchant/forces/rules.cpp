#include "marchant/forces/rules.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "common/bits.h"
#include "sector/codes.h"
#include "sector/tables.h"

namespace marchant {
namespace {

// Share of a year's output a race at the average of everything spends on its forces.
constexpr double kBudgetShare = 0.08;

// How much of its output each government puts into arms: rulers who answer to no one and
// empires spend most, anarchies and utopias least, a land split into factions less than one.
struct GovernmentRow {
    uint8_t code;
    double factor;
};
constexpr std::array<GovernmentRow, government::kCount> kGovernmentFactors = {{
    {government::kAnarchy, 0.4},
    {government::kTribalism, 0.7},
    {government::kCommunity, 0.7},
    {government::kDemocracy, 0.8},
    {government::kBalkanization, 0.6},
    {government::kMonarchy, 1.1},
    {government::kTheocracy, 1.1},
    {government::kCorporation, 0.8},
    {government::kOligarchy, 1.0},
    {government::kTechnocracy, 0.9},
    {government::kBureaucracy, 0.9},
    {government::kDictatorship, 1.4},
    {government::kRepublic, 0.9},
    {government::kImperialism, 1.5},
    {government::kMatriarchy, 1.0},
    {government::kPloutocracy, 0.8},
    {government::kGerontocracy, 0.9},
    {government::kAristocracy, 1.1},
    {government::kMeritocracy, 0.9},
    {government::kStochastic, 0.8},
    {government::kUtopia, 0.5},
    {government::kFederation, 1.0},
    {government::kSyndicate, 1.0},
    {government::kComputerOligarchy, 1.2},
    {government::kGamingOligarchy, 0.9},
    {government::kSubjugatedColony, 0.5},
    {government::kColony, 0.7},
}};
static_assert(kGovernmentFactors.size() == government::kCount);

struct PostureRow {
    uint8_t posture;
    double budget;       // of the budget
    double mobilisation; // of the people under arms
};
constexpr std::array<PostureRow, posture::kCount> kPostures = {{
    {posture::kPeace, 0.6, 0.7},
    {posture::kTension, 1.0, 1.0},
    {posture::kWar, 1.6, 1.5},
}};
static_assert(kPostures.size() == posture::kCount);

const PostureRow& PostureRowOf(uint8_t p) {
    for (const PostureRow& row : kPostures) {
        if (row.posture == p) return row;
    }
    return kPostures[1];
}

// Tons a tech level can build, by tech level 1..10.
constexpr std::array<uint32_t, 10> kTechHull = {0, 0, 100, 400, 2000, 5000, 20000, 60000, 150000, 400000};
// Parsecs a drive jumps, by tech level 1..10, for a race with space travel.
constexpr std::array<uint8_t, 10> kJump = {0, 0, 0, 1, 1, 2, 3, 4, 5, 6};

// Tons the yards of a starport lay down: only the best ports hold shipyards for any hull;
// a good port builds escorts and destroyers, a fair one boats.
struct YardRow {
    uint8_t starport;
    uint32_t tons;
};
constexpr uint32_t kAnyHull = 0xFFFFFFFFu;
constexpr std::array<YardRow, 5> kYards = {{
    {starport::kExcellent, kAnyHull},
    {starport::kGood, 5000},
    {starport::kFair, 400},
    {starport::kPrimitive, 0},
    {starport::kNone, 0},
}};

// People under arms, of the population, for an average race at tension.
constexpr double kMobilisation = 0.004;

// How a world's soldiers divide, of those under arms; a branch needs its tech level, and
// what it cannot field goes to the infantry.
struct BranchRow {
    double share;
    uint8_t min_tech;
};
constexpr BranchRow kArmour = {0.15, 4}, kArtillery = {0.10, 3}, kMarines = {0.10, 4}, kMilitia = {0.25, 1};

uint8_t Clamp10(double v) { return static_cast<uint8_t>(std::clamp(static_cast<int>(std::lround(v)), 1, 10)); }

}  // namespace

uint64_t ColonyPopulation(uint8_t code) {
    const auto t = PopulationThousands(code);
    return t && *t > 0 ? static_cast<uint64_t>(*t) : 0;
}

Economy EconomyOf(uint16_t race, const std::vector<ColonyRecord>& colonies, const EmpireRecord* empire) {
    Economy e;
    for (const ColonyRecord& c : colonies) {
        if (c.allegiance_id != race) continue;
        e.gnp += c.gnp;
        e.population += ColonyPopulation(c.population);
        ++e.colonies;
        const bool naval = TestFlag(c.facilities, facility::kNavalBase);
        if (naval) ++e.naval_bases;
        if (c.starport >= starport::kExcellent && c.starport <= starport::kNone) {
            e.best_starport = std::min(e.best_starport, c.starport);
            if (c.starport == starport::kExcellent) ++e.shipyards;
            e.max_yard_hull = std::max(e.max_yard_hull, YardHullLimit(c.starport, naval));
        }
    }
    if (empire && empire->trade_bonus > 0) e.trade = static_cast<uint64_t>(empire->trade_bonus);
    return e;
}

std::vector<uint8_t> PosturesOf(size_t races, const std::vector<ContactRecord>& contacts) {
    std::vector<uint8_t> out(races, posture::kPeace);
    for (const ContactRecord& c : contacts) {
        const uint8_t p = c.relation == relation::kWar             ? posture::kWar
                          : c.relation == relation::kNoIntercourse ? posture::kTension
                                                                   : posture::kPeace;
        for (const uint16_t r : {c.race_a, c.race_b}) {
            if (r < races) out[r] = std::max(out[r], p);
        }
    }
    return out;
}

double GovernmentFactor(uint8_t government) {
    for (const GovernmentRow& row : kGovernmentFactors) {
        if (row.code == government) return row.factor;
    }
    return 1.0;
}

double PostureFactor(uint8_t p) { return PostureRowOf(p).budget; }

double MilitancyFactor(uint8_t militancy, double aggression) {
    const double m = std::clamp((static_cast<double>(militancy) - 3.0) / 17.0, 0.0, 1.0);
    return std::max(0.1, 1.0 + aggression * (m - 0.5));
}

double MilitaryBudget(const Economy& e, const AlienRecord& race, uint8_t p, double aggression) {
    return static_cast<double>(e.total()) * kBudgetShare * GovernmentFactor(race.government) * PostureFactor(p) *
           MilitancyFactor(race.militancy, aggression);
}

int BuildingYears(const AlienRecord& race) { return std::max(25, 100 * static_cast<int>(race.spatial_age)); }

double StandingValue(double budget, int years) {
    return budget * (1.0 - std::pow(1.0 - kUpkeep, years)) / kUpkeep;
}

uint32_t TechHullLimit(uint8_t tech) {
    if (tech < 1) return 0;
    return kTechHull[std::min<size_t>(tech, kTechHull.size()) - 1];
}

uint32_t YardHullLimit(uint8_t sp, bool navalBase) {
    for (const YardRow& row : kYards) {
        if (row.starport != sp) continue;
        if (row.tons == kAnyHull) return kAnyHull;
        return navalBase && sp == starport::kGood ? row.tons * 2 : row.tons;
    }
    return 0;
}

uint8_t JumpRange(uint8_t tech, uint8_t spatialAge) {
    if (spatialAge == 0 || tech < 1) return 0;
    return kJump[std::min<size_t>(tech, kJump.size()) - 1];
}

uint8_t Quality(const AlienRecord& race, bool academy) {
    return Clamp10(0.7 * race.tech_level + 1.0 + (race.progressiveness - 11.5) / 6.0 + (academy ? 1.0 : 0.0));
}

uint8_t Morale(const AlienRecord& race) {
    return Clamp10((race.determination + race.loyalty + race.militancy + (23.0 - race.racial_tolerance)) / 8.0);
}

GroundForces GroundForcesOf(const ColonyRecord& colony, const AlienRecord& people, const AlienRecord* owner,
                            uint8_t p, double aggression) {
    const AlienRecord& ruler = owner ? *owner : people;
    double rate = kMobilisation * MilitancyFactor(ruler.militancy, aggression) * PostureRowOf(p).mobilisation;
    rate *= owner ? GovernmentFactor(colony.government) : 0.6;  // a free world arms its own people only
    if (TestFlag(colony.facilities, facility::kMilitaryBase)) rate *= 1.5;
    const double soldiers = static_cast<double>(ColonyPopulation(colony.population)) * 1000.0 * std::min(rate, 0.05);
    const uint8_t tech = people.tech_level;
    auto branch = [&](const BranchRow& b) {
        return tech >= b.min_tech ? static_cast<uint32_t>(std::min(soldiers * b.share, 4.0e9)) : 0u;
    };
    GroundForces g;
    g.armour = branch(kArmour);
    g.artillery = branch(kArtillery);
    g.marines = people.spatial_age > 0 ? branch(kMarines) : 0;
    g.militia = branch(kMilitia);
    // Psi-gifted peoples train their strongest minds as units of their own.
    const double psiShare = people.psi_power >= 14 ? 0.01 * (people.psi_power - 13) : 0.0;
    g.psionic = static_cast<uint32_t>(std::min(soldiers * psiShare, 4.0e9));
    const double rest = soldiers - g.armour - g.artillery - g.marines - g.militia - g.psionic;
    g.infantry = static_cast<uint32_t>(std::clamp(rest, 0.0, 4.0e9));
    return g;
}

uint32_t DefenceOf(const ColonyRecord& colony, const AlienRecord* owner, uint8_t p, double aggression) {
    double points = colony.gnp * kBudgetShare * 2.0 * PostureFactor(p);
    if (owner) points *= GovernmentFactor(colony.government) * MilitancyFactor(owner->militancy, aggression);
    else points *= 0.5;
    if (TestFlag(colony.facilities, facility::kPlanetShield)) points *= 2.0;
    if (TestFlag(colony.facilities, facility::kMilitaryBase)) points *= 1.5;
    return static_cast<uint32_t>(std::min(points, 4.0e9));
}

}  // namespace marchant
