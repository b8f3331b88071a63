/*
 * Works out how much of each good a world can supply and how much it lacks, as shares from 0 to 1,
 * from its land, its people and its colony record. EconomyOf first settles tech, starport and
 * wealth, then runs Makes, then Needs. That order matters: both read the settled figures, and
 * Needs subtracts what Makes has stored, so a want counts only as far as the world cannot meet it
 * itself.
 */
#include "polisium/trade/economy.h"

#include <algorithm>
#include <cmath>

#include "display/texts.h"
#include "sector/codes.h"
#include "sector/tables.h"

namespace polisium::trade {
namespace {

namespace ColonyClass = colony_class;

float Clamp01(double v) { return static_cast<float>(std::clamp(v, 0.0, 1.0)); }

// Farmland by world type: the open-air worlds feed their people and others.
double FarmlandOf(uint8_t type) {
    switch (type) {
        case planet::kTerran: case planet::kJungle: return 1.0;
        case planet::kOcean: return 0.8;
        case planet::kSteppe: return 0.7;
        case planet::kArid: case planet::kTundra: case planet::kPostGarden: return 0.3;
        default: return 0.0;
    }
}

bool AnyOf(const std::array<uint8_t, 5>& set, std::initializer_list<int> codes) {
    for (int c : codes)
        if (TestFlag(set, c)) return true;
    return false;
}

// How much of its food a people eats from farms, by diet.
double FoodAppetite(uint8_t diet) {
    switch (diet) {
        case diet::kHerbivore: case diet::kOmnivore: case diet::kCarnivore: return 1.0;
        case diet::kSpecial: return 0.7;
        case diet::kParasite: return 0.5;
        default: return 0.0;  // solar, thermal, no feeding
    }
}

void Makes(Economy& e, const WorldInputs& w, const AlienRecord& people, const ColonyRecord& c) {
    Shares& m = e.makes;
    const int tech = e.tech;
    const uint8_t cls = c.colony_type;
    // A terran world its people can live on scores 1.0, one they cannot 0.4; an agricultural
    // colony adds its 0.5 even where the world type gives no farmland.
    m[kFood] = Clamp01(FarmlandOf(w.type) * (0.4 + 0.6 * w.habitable) + (cls == ColonyClass::kAgricultural ? 0.5 : 0));
    // Ore is dug out in proportion to how rich the world is in it; a mining colony digs harder.
    const double digging = (cls == ColonyClass::kMining ? 1.5 : 1.0) * std::min(1.0, 0.3 + 0.1 * tech);
    // Relies on the five minerals standing next to each other from kMetals on, in the order of the
    // resources array; reordering the goods would credit the wrong ones. At tech 4 digging is 0.7,
    // or 1.05 for a mining colony.
    for (int r = 0; r < 5; ++r)
        m[kMetals + r] = Clamp01(digging * w.resources[static_cast<size_t>(r)] / display::ResourceMaxima[static_cast<size_t>(r)]);
    m[kFuel] = Clamp01((IsGasBody(w.type) ? 0.8 : 0.0) + (cls == ColonyClass::kFluid ? 0.4 : 0.0) +
                       (w.type == planet::kOcean ? 0.3 : 0.0));
    const double industry = tech >= 4 ? (tech - 3) / 7.0 : 0.0;
    // Must follow the minerals, since it reads the metals share just stored. At tech 10 industry
    // is 1, which gives 0.5 without metals and 1.0 with a full share.
    m[kIndustrial] = Clamp01(industry * (0.5 + 0.5 * m[kMetals]) + (cls == ColonyClass::kIndustrial ? 0.5 : 0) +
                             ((cls == ColonyClass::kCapital || cls == ColonyClass::kHighPopulation) ? 0.2 : 0));
    m[kHiTech] = Clamp01((tech >= 7 ? (tech - 6) / 4.0 : 0.0) +
                         (tech >= 5 && TestFlag(c.facilities, facility::kUniversity) ? 0.15 : 0) +
                         (cls == ColonyClass::kResearch ? 0.3 : 0));
    const bool curiosity = AnyOf(w.characteristics, {characteristic::kAlienArtifacts, characteristic::kDeadCivilisation,
                                                     characteristic::kWonderOfTheGalaxy, characteristic::kHolySite});
    m[kLuxuries] = Clamp01(0.5 * people.art / 20.0 + (cls == ColonyClass::kRecreational ? 0.4 : 0) + (curiosity ? 0.4 : 0));
    m[kLifeSupport] = Clamp01(tech >= 6 ? (tech - 5) / 10.0 : 0.0);
}

void Needs(Economy& e, const WorldInputs& w, const AlienRecord& people, const ColonyRecord& c) {
    Shares& n = e.needs;
    const int tech = e.tech;
    const uint8_t cls = c.colony_type;
    // Bigger bodies eat more.
    const double body = std::clamp(std::sqrt(std::max<int>(people.mass, 1) / 70.0), 0.5, 2.0);
    // Mass 280 gives a body of 2, the upper bound, so food may exceed 1 here. It is clamped only
    // after the farms are subtracted: a want of 2 against a harvest of 1 still leaves a full need.
    double food = FoodAppetite(people.diet) * body;
    double metals = (tech >= 4 ? 0.3 : 0.0) + (cls == ColonyClass::kIndustrial ? 0.6 : 0.0);
    double radioactives = tech >= 6 ? 0.5 : 0.0;
    double crystals = tech >= 7 ? 0.5 : 0.0;
    // A fair port wants 0.4 and each code better adds 0.2. The Transit test also keeps the
    // difference from going negative.
    double fuel = port::Transit(e.starport) ? 0.4 + 0.2 * (port::kFair - e.starport) : 0.0;
    // Peoples of crystal or metal eat minerals, energy beings live on radioactives, gaseous ones
    // on the gases of giants.
    switch (people.biology) {
        // The appetite moves over to the mineral before food is cleared, so the order inside the
        // case counts.
        case biology::kSiliconCrystalline: crystals += 0.8 * food, food = 0; break;
        case biology::kMetallicCrystalline: metals += 0.8 * food, food = 0; break;
        case biology::kEnergy: radioactives += 0.6, food = 0; break;
        case biology::kGaseous: fuel += 0.5, food *= 0.5; break;
        default: break;
    }
    // Only the shortfall is kept: a want of 0.3 against a make of 0.4 becomes 0, not a negative
    // need.
    n[kFood] = Clamp01(food - e.makes[kFood]);
    n[kMetals] = Clamp01(metals - e.makes[kMetals]);
    n[kRadioactives] = Clamp01(radioactives - e.makes[kRadioactives]);
    n[kCrystals] = Clamp01(crystals - e.makes[kCrystals]);
    n[kFuel] = Clamp01(fuel - e.makes[kFuel]);
    // Riches go to the rich: a million people earning 5 MCr a year buy jewels.
    const double rich = std::clamp(e.wealth / 5.0, 0.0, 1.0);
    n[kPrecious] = Clamp01(0.6 * rich - e.makes[kPrecious]);
    n[kGems] = Clamp01(0.6 * rich - e.makes[kGems]);
    n[kLuxuries] = Clamp01(0.3 + 0.5 * rich - e.makes[kLuxuries]);
    const bool outpost = cls == ColonyClass::kMining || cls == ColonyClass::kMilitary || cls == ColonyClass::kResearch ||
                         cls == ColonyClass::kFluid;
    n[kIndustrial] = Clamp01((outpost ? 1.0 : 0.8) - e.makes[kIndustrial]);
    n[kHiTech] = Clamp01((tech >= 4 ? 0.6 : 0.2) - e.makes[kHiTech]);
    // A world the people cannot breathe on, or one unkind to their bodies, lives on equipment.
    double support = w.habitable ? 0.0 : 1.0;
    // Added once, however many of the three the world has.
    if (AnyOf(w.characteristics, {characteristic::kCorrosiveAtmosphere, characteristic::kInsidiousAtmosphere,
                                  characteristic::kHighRadiation}))
        support += 0.4;
    if (people.environment == environment::kAquatic && w.water_pct < 30) support += 0.5;
    if (people.environment == environment::kFlying && w.gravity > 1.5f) support += 0.3;
    n[kLifeSupport] = Clamp01(support - e.makes[kLifeSupport]);
}

}  // namespace

Economy EconomyOf(const WorldInputs& w, const AlienRecord& people, const ColonyRecord& c) {
    Economy e;
    // The tech formulas count on this range: (tech - 3) / 7 reaches exactly 1 at tech 10.
    e.tech = static_cast<uint8_t>(std::clamp<int>(people.tech_level, 1, 10));
    e.starport = c.starport >= port::kExcellent && c.starport <= port::kNone ? c.starport : uint8_t{port::kNone};
    e.production = c.gnp;
    const double millions = static_cast<double>(PopulationThousands(c.population).value_or(0)) / 1000.0;
    // An unknown or zero population gives wealth 0 instead of a division by zero. A gnp of 10 over
    // 2000 thousand people gives 5.
    e.wealth = millions > 0 ? c.gnp / millions : 0.0;
    Makes(e, w, people, c);
    Needs(e, w, people, c);
    return e;
}

}  // namespace polisium::trade
