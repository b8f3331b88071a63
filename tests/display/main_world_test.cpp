/*
 * Checks how one world of a system is picked as its main world and how that world is summed up in
 * a single line. The first test ranks hand-made summaries. The second starts from planet records,
 * turns them into summaries and compares the finished line, so both the conversion and the wording
 * are covered.
 */
#include <gtest/gtest.h>

#include "display/main_world.h"
#include "sector/codes.h"

namespace {

using display::WorldSummary;

// Race and colony are indexes where -1 means none; 0 already makes a world inhabited.
WorldSummary World(int diameter, bool habitable = false, int race = -1, int colony = -1) {
    WorldSummary w;
    w.type = planet::kRock;
    w.diameter = diameter;
    w.habitable = habitable;
    w.native_race = race;
    w.colony = colony;
    return w;
}

TEST(MainWorld, InhabitedThenHabitableThenLargerThenEarlier) {
    struct Case {
        const char* what;
        std::vector<WorldSummary> worlds;
        int expected;
    };
    // Each case lets the winner lose on a lower rule: the 2000 km colony beats a habitable world
    // of 9000 km. Natives and a colony rank alike, so between them habitability decides. An empty
    // list gives -1, which a caller must test before indexing.
    const Case cases[] = {
        {"none", {}, -1},
        {"the larger", {World(4000), World(9000)}, 1},
        {"habitable beats larger", {World(30000), World(5000, true)}, 1},
        {"a colony beats habitable", {World(9000, true), World(2000, false, -1, 4)}, 1},
        {"natives beat habitable", {World(9000, true), World(2000, false, 7)}, 1},
        {"among inhabited, habitable", {World(2000, false, 1), World(1000, true, -1, 2)}, 1},
        {"a tie goes to the earlier", {World(5000), World(5000)}, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(display::MainWorldIndex(c.worlds), c.expected) << c.what;
}

TEST(MainWorld, ProfileLineSaysWhatAGameMasterAsks) {
    PlanetRecord p;
    p.planet_type = planet::kTerran;
    p.diameter = 12756;
    p.density = 55;
    p.atmosphere = atmosphere::kStandard;
    p.atmosphere_comp = composition::kNitrogenOxygen;
    p.pressure = 1.0f;
    p.temperature = 15;
    p.water_type = water::kOceans;
    p.water_pct = 71;
    p.ice_pct = 3;
    WorldSummary w = display::SummaryOf(p, 3);
    EXPECT_TRUE(w.liquid_water);
    EXPECT_EQ(w.record, 3);
    w.air = display::Air::kBreathable;  // the verdict's own rules are tested with the verdicts
    EXPECT_EQ(display::ProfileLine(w), "Terran, 12,756 km, air Standard, breathable, 71% water, 15 °C, uninhabited");
    // Population is a stored code, not a count: 45 reads as 600 millions. Once a colony is set,
    // its class, port and tech replace "uninhabited".
    w.colony = 0, w.colony_type = colony_class::kCapital, w.population = 45, w.starport = starport::kGood, w.tech = 7;
    EXPECT_EQ(display::ProfileLine(w),
              "Terran, 12,756 km, air Standard, breathable, 71% water, 15 °C, Capital of 600 millions, port Good, tech 7");

    PlanetRecord giant;
    giant.planet_type = planet::kGasGiant;
    giant.diameter = 140000;
    giant.temperature = -150;
    giant.atmosphere = atmosphere::kMassive;
    // A gas giant keeps its size, but its air and water are left out even though an atmosphere is
    // set.
    EXPECT_EQ(display::ProfileLine(display::SummaryOf(giant, 0)), "Gas Giant, 140,000 km, -150 °C, uninhabited");

    PlanetRecord belt;
    belt.planet_type = planet::kNickelIron;
    belt.diameter = 4;  // a width class, not a size
    belt.temperature = -80;
    const WorldSummary b = display::SummaryOf(belt, 1);
    // The summary drops the width class, so the line shows no size and the belt cannot outrank a
    // planet by it.
    EXPECT_EQ(b.diameter, 0);
    EXPECT_EQ(display::ProfileLine(b), "Nickel-Iron, -80 °C, uninhabited");
}

}  // namespace
