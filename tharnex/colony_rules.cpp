/*
 * Turns a race, the facts of a world and dice throws into colony records, and supplies the
 * measures by which worlds are scored and races' reach is timed. Planets and moons, whether
 * decoded records or raw bytes, are first reduced to the same WorldFacts, which habitability and
 * scoring then compare with the facts of the race's home. A colony is built in steps that lean on
 * earlier ones: population and law decide facilities, and gnp and power are worked out after
 * those. The file keeps no changing state of its own; chance comes from the caller's Dice, so the
 * order of the throws is part of the result.
 */
#include "tharnex/colony_rules.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "common/bits.h"
#include "common/checked.h"
#include "common/math.h"
#include "sector/byte_io.h"
#include "sector/codes.h"
#include "sector/record_layout.h"
#include "sector/tables.h"
#include "tharnex/derived.h"
#include "tharnex/tharnex.h"

namespace tharnex {
namespace {

using namespace trade_good;

// Starport by technology level 1..10: the best a race's worlds can have.
constexpr std::array<uint8_t, 10> kStarportByTech = {
    starport::kNone, starport::kPrimitive, starport::kPrimitive, starport::kFair, starport::kFair,
    starport::kGood, starport::kGood, starport::kExcellent, starport::kExcellent, starport::kExcellent};

// Trade by colony class 1..11: major export and import (TradeGoodsNames, from 0).
struct Trade {
    uint8_t export_good;
    uint8_t import_good;
};
// Indexed by colony class code minus one, so the rows must stay in the order of the codes.
// MakeSettlement and MakeCapital read it; MakeHomeworld picks its goods by technology instead.
constexpr std::array<Trade, colony_class::kCount> kTradeByClass{{
    {kAgriculturalResources, kDurableGoods},  // Agricultural
    {kConsumables, kAgroproducts},            // High population
    {kDurableGoods, kMineralResources},       // Industrial
    {kMineralResources, kConsumables},        // Mining
    {kCompounds, kConsumables},               // Fluid
    {kArtforms, kAgroproducts},               // Recreational
    {kHiTechGoods, kAgriculturalResources},   // Capital
    {kHiTechGoods, kExoticResource},          // Homeworld (space-faring, see below)
    {kAgriculturalResources, kDurableGoods},  // Settlement
    {trade_good::kNone, kWeapons},            // Military: weapons in, nothing out
    {kScientificData, kHiTechGoods},          // Research
}};

// Resource ratings (sum of the five) from which a dome is a mine.
constexpr int kRichOre = 40;

// Governments of colonies that broke away, by 1d8.
constexpr std::array<uint8_t, 8> kIndependentGovernments = {
    government::kDemocracy, government::kMonarchy, government::kCorporation, government::kDictatorship,
    government::kRepublic, government::kAnarchy, government::kCommunity, government::kMeritocracy};

// Takes a wide signed value so that sums below 1 or far above 10 are bounded before they are
// narrowed to a byte.
uint8_t Clamp10(int64_t v) { return static_cast<uint8_t>(std::clamp<int64_t>(v, 1, 10)); }
int Jitter(Dice& dice) {
    const int roll = dice.roll(3, 1);
    return roll - 2;  // -1, 0 or +1
}

// A quarter of the two traits' sum, so two traits of 12 give 6, and the jitter makes that 5 to 7.
uint8_t Law(const AlienRecord& r, Dice& dice) { return Clamp10(Round((r.loyalty + r.social_cohesion) / 4.0L) + Jitter(dice)); }
// Built like Law from cohesion and determination, less one point when individualism is 15 or more.
uint8_t Stability(const AlienRecord& r, Dice& dice) {
    const int restless = r.individualism > 14 ? 1 : 0;
    return Clamp10(Round((r.social_cohesion + r.determination) / 4.0L) - restless + Jitter(dice));
}
// Mirrors the law already drawn for the same colony, so Law must run first. With law 8 and
// individualism 15 it is 11 - 8 + 1 = 4, give or take the jitter; individualism below 10 pulls it
// down.
uint8_t Crime(const AlienRecord& r, uint8_t law, Dice& dice) {
    return Clamp10(11 - law + Round((r.individualism - 10) / 5.0L) + Jitter(dice));
}

// Grows with both population and technology: 2,000,000 thousand people at tech 7 are 2000
// millions, times 7.5, times 0.5, which is 7500. The floor of 1 also covers a population of 0, and
// the ceiling is what the 16-bit field holds.
uint16_t Gnp(int64_t thousands, uint8_t tech) {
    const long double millions = thousands / 1000.0L;
    return static_cast<uint16_t>(std::clamp<int64_t>(Round(millions * (tech + 0.5L) * 0.5L), 1, 65535));
}

// The bounds matter beyond the formulas: callers index kStarportByTech with this value minus one.
uint8_t TechOf(const AlienRecord& r) { return static_cast<uint8_t>(std::clamp<int>(r.tech_level, 1, 10)); }
// A code that is not one of a race's own governments falls back to anarchy.
uint8_t GovernmentOf(const AlienRecord& r) {
    return IsOwnGovernment(r.government) ? r.government : uint8_t{government::kAnarchy};
}

}  // namespace

// Passes the technology on unbounded; WorkOutFigures brings it into 1..10 itself.
RaceFigures FiguresOf(const AlienRecord& r) { return {r.tech_level, r.militancy}; }

// Overwrites both figures from the record's present state. Population and facilities must be final
// by then, and gnp must come before power, which is computed from it.
void WorkOutFigures(ColonyRecord& c, const RaceFigures& r) {
    const uint8_t tech = static_cast<uint8_t>(std::clamp<int>(r.tech_level, 1, 10));
    c.gnp = Gnp(PopulationOf(c), tech);
    c.power = Power(c.gnp, r.militancy, c.facilities);
}

// With gnp 7500 and militancy 12 the base is 90000 / 40 = 2250, and a military base makes it 2300.
// The sum is kept in 64 bits so the bonuses cannot wrap before the clamp.
uint16_t Power(uint16_t gnp, uint8_t militancy, const std::array<uint8_t, 2>& facilities) {
    int64_t power = Round(gnp * militancy / 40.0L);
    if (TestFlag(facilities, facility::kMilitaryBase)) power += 50;
    if (TestFlag(facilities, facility::kNavalBase)) power += 100;
    if (TestFlag(facilities, facility::kPlanetShield)) power += 200;
    return static_cast<uint16_t>(std::clamp<int64_t>(power, 0, 65535));
}

// The first match wins, so a gas giant with a curiosity counts as fuel. If the order or the ore
// threshold changes here but not in MakeSettlement, the recorded cause no longer fits the colony's
// class.
EventCause FoundingCause(const WorldFacts& world, bool habitable) {
    if (habitable) return EventCause::kHabitable;  // the order of MakeSettlement's classes
    if (world.type == planet::kGasGiant) return EventCause::kFuel;
    if (world.curiosity) return EventCause::kCuriosity;
    if (world.resources >= kRichOre) return EventCause::kMines;
    return EventCause::kOutpost;
}

namespace {

// gravity_calcul hands back three results through its arguments; mass and escape are needed for
// the call and then dropped.
float Gravity(uint8_t density, int32_t diameter) {
    float mass = 0, escape = 0, gravity = 0;
    gravity_calcul(density, diameter, mass, escape, gravity);
    return gravity;
}

// The fields both kinds of world share, from a record or its bytes.
struct FactsInputs {
    uint8_t type = 0;
    int16_t temperature = 0;                  // deg C
    uint8_t composition = 0;
    uint8_t density = 0;                      // tenths of Earth's
    int32_t diameter = 0;                     // km
    float pressure = 0;                       // atm
    uint8_t water_pct = 0;
    const uint8_t* resources = nullptr;       // the five ratings
    const uint8_t* characteristics = nullptr; // the flag set; nullptr for a moon
    bool gravity = false;                     // weigh the world (costs more than the rest)
};

// Gravity stays 0 unless it is asked for. GravityFits turns 0 down for a home whose gravity is
// above 0, so facts made without it should go through HabitableButForGravity, not Habitable.
WorldFacts Facts(const FactsInputs& in) {
    WorldFacts w;
    w.type = in.type;
    w.temperature = in.temperature;
    w.composition = in.composition;
    if (in.gravity) w.gravity = Gravity(in.density, in.diameter);
    w.pressure = in.pressure;
    w.water_pct = in.water_pct;
    for (int r = 0; r < 5; ++r) w.resources += in.resources[r];
    if (in.characteristics) {
        // The flags may point into raw record bytes, so they are copied into a set of the type the
        // flag tests take. The pointer must cover the whole set.
        CharacteristicSet set{};
        std::copy(in.characteristics, in.characteristics + set.size(), set.begin());
        w.semi_intelligent = TestFlag(set, characteristic::kSemiIntelligentLife);
        // One flag anywhere in the range is enough; which one it was is not kept.
        for (int c = characteristic::kFirstCuriosity; c <= characteristic::kLastCuriosity; ++c)
            w.curiosity = w.curiosity || TestFlag(set, c);
        w.native_home = HasNativeRace(set);
    }
    return w;
}

}  // namespace

WorldFacts FactsOf(const PlanetRecord& p) {
    return Facts({.type = p.planet_type, .temperature = p.temperature, .composition = p.atmosphere_comp,
                  .density = p.density, .diameter = p.diameter, .pressure = p.pressure, .water_pct = p.water_pct,
                  .resources = p.resources.data(), .characteristics = p.characteristics.data(), .gravity = true});
}

// No characteristics are passed, so a moon never counts as a curiosity, a native home or a world
// with semi-intelligent life. Belts and rings are not weighed and keep gravity 0.
WorldFacts FactsOf(const MoonRecord& m) {
    return Facts({.type = m.moon_type, .temperature = m.temperature, .composition = m.atmosphere_comp,
                  .density = m.density, .diameter = m.diameter, .pressure = m.pressure, .water_pct = m.water_pct,
                  .resources = m.resources.data(), .gravity = !IsBeltOrRing(m.moon_type)});
}

// Must give the same facts as FactsOf on the decoded record, so a field added to one belongs in
// the other. The pointer is to the start of a full planet record.
WorldFacts PlanetFactsAt(const uint8_t* p, bool gravity) {
    namespace f = at::planet;
    return Facts({.type = p[f::planet_type], .temperature = byteio::Get<int16_t>(p, f::temperature),
                  .composition = p[f::atmosphere_comp], .density = p[f::density],
                  .diameter = byteio::Get<int32_t>(p, f::diameter), .pressure = byteio::Get<float>(p, f::pressure),
                  .water_pct = p[f::water_pct], .resources = p + f::resources,
                  .characteristics = p + f::characteristics, .gravity = gravity});
}

WorldFacts MoonFactsAt(const uint8_t* m, bool gravity) {
    namespace f = at::moon;
    return Facts({.type = m[f::moon_type], .temperature = byteio::Get<int16_t>(m, f::temperature),
                  .composition = m[f::atmosphere_comp], .density = m[f::density],
                  .diameter = byteio::Get<int32_t>(m, f::diameter), .pressure = byteio::Get<float>(m, f::pressure),
                  .water_pct = m[f::water_pct], .resources = m + f::resources,
                  .gravity = gravity && !IsBeltOrRing(m[f::moon_type])});
}

// Lets a pass that read the facts without gravity weigh just the worlds that passed the other
// tests.
float PlanetGravityAt(const uint8_t* p) {
    return Gravity(p[at::planet::density], byteio::Get<int32_t>(p, at::planet::diameter));
}

// Returns 0 for belts and rings, matching what MoonFactsAt leaves there.
float MoonGravityAt(const uint8_t* m) {
    if (IsBeltOrRing(m[at::moon::moon_type])) return 0;
    return Gravity(m[at::moon::density], byteio::Get<int32_t>(m, at::moon::diameter));
}

// Technology counts from level 6 up, and age with its square root, so early centuries add most.
// Tech 7 and spatial age 16 give 1.5 + 2 + 2 = 5.5.
double Reach(const AlienRecord& race) {
    if (race.spatial_age == 0) return 0.0;
    const double reach = 1.5 + std::max(0, race.tech_level - 5) + 0.5 * std::sqrt(static_cast<double>(race.spatial_age));
    return std::min(reach, 20.0);
}

// The division is whole: tech 8 and spatial age 23 give 1 + 3 + 4 = 8.
int WantedColonies(const AlienRecord& race) {
    if (race.spatial_age == 0) return 0;
    return std::min(40, 1 + std::max(0, race.tech_level - 5) + race.spatial_age / 5);
}

bool Habitable(const WorldFacts& world, const WorldFacts& home) {
    return HabitableButForGravity(world, home) && GravityFits(world.gravity, home);
}

// The score of a settleable world is floored at 0, so a negative result can only mean that it is
// never settled. A habitable world with 60% water, 10 degrees off home and at half the reach
// scores 100 + 12 - 3 - 10 = 99.
double WorldScore(const WorldFacts& world, const WorldFacts& home, double distance, double reach) {
    if (!Settleable(world)) return -1.0;
    return SettleableScore(world, Habitable(world, home), home, DistancePenalty(distance, reach));
}

int64_t PopulationOf(const ColonyRecord& c) { return PopulationThousands(c.population).value_or(0); }

// Each throw has a statement of its own, which fixes their order; a throw added or moved changes
// what the later ones receive.
ColonyRecord MakeHomeworld(const AlienRecord& r, uint16_t race_id, Dice& dice) {
    ColonyRecord c;
    c.world_kind = world_kind::kPlanet;
    c.race_id = race_id;
    c.allegiance_id = race_id;
    c.colony_type = kHomeworld;
    const uint8_t tech = TechOf(r);
    const int spread = dice.roll(6, 1);
    // Tech 7 and a throw of 4 give 28 + 14 + 4 - 3 = 43. The possible sums run from 28 to 51,
    // inside the clamp.
    c.population = static_cast<uint8_t>(std::clamp(28 + 2 * tech + spread - 3, 20, 59));
    c.law = Law(r, dice);
    c.stability = Stability(r, dice);
    c.crime = Crime(r, c.law, dice);
    // MakeSettlement stops at 254, so between the two makers this value belongs to homeworlds
    // alone.
    c.colony_age = 255;  // time out of mind
    c.starport = kStarportByTech[tech - 1];
    c.government = GovernmentOf(r);
    c.natives_pct = 100;
    const bool spacefaring = r.spatial_age > 0;
    if (tech >= 3) SetFlag(c.facilities, facility::kUniversity);
    if (tech >= 3 && r.militancy >= 12) SetFlag(c.facilities, facility::kMilitaryAcademy);
    if (tech >= 4 && r.militancy >= 10) SetFlag(c.facilities, facility::kMilitaryBase);
    if (spacefaring && r.militancy >= 10) SetFlag(c.facilities, facility::kNavalBase);
    if (c.law >= 8) SetFlag(c.facilities, facility::kPrisonCamp);
    if (tech >= 8 && c.population >= 45) SetFlag(c.facilities, facility::kArcology);
    if (tech >= 9) SetFlag(c.facilities, facility::kOrbitalTower);
    if (tech >= 9 && r.militancy >= 14) SetFlag(c.facilities, facility::kPlanetShield);
    if (tech >= 7 && spacefaring) SetFlag(c.facilities, facility::kSpaceHabitats);
    // The die is thrown for these two governments only, so the government also affects how many
    // throws are used up.
    if (c.government == government::kDictatorship || c.government == government::kImperialism) {
        const int exile = dice.roll(6, 1);
        if (exile == 1) SetFlag(c.facilities, facility::kExileCamp);
    }
    if (tech == 10) {
        const int ring = dice.roll(100, 1);
        if (ring <= 2) SetFlag(c.facilities, facility::kRingworld);
    }
    // Comes after the last facility is set, because bases and the shield add to power.
    WorkOutFigures(c, FiguresOf(r));
    if (spacefaring) {
        c.export_good = tech >= 7 ? kHiTechGoods : kDurableGoods;
        c.import_good = tech >= 7 ? kExoticResource : kMineralResources;
    }  // a world without space travel trades with nobody: None, None
    return c;
}

// Needs a non-null race. It sets neither world_kind nor world_id, so the caller has to tie the
// record to its world.
ColonyRecord MakeSettlement(const ColonyContext& x, Dice& dice) {
    const AlienRecord& r = *x.race;
    const uint8_t tech = TechOf(r);
    ColonyRecord c;
    c.race_id = x.race_id;
    c.allegiance_id = x.race_id;
    // Class from the world.
    if (x.habitable) {
        const int roll = dice.roll(6, 1);
        c.colony_type = roll <= 3 ? kAgricultural : (roll <= 5 ? kSettlement : kRecreational);
    } else if (x.world.type == planet::kGasGiant) {
        c.colony_type = kFluid;
    } else if (x.world.curiosity) {
        c.colony_type = kResearch;
    } else if (x.world.resources >= kRichOre) {
        // Thrown at any technology, though only tech 7 and up can turn it into an industrial
        // colony.
        const int roll = dice.roll(2, 1);
        c.colony_type = (tech >= 7 && roll == 1) ? kIndustrial : kMining;
    } else {
        const int roll = dice.roll(6, 1);
        c.colony_type = roll <= 2 ? kMilitary : (roll <= 4 ? kResearch : kMining);
    }
    // Population: open-air worlds grow, domes stay small.
    if (x.habitable) {
        const int roll = dice.roll(20, 1);
        // Tech 9 and a throw of 16 give 18 + 16 + 6 = 40, just enough to replace the class drawn
        // above with high population. Below tech 7 even a 20 falls short of 40.
        c.population = static_cast<uint8_t>(std::clamp(18 + roll + 2 * (tech - 6), 10, 49));
        if (c.population >= 40) c.colony_type = kHighPopulation;
    } else {
        const int roll = dice.roll(20, 1);
        // Gives 5 to 24, so a dome never reaches the 25 that eases the starport limit below.
        c.population = static_cast<uint8_t>(std::clamp(roll + 4, 0, 29));
    }
    c.law = Law(r, dice);
    c.stability = Stability(r, dice);
    c.crime = Crime(r, c.law, dice);
    // Runs from 1.1 at home to 0.1 at the edge of the reach, so near worlds were settled earlier.
    // At half the reach it is 0.6, and a spatial age of 20 gives 12 centuries. A reach of 0 is
    // caught before the division.
    const double nearness = x.reach > 0 ? 1.1 - x.distance / x.reach : 1.0;
    const int64_t age = x.age >= 0 ? x.age : Round(r.spatial_age * nearness);
    c.colony_age = static_cast<uint8_t>(std::clamp<int64_t>(age, 1, 254));
    const uint8_t best = kStarportByTech[tech - 1];
    const uint8_t byPopulation = c.population >= 40 ? 2 : (c.population >= 25 ? 3 : 4);
    // Both the race's technology and the colony's size limit the port; the higher code of the two
    // holds. More people lower the limit from 4 to 3 to 2.
    c.starport = std::max(best, byPopulation);
    c.government = kDependentColony;
    if (x.world.semi_intelligent) {
        const int share = dice.roll(40, 1);
        // Natives make up 21 to 60 percent.
        c.natives_pct = static_cast<uint8_t>(20 + share);
        c.government = kSubjugatedColony;
    }
    // The facilities go by the final class, so this must stay below the population step, which can
    // still change it.
    if (c.colony_type == kMilitary) SetFlag(c.facilities, facility::kMilitaryBase);
    if (c.colony_type == kMilitary && r.militancy >= 15) SetFlag(c.facilities, facility::kNavalBase);
    if (c.colony_type == kMilitary && tech >= 9) SetFlag(c.facilities, facility::kPlanetShield);
    if (c.colony_type == kResearch) SetFlag(c.facilities, facility::kUniversity);
    if (c.law >= 9) SetFlag(c.facilities, facility::kPrisonCamp);
    if (!x.habitable && tech >= 7) SetFlag(c.facilities, facility::kSpaceHabitats);
    WorkOutFigures(c, FiguresOf(r));
    // Each branch above sets a class, so the index stays within the table.
    const Trade& trade = kTradeByClass[c.colony_type - 1];
    c.export_good = trade.export_good;
    c.import_good = trade.import_good;
    // Colonies far out on their own sometimes go their own way.
    const int64_t chance = std::clamp<int64_t>(2 * r.individualism + Round(20.0L * x.distance / std::max(x.reach, 1.0)) - r.loyalty, 2, 40);
    // The chance lies within 2 to 40 in 100, so no colony is sure to stay or to leave.
    // Individualism 14 and loyalty 12 at the edge of the reach give 28 + 20 - 12 = 36.
    const int roll = dice.roll(100, 1);
    if (roll <= chance) {
        // Replaces the dependent or subjugated government set earlier. The race, natives, trade
        // and figures stay as they were.
        c.allegiance_id = ColonyRecord::kIndependent;
        const int g = dice.roll(8, 1);
        c.government = kIndependentGovernments[static_cast<size_t>(g - 1)];
    }
    return c;
}

// Changes class and trade only; population, facilities, gnp and power keep the values the
// settlement was made with.
void MakeCapital(ColonyRecord& c) {
    c.colony_type = kCapital;
    c.export_good = kTradeByClass[kCapital - 1].export_good;
    c.import_good = kTradeByClass[kCapital - 1].import_good;
}

// Tolerances of 10 and 12, militancies of 10 and 8 and a throw of 9 score 22 - 18 + 2 = 6, still
// trade; one point more is an alliance. The two dice shift the score by -5 to +5.
uint8_t DrawRelation(const AlienRecord& a, const AlienRecord& b, Dice& dice, const Temper& temper) {
    const int first = dice.roll(6, 1);
    const int second = dice.roll(6, 1);
    const int64_t militancy = Round(temper.aggression * (a.militancy + b.militancy));
    const int64_t score = (a.racial_tolerance + b.racial_tolerance) - militancy + (first + second - 7);
    using namespace relation;
    uint8_t drawn = score <= -10 ? kWar : (score <= -3 ? kNoIntercourse : (score <= 6 ? kTrade : (score <= 14 ? kAlliance : kUnity)));
    // A race without ships meets others only as visitors or invaders.
    if (a.spatial_age == 0 || b.spatial_age == 0) drawn = std::min<uint8_t>(drawn, kNoIntercourse);
    // Follows the cap for races without ships, which relies on the codes rising from war to unity.
    // When both apply, the result is exactly kNoIntercourse.
    if (temper.peaceful) drawn = std::max<uint8_t>(drawn, kNoIntercourse);
    return drawn;
}

// Years count from the present, with earlier ones negative. For spatial age 10 the span is 1000
// years, so year -500 at pace 1 gives 1.1 * 0.5 = 0.55. Years before the first flight come out
// negative and are clamped to 0; the early return keeps the span from being 0.
double ReachFraction(const AlienRecord& race, int year, double pace) {
    if (race.spatial_age == 0) return 0.0;
    const double span = 100.0 * race.spatial_age;  // years of space travel by the present
    const double flown = year + span;
    return std::clamp(1.1 * pace * flown / span, 0.0, 1.0);
}

// A race that wants none gets none at any pace, while one that wants some keeps at least 1 however
// slow the pace. The ceiling of 160 is the plain limit of 40 at pace 4.
int WantedColonies(const AlienRecord& race, double pace) {
    const int wanted = WantedColonies(race);
    if (wanted == 0) return 0;
    return static_cast<int>(std::clamp<int64_t>(Round(wanted * pace), 1, 160));
}

}  // namespace tharnex
