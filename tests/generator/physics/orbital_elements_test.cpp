/*
 * Checks the orbit and body formulas against worked values, from year and day length to the
 * distance of moons. Year and day are computed from plain numbers; the other formulas draw from a
 * ScriptedDice, whose faces are {sides, result} pairs listed in rolling order. A case therefore
 * describes the roll sequence as well as the answer, and outside the inclination test the script
 * must also end up empty.
 */
#include "generator/physics/orbital_elements.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Face = ScriptedDice::Face;

ScriptedDice Script(const std::vector<Face>& faces) {
    ScriptedDice dice;
    for (const Face& f : faces) dice.add(f);
    return dice;
}

// Orbits are in tenths of an A.U. The values follow 365 × (orbit / 10)^1.5 / √mass: orbit 40 gives
// 4^1.5 = 8 years or 2920 days, and orbit 1 gives 11.54, rounded to 12.
TEST(OrbitalPeriod, YearFromOrbitAndStarMass) {
    EXPECT_EQ(OrbitalPeriod(10, 1.0f), 365);
    EXPECT_EQ(OrbitalPeriod(40, 1.0f), 2920);
    EXPECT_EQ(OrbitalPeriod(10, 4.0f), 182);  // 182.5 rounds to even
    EXPECT_EQ(OrbitalPeriod(100, 1.0f), 11542);
    EXPECT_EQ(OrbitalPeriod(1, 1.0f), 12);
}

// The defaults give an unlocked planet with an 18 hour day, and a case overrides just what it
// needs. Designated initializers must follow declaration order, so reordering these fields breaks
// cases that name several.
struct Planet {
    int16_t orbit = 10;
    int32_t diameter = 12750;
    uint8_t moons = 0;
    float mass = 1.0f;
    float gravity = 1.0f;
    float starMass = 1.0f;
    float eccentricity = 0.0f;
    uint8_t water = 1;
    int32_t period = 365;
    uint8_t type = 1;
};

int32_t Day(const Planet& p, uint8_t& flags) {
    return Rotation({.orbit = p.orbit, .diameter = p.diameter, .moon_count = p.moons, .mass = p.mass,
                     .gravity = p.gravity, .star_mass = p.starMass, .eccentricity = p.eccentricity,
                     .water_type = p.water, .period = p.period, .planet_type = p.type}, flags);
}

// A locked day is the year in hours: 292 × 24 = 7008. The two cases locked by distance or fast
// spin keep the full year even at eccentricity 200, while a lock caused by a day longer than the
// year is shortened above 100, from 24 hours to 20 at 101.
TEST(Rotation, DayLengthAndTidalLock) {
    struct Case {
        const char* what;
        Planet planet;
        int32_t day;
        bool locked;
    } cases[] = {
        {"Earth-like", {}, 18, false},
        {"gas giant inertia", {.type = 3}, 29, false},
        {"brown dwarf inertia", {.type = 20}, 29, false},
        {"oceans with a moon", {.moons = 1, .water = 5}, 24, false},
        {"oceans without a moon", {.water = 5}, 18, false},
        {"ocean rule wins over giant", {.moons = 2, .water = 5, .type = 3}, 24, false},
        {"farther out: slower", {.orbit = 40}, 12, false},
        {"heavier star: faster", {.starMass = 2.0f}, 9, false},
        {"weak gravity raises the minimum day", {.gravity = 0.05f}, 25, false},
        {"inside 5 × star mass", {.orbit = 4, .eccentricity = 200, .period = 292}, 7008, true},
        {"spins too fast to count", {.mass = 1e6f, .eccentricity = 200}, 8760, true},
        {"day longer than year", {.period = 1, .type = 3}, 24, true},
        {"eccentricity 100 is not above 100", {.eccentricity = 100, .period = 1, .type = 3}, 24, true},
        {"eccentricity 101", {.eccentricity = 101, .period = 1, .type = 3}, 20, true},
        {"eccentricity 200", {.eccentricity = 200, .period = 1, .type = 3}, 16, true},
    };
    for (const Case& c : cases) {
        uint8_t flags = 0x02 | 0x01;  // a stale lock bit beside the giant bit
        EXPECT_EQ(Day(c.planet, flags), c.day) << c.what;
        // The lock bit has to be cleared on unlocked planets, not merely set on locked ones.
        EXPECT_EQ((flags & 0x02) != 0, c.locked) << c.what;
        EXPECT_EQ(flags & 0x01, 0x01) << c.what;
    }
}

// The first 2d6 choose the band: 6 gives 0 without another die, 9 draws a 1d5 for 5 + 1 = 6. On 12
// a further 1d6 picks the last die, so a 3 there draws 1d50 and gives 50 + 50 = 100.
TEST(Eccentricity, Table) {
    struct Case {
        std::vector<Face> faces;
        uint16_t expected;
    } cases[] = {
        {{{6, 3}, {6, 3}}, 0},
        {{{6, 1}, {6, 6}, {5, 5}}, 5},
        {{{6, 4}, {6, 5}, {5, 1}}, 6},
        {{{6, 5}, {6, 5}, {5, 5}}, 15},
        {{{6, 5}, {6, 6}, {10, 10}}, 25},
        {{{6, 6}, {6, 6}, {6, 1}, {5, 5}}, 25},
        {{{6, 6}, {6, 6}, {6, 2}, {25, 1}}, 26},
        {{{6, 6}, {6, 6}, {6, 3}, {50, 50}}, 100},
        {{{6, 6}, {6, 6}, {6, 4}, {100, 100}}, 200},
        {{{6, 6}, {6, 6}, {6, 5}, {50, 1}}, 201},
        {{{6, 6}, {6, 6}, {6, 6}, {600, 1}}, 201},
        {{{6, 6}, {6, 6}, {6, 6}, {600, 600}}, 800},
    };
    for (const Case& c : cases) {
        ScriptedDice dice = Script(c.faces);
        EXPECT_EQ(Eccentricity(dice), c.expected);
        EXPECT_EQ(dice.remaining(), 0u) << c.expected;
    }
}

// Low rolls give the larger angle, and an orbit 100 times wider only lifts it from 9 to 21.
TEST(Inclination, GrowsSlowlyOutward) {
    struct Case {
        int16_t orbit;
        uint32_t a, b;
        uint8_t expected;
    } cases[] = {{10, 1, 1, 9}, {10, 50, 50, 0}, {1000, 1, 1, 21}, {0, 1, 1, 0}};
    for (const Case& c : cases) {
        ScriptedDice dice{{50, c.a}, {50, c.b}};
        EXPECT_EQ(Inclination(c.orbit, dice), c.expected) << c.orbit;
    }
}

// The first pair sets the tens and the last pair adds 0 to 10: 5 + 6 = 11 gives Trunc(4.5) × 10 +
// 10 = 50. A first pair of 12 draws a 1d4 in between, where 4 leads to 80 + 10 = 90.
TEST(AxialTilt, Bands) {
    struct Case {
        std::vector<Face> faces;
        uint8_t expected;
    } cases[] = {
        {{{6, 1}, {6, 1}, {6, 1}, {6, 1}}, 0},
        {{{6, 1}, {6, 2}, {6, 6}, {6, 6}}, 10},  // a = 3: Trunc(0.5) = 0
        {{{6, 2}, {6, 2}, {6, 1}, {6, 1}}, 10},
        {{{6, 5}, {6, 6}, {6, 6}, {6, 6}}, 50},
        {{{6, 6}, {6, 6}, {4, 1}, {6, 1}, {6, 1}}, 50},
        {{{6, 6}, {6, 6}, {4, 4}, {6, 6}, {6, 6}}, 90},
    };
    for (const Case& c : cases) {
        ScriptedDice dice = Script(c.faces);
        EXPECT_EQ(AxialTilt(dice), c.expected);
        EXPECT_EQ(dice.remaining(), 0u);
    }
}

TEST(MoonCount, ByPlanetType) {
    struct Case {
        uint8_t type;
        std::vector<Face> faces;
        uint8_t expected;
    } cases[] = {
        {1, {{6, 5}}, 2},
        {1, {{6, 2}}, 0},
        {3, {{6, 6}, {6, 1}, {6, 1}}, 2},  // the first roll is ignored
        {20, {{6, 6}, {6, 1}}, 3},         // survives one time in six
        {20, {{6, 6}, {6, 2}}, 0},
    };
    for (const Case& c : cases) {
        ScriptedDice dice = Script(c.faces);
        // The cast makes the type print as a number, since a uint8_t streams as a character.
        EXPECT_EQ(MoonCount(c.type, dice), c.expected) << int(c.type);
        EXPECT_EQ(dice.remaining(), 0u);
    }
}

// The 1d10 picks the zone and decides which die follows: 3 draws a 1d7 for 3 + 7 = 10, while 7
// draws a 1d10 for 60 + 10 = 70. Diameter 0 ignores the 1d10 but still rolls it.
TEST(MoonOrbitFactor, Zones) {
    struct Case {
        int32_t diameter;
        std::vector<Face> faces;
        uint16_t expected;
    } cases[] = {
        {0, {{10, 9}, {3, 2}}, 2},  // a ring is always near
        {0, {{10, 1}, {3, 3}}, 3},
        {500, {{10, 3}, {7, 7}}, 10},
        {500, {{10, 4}, {10, 10}}, 60},
        {500, {{10, 7}, {10, 1}}, 70},
        {500, {{10, 10}, {10, 10}}, 160},
    };
    for (const Case& c : cases) {
        ScriptedDice dice = Script(c.faces);
        EXPECT_EQ(MoonOrbitFactor(c.diameter, dice), c.expected);
        EXPECT_EQ(dice.remaining(), 0u);
    }
}

}  // namespace
