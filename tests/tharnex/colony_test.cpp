/*
 * Runs main_colony on small sectors written to disk and reads the resulting colony, contact,
 * planet and moon files back. A Sector holds the input in memory; RunColonies changes only the
 * files, so the untouched copy later serves as the "before" state. ExpectConsistent checks the
 * links and ranges that must hold for any sector, and the tests add what their own layout implies,
 * such as who settles where and how totals add up. The last two tests call the colony rules
 * directly, without files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "fixture.h"
#include "sector/codes.h"
#include "tharnex/colony_rules.h"
#include "tharnex/history.h"
#include "tharnex/tharnex.h"

using namespace tharnex;

namespace {

// The per-race results of a run: each list has one entry per race, indexed by race number, and is
// empty when the sector has no races.
struct Totals {
    std::vector<int32_t> economic_power, native_population, trade_bonus, independent_population, captive_population,
        subjects_population, planets, captive_planets, subjugated_planets, moons, spare, independent_colonies;
    // Lets a test check the size of the lists in one loop. The pointers lead into this object, so
    // they must not outlive it.
    std::vector<std::vector<int32_t>*> all() {
        return {&economic_power, &native_population, &trade_bonus, &independent_population, &captive_population,
                &subjects_population, &planets, &captive_planets, &subjugated_planets, &moons, &spare,
                &independent_colonies};
    }
};

Totals RunColonies(const Sector& s) {
    Totals t;
    // The lists go by position and share one type, so a swapped pair would still compile and only
    // show up as wrong totals. Keep this order in step with the declaration.
    main_colony(t.economic_power, t.native_population, t.trade_bonus, t.independent_population, t.captive_population,
                t.subjects_population, t.planets, t.captive_planets, t.subjugated_planets, t.moons, t.spare,
                t.independent_colonies, s.base, s.base + ".col", s.base + ".con", s.base + ".aln");
    return t;
}

// Every colony names existing records and keeps its codes in range; the worlds carry their marks.
void ExpectConsistent(const Sector& s) {
    const auto colonies = s.read<ColonyRecord>();
    const auto planets = s.read<PlanetRecord>();
    const auto moons = s.read<MoonRecord>();
    const size_t races = s.read<AlienRecord>().size();
    // The kind is part of the key because planets and moons are numbered separately: planet 3 and
    // moon 3 are two different worlds.
    std::set<std::pair<int, int32_t>> worlds;
    for (const ColonyRecord& c : colonies) {
        // Kind 1 is a planet and 2 a moon. This and the next two checks are fatal because the
        // number is used as an index further down.
        ASSERT_TRUE(c.world_kind == 1 || c.world_kind == 2);
        // Must come before the cast below, which would turn a negative number into a huge unsigned
        // one and hide the real cause.
        ASSERT_GE(c.world_id, 0);
        ASSERT_LT(static_cast<size_t>(c.world_id), c.world_kind == 1 ? planets.size() : moons.size());
        EXPECT_TRUE(worlds.insert({c.world_kind, c.world_id}).second) << "two colonies on one world";
        EXPECT_LT(c.race_id, races);
        // The race that lives in a colony and the one it obeys are separate fields; the second may
        // also hold the marker for independence.
        EXPECT_TRUE(c.allegiance_id < races || c.allegiance_id == ColonyRecord::kIndependent);
        EXPECT_LE(c.population, 69);
        EXPECT_GE(c.colony_type, 1);
        EXPECT_LE(c.colony_type, 11);
        for (int v : {c.crime, c.law, c.stability}) {
            EXPECT_GE(v, 1);
            EXPECT_LE(v, 10);
        }
        EXPECT_TRUE(c.colony_age >= 1 && (c.colony_age <= 254 || c.colony_age == 255));
        EXPECT_GE(c.starport, 1);
        EXPECT_LE(c.starport, 5);
        EXPECT_GE(c.government, 1);
        EXPECT_LE(c.government, 27);
        EXPECT_LE(c.natives_pct, 100);
        EXPECT_LE(c.export_good, 18);
        EXPECT_LE(c.import_good, 18);
        // The mask covers the upper five bits of the second byte, so only its lower three may be
        // set.
        EXPECT_EQ(c.facilities[1] & 0xF8, 0) << "only named facilities";
        if (c.world_kind == 1) {
            const PlanetRecord& p = planets[static_cast<size_t>(c.world_id)];
            EXPECT_TRUE(TestBit(p.flags, 4));
            // The planet stores the owner as a signed number, with -1 for none. The cast compares
            // it as 16 unsigned bits, the form used in the colony record, so the independence
            // marker compares properly too.
            EXPECT_EQ(static_cast<uint16_t>(p.colony_alien_id), c.allegiance_id);
            // Holds in both directions: the mark is set from population 45 upwards and must be
            // clear at 44.
            EXPECT_EQ(TestFlag(p.characteristics, 36), c.population >= 45);
        } else {
            EXPECT_TRUE(TestBit(moons[static_cast<size_t>(c.world_id)].flags, 4));
        }
    }
    // The opposite check: a planet on which no colony was found must carry none of the marks. This
    // is what catches marks left over from an earlier run.
    for (size_t i = 0; i < planets.size(); ++i) {
        if (!worlds.count({1, static_cast<int32_t>(i)})) {
            EXPECT_FALSE(TestBit(planets[i].flags, 4)) << "planet " << i;
            EXPECT_EQ(planets[i].colony_alien_id, -1);
            EXPECT_FALSE(TestFlag(planets[i].characteristics, 36));
        }
    }
    for (const ContactRecord& c : s.read<ContactRecord>()) {
        EXPECT_LT(c.race_a, races);
        EXPECT_LT(c.race_b, races);
        EXPECT_NE(c.race_a, c.race_b);
        EXPECT_GE(c.relation, 1);
        EXPECT_LE(c.relation, 5);
    }
}

// A 6x6x6 block of systems, two worlds each; every third system holds a race of rising
// technology, so reaches overlap, races meet and compete for worlds.
Sector Crowd(const TempDir& dir, const std::string& name) {
    Sector s;
    s.base = dir.file(name);
    // The number of the next planet. Each system adds two, so system n owns planets 2n and 2n+1,
    // and the whole block has 216 systems and 432 planets.
    int32_t planet = 0;
    for (int16_t x = 0; x < 6; ++x)
        for (int16_t y = 0; y < 6; ++y)
            for (int16_t z = 0; z < 6; ++z) {
                // Read before the system is added, so it is the number the new system will get.
                const int32_t system = static_cast<int32_t>(s.systems.size());
                s.systems.push_back(Star(x * 2, y * 2, z * 2, 5, 2, 1.0f, 1.0f, planet, 2));
                PlanetRecord garden = World(system, 10, 10, 12000, 10, 2, static_cast<int16_t>(5 + system % 30), 60);
                PlanetRecord rock = World(system, 2, 20, 5000, 8, 1, -50, 0);
                rock.resources = {static_cast<uint8_t>(system % 10), 5, 5, 5, 5};
                rock.moon_count = 1;
                // Also read before the push below. The moon names planet + 1 as its parent because
                // the garden is stored first and the rock second.
                rock.first_moon = static_cast<int32_t>(s.moons.size());
                s.moons.push_back(Satellite(planet + 1, 2, 1500, 6, -60));
                // True for systems 0, 3, 6 and so on, which gives 72 races. A race's home is the
                // garden of its system, and the two records point at each other.
                if (system % 3 == 0) {
                    const auto race = static_cast<int32_t>(s.races.size());
                    garden.alien_id = race;
                    SetFlag(garden.characteristics, 19);
                    if (system % 7 == 0) SetFlag(garden.characteristics, 20);
                    // Every sixth race gets 0 as its third value; the others get 5 plus race times
                    // 3 modulo 90. Race 1 gets 8, race 29 gets 92, and race 31 starts over at 8.
                    AlienRecord a = Race(planet, static_cast<uint8_t>(5 + race % 6),
                                         static_cast<uint8_t>(race % 6 == 0 ? 0 : 5 + race * 3 % 90), "");
                    // Multiplying before the modulo spreads the values: races 0, 1, 2 and 3 get 3,
                    // 10, 17 and 6. Since 7 and 18 share no factor, each value from 3 to 20 occurs
                    // before one repeats.
                    a.militancy = static_cast<uint8_t>(3 + race * 7 % 18);
                    a.racial_tolerance = static_cast<uint8_t>(3 + race * 5 % 18);
                    a.individualism = static_cast<uint8_t>(1 + race % 20);
                    s.races.push_back(a);
                } else if (system % 5 == 0) {
                    SetFlag(garden.characteristics, 20);  // natives to rule over
                }
                // The order matters: the race's home and the moon's parent were set above on the
                // assumption that the garden comes first.
                s.planets.push_back(garden);
                s.planets.push_back(rock);
                planet += 2;
            }
    s.write();
    return s;
}

// Gives the stored bytes of a record, so that an unwanted change in any stored field shows up in
// one comparison.
template <typename R>
std::vector<uint8_t> Encoded(const R& r) {
    std::vector<uint8_t> bytes(R::kSize);
    Encode(r, bytes.data());
    return bytes;
}

}  // namespace

TEST(Colonies, HomeworldsSettlementsContactsAndTotals) {
    TempDir dir;
    Sector s = SmallSector(dir);
    // Stale marks of an earlier run must go.
    SetBit(s.planets[6].flags, 4);
    // Gives planet 6 an owner and a crowded mark without a colony. It lies out of reach, so
    // nothing settles it, and ExpectConsistent fails if the run leaves any of these marks.
    s.planets[6].colony_alien_id = 1;
    SetFlag(s.planets[6].characteristics, 36);
    // Needed because the run reads the files, not this object.
    s.write();
    Totals t = RunColonies(s);
    for (auto* a : t.all()) EXPECT_EQ(a->size(), 2u);
    ExpectConsistent(s);

    const auto colonies = s.read<ColonyRecord>();
    // Fatal, as records 0 and 1 are read right below. Two homes and at least one settlement make
    // three.
    ASSERT_GE(colonies.size(), 3u);
    // Each race holds its home world.
    EXPECT_EQ(colonies[0].world_id, 0);
    // Homes come first in the file and in race order. Type 8 marks a home world, which the loop
    // below uses to tell homes from settlements.
    EXPECT_EQ(colonies[0].race_id, 0);
    EXPECT_EQ(colonies[0].colony_type, 8);
    EXPECT_EQ(colonies[1].world_id, 5);
    EXPECT_EQ(colonies[1].race_id, 1);
    EXPECT_EQ(colonies[1].colony_type, 8);
    // The space-faring race settles its neighbours' worlds, the breathable Jungle world as an
    // open-air colony (its home system's worlds come first, as its reach grows outward);
    // the race without ships stays at home, the far system stays empty.
    const auto jungle = std::find_if(colonies.begin(), colonies.end(),
                                     [](const ColonyRecord& c) { return c.world_kind == 1 && c.world_id == 3; });
    ASSERT_NE(jungle, colonies.end());
    EXPECT_EQ(jungle->race_id, 0);
    EXPECT_TRUE(std::set<int>({1, 2, 6, 7, 9}).count(jungle->colony_type)) << int{jungle->colony_type};
    for (const ColonyRecord& c : colonies) {
        EXPECT_NE(c.world_id == 6 && c.world_kind == 1, true) << "the far system is out of reach";
        if (c.colony_type != 8) {
            EXPECT_EQ(c.race_id, 0);
        }
    }
    // The two homes lie within reach of each other: one contact.
    const auto contacts = s.read<ContactRecord>();
    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_EQ(contacts[0].race_a, 0);
    EXPECT_EQ(contacts[0].race_b, 1);
    EXPECT_LE(contacts[0].relation, 2);  // a race without ships does not trade
    // Race 1 holds just its home, so every other colony is either held by race 0 or counted as one
    // that broke away from it. That leaves the number of colonies minus one.
    EXPECT_GE(t.planets[0] + t.moons[0] + t.independent_colonies[0], static_cast<int32_t>(colonies.size()) - 1);
    EXPECT_GT(t.native_population[0], 0);
    EXPECT_GT(t.economic_power[0], 0);
    EXPECT_EQ(t.planets[1], 1);
    EXPECT_EQ(t.spare[0], 0);

    // The same sector always gets the same colonies.
    const std::string first = ReadText(s.base + ".col") + ReadText(s.base + ".con") + ReadText(s.base + ".pln");
    RunColonies(s);
    EXPECT_EQ(ReadText(s.base + ".col") + ReadText(s.base + ".con") + ReadText(s.base + ".pln"), first);
}

TEST(Colonies, SectorWithoutRacesOrMoons) {
    TempDir dir;
    Sector s = SmallSector(dir);
    s.races.clear();
    s.moons.clear();
    // With the moons gone, a planet that still counted some would point at records that do not
    // exist.
    for (PlanetRecord& p : s.planets) p.moon_count = 0;
    s.write();
    // Takes the file away altogether, so the run has to cope with a missing moon file and not just
    // an empty one.
    std::filesystem::remove(s.base + ".mon");
    Totals t = RunColonies(s);
    for (auto* a : t.all()) EXPECT_TRUE(a->empty());
    EXPECT_EQ(RecordCount(s.base + ".col", ColonyRecord::kSize), 0);
    EXPECT_EQ(RecordCount(s.base + ".con", ContactRecord::kSize), 0);
}

TEST(Colonies, ManyRacesKeepEveryLinkAndCodeInRange) {
    TempDir dir;
    Sector s = Crowd(dir, "crowd");
    Totals t = RunColonies(s);
    for (auto* a : t.all()) EXPECT_EQ(a->size(), s.races.size());
    ExpectConsistent(s);
    // The marks are written over runs of neighbouring records: everything but the marks stays.
    const auto planetsAfter = s.read<PlanetRecord>();
    ASSERT_EQ(planetsAfter.size(), s.planets.size());
    for (size_t i = 0; i < s.planets.size(); ++i) {
        PlanetRecord p = planetsAfter[i];
        const PlanetRecord& before = s.planets[i];
        // Keeps every bit as the run left it except the colony mark, which is put back to its
        // earlier state. The comparison below then ignores the mark but still notices a change in
        // any other bit.
        p.flags = static_cast<uint8_t>((p.flags & ~BitValue(4)) | (before.flags & BitValue(4)));
        p.colony_alien_id = before.colony_alien_id;
        // The crowded mark is put back in the same way, set or cleared according to the earlier
        // record.
        if (TestFlag(before.characteristics, 36)) SetFlag(p.characteristics, 36);
        else ClearFlag(p.characteristics, 36);
        EXPECT_EQ(Encoded(p), Encoded(before)) << "planet " << i;
    }
    const auto moonsAfter = s.read<MoonRecord>();
    ASSERT_EQ(moonsAfter.size(), s.moons.size());
    for (size_t i = 0; i < s.moons.size(); ++i) {
        MoonRecord m = moonsAfter[i];
        m.flags = static_cast<uint8_t>((m.flags & ~BitValue(4)) | (s.moons[i].flags & BitValue(4)));
        EXPECT_EQ(Encoded(m), Encoded(s.moons[i])) << "moon " << i;
    }
    const auto colonies = s.read<ColonyRecord>();
    const auto contacts = s.read<ContactRecord>();
    // With 72 races this asks for more than 144 colonies, so the checks above were run on real
    // settlements and not just on home worlds.
    EXPECT_GT(colonies.size(), s.races.size() * 2);
    EXPECT_GT(contacts.size(), s.races.size());
    // Totals agree with the colonies they sum.
    int64_t held = 0, independent = 0;
    for (size_t r = 0; r < s.races.size(); ++r) {
        held += t.planets[r] + t.moons[r];
        independent += t.independent_colonies[r];
        EXPECT_LE(t.captive_planets[r] + t.subjugated_planets[r], t.planets[r] + t.moons[r]);
    }
    // Each colony counts exactly once, either for the race that holds it or as an independent one.
    // A colony counted twice or left out would upset the sum.
    EXPECT_EQ(held + independent, static_cast<int64_t>(colonies.size()));
    size_t captive = 0;
    // A captive colony obeys a race other than the one living in it; independent ones are excluded
    // first, as their marker also differs from any race number.
    for (const ColonyRecord& c : colonies) captive += c.allegiance_id != ColonyRecord::kIndependent && c.allegiance_id != c.race_id;
    int64_t captiveTotal = 0;
    for (int32_t v : t.captive_planets) captiveTotal += v;
    EXPECT_EQ(captiveTotal, static_cast<int64_t>(captive));
}

// Marks left by another history (other owners, other crowded worlds, other worlds) give way to
// those of the sector's own colonies, exactly as on a sector that had none.
TEST(Colonies, MarksOfAnotherHistoryAreReplaced) {
    TempDir dir;
    // Both crowds have the same content and differ only in their file names, so the names must not
    // influence the outcome either.
    const Sector clean = Crowd(dir, "clean");
    RunColonies(clean);
    const Sector other = Crowd(dir, "other");
    HistoryOptions options;
    options.seed = 99;
    options.pace = 2.5;
    options.turn_years = 30;
    write_history(other.base, build_history(other.base, options));
    // Guards the test itself: if the history had left the same marks as a plain run, the
    // comparison below would prove nothing.
    ASSERT_NE(ReadText(other.base + ".pln"), ReadText(clean.base + ".pln"));
    RunColonies(other);
    for (const char* e : {".pln", ".mon", ".col", ".con"}) {
        EXPECT_EQ(ReadText(other.base + e), ReadText(clean.base + e)) << e;
    }
}

TEST(Colonies, MissingSectorIsAnErrorAndLeavesNothingBehind) {
    TempDir dir;
    Sector s;
    // Only the name is set and nothing is written, so the very first read has to fail.
    s.base = dir.file("absent");
    EXPECT_THROW(RunColonies(s), IoError);
    // The outputs must not be left behind, not even empty, or a later reader could take them for a
    // sector without colonies.
    EXPECT_FALSE(std::filesystem::exists(s.base + ".col"));
    EXPECT_FALSE(std::filesystem::exists(s.base + ".con"));
}

TEST(ColonyRules, PowerIsTheMilitancyShareOfTheGnpPlusBasesAndShield) {
    AlienRecord race;
    // The share is militancy divided by 40, so 10 out of a GNP of 400 gives the 100 of the first
    // row. A military base adds 50, a naval base 100 and a shield 200, which makes 450 with all
    // three.
    race.militancy = 10;  // a quarter of the GNP
    struct Case {
        std::vector<int> facilities;
        uint16_t expected;
    };
    const Case cases[] = {
        {{}, 100},
        {{facility::kMilitaryBase}, 150},
        {{facility::kNavalBase}, 200},
        {{facility::kPlanetShield}, 300},
        {{facility::kMilitaryBase, facility::kNavalBase, facility::kPlanetShield}, 450},
        {{facility::kUniversity, facility::kArcology, facility::kSpaceHabitats}, 100},  // no arms
    };
    for (const Case& c : cases) {
        std::array<uint8_t, 2> set{};
        for (int f : c.facilities) SetFlag(set, f);
        EXPECT_EQ(Power(400, race.militancy, set), c.expected) << c.facilities.size();
    }
    race.militancy = 40;
    // At militancy 40 the whole GNP counts, and the bases and shield come on top. The sum no
    // longer fits 16 bits and would wrap round to a small number if it were not capped.
    EXPECT_EQ(Power(65535, race.militancy, {0xFF, 0xFF}), 65535);  // capped
}

// The passes over whole files turn a world down on ScoreBound and Settleable alone, so neither
// may ever say less than WorldScore: a random spread of worlds, homes, distances and reaches.
TEST(ColonyRules, ScoreBoundNeverUnderratesAWorld) {
    // A fixed seed makes a failure repeatable with the same standard library; the distributions
    // may give other numbers with another one.
    std::mt19937 random(11);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    auto world = [&] {
        WorldFacts w;
        w.type = static_cast<uint8_t>(pick(0, 25));
        w.temperature = static_cast<int16_t>(pick(-200, 300));
        w.composition = static_cast<uint8_t>(pick(0, 22));
        w.gravity = static_cast<float>(pick(0, 40)) / 10.0f;
        // About one world in ten gets a crushing pressure far above the usual 0 to 5, so that
        // extreme is tried often as well.
        w.pressure = pick(0, 9) == 0 ? 900.0f : static_cast<float>(pick(0, 50)) / 10.0f;
        w.water_pct = static_cast<uint8_t>(pick(0, 100));
        w.resources = pick(0, 90);
        w.semi_intelligent = pick(0, 1);
        w.curiosity = pick(0, 1);
        w.native_home = pick(0, 5) == 0;
        return w;
    };
    int settled = 0;
    for (int i = 0; i < 20000; ++i) {
        const WorldFacts w = world(), home = world();
        // A fifth of the cases have no reach at all; the rest lie between 1.5 and 20.
        const double reach = pick(0, 4) == 0 ? 0.0 : pick(15, 200) / 10.0;
        // The upper end is at least 1, so with a reach of 0 the distances still vary and lie
        // beyond it.
        const double distance = std::uniform_real_distribution<double>(0.0, std::max(reach, 1.0))(random);
        const double score = WorldScore(w, home, distance, reach);
        // A negative score means the world cannot be settled. Settleable sees the world alone, so
        // its answer must agree whatever the home, distance and reach are.
        ASSERT_EQ(Settleable(w), score >= 0) << "type " << int(w.type);
        if (score < 0) continue;
        ++settled;
        // The bound is not given the home world, so it has to hold for any home drawn here.
        ASSERT_LE(score, ScoreBound(w, distance, reach)) << "type " << int(w.type) << " water " << int(w.water_pct);
    }
    // Makes sure the bound was tested on more than a quarter of the 20000 draws; if nearly all
    // were unsettleable, the loop would pass without checking it.
    EXPECT_GT(settled, 5000);
}
