#pragma once
// The rules that make one colony, contact or reach: small functions of the race, the world
// and the dice, in the order docs/colonies.md describes them.
#include <cstdint>

#include "common/dice.h"
#include "sector/chronicle.h"
#include "sector/codes.h"
#include "sector/records.h"
#include "tharnex/colony_score.h"

namespace tharnex {

using enum colony_class::Code;
inline constexpr uint8_t kSubjugatedColony = government::kSubjugatedColony;
inline constexpr uint8_t kDependentColony = government::kColony;

WorldFacts FactsOf(const PlanetRecord& p);
WorldFacts FactsOf(const MoonRecord& m);
// The same from a record's bytes, for passes over whole files. Without `gravity` the gravity
// is left at 0: it costs more to derive than the rest, and few worlds are weighed on it.
WorldFacts PlanetFactsAt(const uint8_t* planet, bool gravity = true);
WorldFacts MoonFactsAt(const uint8_t* moon, bool gravity = true);
float PlanetGravityAt(const uint8_t* planet);
float MoonGravityAt(const uint8_t* moon);

// How far a race's ships reach from its home system, in parsecs (0 without space travel).
double Reach(const AlienRecord& race);
// How many worlds a space-faring race settles besides its home.
int WantedColonies(const AlienRecord& race);

// Whether the race's biology lives on the world unprotected, judged against its home world
// (the halves are in colony_score.h).
bool Habitable(const WorldFacts& world, const WorldFacts& home);
// Preference of a race for a world (higher first); negative: never settled.
double WorldScore(const WorldFacts& world, const WorldFacts& home, double distance, double reach);

struct ColonyContext {
    const AlienRecord* race = nullptr;
    uint16_t race_id = 0;
    WorldFacts world;
    bool habitable = false;
    double distance = 0;  // parsecs from the home system
    double reach = 0;
    int age = -1;         // centuries since founding; -1: from the distance (the frontier's pace)
};

ColonyRecord MakeHomeworld(const AlienRecord& race, uint16_t race_id, Dice& dice);
ColonyRecord MakeSettlement(const ColonyContext& c, Dice& dice);
// A wide empire governs from one of its settlements.
void MakeCapital(ColonyRecord& colony);

// How two races take each other when they meet.
struct Temper {
    double aggression = 1.0;  // weight of the militancies against the tolerances
    bool peaceful = false;    // nobody goes to war
};
// Relation 1..5 (RelationNames) of two races whose reaches meet.
uint8_t DrawRelation(const AlienRecord& a, const AlienRecord& b, Dice& dice, const Temper& temper = {});

// The turn-based frontier: a race's space travel began spatial_age centuries ago and its reach
// grows with it, full a tenth of the way before the present (sooner at a faster pace).
double ReachFraction(const AlienRecord& race, int year, double pace);
// Worlds a race wants at the given pace (WantedColonies at pace 1).
int WantedColonies(const AlienRecord& race, double pace);

// What a colony's figures are worked out from: its colonists' technology and militancy.
RaceFigures FiguresOf(const AlienRecord& race);
// A colony's derived figures from its state: gnp from its population and its colonists'
// technology, and its military power.
void WorkOutFigures(ColonyRecord& colony, const RaceFigures& colonists);
// Military power: the militancy share of the gnp, plus 50 for a military base, 100 for a naval
// base and 200 for a planet shield, within 0..65535.
uint16_t Power(uint16_t gnp, uint8_t militancy, const std::array<uint8_t, 2>& facilities);
// Why a race settles a world, as the chronicle gives it.
EventCause FoundingCause(const WorldFacts& world, bool habitable);

// Population in thousands of a colony's population code (0 outside the scale).
int64_t PopulationOf(const ColonyRecord& c);

}  // namespace tharnex
