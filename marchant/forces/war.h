#pragma once
// The sector's wars fought with its forces: in every war the stronger navy carries the fight
// to the enemy's nearest worlds, campaign after campaign; fleets meet in a battle at the
// contested system, a won battle lays the world under siege, and a siege won takes it.
// Outcomes follow the force ratio (squared, as massed fire does), quality and morale, and a
// roll. Losses come off the squadrons and are rebuilt from the budget in the years since.
// Every battle and siege is one BattleRecord.
#include <cstdint>

#include "marchant/forces/forces.h"
#include "marchant/forces/sector_facts.h"
#include "names/rng.h"

namespace marchant {

struct Side {
    double strength = 0;  // combat value brought to the fight
    uint8_t quality = 5, morale = 5;
};

// The attacker's chance to win, 0..1: strength squared, weighed by quality and morale.
double WinChance(const Side& attacker, const Side& defender);

struct Outcome {
    uint8_t outcome = 0;       // battle_outcome
    double attacker_loss = 0;  // share of what each side brought
    double defender_loss = 0;
};
// One roll of the rng against WinChance; a roll close to the chance is a draw.
Outcome ResolveBattle(const Side& attacker, const Side& defender, names::NameRng& rng);
// A siege: the defenders fight from their works, worth half again their number.
Outcome ResolveSiege(const Side& attacker, const Side& defender, names::NameRng& rng);

// Fights every war of the contacts (relation War) in contact order with the forces raised,
// writes their battles into forces.battles and takes the losses; a war in which neither side
// has a ship is fought by neither.
void FightWars(const SectorFacts& facts, Forces& forces, uint64_t seed);

}  // namespace marchant
