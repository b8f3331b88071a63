// Budgets, build limits, ship classes and the order of battle on small sectors in memory.
#include <gtest/gtest.h>

#include "marchant/forces/raise.h"
#include "marchant/forces/rules.h"
#include "marchant/forces/ship_design.h"
#include "tests/marchant/fixture.h"

using namespace marchant;
using namespace marchant_test;

namespace {

// Wars are off so that these tests compare forces raised in peace. The fixed default seed makes
// every run raise the same ones.
RaiseOptions Peaceful(uint64_t seed = 7) {
    RaiseOptions o;
    o.seed = seed;
    o.wars = false;
    return o;
}

// Flattens the record lists of a Forces into one byte string, so that two sets can be compared
// with a single equality. The header is left out: two sets that differ only in their recorded seed
// come out equal, which gives the comparison between seeds its meaning.
std::vector<uint8_t> Bytes(const Forces& f) {
    std::vector<uint8_t> out;
    auto add = [&](const auto& records) {
        for (const auto& r : records) {
            // The widest of these records encodes to 48 bytes, so 64 has room for each kind.
            // Zeroing the buffer makes the unused tail the same for equal records; without it
            // stray stack bytes would enter the comparison.
            uint8_t buf[64] = {};
            Encode(r, buf);
            out.insert(out.end(), buf, buf + sizeof(buf));
        }
    };
    add(f.navies);
    add(f.classes);
    add(f.fleets);
    add(f.squadrons);
    add(f.garrisons);
    add(f.battles);
    return out;
}

}  // namespace

// Each case is a sector with a single race, so navy 0 is its navy and garrison 0 belongs to its
// first colony. A primitive port counts as no yard at all, while a fair one is enough for a navy.
TEST(Forces, NoStarportThatBuildsMeansNoNavyButStillGarrisons) {
    struct Case {
        const char* what;
        std::initializer_list<uint8_t> starports;
        bool navy;
    };
    const Case cases[] = {
        {"no starport", {starport::kNone}, false},
        {"primitive ports only", {starport::kPrimitive, starport::kNone}, false},
        {"a fair port builds boats", {starport::kFair}, true},
        {"an excellent port", {starport::kExcellent}, true},
    };
    for (const Case& c : cases) {
        SectorFacts f;
        AddRace(f, Race(8), c.starports, 3000, 0);
        const Forces forces = RaiseForces(f, Peaceful());
        // Comparing two booleans checks both directions: a navy where one is due, and no hull
        // limit or classes where none is.
        EXPECT_EQ(forces.navies[0].max_hull > 0, c.navy) << c.what;
        EXPECT_EQ(forces.navies[0].classes > 0, c.navy) << c.what;
        if (!c.navy) {
            EXPECT_EQ(forces.navies[0].ships, 0u) << c.what;
            EXPECT_TRUE(forces.fleets.empty()) << c.what;
        }
        EXPECT_GT(forces.garrisons[0].infantry, 0u) << c.what;  // every world has soldiers
    }
}

// The four races differ from race 0 in one input each, either gnp or militancy, so a changed
// budget can have only that cause. Navies are indexed by race and garrisons by colony; since each
// race here has just one colony, garrison 2 is also the home of race 2.
TEST(Forces, RicherAndMoreMilitantRacesRaiseMore) {
    SectorFacts f;
    AddRace(f, Race(8, 11), {starport::kExcellent}, 2000, 0);   // 0: the reference
    AddRace(f, Race(8, 11), {starport::kExcellent}, 8000, 1);   // 1: richer
    AddRace(f, Race(8, 19), {starport::kExcellent}, 2000, 2);   // 2: more militant
    AddRace(f, Race(8, 4), {starport::kExcellent}, 2000, 3);    // 3: less militant
    const Forces forces = RaiseForces(f, Peaceful());
    const auto& n = forces.navies;
    EXPECT_GT(n[1].budget, n[0].budget);
    EXPECT_GT(n[1].standing, n[0].standing);
    EXPECT_GT(n[2].budget, n[0].budget);
    EXPECT_GT(n[2].standing, n[0].standing);
    EXPECT_LT(n[3].budget, n[0].budget);
    // More militant peoples also put more of their people under arms.
    EXPECT_GT(forces.garrisons[2].infantry, forces.garrisons[0].infantry);
}

// Calls the budget rule directly, without raising forces. Each comparison changes one argument and
// holds the rest: the government, then the posture, then the aggression, which goes from 1 to 3.
// The reference race is a democracy, as the fixture sets it.
TEST(Forces, BudgetFollowsGovernmentPostureAndAggression) {
    const AlienRecord race = Race(8, 15);
    Economy e;
    e.gnp = 1000;
    AlienRecord dictatorship = race;
    dictatorship.government = government::kDictatorship;
    EXPECT_GT(MilitaryBudget(e, dictatorship, posture::kPeace, 1), MilitaryBudget(e, race, posture::kPeace, 1));
    EXPECT_GT(MilitaryBudget(e, race, posture::kWar, 1), MilitaryBudget(e, race, posture::kTension, 1));
    EXPECT_GT(MilitaryBudget(e, race, posture::kTension, 1), MilitaryBudget(e, race, posture::kPeace, 1));
    EXPECT_GT(MilitaryBudget(e, race, posture::kPeace, 3), MilitaryBudget(e, race, posture::kPeace, 1));
    // The standing forces are the years' budgets less upkeep: never more than ten years' worth.
    EXPECT_NEAR(StandingValue(100, 1), 100, 1e-9);
    // After a thousand years the value has levelled off near budget / kUpkeep. The small margin
    // lets it reach that limit in floating point without failing the strict comparison.
    EXPECT_LT(StandingValue(100, 1000), 100 / kUpkeep + 1e-6);
    EXPECT_GT(StandingValue(100, 50), StandingValue(100, 10));
}

// Each contact counts for both of its races, and the worst one wins. Race 1 trades with 0 but has
// no intercourse with 2, so it is at tension; race 2 has that same contact and a war with 3, so it
// is at war. Race 0 only trades and race 4 has no contacts, so both stay at peace.
TEST(Forces, PostureComesFromTheWorstContact) {
    const std::vector<ContactRecord> contacts = {{0, 1, relation::kTrade}, {1, 2, relation::kNoIntercourse}, {2, 3, relation::kWar}};
    const std::vector<uint8_t> p = PosturesOf(5, contacts);
    EXPECT_EQ(p, (std::vector<uint8_t>{posture::kPeace, posture::kTension, posture::kWar, posture::kWar, posture::kPeace}));
}

// The limit is the smaller of what the tech level and the best yard allow. At tech 10 a good port
// holds hulls to 5000 tons, or 10000 with a naval yard; at tech 4 the same good port could build
// 5000, but the tech level stops at 400.
TEST(Forces, HullLimitsByTechAndYard) {
    struct Case {
        uint8_t tech, starport;
        bool naval;
        uint32_t tons;
    };
    const Case cases[] = {
        {2, starport::kExcellent, false, 0},      {3, starport::kExcellent, false, 100},
        {8, starport::kExcellent, false, 60000},  {10, starport::kExcellent, false, 400000},
        {10, starport::kGood, false, 5000},       {10, starport::kGood, true, 10000},
        {10, starport::kFair, true, 400},         {10, starport::kPrimitive, true, 0},
        {4, starport::kGood, false, 400},
    };
    for (const Case& c : cases) {
        Economy e;
        // Only the yard limit is filled in, since the race supplies the other half of the rule.
        e.max_yard_hull = YardHullLimit(c.starport, c.naval);
        EXPECT_EQ(HullLimit(Race(c.tech), e), c.tons) << int(c.tech) << " " << int(c.starport);
    }
    EXPECT_EQ(JumpRange(9, 0), 0);  // no space travel, no jump drive
    // Tech 3 can build a 100-ton hull but gives it no jump drive; tech 4 gives the first range, 1.
    EXPECT_EQ(JumpRange(3, 5), 0);
    EXPECT_EQ(JumpRange(4, 5), 1);
    EXPECT_EQ(JumpRange(10, 5), 6);
}

TEST(ShipClasses, RespectTechAndBodyPlan) {
    // The name generator starts from the same seed in every call, so two designs differ only
    // through the arguments passed. That is what lets the checks below compare classes by their
    // position in the list.
    auto design = [](const AlienRecord& race, uint32_t limit, uint8_t jump, float gravity) {
        names::NameRng rng(5);
        return DesignClasses({race, 0, limit, jump, gravity}, ForcesLanguage(0, ""), rng);
    };
    // Starts at 3 because tech 2 allows no hull.
    for (uint8_t tech = 3; tech <= 10; ++tech) {
        const AlienRecord race = Race(tech);
        for (const ShipClassRecord& c : design(race, TechHullLimit(tech), JumpRange(tech, 10), 1.0f)) {
            EXPECT_LE(c.hull, TechHullLimit(tech)) << int(tech) << " " << RoleName(c.role);
            EXPECT_LE(c.jump, JumpRange(tech, 10));
            EXPECT_EQ(c.tech, tech);
            EXPECT_FALSE(c.name.empty());
            // The name shares a 48-byte record with the other fields, after a length byte at
            // offset 24, so its length has to stay bounded.
            EXPECT_LE(c.name.size(), 20u);
        }
    }
    // No space travel: defence boats only, without jump drives.
    for (const ShipClassRecord& c : design(Race(9, 11, 0), 150000, 0, 1.0f)) {
        EXPECT_EQ(c.role, ship_role::kDefenceBoat);
        EXPECT_EQ(c.jump, 0);
    }
    // An aquatic race floods its hulls: a quarter more tons for the same fittings, so a hull
    // that fits a dry yard may not fit a wet one.
    AlienRecord fish = Race(8);
    fish.environment = environment::kAquatic;
    const auto dry = design(Race(8), 60000, 4, 1.0f), wet = design(fish, 60000, 4, 1.0f);
    ASSERT_FALSE(wet.empty());
    for (const ShipClassRecord& c : wet) EXPECT_TRUE(c.flags & force_flag::kWaterHull);
    // Classes are paired by position for as long as their roles agree. Under the 60000-ton limit a
    // dry hull of 48000 becomes 60000 wet and still fits, while one of 50000 would become 62500
    // and not fit. Once a class is missing from the wet list the later positions no longer match,
    // so the loop stops at the first difference.
    for (size_t i = 0; i < std::min(dry.size(), wet.size()); ++i) {
        if (dry[i].role != wet[i].role) break;
        EXPECT_EQ(wet[i].hull, dry[i].hull * 5 / 4) << RoleName(dry[i].role);
        EXPECT_EQ(wet[i].weapons, dry[i].weapons);
    }
    EXPECT_LE(wet.size(), dry.size());
    // Heavy-world crews stand one g more, light-world crews one g less.
    const auto heavy = design(Race(8), 60000, 4, 2.0f), light = design(Race(8), 60000, 4, 0.4f);
    // The first class is the same design in all three lists; gravity 2.0 and 0.4 are set against
    // the 1.0 of the dry one.
    EXPECT_EQ(heavy[0].thrust, dry[0].thrust + 1);
    EXPECT_EQ(light[0].thrust, dry[0].thrust - 1);
    EXPECT_TRUE(heavy[0].flags & force_flag::kHighG);
    // Big bodies need more room aboard.
    AlienRecord giant = Race(8);
    giant.size = 340;
    // The giant is twice the fixture's size of 170, with the same hull limit and jump range.
    EXPECT_GT(design(giant, 60000, 4, 1.0f)[1].crew, dry[1].crew);
}

// Walks the whole tree of one navy, from navy to fleets to squadrons to ship classes, and checks
// that the indices agree in both directions. The four colonies run from an excellent port to none,
// so a fleet could be based wrongly.
TEST(Forces, OrderOfBattleHangsTogether) {
    SectorFacts f;
    AddRace(f, Race(9, 16), {starport::kExcellent, starport::kGood, starport::kFair, starport::kNone}, 20000, 0);
    f.races[0].psi_power = 18;
    const Forces forces = RaiseForces(f, Peaceful());
    const NavyRecord& n = forces.navies[0];
    ASSERT_GT(n.fleets, 1);
    EXPECT_EQ(forces.fleets[n.first_fleet].name, "Home Fleet");
    uint32_t ships = 0;
    // A navy's fleets lie next to each other in the shared list, as do a fleet's squadrons: a
    // first index and a count describe each range.
    for (int32_t i = n.first_fleet; i < n.first_fleet + n.fleets; ++i) {
        const FleetRecord& fl = forces.fleets[i];
        ASSERT_GE(fl.base_colony, 0);
        // Lower codes stand for better ports, so this accepts a fair port or better and rules out
        // the colony without one.
        EXPECT_LE(f.colonies[fl.base_colony].starport, starport::kFair);  // based where a port is
        EXPECT_TRUE(forces.garrisons[fl.base_colony].flags & garrison_flag::kFleetBase);
        for (int32_t s = fl.first_squadron; s < fl.first_squadron + fl.squadrons; ++s) {
            EXPECT_EQ(forces.squadrons[s].fleet, i);
            EXPECT_EQ(forces.classes[forces.squadrons[s].ship_class].race, 0);
            EXPECT_LE(forces.squadrons[s].ships, 12);
            ships += forces.squadrons[s].ships;
        }
    }
    // The squadrons must account for exactly the navy's total, with no ship left over or counted
    // twice.
    EXPECT_EQ(ships, n.ships);
    // Worth what the budget left standing, and no more.
    EXPECT_LE(n.standing, StandingValue(n.budget, BuildingYears(f.races[0])));
    EXPECT_GT(forces.garrisons[0].psionic, 0u);  // a psi-gifted people fields psionic units
}

// Wars are not turned off here and the two races are at war, so the compared bytes can take in
// battles as well. The second half edits the first result in memory and hands it back as the
// earlier forces.
TEST(Forces, SameSeedSameForcesAndLocksSurviveANewSeed) {
    SectorFacts f;
    AddRace(f, Race(9), {starport::kExcellent, starport::kGood}, 20000, 0);
    AddRace(f, Race(8, 18), {starport::kExcellent}, 9000, 3);
    f.contacts.push_back({0, 1, relation::kWar});
    RaiseOptions o;
    o.seed = 42;
    EXPECT_EQ(Bytes(RaiseForces(f, o)), Bytes(RaiseForces(f, o)));
    Forces first = RaiseForces(f, o);
    o.seed = 43;
    EXPECT_NE(Bytes(first), Bytes(RaiseForces(f, o)));

    first.classes[first.navies[0].first_class + 1].flags |= force_flag::kLocked;
    first.classes[first.navies[0].first_class + 1].name = "Kept";
    FleetRecord& kept = first.fleets[first.navies[0].first_fleet];
    kept.flags |= force_flag::kLocked;
    kept.name = "Old Guard";
    // The seed is still 43, so whatever matches the first set was carried over because of its
    // lock. Locked records also keep their place within the navy, which is why the same offsets
    // find them.
    const Forces again = RaiseForces(f, o, &first);
    const ShipClassRecord& c = again.classes[again.navies[0].first_class + 1];
    EXPECT_EQ(c.name, "Kept");
    // An equal hull shows that the lock keeps the design and not just the name.
    EXPECT_EQ(c.hull, first.classes[first.navies[0].first_class + 1].hull);
    EXPECT_EQ(again.fleets[again.navies[0].first_fleet].name, "Old Guard");
}
