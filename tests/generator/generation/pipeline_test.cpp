// The body rules of the pipeline itself: belts, twin moons, brown dwarfs and the orbit floor.
#include <gtest/gtest.h>

#include <climits>
#include <deque>
#include <vector>

#include "common/errors.h"

#include "generator/generation/pipeline.h"
#include "generator/physics/orbits_bodies.h"
#include "sector_check.h"

using namespace testing_support;

namespace {

// The bounds use the unit of the orbit table, tenths of an A.U. (entry 200 is 20 A.U.). With edges
// at 8 and 12, belt entry -5 lies inside the zone, -9 within it and -150 beyond it.
const HabitableZone kSunLike{8, 10, 12};  // a star of luminosity 1

// Faces of Resources (Metal, Radioactive, Precious, Crystal, Gems).
void AddResources(ScriptedDice& dice) {
    // Queued in the order in which the resources are rolled, each die at its lowest face.
    for (uint32_t die : {70u, 40u, 10u, 30u, 10u}) dice.add(die, 1);
}

// Scripted faces first, then every die at its highest face.
class ScriptThenMax final : public Dice {
public:
    ScriptThenMax(std::initializer_list<uint16_t> faces) : faces_(faces) {}
    // A scripted face is the result of the whole roll, whatever the sides and count asked for, so
    // the script relies on the order of the rolls alone.
    uint16_t roll(uint16_t sides, uint16_t count) override {
        if (!faces_.empty()) {
            const uint16_t f = faces_.front();
            faces_.pop_front();
            return f;
        }
        return static_cast<uint16_t>(sides * count);
    }
    // Takes nothing from the script: a uniform draw between two rolls leaves the queued faces in
    // place.
    uint32_t uniform(uint32_t n) override { return n == 0 ? 0 : n - 1; }

private:
    std::deque<uint16_t> faces_;
};

// Weights at their defaults, for tests that build a GenerationContext by hand instead of reading a
// settings file.
struct Tables {
    StellarThresholds stellar;
    AlienProbabilities aliens;
};

// The surface fields are filled on purpose. A belt has to overwrite them and a twin moon has to
// copy them, so a field that either one forgets shows up as a wrong value.
PlanetRecord Planet(int32_t diameter, uint8_t type, int16_t orbit, uint8_t moons) {
    PlanetRecord p;
    p.diameter = diameter;
    p.density = 4;
    p.planet_type = type;
    p.orbit_radius = orbit;
    p.moon_count = moons;
    p.atmosphere = 3;
    p.pressure = 1.2f;
    p.water_type = 5;
    p.water_pct = 61;
    p.ice_pct = 7;
    p.cloud_pct = 44;
    p.albedo = 31;
    p.temperature = 14;
    p.atmosphere_comp = 4;
    p.flags = 1;  // giant
    return p;
}

}  // namespace

TEST(Belt, WidthAndCompositionFollowTheOrbit) {
    struct Case {
        int16_t r;             // orbit table entry
        uint32_t w1, w2;       // width 2d6
        uint32_t m1, m2;       // composition 2d6
        int32_t width;
        uint8_t type, density, albedo, waterType;
    };
    // The width starts as 2d6 - 1, and the reductions noted below come off that. Two sixes give
    // 11, which leaves 11 - 3 = 8 at entry -10, 11 - 1 = 10 at -150 and 11 at -200; two ones at
    // -150 give 1 - 1 = 0, raised to 1. For the composition, a shifted sum of 4 gives type 15, 6
    // gives 16, 11 gives 17, and 13 or 14 gives 18. Entry -5 rolls 4 + 4 - 4 = 4, hence 15.
    const Case cases[] = {
        {-10, 6, 6, 3, 3, 8, 16, 6, 10, 1},     // inside 1.5 A.U.: width - 3
        {-150, 1, 1, 6, 6, 1, 18, 2, 35, 3},    // width never below 1; beyond hz_outer: + 2 -> Icy
        {-150, 6, 6, 5, 6, 10, 18, 2, 35, 3},   // 1.5 .. 20 A.U.: width - 1
        {-200, 6, 6, 2, 2, 11, 16, 6, 10, 1},   // from 20 A.U. on the full 2d6 - 1
        {-5, 3, 4, 4, 4, 3, 15, 14, 15, 1},     // at or inside hz_inner: - 4 -> Nickel-Iron
        {-9, 3, 4, 5, 6, 3, 17, 4, 5, 1},       // between the bounds: Carbonaceous
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("orbit " + std::to_string(c.r));
        // The script follows the order of the draws: two dice for the width, two for the
        // composition, five for the resources, then two d50.
        ScriptedDice dice{{6, c.w1}, {6, c.w2}, {6, c.m1}, {6, c.m2}};
        AddResources(dice);
        dice.add(50, 25);
        dice.add(50, 25);
        // The belt starts as a planet with 4 moons and, on the next line, set characteristics, so
        // the zeros expected below prove that GenerateBelt clears them.
        PlanetRecord belt = Planet(9000, 10, 1, 4);
        belt.characteristics = {1, 2, 3, 4, 5};
        GenerateBelt(belt, c.r, kSunLike, 1.0f, dice);
        // No die may be left over. A skipped draw would shift each later one and so change what a
        // seed generates.
        EXPECT_EQ(dice.remaining(), 0u);
        // The minus sign only marks the table entry as a belt; the record keeps the plain
        // distance, so -150 is stored as 150.
        EXPECT_EQ(belt.orbit_radius, -c.r);
        EXPECT_EQ(belt.diameter, c.width);
        EXPECT_EQ(belt.planet_type, c.type);
        EXPECT_EQ(belt.density, c.density);
        EXPECT_EQ(belt.albedo, c.albedo);
        EXPECT_EQ(belt.water_type, c.waterType);
        EXPECT_EQ(belt.atmosphere, 6);
        EXPECT_EQ(belt.atmosphere_comp, 1);
        EXPECT_EQ(belt.moon_count, 0);
        EXPECT_EQ(belt.characteristics, (std::array<uint8_t, 5>{}));
        if (c.type == 18) {
            // Planet() put 7 here, so 0 shows that an icy belt has its ice share reset.
            EXPECT_EQ(belt.ice_pct, 0);
        }
    }
}

TEST(Moons, TwinMoonCopiesItsPlanet) {
    SilentDiagnostics diag;
    Tables t;
    struct Case {
        uint32_t outside;  // 1d10: 1 = inside the Roche limit
        bool twin, roche;
        uint16_t orbit;
    };
    // Planet of 20000 km: a middle-zone factor of 3*5 + 10 = 25 diameters is 500 thousand km.
    const Case cases[] = {{7, true, false, 500}, {1, false, true, 24}};
    for (const Case& c : cases) {
        // A 1 on this d1000 makes the single moon a twin.
        ScriptedDice dice{{1000, 1}};
        AddResources(dice);
        dice.add(10, c.outside);
        // Inside the Roche limit no zone is rolled. These two dice are queued for the outside case
        // only, or they would be left over at the end.
        if (c.outside > 1) {
            dice.add(10, 5);  // zone: middle
            dice.add(10, 3);
        }
        const GenerationContext ctx{dice, diag, t.stellar, t.aliens};
        const PlanetRecord planet = Planet(20000, 10, 10, 1);
        std::vector<MoonRecord> moons;
        const MoonFlags flags = GenerateMoons({.planet = planet, .planet_record = 42, .hz = kSunLike, .l_eff = 1.0f, .planet_mass = 1.0f}, moons, ctx);
        EXPECT_EQ(dice.remaining(), 0u);
        // With an outside roll of 1 the twin flag stays false and roche is set instead, yet the
        // moon is still a full copy of the planet, as the checks below require for both cases. Its
        // orbit is then 24 thousand km, 1.2 planet diameters.
        EXPECT_EQ(flags.twin, c.twin);
        EXPECT_EQ(flags.roche, c.roche);
        ASSERT_EQ(moons.size(), 1u);
        const MoonRecord& m = moons[0];
        EXPECT_EQ(m.planet_id, 42);
        EXPECT_EQ(m.orbit_radius, c.orbit);
        EXPECT_EQ(m.diameter, planet.diameter);
        EXPECT_EQ(m.density, planet.density);
        EXPECT_EQ(m.moon_type, planet.planet_type);
        EXPECT_EQ(m.pressure, planet.pressure);
        EXPECT_EQ(m.temperature, planet.temperature);
        EXPECT_EQ(m.water_pct, planet.water_pct);
        EXPECT_EQ(m.atmosphere_comp, planet.atmosphere_comp);
        EXPECT_EQ(m.flags, 1) << "the giant bit becomes the low-density bit";
    }
}

TEST(Moons, TwinOnlyForASingleMoon) {
    SilentDiagnostics diag;
    Tables t;
    ScriptThenMax dice{1};  // the twin roll comes up 1, then every die at its top
    const GenerationContext ctx{dice, diag, t.stellar, t.aliens};
    std::vector<MoonRecord> moons;
    const MoonFlags flags = GenerateMoons({.planet = Planet(20000, 10, 30, 2), .hz = kSunLike, .l_eff = 1.0f, .planet_mass = 1.0f}, moons, ctx);
    EXPECT_FALSE(flags.twin);
    EXPECT_FALSE(flags.roche);
    ASSERT_EQ(moons.size(), 2u);
    // A twin would have taken over the planet's diameter of 20000.
    EXPECT_NE(moons[0].diameter, 20000);
}

TEST(Moons, EachFurtherMoonOfABrownDwarfSeesMoreLight) {
    SilentDiagnostics diag;
    Tables t;
    // The two masses straddle the limit. At exactly 3180 the planet does not yet count as a brown
    // dwarf and the moons are equally warm; at 3181 each further moon is warmer than the one
    // before.
    for (float mass : {3180.0f, 3181.0f}) {
        SCOPED_TRACE(mass);
        MaxDice dice;  // identical rolls for every moon: only the light differs
        const GenerationContext ctx{dice, diag, t.stellar, t.aliens};
        std::vector<MoonRecord> moons;
        GenerateMoons({.planet = Planet(250000, 20, 30, 3), .hz = kSunLike, .l_eff = 0.05f, .planet_mass = mass}, moons, ctx);
        ASSERT_EQ(moons.size(), 3u);
        const int16_t t1 = moons[0].temperature;
        const int16_t t2 = moons[1].temperature;
        const int16_t t3 = moons[2].temperature;
        if (mass > 3180.0f) {
            EXPECT_LT(t1, t2);
            EXPECT_LT(t2, t3);
        } else {
            EXPECT_EQ(t1, t2);
            EXPECT_EQ(t2, t3);
        }
    }
}

TEST(Moons, ABrownDwarfAddsATenthOfLightPerMoon) {
    // The second moon around a dwarf lit by 0.05 sees what the first sees when lit by 0.15.
    SilentDiagnostics diag;
    Tables t;
    // Each call starts with fresh dice at their top faces, so two runs differ only through lEff.
    auto temperatures = [&](float lEff) {
        MaxDice dice;
        const GenerationContext ctx{dice, diag, t.stellar, t.aliens};
        std::vector<MoonRecord> moons;
        GenerateMoons({.planet = Planet(250000, 20, 30, 3), .hz = kSunLike, .l_eff = lEff, .planet_mass = 3181.0f}, moons, ctx);
        std::vector<int16_t> out;
        for (const MoonRecord& m : moons) out.push_back(m.temperature);
        return out;
    };
    const std::vector<int16_t> dim = temperatures(0.05f);
    const std::vector<int16_t> brighter = temperatures(0.15f);
    ASSERT_EQ(dim.size(), 3u);
    ASSERT_EQ(brighter.size(), 3u);
    // The three moons are lit by 0.05, 0.15 and 0.25 in the dim run and by 0.15, 0.25 and 0.35 in
    // the brighter one, so the two lists agree when shifted by one moon.
    EXPECT_EQ(dim[1], brighter[0]);
    EXPECT_EQ(dim[2], brighter[1]);
}

TEST(Planet, OrbitFloorAndBrownDwarf) {
    SilentDiagnostics diag;
    Tables t;
    SystemRecord system;
    system.star_count = 1;
    system.star_mass[0] = 1.0f;
    system.luminosity[0] = 1.0f;
    system.age = 40;

    struct Case {
        int16_t r;
        int16_t orbit;
        bool brownDwarf;
    };
    // With every die at its top a planet far out is the largest giant there is: 300999 km at
    // density 4, about 5000 Earth masses.
    const Case cases[] = {{0, 1, false}, {300, 300, true}};
    // Entry 0 is lifted to orbit 1, the lowest orbit a record may hold, while 300 passes through
    // unchanged.
    for (const Case& c : cases) {
        SCOPED_TRACE("entry " + std::to_string(c.r));
        MaxDice dice;
        const GenerationContext ctx{dice, diag, t.stellar, t.aliens};
        PlanetRecord planet;
        SystemUnit unit;
        GeneratePlanet(planet, c.r, kSunLike, 1.0f, system, 1, 0, unit, ctx);
        EXPECT_EQ(planet.orbit_radius, c.orbit);
        if (c.brownDwarf) {
            // Checks the premise first: unless the planet really is heavier than the limit, the
            // expected type would prove nothing about brown dwarfs.
            ASSERT_GT(BulkProperties(planet.density, planet.diameter).mass, 3180.0f);
            EXPECT_EQ(planet.planet_type, 20);
            EXPECT_EQ(planet.resources, (std::array<uint8_t, 5>{}));
        }
    }
}

TEST(AppendSystem, ShiftsNumbersToTheFileEndsOrWritesNothing) {
    TempDir dir;
    // Creates the sector files first, so that the appender has something to append to.
    EnsureSectorForAppend(dir.base(), "t");
    SectorAppender files(dir.base());
    // Something in the files already: the unit's numbers start after it.
    for (int n = 0; n < 3; ++n) files.pln.append(PlanetRecord{});
    files.mon.append(MoonRecord{});
    files.aln.append(AlienRecord{});
    // After this the files hold 3 planets, 1 moon and 1 race, and still no system. These counts
    // are the shifts expected further down.
    files.commit();

    SystemUnit unit;
    unit.system.star_count = 2;
    // Two stars with one planet each. All numbers inside a unit count from 0 within that unit, and
    // AppendSystem turns them into record numbers of the files.
    unit.system.planet_count = {1, 1, 0};
    unit.system.first_planet = {0, 1, 0};
    PlanetRecord withMoon;
    withMoon.moon_count = 1;
    withMoon.first_moon = 0;
    PlanetRecord withRace = withMoon;
    withRace.moon_count = 0;
    // Flag 19 marks a planet with a native race, and alien_id is a link only where it is set.
    SetFlag(withRace.characteristics, 19);
    withRace.alien_id = 0;
    unit.planets = {withMoon, withRace};
    MoonRecord moon;
    moon.planet_id = 0;
    unit.moons = {moon};
    AlienRecord race;
    race.planet_id = 1;
    unit.aliens = {race};

    const SystemCounts counts = AppendSystem(files, unit);
    EXPECT_EQ(counts.planets, 2);
    files.close();
    const Sector s = ReadSector(dir.base());
    ASSERT_EQ(s.systems.size(), 1u);
    // The present stars move by the 3 planets already stored, 0 to 3 and 1 to 4. The absent third
    // star keeps its 0 instead of being shifted.
    EXPECT_EQ(s.systems[0].first_planet, (std::array<int32_t, 3>{3, 4, 0}));
    EXPECT_EQ(s.planets[3].system_id, 0);
    // One moon was stored before, so moon 0 of the unit becomes record 1; the race link below
    // moves in the same way.
    EXPECT_EQ(s.planets[3].first_moon, 1);
    EXPECT_EQ(s.planets[4].alien_id, 1);
    EXPECT_EQ(s.moons[1].planet_id, 3);
    EXPECT_EQ(s.aliens[1].planet_id, 4);

    // A number that no longer fits fails the whole system: nothing of it stays.
    const RecordCounts before = CountRecords(dir.base());
    SectorAppender again(dir.base());
    // The files now hold 2 races, so the shifted number would be INT32_MAX + 2, which does not fit
    // in 32 bits.
    unit.planets[1].alien_id = INT32_MAX;
    EXPECT_THROW(AppendSystem(again, unit), RangeError);
    // Closing after the failure must not write out anything of the rejected system; the counts are
    // taken only afterwards.
    again.close();
    const RecordCounts after = CountRecords(dir.base());
    EXPECT_EQ(after.systems, before.systems);
    EXPECT_EQ(after.planets, before.planets);
    EXPECT_EQ(after.moons, before.moons);
    EXPECT_EQ(after.aliens, before.aliens);
}
