/*
 * Fights out the sector's wars and changes the forces in place: squadrons lose ships, garrisons
 * wear down and battle records are added. FightWars sorts squadrons, worlds and marines by race,
 * then runs each war as a few campaigns, each a space battle followed by a siege if the attacker
 * wins. Strengths are worked out afresh for each campaign, so earlier losses weigh on later
 * battles and the order of the wars matters. Once the last war is over, part of the losses is
 * rebuilt from the budget and Tally is called.
 */
#include "marchant/forces/war.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "marchant/forces/rules.h"
#include "marchant/forces/ship_design.h"

namespace marchant {
namespace {

constexpr double kCommitted = 0.6;     // of a navy's ships sent to one battle
constexpr double kDrawBand = 0.05;     // a roll this close to the chance is a draw
constexpr double kWorksBonus = 1.5;    // a besieged garrison fights from its works
constexpr double kRebuildShare = 0.5;  // of the budget spent on replacing losses in the years after
constexpr uint64_t kWarStream = 3;
constexpr double kTrips = 20;        // landings the transports make over a campaign

// Quality 5 with morale 5 gives a neutral 1.0.
double Weight(const Side& s) { return (s.quality + s.morale) / 10.0; }

// Values beyond the field's range stop at its limit instead of wrapping; Clip32 needs llround
// because long may have only 32 bits.
uint16_t Clip16(double v) { return static_cast<uint16_t>(std::clamp(std::lround(v), 0L, 65535L)); }
uint32_t Clip32(double v) { return static_cast<uint32_t>(std::clamp(std::llround(v), 0LL, 4294967295LL)); }

Outcome Resolve(double chance, names::NameRng& rng) {
    const double roll = rng.below(10000) / 10000.0;
    Outcome o;
    // With a chance of 0.6, rolls below 0.55 win for the attacker, rolls above 0.65 win for the
    // defender and those between are draws. An attacker whose chance is under 0.05 can at best
    // draw.
    if (roll < chance - kDrawBand) o.outcome = battle_outcome::kAttackerWon;
    else if (roll > chance + kDrawBand) o.outcome = battle_outcome::kDefenderWon;
    else o.outcome = battle_outcome::kDrawn;
    // The loser loses more the stronger the winner was; a draw costs both a fifth.
    switch (o.outcome) {
        case battle_outcome::kAttackerWon:
            // At a chance of 0.75 a winning attacker costs the defender 0.3 + 0.3 = 0.6 and loses
            // 0.05 + 0.05 = 0.1. The other case mirrors this with 1 - chance.
            o.defender_loss = 0.3 + 0.4 * chance;
            o.attacker_loss = 0.05 + 0.2 * (1.0 - chance);
            break;
        case battle_outcome::kDefenderWon:
            o.attacker_loss = 0.3 + 0.4 * (1.0 - chance);
            o.defender_loss = 0.05 + 0.2 * chance;
            break;
        default:
            o.attacker_loss = 0.2;
            o.defender_loss = 0.2;
    }
    return o;
}

struct Navy {
    // Indices into forces.squadrons, so that vector mustn't be reordered while the wars are
    // fought.
    std::vector<int32_t> squadrons;  // of every fleet of the race
};

double FleetStrength(const Forces& f, const Navy& n) {
    double s = 0;
    for (int32_t i : n.squadrons) {
        const SquadronRecord& sq = f.squadrons[i];
        // Quality 5 counts a ship at face value: 10 ships of strength 40 in a fleet of quality 6
        // make 480.
        s += static_cast<double>(sq.ships) * f.classes[sq.ship_class].strength * f.fleets[sq.fleet].quality / 5.0;
    }
    return s;
}

double Ships(const Forces& f, const Navy& n) {
    double s = 0;
    for (int32_t i : n.squadrons) s += f.squadrons[i].ships;
    return s;
}

// Soldiers the committed ships can land over a campaign.
double Lift(const Forces& f, const Navy& n) {
    double m = 0;
    for (int32_t i : n.squadrons) m += static_cast<double>(f.squadrons[i].ships) * f.classes[f.squadrons[i].ship_class].troops;
    // 10 ships carrying 50 troops each can land 500 * 0.6 * 20 = 6000.
    return m * kCommitted * kTrips;
}

// Takes the share of the committed ships off every squadron; returns the ships lost.
uint32_t TakeLosses(Forces& f, const Navy& n, double share) {
    uint32_t lost = 0;
    for (int32_t i : n.squadrons) {
        SquadronRecord& sq = f.squadrons[i];
        // 100 ships at a share of 0.5 lose 30. Rounding is done per squadron, so a single ship
        // survives even the highest share: 0.6 * 0.7 = 0.42 rounds to 0.
        const uint16_t l = static_cast<uint16_t>(std::min<long>(sq.ships, std::lround(sq.ships * kCommitted * share)));
        sq.ships = static_cast<uint16_t>(sq.ships - l);
        sq.lost = static_cast<uint16_t>(std::min(65535, sq.lost + l));
        lost += l;
    }
    return lost;
}

// A weighted fighting value and not a headcount: 1000 infantry, 100 armour and 200 militia make
// 1000 + 200 + 100 = 1300.
double GarrisonTroops(const GarrisonRecord& g) {
    return static_cast<double>(g.infantry) + g.armour * 2.0 + g.artillery * 1.5 + g.marines + g.militia * 0.5 + g.psionic * 3.0;
}

void ScaleGarrison(GarrisonRecord& g, double keep) {
    for (uint32_t* v : {&g.infantry, &g.armour, &g.artillery, &g.marines, &g.militia, &g.psionic}) {
        *v = Clip32(*v * keep);
    }
}

}  // namespace

double WinChance(const Side& a, const Side& d) {
    // Strength counts squared, so with equal quality and morale a side twice as strong wins 4 / (4
    // + 1) = 0.8 of the time.
    const double wa = a.strength * a.strength * Weight(a);
    const double wd = d.strength * d.strength * Weight(d);
    // Two powerless sides are even; dividing would give 0 / 0.
    if (wa + wd <= 0) return 0.5;
    return wa / (wa + wd);
}

Outcome ResolveBattle(const Side& a, const Side& d, names::NameRng& rng) { return Resolve(WinChance(a, d), rng); }

Outcome ResolveSiege(const Side& a, const Side& d, names::NameRng& rng) {
    // Raised on a copy, so the caller's side keeps its strength. Because strength is squared, the
    // bonus weighs 2.25: equal sides give the attacker 1 / 3.25, about 0.31.
    Side works = d;
    works.strength *= kWorksBonus;
    return Resolve(WinChance(a, works), rng);
}

void FightWars(const SectorFacts& facts, Forces& forces, uint64_t seed) {
    // The per-race lists below are sized by the navies, so race numbers are checked against this
    // before they index one.
    const size_t races = forces.navies.size();
    std::vector<Navy> navies(races);
    for (size_t s = 0; s < forces.squadrons.size(); ++s) {
        const uint16_t race = forces.fleets[forces.squadrons[s].fleet].race;
        if (race < races) navies[race].squadrons.push_back(static_cast<int32_t>(s));
    }
    std::vector<std::vector<uint32_t>> own(races);
    for (uint32_t c = 0; c < facts.colonies.size(); ++c) {
        // A world without a known system can't become a target.
        if (facts.colonies[c].allegiance_id < races && facts.colony_place[c].system >= 0) own[facts.colonies[c].allegiance_id].push_back(c);
    }
    // A pool kept apart from the garrisons it is summed from: an attacker's siege losses come off
    // the pool only.
    std::vector<double> marines(races, 0);  // the marines of a race's worlds, who land in its sieges
    for (const GarrisonRecord& g : forces.garrisons) {
        if (g.owner < races) marines[g.owner] += g.marines;
    }
    std::vector<int32_t> lastBattle(races, 1);  // year of a race's last loss; 1 = none
    // Shared by all the wars, so a world captured in one isn't attacked again in another.
    std::vector<bool> taken(facts.colonies.size(), false);

    // The wars: the chronicle's, dated, when the sector has one; otherwise those of the contacts.
    struct War {
        uint16_t a, b, contact;
        int32_t start, end;
        bool dated;
    };
    std::map<std::pair<uint16_t, uint16_t>, uint16_t> contactOf;
    for (size_t k = 0; k < facts.contacts.size() && k < 65535; ++k) {
        const ContactRecord& c = facts.contacts[k];
        // minmax orders the pair, so races 5 and 2 find the same entry as 2 and 5. If a pair
        // appears twice, the first contact is kept. The loop stops short of 65535, which stands
        // for a war without a contact.
        contactOf.emplace(std::minmax(c.race_a, c.race_b), static_cast<uint16_t>(k));
    }
    std::vector<War> wars;
    for (const SectorFacts::War& w : facts.chronicle_wars) {
        const auto it = contactOf.find(std::minmax(w.a, w.b));
        wars.push_back({w.a, w.b, it == contactOf.end() ? uint16_t{65535} : it->second, w.start, w.end, true});
    }
    if (wars.empty()) {
        for (size_t k = 0; k < facts.contacts.size() && k < 65535; ++k) {
            const ContactRecord& c = facts.contacts[k];
            if (c.relation == relation::kWar) wars.push_back({c.race_a, c.race_b, static_cast<uint16_t>(k), 0, 0, false});
        }
    }

    for (size_t k = 0; k < wars.size(); ++k) {
        const War& war = wars[k];
        if (war.a >= races || war.b >= races || war.a == war.b) continue;
        const double sa = FleetStrength(forces, navies[war.a]), sb = FleetStrength(forces, navies[war.b]);
        if (sa <= 0 && sb <= 0) continue;
        // The stronger fleet attacks, and a tie goes to the war's first race.
        const uint16_t attacker = sa >= sb ? war.a : war.b;
        const uint16_t defender = attacker == war.a ? war.b : war.a;
        // Seeded by the war's index, so the number of rolls one war uses doesn't shift the results
        // of the next.
        names::NameRng rng(names::Seed(seed, k, kWarStream));
        // Targets: the defender's worlds nearest the attacker's home first.
        std::vector<uint32_t> targets = own[defender];
        const Place& home = facts.home_place[attacker];
        std::stable_sort(targets.begin(), targets.end(), [&](uint32_t x, uint32_t y) {
            return Distance(home, facts.colony_place[x]) < Distance(home, facts.colony_place[y]);
        });
        const uint32_t campaigns = 1 + rng.below(3);
        // A dated war's campaigns fall between its declaration and its end; an undated one
        // began 10 to 99 years ago.
        int32_t year = war.dated ? war.start : -static_cast<int32_t>(10 + rng.below(90));
        // A war from -100 to -60 with three campaigns steps by 40 / 4 = 10 and fights in -90, -80
        // and -70. In a very short war the step is at least 1 and the years stop at the war's end.
        const int32_t step = war.dated ? std::max<int32_t>(1, (war.end - war.start) / static_cast<int32_t>(campaigns + 1)) : 0;
        if (war.dated) year = std::min(war.end, war.start + step);
        size_t next = 0;
        for (uint32_t j = 0; j < campaigns; ++j) {
            while (next < targets.size() && taken[targets[next]]) ++next;
            // The war is over once the defender has no untaken world left. A world that held out
            // remains the target of the next campaign.
            if (next >= targets.size()) break;
            const uint32_t target = targets[next];
            GarrisonRecord& garrison = forces.garrisons[target];
            const NavyRecord& an = forces.navies[attacker];
            const NavyRecord& dn = forces.navies[defender];
            Side as{FleetStrength(forces, navies[attacker]) * kCommitted, an.quality, an.morale};
            // The world's defences count in full, while only the committed share of the fleet
            // does: a fleet of 1000 with defences of 300 fights at 900.
            Side ds{FleetStrength(forces, navies[defender]) * kCommitted + garrison.defence, dn.quality, dn.morale};
            if (as.strength <= 0) break;
            BattleRecord b;
            b.year = year;
            b.system = facts.colony_place[target].system;
            b.colony = static_cast<int32_t>(target);
            b.attacker = attacker;
            b.defender = defender;
            b.kind = battle_kind::kSpace;
            b.war = war.contact;
            // Ship counts are recorded before TakeLosses reduces them, so the record shows who
            // went in.
            b.attacker_ships = Clip16(Ships(forces, navies[attacker]) * kCommitted);
            b.defender_ships = Clip16(Ships(forces, navies[defender]) * kCommitted);
            b.attacker_strength = Clip32(as.strength);
            b.defender_strength = Clip32(ds.strength);
            const Outcome o = ResolveBattle(as, ds, rng);
            b.outcome = o.outcome;
            b.attacker_lost = Clip16(TakeLosses(forces, navies[attacker], o.attacker_loss));
            b.defender_lost = Clip16(TakeLosses(forces, navies[defender], o.defender_loss));
            garrison.defence = Clip32(garrison.defence * (1.0 - o.defender_loss));
            forces.battles.push_back(b);
            // The starting 1 is replaced by the first battle's year; after that the later year
            // wins, since wars needn't come in date order. Years -30 and then -45 leave -30.
            lastBattle[attacker] = lastBattle[attacker] > 0 ? year : std::max(lastBattle[attacker], year);
            lastBattle[defender] = lastBattle[defender] > 0 ? year : std::max(lastBattle[defender], year);

            if (o.outcome == battle_outcome::kAttackerWon) {
                // Limited by the marines the race has and by what its ships can carry after the
                // battle's losses.
                const double landed = std::min(marines[attacker], Lift(forces, navies[attacker]));
                const double troops = GarrisonTroops(garrison);
                Side ms{landed, an.quality, an.morale};
                Side gs{troops, garrison.quality, garrison.morale};
                // The siege takes over the battle's year, place, sides and war; its own figures
                // replace the rest.
                BattleRecord s = b;
                s.kind = battle_kind::kSiege;
                // Troops go into these 16-bit fields in thousands, while the strength fields hold
                // them unscaled.
                s.attacker_ships = Clip16(landed / 1000.0);
                s.defender_ships = Clip16(troops / 1000.0);
                s.attacker_strength = Clip32(landed);
                s.defender_strength = Clip32(troops);
                // With nobody to land, the defender wins without loss and no roll is made.
                const Outcome so = landed > 0 ? ResolveSiege(ms, gs, rng) : Outcome{battle_outcome::kDefenderWon, 0, 0};
                s.outcome = so.outcome;
                s.attacker_lost = Clip16(landed * so.attacker_loss / 1000.0);
                marines[attacker] = std::max(0.0, marines[attacker] - landed * so.attacker_loss);
                s.defender_lost = Clip16(troops * so.defender_loss / 1000.0);
                ScaleGarrison(garrison, 1.0 - so.defender_loss);
                if (so.outcome == battle_outcome::kAttackerWon) {
                    s.captured = 1;
                    // The capture is noted here and in the garrison's flags; its owner field stays
                    // as it was.
                    taken[target] = true;
                    garrison.flags |= garrison_flag::kCaptured;
                }
                forces.battles.push_back(s);
            }
            const uint32_t gap = 1 + rng.below(8);
            // An undated war stops at the present: year -5 with a gap of 8 gives 0, not 3.
            year = war.dated ? std::min(war.end, year + step) : std::min(0, year + static_cast<int32_t>(gap));
        }
    }

    // Losses are replaced from the budget of the years since the race's last battle.
    for (size_t r = 0; r < races; ++r) {
        NavyRecord& n = forces.navies[r];
        double lostValue = 0;
        // Summed before any rebuilding, so the navy's losses show the full value lost, including
        // ships replaced below.
        for (int32_t i : navies[r].squadrons) lostValue += forces.squadrons[i].lost * ClassCost(forces.classes[forces.squadrons[i].ship_class]);
        n.losses = Clip32(lostValue);
        if (lastBattle[r] > 0) continue;
        // A budget of 1000 and a last battle 12 years ago give 1000 * 0.5 * 12 = 6000 MCr.
        double pool = n.budget * kRebuildShare * -lastBattle[r];
        for (int32_t i : navies[r].squadrons) {
            SquadronRecord& sq = forces.squadrons[i];
            const double cost = ClassCost(forces.classes[sq.ship_class]);
            // Only whole ships are bought, and squadrons earlier in the list draw on the pool
            // first. With 6000 left and ships at 400, 15 of 20 lost ships come back and 5 stay
            // lost.
            const uint16_t back = static_cast<uint16_t>(std::min<double>(sq.lost, std::floor(pool / cost)));
            sq.ships = static_cast<uint16_t>(std::min(65535, sq.ships + back));
            sq.lost = static_cast<uint16_t>(sq.lost - back);
            pool -= back * cost;
        }
    }
    // Comes after the last change to squadrons and garrisons; the loops above don't update the
    // ship totals of fleets and navies.
    Tally(forces);
}

}  // namespace marchant
