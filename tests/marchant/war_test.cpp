// Battles follow the force ratio, quality and morale over many rolls; the wars of a sector are
// fought with the forces raised, the same way with the same seed.
#include <gtest/gtest.h>

#include <set>

#include "marchant/forces/raise.h"
#include "marchant/forces/war.h"
#include "tests/marchant/fixture.h"

using namespace marchant;
using namespace marchant_test;

namespace {

double AttackerWins(const Side& a, const Side& d, Outcome (*resolve)(const Side&, const Side&, names::NameRng&)) {
    int wins = 0;
    constexpr int kRolls = 4000;
    for (int seed = 0; seed < kRolls; ++seed) {
        names::NameRng rng(names::Seed(seed, 99));
        wins += resolve(a, d, rng).outcome == battle_outcome::kAttackerWon;
    }
    return static_cast<double>(wins) / kRolls;
}

}  // namespace

TEST(Battles, OutcomesFollowForceRatiosOverManySeeds) {
    struct Case {
        double attacker, defender;
        double low, high;  // share of battles the attacker wins
    };
    // Chance = a^2 / (a^2 + d^2) at equal quality and morale, less the draws about it.
    const Case cases[] = {
        {100, 100, 0.40, 0.50}, {200, 100, 0.70, 0.81}, {300, 100, 0.81, 0.91}, {100, 200, 0.10, 0.20},
        {100, 0, 0.93, 1.00},
    };
    for (const Case& c : cases) {
        const double won = AttackerWins({c.attacker, 5, 5}, {c.defender, 5, 5}, ResolveBattle);
        EXPECT_GE(won, c.low) << c.attacker << ":" << c.defender;
        EXPECT_LE(won, c.high) << c.attacker << ":" << c.defender;
    }
    // Better crews win more of the even fights; a siege favours the defenders' works.
    EXPECT_GT(AttackerWins({100, 9, 9}, {100, 3, 3}, ResolveBattle), 0.7);
    EXPECT_LT(AttackerWins({100, 5, 5}, {100, 5, 5}, ResolveSiege), 0.35);
}

TEST(Battles, TheLoserLosesMore) {
    for (int seed = 0; seed < 200; ++seed) {
        names::NameRng rng(seed);
        const Outcome o = ResolveBattle({150, 5, 5}, {100, 5, 5}, rng);
        if (o.outcome == battle_outcome::kAttackerWon) {
            EXPECT_GT(o.defender_loss, o.attacker_loss);
        }
        if (o.outcome == battle_outcome::kDefenderWon) {
            EXPECT_GT(o.attacker_loss, o.defender_loss);
        }
    }
}

TEST(Wars, EveryWarWithShipsHasItsBattlesAndTheSameSeedTheSameWars) {
    SectorFacts f;
    AddRace(f, Race(9, 18), {starport::kExcellent, starport::kGood}, 30000, 0);  // 0: strong
    AddRace(f, Race(7), {starport::kGood, starport::kFair, starport::kFair}, 3000, 4);  // 1: weak
    AddRace(f, Race(6), {starport::kNone}, 500, 9);   // 2: no navy
    AddRace(f, Race(6), {starport::kNone}, 500, 12);  // 3: no navy
    f.contacts = {{0, 1, relation::kWar}, {0, 2, relation::kTrade}, {2, 3, relation::kWar}, {1, 2, relation::kWar}};
    RaiseOptions o;
    o.seed = 3;
    const Forces forces = RaiseForces(f, o);
    std::set<uint16_t> wars;
    for (const BattleRecord& b : forces.battles) {
        wars.insert(b.war);
        EXPECT_LE(b.year, 0);
        EXPECT_GE(b.colony, 0);
        EXPECT_EQ(f.colonies[b.colony].allegiance_id, b.defender);  // fought at the defender's world
        EXPECT_EQ(b.system, f.colony_place[b.colony].system);
        if (b.kind == battle_kind::kSiege) {
            EXPECT_NE(b.outcome, 0);
        }
        if (b.captured) {
            EXPECT_TRUE(forces.garrisons[b.colony].flags & garrison_flag::kCaptured);
        }
    }
    // War 0 and war 3 have a navy on at least one side; war 2 is between two races without ships.
    EXPECT_EQ(wars, (std::set<uint16_t>{0, 3}));
    EXPECT_EQ(forces.battles.front().attacker, 0);  // the stronger navy carries the war
    // A battle costs ships, and the losses show on the squadrons and the navies.
    uint32_t lost = 0;
    for (const BattleRecord& b : forces.battles) {
        if (b.kind == battle_kind::kSpace) lost += b.attacker_lost + b.defender_lost;
    }
    EXPECT_GT(lost, 0u);
    EXPECT_GT(forces.navies[0].losses + forces.navies[1].losses, 0u);

    const Forces again = RaiseForces(f, o);
    ASSERT_EQ(again.battles.size(), forces.battles.size());
    for (size_t i = 0; i < forces.battles.size(); ++i) {
        EXPECT_EQ(again.battles[i].year, forces.battles[i].year);
        EXPECT_EQ(again.battles[i].outcome, forces.battles[i].outcome);
        EXPECT_EQ(again.battles[i].attacker_lost, forces.battles[i].attacker_lost);
    }
    RaiseOptions peace = o;
    peace.wars = false;
    EXPECT_TRUE(RaiseForces(f, peace).battles.empty());
}
