/*
 * Drives the orbit, size and bulk steps with scripted dice, so expected figures can be traced back
 * to faces. GenerateOrbits writes signed radii and a planet count per star into a SystemRecord,
 * with belts stored as negative radii. PlanetSize turns an orbit and its zone bounds into a
 * diameter and density and updates the giant flag, and BulkProperties derives gravity, mass and
 * escape velocity from those two figures. The order of rolls is part of what is tested: moving a
 * die breaks the scripts even when the formulas stay the same.
 */
#include "generator/physics/orbits_bodies.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Face = ScriptedDice::Face;

// Joins groups of faces in the given order, so a shared opening can be written apart from the
// rolls of one case.
ScriptedDice Script(std::initializer_list<std::vector<Face>> parts) {
    ScriptedDice dice;
    for (const auto& part : parts) {
        for (const Face& f : part) dice.add(f);
    }
    return dice;
}

TEST(GenerateOrbits, FirstOrbitMinimums) {
    struct Case {
        float mass, lEff;
        uint32_t roll;
        int expected;
    } cases[] = {
        {1.0f, 1.0f, 1, 3}, {1.0f, 1.0f, 2, 3}, {1.0f, 1.0f, 3, 3}, {1.0f, 1.0f, 5, 5},
        {0.01f, 10000.0f, 9, 11},  // √10000 × 0.1 = 10 exactly: 9 is below it
        {8.0f, 1.0f, 1, 7},        {8.0f, 1.0f, 8, 8},
    };
    for (const Case& c : cases) {
        SystemRecord system;
        // Starts nonzero so that the 0 expected below proves the M VI rule wrote the count.
        system.planet_count[0] = 5;
        ScriptedDice dice{{9, c.roll}};
        GenerateOrbits(system, {.star = 1, .star_type = star::kMVI, .star_mass = c.mass, .l_eff = c.lEff, .star_count = 1}, dice);  // M VI: no orbits
        // The first orbit is stored even though the star ends with no planets, which lets the
        // minimums be tested with a single die.
        EXPECT_EQ(OrbitRadius(system, 1, 1), c.expected) << c.mass << " " << c.lEff << " " << c.roll;
        EXPECT_EQ(system.planet_count[0], 0);
    }
}

TEST(GenerateOrbits, TypesWithoutCountRuleKeepTheCallersCount) {
    SystemRecord system;
    // planet_count is indexed from 0 while OrbitRadius takes star and orbit numbers from 1, so
    // star 2 uses slot 1.
    system.planet_count[1] = 0;
    ScriptedDice dice{{9, 4}};
    GenerateOrbits(system, {.star = 2, .star_type = star::kNebula, .star_mass = 0.0f, .l_eff = 20.0f, .star_count = 2, .min_companion = 60.0f}, dice);
    EXPECT_EQ(system.planet_count[1], 0);
    EXPECT_EQ(OrbitRadius(system, 2, 1), 4);
    EXPECT_EQ(dice.remaining(), 0u);
}

TEST(GenerateOrbits, PlanetsBeltsAndGaps) {
    SystemRecord system;
    ScriptedDice dice{{9, 2},                    // first 2 → 3 (mass minimum)
                      {6, 1}, {6, 1}, {6, 2},    // G V: 3d6 = 4 orbits
                      {10, 2},                   // 1.3 × 3 = 3.9 → 4
                      {10, 1}, {6, 4}, {9, 4},   // belt: 1.5 × 4 = 6
                      {10, 10}};                 // 2.1 × 6 = 12.6 → 13
    GenerateOrbits(system, {.star = 1, .star_type = star::kGV, .star_mass = 1.0f, .l_eff = 1.0f, .star_count = 1}, dice);
    EXPECT_EQ(system.planet_count[0], 4);
    EXPECT_EQ(OrbitRadius(system, 1, 1), 3);
    EXPECT_EQ(OrbitRadius(system, 1, 2), 4);
    EXPECT_EQ(OrbitRadius(system, 1, 3), -6);
    // The step factor is 1.1 plus a tenth of the face. It is applied to the belt's distance of 6,
    // not to the stored -6, so orbits beyond a belt stay positive.
    EXPECT_EQ(OrbitRadius(system, 1, 4), 13);
    EXPECT_EQ(dice.remaining(), 0u);

    SystemRecord single;
    ScriptedDice gap{{9, 5}, {6, 3}, {10, 1}, {6, 2}};
    GenerateOrbits(single, {.star = 1, .star_type = star::kMV, .star_mass = 1.0f, .l_eff = 1.0f, .star_count = 1}, gap);
    // The 1d6 of 3 asks for three orbits, but a 1 on the 1d10 followed by a 2 on the 1d6 leaves a
    // gap instead of a belt. The chain stops there and only the first orbit counts.
    EXPECT_EQ(single.planet_count[0], 1);
    EXPECT_EQ(gap.remaining(), 0u);
}

TEST(GenerateOrbits, StepRoundsTrueHalvesToEven) {
    struct Case {
        uint32_t first;
        std::vector<Face> step;
        int expected;
    } cases[] = {
        {2, {{10, 2}}, 3},                   // Round(2.6)
        {2, {{10, 10}}, 4},                  // Round(4.2)
        {2, {{10, 1}, {6, 3}, {9, 1}}, -2},  // belt Round(2.4)
        {2, {{10, 1}, {6, 6}, {9, 9}}, -4},
        {5, {{10, 2}}, 6},  // 6.5
        {5, {{10, 4}}, 8},  // 7.5
        {3, {{10, 4}}, 4},  // 4.5
    };
    for (const Case& c : cases) {
        SystemRecord system;
        ScriptedDice dice = Script({{{9, c.first}, {10, 2}}, c.step});
        // The tiny mass and luminosity let a first roll of 2 stand. At one solar mass it would be
        // raised to 3 and the later products would differ.
        GenerateOrbits(system, {.star = 1, .star_type = star::kFV, .star_mass = 0.05f, .l_eff = 0.01f, .star_count = 1}, dice);
        EXPECT_EQ(OrbitRadius(system, 1, 2), c.expected) << c.first;
        EXPECT_EQ(dice.remaining(), 0u);
    }
}

TEST(GenerateOrbits, OuterLimits) {
    // M V of 0.24 solar masses: 96 is the last orbit allowed; the one beyond stays uncounted.
    SystemRecord light;
    // A face of 9 doubles the distance: 6, 12, 24, 48, 96, 192.
    ScriptedDice dice{{9, 6}, {6, 6}, {10, 9}, {10, 9}, {10, 9}, {10, 9}, {10, 9}};
    GenerateOrbits(light, {.star = 1, .star_type = star::kMV, .star_mass = 0.24f, .l_eff = 0.02f, .star_count = 1}, dice);
    EXPECT_EQ(light.planet_count[0], 5);
    EXPECT_EQ(OrbitRadius(light, 1, 5), 96);
    EXPECT_EQ(OrbitRadius(light, 1, 6), 192);

    // Two stars with the companion at 6 A.U.: nothing beyond 2 A.U.
    const auto chain = [] { return ScriptedDice{{9, 5}, {6, 4}, {10, 9}, {10, 9}, {10, 9}}; };
    SystemRecord binary;
    ScriptedDice two = chain();
    // Distances are in tenths of an A.U., so the companion at 60 caps orbits at 20. The chain 5,
    // 10, 20, 40 therefore counts three, though the 40 is still stored.
    GenerateOrbits(binary, {.star = 2, .star_type = star::kMV, .star_mass = 1.0f, .l_eff = 1.0f, .star_count = 2, .min_companion = 60.0f}, two);
    EXPECT_EQ(binary.planet_count[1], 3);
    EXPECT_EQ(OrbitRadius(binary, 2, 3), 20);
    EXPECT_EQ(OrbitRadius(binary, 2, 4), 40);
    SystemRecord alone;
    ScriptedDice one = chain();
    // The same min_companion is passed, but with star_count 1 it has no effect and all four orbits
    // count.
    GenerateOrbits(alone, {.star = 1, .star_type = star::kMV, .star_mass = 1.0f, .l_eff = 1.0f, .star_count = 1, .min_companion = 60.0f}, one);
    EXPECT_EQ(alone.planet_count[0], 4);
}

// The giant die is rolled only beyond hz_outer. A 4 fails at orbit 13 and a 5 succeeds at 23,
// while at 24, twice hz_outer, a 2 is enough.
TEST(PlanetSize, GiantTestAndSizeTables) {
    // Size dice give thousands of km and the closing 1d999 adds the rest: 3 + 4 + 5 with 500 makes
    // 12500. Solid density is 6 plus its die. For giants the 1d10 picks the table: a 3 gives 30 +
    // 10 = 40, so density is 2 plus a 1d3, while 41 switches to a plain 1d4. Density is rolled
    // before the 1d999, so those last kilometres cannot change its die.
    struct Case {
        int16_t orbit;
        std::vector<Face> faces;
        bool giant;
        int32_t diameter;
        uint8_t density;
    } cases[] = {
        {10, {{4, 3}, {6, 3}, {6, 4}, {6, 5}, {6, 5}, {999, 500}}, false, 12500, 11},
        {12, {{4, 1}, {6, 1}, {6, 1}, {999, 1}}, false, 1001, 7},  // at hz_outer: no giant die
        {13, {{6, 4}, {4, 1}, {6, 6}, {6, 6}, {999, 999}}, false, 6999, 12},
        {23, {{6, 5}, {10, 1}, {6, 1}, {6, 1}, {3, 1}, {999, 1}}, true, 2001, 3},
        {24, {{6, 1}, {4, 1}, {6, 2}, {6, 1}, {999, 1}}, false, 2001, 7},
        {24, {{6, 2}, {10, 3}, {6, 1}, {6, 1}, {6, 2}, {6, 2}, {6, 2}, {6, 2}, {3, 3}, {999, 999}},
         true, 40999, 5},  // 40,000 km before the last die: not above 40,000
        {30, {{6, 6}, {10, 4}, {6, 1}, {6, 2}, {6, 2}, {6, 2}, {6, 2}, {6, 2}, {4, 1}, {999, 1}},
         true, 41001, 1},
        {30, {{6, 6}, {10, 5}, {10, 10}, {10, 10}, {10, 10}, {10, 10}, {10, 10}, {10, 10}, {4, 2}, {999, 1}},
         true, 110001, 2},
        {30, {{6, 6}, {10, 9}, {10, 1}, {10, 1}, {10, 1}, {10, 1}, {10, 1}, {10, 1}, {10, 1}, {10, 1},
              {10, 1}, {10, 1}, {4, 3}, {999, 1}},
         true, 60001, 3},
        {30, {{6, 6}, {10, 10}, {25, 25}, {25, 25}, {25, 25}, {25, 25}, {25, 25}, {25, 25}, {25, 25},
              {25, 25}, {25, 25}, {25, 25}, {4, 4}, {999, 999}},
         true, 300999, 4},
    };
    for (const Case& c : cases) {
        ScriptedDice dice = Script({c.faces});
        uint8_t flags = 0x01 | 0x04;  // a stale giant bit and a tainted-liquid bit
        const BodySize size = PlanetSize(c.orbit, 8, 12, flags, dice);
        // The giant bit arrives set, so solid worlds pass only if PlanetSize clears it; the other
        // bit must survive untouched.
        EXPECT_EQ((flags & 0x01) != 0, c.giant) << c.orbit << " " << c.diameter;
        EXPECT_EQ(flags & 0x04, 0x04);
        EXPECT_EQ(size.diameter, c.diameter);
        EXPECT_EQ(size.density, c.density) << c.diameter;
        EXPECT_EQ(dice.remaining(), 0u) << c.diameter;
    }
}

TEST(BulkProperties, EarthAndRing) {
    const BulkResult earth = BulkProperties(10, 12750);
    EXPECT_NEAR(earth.gravity, 1.00, 0.001);
    EXPECT_NEAR(earth.mass, 1.00, 0.001);
    EXPECT_NEAR(earth.escape_velocity, 1.1167e6, 1e3);

    const BulkResult ring = BulkProperties(3, 0);
    EXPECT_EQ(ring.gravity, 0.0f);
    EXPECT_EQ(ring.mass, 0.0f);
    EXPECT_EQ(ring.escape_velocity, 0.0f);
    // A positive mass with a zero or negative diameter must still give exactly 0, not an infinity
    // or NaN from the division and root.
    EXPECT_EQ(EscapeVelocity(0, 5.0f), 0.0f);
    EXPECT_EQ(EscapeVelocity(-10, 5.0f), 0.0f);
}

}  // namespace
