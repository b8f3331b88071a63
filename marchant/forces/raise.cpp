/*
 * Builds a sector's complete Forces from its facts. For each race the economy gives a budget, the
 * budget a standing value, and that value is spent on ship classes, dealt to fleets and cut into
 * squadrons; garrisons follow for every colony, then the totals, then the wars if asked for. The
 * records live in flat vectors tied together by index: a navy names a run of classes and a run of
 * fleets, a fleet a run of squadrons. Each run must therefore be appended in one piece. Random
 * draws come from generators seeded per race and purpose, so equal input gives equal forces.
 */
#include "marchant/forces/raise.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "common/bits.h"
#include "marchant/forces/rules.h"
#include "marchant/forces/ship_design.h"
#include "marchant/forces/war.h"
#include "names/rng.h"
#include "names/words.h"
#include "sector/codes.h"

namespace marchant {
namespace {

constexpr double kNavyShare = 0.7;    // of the standing value; the rest stands in reserve and in the yards
// Sets how many new fleets are founded, not a limit on their size: past kMaxFleets, or when bases
// run out, fleets grow larger.
constexpr int kShipsPerFleet = 24;
// Caps the new fleets of a race; locked ones come on top.
constexpr size_t kMaxFleets = 12;
constexpr uint16_t kSquadronShips = 12;
constexpr double kBoatShare = 0.3;    // of a world's defence points spent on defence boats, in MCr

// Mixed into the seed so that designs and fleets draw from separate sequences: an extra draw while
// designing does not change the fleets' names or the shares of the roles. Changing a value changes
// what every seed produces.
enum Stream : uint64_t { kDesignStream = 1, kFleetStream = 2 };

// A fleet before it is written: name, base and ships by class (index into the race's classes).
struct FleetPlan {
    std::string name;
    int32_t base_colony = -1, system = -1;
    uint8_t flags = 0;
    std::vector<uint32_t> ships;  // one per class
};

// The colonies that can base a fleet, best first: naval bases, then by starport, output, number.
std::vector<uint32_t> FleetBases(const SectorFacts& f, const std::vector<uint32_t>& own) {
    std::vector<uint32_t> bases;
    for (uint32_t c : own) {
        const ColonyRecord& col = f.colonies[c];
        // Starport codes rise as ports get worse, so this range means excellent to fair. A colony
        // without a system is left out because a fleet takes its position from its base.
        if (col.starport >= starport::kExcellent && col.starport <= starport::kFair && f.colony_place[c].system >= 0) {
            bases.push_back(c);
        }
    }
    std::sort(bases.begin(), bases.end(), [&](uint32_t a, uint32_t b) {
        const ColonyRecord& ca = f.colonies[a];
        const ColonyRecord& cb = f.colonies[b];
        const bool na = TestFlag(ca.facilities, facility::kNavalBase), nb = TestFlag(cb.facilities, facility::kNavalBase);
        // A naval base outranks any port: one with a fair starport comes before an excellent
        // starport without a base.
        if (na != nb) return na;
        if (ca.starport != cb.starport) return ca.starport < cb.starport;
        if (ca.gnp != cb.gnp) return ca.gnp > cb.gnp;
        // The colony number settles the last ties, so the order, and with it the home fleet's
        // base, does not depend on how std::sort treats equals.
        return a < b;
    });
    return bases;
}

std::string FleetName(const names::Language& lang, names::NameRng& rng, size_t index) {
    // The index counts locked fleets too, so a race that keeps any gets no second "Home Fleet".
    // This return draws nothing from rng.
    if (index == 0) return "Home Fleet";
    std::string word = names::AlienWord(lang, rng, 2);
    // Fourteen bytes plus " Fleet" hold a generated name to twenty.
    if (word.size() > 14) word.resize(14);
    return word + " Fleet";
}

// The race's classes: fresh designs, with the locked classes of the previous raising in place
// of the design of their role.
std::vector<ShipClassRecord> ClassesOf(const std::vector<ShipClassRecord>& fresh, const std::vector<ShipClassRecord>& locked) {
    std::vector<ShipClassRecord> out = fresh;
    for (const ShipClassRecord& l : locked) {
        auto it = std::find_if(out.begin(), out.end(), [&](const ShipClassRecord& c) { return c.role == l.role; });
        if (it != out.end()) *it = l;
        else out.push_back(l);
    }
    std::stable_sort(out.begin(), out.end(), [](const ShipClassRecord& a, const ShipClassRecord& b) { return a.role < b.role; });
    return out;
}

// What is carried over from an earlier raising. Ships are counted by role because the class table
// is rebuilt, which makes the old class indexes meaningless.
struct Previous {
    std::vector<ShipClassRecord> classes;
    std::vector<FleetPlan> fleets;  // ships by role in `ships`, indexed by role
};

// What the previous raising locked for a race, when it was raised over the same races.
Previous LockedOf(const Forces* prev, uint16_t race, size_t races) {
    Previous p;
    // Navies are numbered by race, so with a different number of races the old records no longer
    // line up and nothing is kept.
    if (!prev || prev->navies.size() != races || race >= prev->navies.size()) return p;
    const NavyRecord& n = prev->navies[race];
    // A first index of -1 stands for an empty run and ends the loop at once; the check against the
    // vector's size stops a run that reaches past the stored records.
    for (int32_t i = n.first_class; i >= 0 && i < n.first_class + n.classes && i < static_cast<int32_t>(prev->classes.size()); ++i) {
        if (prev->classes[i].flags & force_flag::kLocked) p.classes.push_back(prev->classes[i]);
    }
    for (int32_t i = n.first_fleet; i >= 0 && i < n.first_fleet + n.fleets && i < static_cast<int32_t>(prev->fleets.size()); ++i) {
        const FleetRecord& fl = prev->fleets[i];
        if (!(fl.flags & force_flag::kLocked)) continue;
        // One slot more than kCount, so that a role equal to kCount is still a valid index, as the
        // test below allows.
        FleetPlan plan{fl.name, fl.base_colony, fl.system, fl.flags, std::vector<uint32_t>(ship_role::kCount + 1, 0)};
        for (int32_t s = fl.first_squadron; s >= 0 && s < fl.first_squadron + fl.squadrons && s < static_cast<int32_t>(prev->squadrons.size()); ++s) {
            const SquadronRecord& sq = prev->squadrons[s];
            if (sq.ship_class < 0 || sq.ship_class >= static_cast<int32_t>(prev->classes.size())) continue;
            const uint8_t role = prev->classes[sq.ship_class].role;
            // Losses are added back, so a locked fleet returns at full strength: a squadron with 9
            // ships and 3 lost counts as 12.
            if (role <= ship_role::kCount) plan.ships[role] += sq.ships + sq.lost;
        }
        p.fleets.push_back(std::move(plan));
    }
    return p;
}

// Deals the navy's value among the classes by their roles' weights, then the ships among the
// fleets: the home fleet takes a double share.
std::vector<FleetPlan> PlanFleets(const SectorFacts& f, const std::vector<ShipClassRecord>& classes, double value,
                                  const std::vector<uint32_t>& bases, Previous& locked, const names::Language& lang,
                                  names::NameRng& rng) {
    std::vector<FleetPlan> plans;
    // Locked fleets come first and are paid for out of the same value, so new ships are bought
    // with what they leave over.
    for (FleetPlan& l : locked.fleets) {
        FleetPlan p{l.name, l.base_colony, l.system, l.flags, std::vector<uint32_t>(classes.size(), 0)};
        for (size_t c = 0; c < classes.size(); ++c) {
            const uint32_t n = classes[c].role < l.ships.size() ? l.ships[classes[c].role] : 0;
            p.ships[c] = n;
            value -= n * ClassCost(classes[c]);
        }
        plans.push_back(std::move(p));
    }
    // Locked fleets may cost more than the race can now afford; they are kept all the same, and
    // nothing new is bought.
    value = std::max(0.0, value);
    std::vector<uint32_t> ships(classes.size(), 0);
    double weights = 0;
    std::vector<double> w(classes.size(), 0);
    for (size_t c = 0; c < classes.size(); ++c) {
        // Defence boats get no share here, since they are bought world by world from the
        // garrisons' defence points.
        if (classes[c].role == ship_role::kDefenceBoat) continue;
        const uint32_t jitter = rng.below(41);
        // Varies each role around its weight: a draw of 0 gives 80 percent of it, a draw of 40
        // gives 120 percent.
        w[c] = Role(classes[c].role).weight * (80 + jitter) / 100.0;
        weights += w[c];
    }
    // From the biggest hull down, what a role's share cannot buy passes to the next smaller one.
    std::vector<size_t> order;
    for (size_t c = 0; c < classes.size(); ++c) {
        // Weightless classes stay out, so the division by weights below is reached only when the
        // sum is above zero.
        if (w[c] > 0) order.push_back(c);
    }
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return classes[a].hull > classes[b].hull; });
    uint64_t total = 0;
    double carry = 0;
    for (size_t c : order) {
        // With a value of 1000 and two equal weights, a class costing 300 has a share of 500, buys
        // 1 ship and passes on 200; the next, costing 40, then has 700 and buys 17. What is left
        // after the smallest hull goes unspent.
        const double share = value * w[c] / weights + carry;
        ships[c] = static_cast<uint32_t>(std::floor(share / ClassCost(classes[c])));
        carry = share - ships[c] * ClassCost(classes[c]);
        total += ships[c];
    }
    // Without new ships no new fleet is founded, and only the locked ones are returned.
    if (total == 0) return plans;

    std::vector<uint32_t> free;
    for (uint32_t b : bases) {
        // One fleet to a base: those held by locked fleets are passed over, and the rest keep
        // their best-first order.
        if (std::none_of(plans.begin(), plans.end(), [&](const FleetPlan& p) { return p.base_colony == static_cast<int32_t>(b); })) {
            free.push_back(b);
        }
    }
    // With neither a free base nor a fleet to join, the ships have nowhere to go and the race gets
    // no fleets.
    if (free.empty() && plans.empty()) return plans;
    // Rounds up, so 50 ships make 3 fleets, then limits the number to the free bases and
    // kMaxFleets. Since free is not empty here, the upper bound is at least 1, as std::clamp
    // requires.
    const size_t fresh = free.empty() ? 0
                                      : std::clamp<size_t>((total + kShipsPerFleet - 1) / kShipsPerFleet, 1,
                                                           std::min(free.size(), kMaxFleets));
    const size_t first = plans.size();
    for (size_t i = 0; i < fresh; ++i) {
        const ColonyRecord& col = f.colonies[free[i]];
        (void)col;
        plans.push_back({FleetName(lang, rng, first + i), static_cast<int32_t>(free[i]), f.colony_place[free[i]].system,
                         0, std::vector<uint32_t>(classes.size(), 0)});
    }
    // The earlier return guarantees that plans is not empty here, so plans[0] exists.
    if (fresh == 0) {
        // Every base holds a locked fleet: the new ships join the first of them.
        for (size_t c = 0; c < classes.size(); ++c) plans[0].ships[c] += ships[c];
        return plans;
    }
    // One share more than there are fleets gives the first new fleet two. Ten ships among three
    // fleets make 4 shares: the others get 2 each and the first takes the remaining 6, rounding
    // included.
    const double shares = static_cast<double>(fresh + 1);
    for (size_t c = 0; c < classes.size(); ++c) {
        uint32_t dealt = 0;
        for (size_t i = 1; i < fresh; ++i) {
            const uint32_t n = static_cast<uint32_t>(ships[c] / shares);
            plans[first + i].ships[c] += n;
            dealt += n;
        }
        plans[first].ships[c] += ships[c] - dealt;
    }
    return plans;
}

}  // namespace

// Depends on the three counts alone, so editing a record without adding or removing one keeps the
// seed.
uint64_t DefaultSeed(const SectorFacts& facts) {
    return names::Seed(facts.races.size(), facts.colonies.size(), facts.contacts.size());
}

Forces RaiseForces(const SectorFacts& f, const RaiseOptions& options, const Forces* previous) {
    Forces out;
    const uint64_t seed = options.seed ? options.seed : DefaultSeed(f);
    // The resolved seed is stored, not the 0 that asked for a default, so the same raising can be
    // requested again.
    out.header.seed = seed;
    out.header.posture = options.posture;
    // Stored in hundredths, 1.25 as 125. The rules below receive options.aggression itself.
    out.header.aggression_pct = static_cast<uint16_t>(std::lround(std::clamp(options.aggression, 0.0, 3.0) * 100));

    const size_t races = f.races.size();
    std::vector<std::vector<uint32_t>> own(races);
    for (uint32_t c = 0; c < f.colonies.size(); ++c) {
        // Worlds whose allegiance is no race's number are free: they pay for no navy but still get
        // a garrison below.
        if (f.colonies[c].allegiance_id < races) own[f.colonies[c].allegiance_id].push_back(c);
    }
    const std::vector<uint8_t> postures = options.posture == posture::kFromContacts
                                              ? PosturesOf(races, f.contacts)
                                              : std::vector<uint8_t>(races, options.posture);
    std::vector<int32_t> boatClass(races, -1);
    // Sized in advance so that a navy's index is its race number, even for races the loop leaves
    // early.
    out.navies.resize(races);
    std::vector<ColonyRecord> ownRecords;
    for (size_t r = 0; r < races; ++r) {
        const AlienRecord& race = f.races[r];
        const uint16_t id = static_cast<uint16_t>(std::min<size_t>(r, 65535));
        NavyRecord& navy = out.navies[r];
        ownRecords.clear();
        for (uint32_t c : own[r]) ownRecords.push_back(f.colonies[c]);
        const Economy e = EconomyOf(id, ownRecords, r < f.empires.size() ? &f.empires[r] : nullptr);
        navy.posture = postures[r];
        const double budget = MilitaryBudget(e, race, navy.posture, options.aggression);
        navy.economy = static_cast<uint32_t>(std::min<uint64_t>(e.total(), 0xFFFFFFFFu));
        // The cap lies just under the 32-bit limit, which keeps the conversion from double in
        // range.
        navy.budget = static_cast<uint32_t>(std::min(std::round(budget), 4.0e9));
        navy.quality = Quality(race);
        navy.morale = Morale(race);
        navy.max_jump = JumpRange(race.tech_level, race.spatial_age);
        navy.max_hull = e.colonies ? HullLimit(race, e) : 0;
        // The economic figures above stay filled in, and the race's worlds still get their ground
        // forces.
        if (navy.max_hull == 0) continue;  // no yard, no navy

        const names::Language lang = ForcesLanguage(id, race.name);
        names::NameRng designRng(names::Seed(seed, r, kDesignStream));
        const DesignInputs in{race, id, navy.max_hull, navy.max_jump, f.home_gravity[r]};
        Previous locked = LockedOf(previous, id, races);
        const std::vector<ShipClassRecord> classes = ClassesOf(DesignClasses(in, lang, designRng), locked.classes);
        if (classes.empty()) continue;
        navy.first_class = static_cast<int32_t>(out.classes.size());
        navy.classes = static_cast<uint16_t>(classes.size());
        for (size_t c = 0; c < classes.size(); ++c) {
            out.classes.push_back(classes[c]);
            out.classes.back().race = id;
            // Kept as an index into the sector-wide class list, since the garrison loop looks the
            // boat up there.
            if (classes[c].role == ship_role::kDefenceBoat) boatClass[r] = navy.first_class + static_cast<int32_t>(c);
        }

        names::NameRng fleetRng(names::Seed(seed, r, kFleetStream));
        const double value = StandingValue(budget, BuildingYears(race)) * kNavyShare;
        const std::vector<FleetPlan> plans = PlanFleets(f, classes, value, FleetBases(f, own[r]), locked, lang, fleetRng);
        navy.first_fleet = plans.empty() ? -1 : static_cast<int32_t>(out.fleets.size());
        navy.fleets = static_cast<uint16_t>(plans.size());
        for (const FleetPlan& p : plans) {
            FleetRecord fl;
            fl.race = id;
            fl.flags = p.flags;
            fl.name = p.name;
            fl.base_colony = p.base_colony;
            fl.system = p.system;
            fl.quality = navy.quality;
            fl.morale = navy.morale;
            fl.first_squadron = static_cast<int32_t>(out.squadrons.size());
            for (size_t c = 0; c < classes.size(); ++c) {
                for (uint32_t left = p.ships[c]; left > 0;) {
                    // Thirty ships of one class become squadrons of 12, 12 and 6.
                    const uint16_t n = static_cast<uint16_t>(std::min<uint32_t>(left, kSquadronShips));
                    // The fleet is appended after its squadrons, so the current size of out.fleets
                    // is already the index it will have.
                    out.squadrons.push_back({static_cast<int32_t>(out.fleets.size()), navy.first_class + static_cast<int32_t>(c), n, 0});
                    left -= n;
                }
            }
            fl.squadrons = static_cast<uint16_t>(std::min<size_t>(out.squadrons.size() - fl.first_squadron, 65535));
            if (fl.squadrons == 0) fl.first_squadron = -1;
            out.fleets.push_back(std::move(fl));
        }
    }

    // Every world's defences and ground forces.
    out.garrisons.resize(f.colonies.size());
    for (size_t c = 0; c < f.colonies.size(); ++c) {
        const ColonyRecord& col = f.colonies[c];
        GarrisonRecord& g = out.garrisons[c];
        // Set before the check on the inhabitants, so that a world skipped there still records its
        // owner.
        g.owner = col.allegiance_id;
        if (col.race_id >= races) continue;
        const AlienRecord& people = f.races[col.race_id];
        const AlienRecord* owner = col.allegiance_id < races ? &f.races[col.allegiance_id] : nullptr;
        // A free world has no race whose posture it could follow and is treated as if at tension.
        const uint8_t p = owner ? postures[col.allegiance_id] : static_cast<uint8_t>(posture::kTension);
        const GroundForces gf = GroundForcesOf(col, people, owner, p, options.aggression);
        g.infantry = gf.infantry;
        g.armour = gf.armour;
        g.artillery = gf.artillery;
        g.marines = gf.marines;
        g.militia = gf.militia;
        g.psionic = gf.psionic;
        g.defence = DefenceOf(col, owner, p, options.aggression);
        g.quality = Quality(people, TestFlag(col.facilities, facility::kMilitaryAcademy));
        g.morale = Morale(people);
        if (TestFlag(col.facilities, facility::kPlanetShield)) g.flags |= garrison_flag::kShield;
        // The test of owner comes first because it is what proves allegiance_id a valid index into
        // boatClass.
        if (owner && boatClass[col.allegiance_id] >= 0 && col.starport <= starport::kFair) {
            const double boatCost = ClassCost(out.classes[boatClass[col.allegiance_id]]);
            // With 200 defence points and a boat costing 25, 60 are available and 2 boats are
            // built. The points themselves are not reduced.
            g.defence_boats = static_cast<uint16_t>(std::min(65535.0, std::floor(g.defence * kBoatShare / boatCost)));
        }
    }
    for (const FleetRecord& fl : out.fleets) {
        if (fl.base_colony >= 0 && fl.base_colony < static_cast<int32_t>(out.garrisons.size())) {
            out.garrisons[fl.base_colony].flags |= garrison_flag::kFleetBase;
        }
    }
    // Must follow the fleets and garrisons, as it sums them, and comes before the wars so that
    // they start from complete strengths and totals.
    Tally(out);
    if (options.wars) FightWars(f, out, seed);
    return out;
}

// Fleets are done first because the navies add up their ship counts. Sums start from zero, so it
// can be called again after squadrons change. Squadron and class indexes are used unchecked and
// must be valid.
void Tally(Forces& forces) {
    for (FleetRecord& fl : forces.fleets) {
        uint64_t ships = 0, strength = 0;
        for (int32_t s = fl.first_squadron; s >= 0 && s < fl.first_squadron + fl.squadrons; ++s) {
            const SquadronRecord& sq = forces.squadrons[s];
            ships += sq.ships;
            strength += uint64_t{sq.ships} * forces.classes[sq.ship_class].strength;
        }
        fl.ships = static_cast<uint16_t>(std::min<uint64_t>(ships, 65535));
        // Quality 5 leaves the strength as it is; quality 8 turns 1000 into 1600. Multiplying
        // before dividing keeps the precision, and the 64-bit sum leaves room for it.
        fl.strength = static_cast<uint32_t>(std::min<uint64_t>(strength * fl.quality / 5, 0xFFFFFFFFu));
    }
    for (NavyRecord& n : forces.navies) {
        n.ships = 0;
        n.troops = 0;
        n.defence = 0;
        double value = 0;
        for (int32_t i = n.first_fleet; i >= 0 && i < n.first_fleet + n.fleets; ++i) {
            const FleetRecord& fl = forces.fleets[i];
            n.ships += fl.ships;
            for (int32_t s = fl.first_squadron; s >= 0 && s < fl.first_squadron + fl.squadrons; ++s) {
                value += forces.squadrons[s].ships * ClassCost(forces.classes[forces.squadrons[s].ship_class]);
            }
        }
        n.standing = static_cast<uint32_t>(std::min(std::round(value), 4.0e9));
    }
    for (const GarrisonRecord& g : forces.garrisons) {
        // Free worlds have no navy to be counted under.
        if (g.owner >= forces.navies.size()) continue;
        NavyRecord& n = forces.navies[g.owner];
        const uint64_t troops = uint64_t{g.infantry} + g.armour + g.artillery + g.marines + g.militia + g.psionic;
        // Added in 64 bits and then capped, so a very large total stays at the maximum instead of
        // wrapping round to a small number.
        n.troops = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{n.troops} + troops, 0xFFFFFFFFu));
        n.defence = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{n.defence} + g.defence, 0xFFFFFFFFu));
    }
    forces.header.navies = static_cast<uint32_t>(forces.navies.size());
    forces.header.classes = static_cast<uint32_t>(forces.classes.size());
    forces.header.fleets = static_cast<uint32_t>(forces.fleets.size());
    forces.header.squadrons = static_cast<uint32_t>(forces.squadrons.size());
    forces.header.garrisons = static_cast<uint32_t>(forces.garrisons.size());
    forces.header.battles = static_cast<uint32_t>(forces.battles.size());
}

}  // namespace marchant
