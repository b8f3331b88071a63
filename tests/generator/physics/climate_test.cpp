/*
 * Checks how a world's temperature, water, ice, clouds and reflectivity are found, first one
 * function at a time and then together in Climate. There the values depend on each other in a
 * circle: albedo sets temperature, temperature sets water, ice and clouds, and those with the dice
 * set the next albedo. The loop ends when two temperatures agree, and a terran world is then
 * sorted into a finer type. A pass draws four dice, so the length of a script also fixes how many
 * passes are allowed.
 */
#include "generator/physics/climate.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "common/diagnostics.h"
#include "common/dice.h"

namespace {

// Light falls with the square of distance, so 16 times the light at four times the distance gives
// the same 29. The vacuum case has no greenhouse: 263 x (50/70)^0.25 = 241.8, and 241.8 - 273 =
// -31.2 truncates to -31.
TEST(Temperature, LuminosityDistanceAlbedoAndGreenhouse) {
    struct Case {
        const char* what;
        int16_t orbit;
        uint8_t atmosphere, type, albedo;
        float l;
        int16_t expected;
    };
    const std::vector<Case> cases = {
        {"earth-like: Trunc(263 x 1.15 - 273)", 10, 3, 10, 30, 1.0f, 29},
        {"hot house doubles the greenhouse", 10, 1, 4, 30, 1.0f, 384},
        {"four times as far from a star 16 times as bright", 40, 3, 10, 30, 16.0f, 29},
        {"belt: class 1, albedo 7", 10, 1, 16, 7, 1.0f, 79},
        {"vacuum, bright surface", 10, 6, 2, 50, 1.0f, -31},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Temperature(c.orbit, c.atmosphere, c.type, c.albedo, c.l), c.expected) << c.what;
    }
}

// Water grows with the volatiles and shrinks with the square of the diameter. At ten times the
// size 71 / 100 = 0.71 truncates to 0, and at half the size 284 is capped at 100.
TEST(WaterPercent, SizeVolatilesAndHeatBands) {
    struct Case {
        int32_t diameter;
        int16_t temperature;
        float A;
        uint8_t expected;
    };
    // At 12750 km the water before the bands is Trunc(71 x A); A = 70.5/71 gives 70.
    const float a70 = 70.5f / 71;
    // Above 30 degrees the water is divided by 3.5, then by 5 above 35, by 10 above 40 and by 20
    // above 50, and nothing is left at 61. The 33 degree case starts from 50 and gives 14, which
    // shows that the band scales the water and does not cap it at 20. The half in 70.5 keeps float
    // error away from the truncation edge.
    const std::vector<Case> cases = {
        {12750, 30, a70, 70}, {12750, 31, a70, 20}, {12750, 33, 50.5f / 71, 14}, {12750, 36, a70, 14},
        {12750, 45, a70, 7},  {12750, 51, a70, 3},  {12750, 61, a70, 0},          {12750, 20, 2.0f, 100},
        // Both sides of every heat band.
        {12750, 35, a70, 20}, {12750, 40, a70, 14}, {12750, 41, a70, 7}, {12750, 50, a70, 7}, {12750, 60, a70, 3},
        {6375, 20, 1.0f, 100}, {127500, 20, 1.0f, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WaterPercent(c.diameter, c.temperature, c.A), c.expected) << c.diameter << " " << c.temperature;
    }
}

// Coldness fits ((55 - T) / 90)^5: at 10 degrees 0.5^5 is 3 percent, at -35 it reaches 100. Above
// 55 the base turns negative and the result must be 0. Ice is also limited to one and a half times
// the water, so 40 allows 60.
TEST(IcePercent, ColdnessLimitedByWater) {
    struct Case {
        uint8_t water;
        int16_t temperature;
        uint8_t expected;
    };
    const std::vector<Case> cases = {
        {100, -35, 100}, {40, -35, 60}, {1, -35, 2},  // 1.5 rounds to even
        {100, 10, 3},    {100, 40, 0}, {100, 55, 0}, {100, 60, 0}, {100, -200, 100},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IcePercent(c.water, c.temperature), c.expected) << int(c.water) << " " << c.temperature;
    }
}

// Cover fits 0.7 x water x e^x with x = 0.0698 x (T - 15), provided that the world can hold water
// vapour: weight 18 passes and 19 does not. Type 1 has a higher limit, passing at 51, and the cold
// does not thin its clouds. From x = 40 the sky is overcast whatever the water, which separates
// 589 from 588 degrees.
TEST(CloudPercent, RetainedWeightWaterAndHeat) {
    struct Case {
        int16_t temperature;
        uint8_t water, type;
        float weight;
        uint8_t expected;
    };
    const std::vector<Case> cases = {
        {15, 100, 10, 18.0f, 70}, {15, 50, 10, 18.0f, 35}, {15, 100, 10, 19.0f, 0},
        {30, 71, 10, 6.0f, 100},  // e^1.047 x 0.497 >= 1
        {-150, 100, 1, 51.0f, 70}, {-150, 100, 5, 52.0f, 0},
        {589, 0, 10, 6.0f, 100},   // x = 40.07: overcast even without water
        {588, 0, 10, 6.0f, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CloudPercent(c.temperature, c.water, c.type, c.weight), c.expected)
            << c.temperature << " " << int(c.water) << " " << int(c.type);
    }
}

// The dice come in the order cloud, rock, water, ice, and all four are rolled even for a part that
// covers nothing. Clouds reflect 45 plus their die. Air changes the surfaces: rock is 5 plus its
// die under air but 1 plus it without, and ice is 60 plus a d20 under air but 10 plus a d80
// without.
TEST(PlanetAlbedo, CloudsHideSurfacesAndDiceFollowTheParts) {
    struct Case {
        const char* what;
        uint8_t water, clouds, ice;
        float pressure;
        std::vector<ScriptedDice::Face> dice;
        uint8_t expected;
    };
    const std::vector<Case> cases = {
        // Clouds 50 over two surfaces hide 25 of each: rock 5, water 45.
        // 25 + Round(0.5) + Round(4.5) + 0 = 25 + 0 + 4 + 0.
        {"halves round to even", 70, 50, 0, 1.0f, {{25, 5}, {10, 5}, {20, 9}, {20, 1}}, 29},
        {"bare ice without air", 0, 0, 100, 0.0f, {{25, 1}, {10, 1}, {20, 1}, {80, 80}}, 90},
        {"ice under air", 0, 0, 100, 1.0f, {{25, 1}, {10, 1}, {20, 1}, {20, 20}}, 80},
        {"bare rock without air", 0, 0, 0, 0.0f, {{25, 1}, {10, 10}, {20, 1}, {80, 1}}, 11},
        {"rock under air", 0, 0, 0, 0.5f, {{25, 1}, {10, 10}, {20, 1}, {20, 1}}, 15},
        {"full overcast", 0, 100, 0, 1.0f, {{25, 25}, {10, 10}, {20, 20}, {20, 20}}, 70},
    };
    for (const auto& c : cases) {
        ScriptedDice dice;
        for (const auto& f : c.dice) dice.add(f);
        // Each part is rounded before the sum. Rounding only the total would turn the first case,
        // 25 + 0.5 + 4.5, into 30 instead of 29.
        EXPECT_EQ(PlanetAlbedo(c.water, c.clouds, c.ice, c.pressure, dice), c.expected) << c.what;
        EXPECT_EQ(dice.remaining(), 0u) << c.what;
    }
}

TEST(Climate, EarthLikeTerranSettlesInOnePass) {
    // Start: albedo 40 gives 18 deg C. Water 71, clouds 61, ice 1; clouds hide 20 of each
    // surface, and the dice give 34 + 1 + 5 + 0 = 40 again.
    ScriptedDice dice{{25, 10}, {10, 5}, {20, 9}, {20, 7}};
    RecordingDiagnostics diag;
    const auto c = Climate({.hz = {8, 1, 12}, .orbit = 10, .escape_velocity = 1.12e6f, .atmosphere = 3,
                            .diameter = 12750, .pressure = 1.0f, .gravity = 1.0f, .l_eff = 1.0f, .A = 1.0f,
                            .type = 10}, dice, diag);
    EXPECT_EQ(c.temperature, 18);
    EXPECT_EQ(c.water_pct, 71);
    EXPECT_EQ(c.ice_pct, 1);
    EXPECT_EQ(c.cloud_pct, 61);
    // Clouds give 61 x 0.55 = 33.6 and the 51 percent of open water at a tenth gives 5.1, rounded
    // to 34 and 5. Equal to the starting albedo, this repeats the temperature, so four dice are
    // enough.
    EXPECT_EQ(c.albedo, 40);
    EXPECT_EQ(c.water_type, 5);
    EXPECT_EQ(c.planet_type, 10);
    EXPECT_EQ(dice.remaining(), 0u);
    EXPECT_TRUE(diag.messages.empty());
}

// Eight faces allow exactly two passes: the first moves the albedo from its start value to 15, the
// second finds the same temperature again.
TEST(Climate, TinyBodyHoldsNoWaterAndIsRefined) {
    // Under 100 km no water, whatever the volatiles; no clouds (nothing retained), no ice.
    // The rock die alone sets the albedo (15 -> 44 deg C, twice), and the dry world is Arid.
    ScriptedDice dice{{25, 1}, {10, 10}, {20, 1}, {20, 1}, {25, 1}, {10, 10}, {20, 1}, {20, 1}};
    RecordingDiagnostics diag;
    const auto c = Climate({.hz = {8, 1, 12}, .orbit = 10, .escape_velocity = 1e4f, .atmosphere = 3, .diameter = 50,
                            .pressure = 1.0f, .gravity = 0.01f, .l_eff = 1.0f, .A = 100.0f, .type = 10}, dice, diag);
    EXPECT_EQ(c.water_pct, 0);
    EXPECT_EQ(c.cloud_pct, 0);
    EXPECT_EQ(c.ice_pct, 0);
    EXPECT_EQ(c.albedo, 15);
    EXPECT_EQ(c.temperature, 44);
    // The refinement runs on the settled values, and with no water the world stays dry type 8 at
    // 44 degrees instead of becoming a pre garden.
    EXPECT_EQ(c.planet_type, 8);
    EXPECT_EQ(c.water_type, 5);
    EXPECT_EQ(dice.remaining(), 0u);
}

TEST(Climate, IteratesUntilTwoTemperaturesAgree) {
    // An airless warm Chunk: only the rock die moves the albedo (start 30, then 11).
    ScriptedDice dice{{25, 1}, {10, 10}, {20, 1}, {80, 1}, {25, 1}, {10, 10}, {20, 1}, {80, 1}};
    RecordingDiagnostics diag;
    const auto c = Climate({.hz = {8, 1, 12}, .orbit = 5, .escape_velocity = 3e4f, .atmosphere = 6, .diameter = 500,
                            .pressure = 0.0f, .gravity = 0.05f, .l_eff = 1.0f, .A = 0.0f, .type = 7}, dice, diag);
    EXPECT_EQ(c.albedo, 11);
    // The expected value is computed with the final albedo, so this checks that the two returned
    // fields belong to the same pass.
    EXPECT_EQ(c.temperature, Temperature(5, 6, 7, 11, 1.0f));
    EXPECT_EQ(c.water_pct, 0);
    EXPECT_EQ(c.ice_pct, 0);
    EXPECT_EQ(c.cloud_pct, 0);
    EXPECT_EQ(c.water_type, 1);  // a Chunk at or inside hz_inner has no water
    EXPECT_EQ(c.planet_type, 7);
    EXPECT_EQ(dice.remaining(), 0u);
}

TEST(Climate, ColdChunkHasRareIce) {
    ScriptedDice dice;
    // Two identical passes, as the second has to confirm the first. The last die is a d80 because
    // the body has no air.
    for (int pass = 0; pass < 2; ++pass) {
        dice.add(25, 1);
        dice.add(10, 10);
        dice.add(20, 1);
        dice.add(80, 80);
    }
    RecordingDiagnostics diag;
    const auto c = Climate({.hz = {8, 1, 12}, .orbit = 9, .escape_velocity = 3e4f, .atmosphere = 6, .diameter = 500,
                            .pressure = 0.0f, .gravity = 0.05f, .l_eff = 1.0f, .A = 0.0f, .type = 7}, dice, diag);
    // Orbit 9 lies just outside hz_inner 8. The warm Chunk at orbit 5 got water type 1 instead.
    EXPECT_EQ(c.water_type, 2);
    EXPECT_EQ(c.water_pct, 0);
    EXPECT_EQ(dice.remaining(), 0u);
}

// These bodies have fixed surfaces, so a giant draws a single d20 for its albedo, 40 plus the
// face, and a ring draws nothing.
TEST(Climate, GiantsAndRingsSkipTheIteration) {
    RecordingDiagnostics diag;
    for (const auto& [type, roll, albedo] : std::vector<std::tuple<uint8_t, uint32_t, uint8_t>>{
             {3, 1, 41}, {20, 20, 60}}) {
        ScriptedDice dice{{20, roll}};
        const auto c = Climate({.hz = {8, 1, 12}, .orbit = 50, .escape_velocity = 6e6f, .atmosphere = 1,
                                .diameter = 140000, .pressure = 900.0f, .gravity = 2.5f, .l_eff = 1.0f, .A = 0.0f,
                                .type = type}, dice, diag);
        EXPECT_EQ(c.albedo, albedo);
        // The temperature uses a fixed albedo of 50, not the rolled 41 or 60, so the die does not
        // change it.
        EXPECT_EQ(c.temperature, Temperature(50, 1, type, 50, 1.0f));
        EXPECT_EQ(c.cloud_pct, 100);
        EXPECT_EQ(c.water_pct, 0);
        EXPECT_EQ(c.ice_pct, 0);
        EXPECT_EQ(c.water_type, 4);
        EXPECT_EQ(c.planet_type, type);
        EXPECT_EQ(dice.remaining(), 0u);
    }
    ScriptedDice none;
    const auto ring = Climate({.hz = {8, 1, 12}, .orbit = 10, .escape_velocity = 0.0f, .atmosphere = 6, .diameter = 0,
                               .pressure = 0.0f, .gravity = 0.0f, .l_eff = 1.0f, .A = 0.0f, .type = 19}, none, diag);
    // The reported albedo differs from the 30 used for the temperature, where 263 - 273 = -10
    // without a greenhouse.
    EXPECT_EQ(ring.albedo, 50);
    EXPECT_EQ(ring.ice_pct, 30);
    EXPECT_EQ(ring.cloud_pct, 0);
    EXPECT_EQ(ring.water_pct, 0);
    EXPECT_EQ(ring.water_type, 3);
    EXPECT_EQ(ring.temperature, -10);  // computed with albedo 30
    EXPECT_TRUE(diag.messages.empty());
}

// Later rules override earlier ones. Water first picks type 8 below 20, 9 below 50, 10 below 90
// and 12 from there. Temperature may then replace that with jungle, tundra, glacier or pre garden,
// and dense air has the last word.
TEST(RefineTerran, WaterThenTemperatureThenDenseAir) {
    struct Case {
        const char* what;
        uint8_t atmosphere, water;
        int16_t temperature;
        std::vector<ScriptedDice::Face> dice;
        uint8_t type, water_type, water_after;
        int16_t temperature_after;
    };
    // In dense air a pre garden gets 50 plus a d50 as water and cools by 20 degrees, so 45 with a
    // face of 1 ends at 25 with 51 percent. From 61 degrees it becomes type 21, loses its water
    // and rolls nothing; standard air at 61 stays type 22.
    const std::vector<Case> cases = {
        {"arid", 3, 19, 36, {}, 8, 5, 19, 36},
        {"steppe", 3, 20, 20, {}, 9, 5, 20, 20},
        {"terran", 3, 70, 20, {}, 10, 5, 70, 20},
        {"steppe up to 49", 3, 49, 20, {}, 9, 5, 49, 20},
        {"terran from 50", 3, 50, 20, {}, 10, 5, 50, 20},
        {"warm terran up to 70", 3, 70, 30, {}, 10, 5, 70, 30},
        {"warm jungle from 71", 3, 71, 30, {}, 11, 5, 71, 30},
        {"jungle up to 89", 3, 89, 26, {}, 11, 5, 89, 26},
        {"no tundra at 5", 3, 60, 5, {}, 10, 5, 60, 5},
        {"tundra down to -5", 3, 60, -5, {}, 23, 5, 60, -5},
        {"no pre garden at 35", 3, 20, 35, {}, 9, 5, 20, 35},
        {"dense air at 40 stays arid", 2, 19, 40, {}, 8, 5, 19, 40},
        {"dense pre garden from 41", 2, 19, 41, {{50, 1}}, 22, 5, 51, 21},
        {"jungle", 3, 80, 26, {}, 11, 5, 80, 26},
        {"not warm enough for jungle", 3, 80, 25, {}, 10, 5, 80, 25},
        {"ocean", 3, 90, 20, {}, 12, 5, 90, 20},
        {"tundra", 3, 60, 4, {}, 23, 5, 60, 4},
        {"glacier replaces tundra", 3, 60, -6, {}, 14, 6, 60, -6},
        {"pre garden", 3, 20, 36, {}, 22, 5, 20, 36},
        {"dense pre garden cools", 2, 60, 45, {{50, 1}}, 22, 5, 51, 25},
        {"dense pre garden at 60", 2, 10, 60, {{50, 50}}, 22, 5, 100, 40},
        {"dense post garden", 2, 60, 61, {}, 21, 1, 0, 61},
        {"standard air stays pre garden", 3, 60, 61, {}, 22, 5, 60, 61},
    };
    for (const auto& c : cases) {
        ScriptedDice dice;
        for (const auto& f : c.dice) dice.add(f);
        // Starts as an unrefined terran world, since RefineTerran changes the record in place.
        // Water type 5 survives unless a rule replaces it, as glacier does with 6.
        ClimateResult r;
        r.planet_type = 10;
        r.water_type = 5;
        r.water_pct = c.water;
        r.temperature = c.temperature;
        RefineTerran(r, c.atmosphere, dice);
        EXPECT_EQ(r.planet_type, c.type) << c.what;
        EXPECT_EQ(r.water_type, c.water_type) << c.what;
        EXPECT_EQ(r.water_pct, c.water_after) << c.what;
        EXPECT_EQ(r.temperature, c.temperature_after) << c.what;
        EXPECT_EQ(dice.remaining(), 0u) << c.what;
    }
}

// The rotation term grows in step with the light and falls with the square root of distance, so
// twice the light at four times the distance gives 6 again. The heat term of the airless world is
// a tenth of its 373 K, or 37.
TEST(DayNightSwing, LesserOfRotationAndHeatCappedAt2000K) {
    struct Case {
        const char* what;
        float l;
        int16_t orbit;
        uint8_t atmosphere;
        int32_t rotation;
        int16_t temperature;
        int16_t expected;
    };
    // The cap limits the hot side, not the swing itself. 1500 degrees is 1773 K and leaves 227;
    // 1800 degrees is 2073 K and gives -73, so callers must expect a negative swing. Atmosphere
    // class 0 gives 0.
    const std::vector<Case> cases = {
        {"earth: rotation term", 1.0f, 10, 3, 24, 15, 6},
        {"slow airless world: heat term", 1.0f, 10, 6, 2000, 100, 37},
        {"rotation counts by magnitude", 1.0f, 10, 6, -2000, 100, 37},
        {"brighter star", 4.0f, 10, 3, 24, 15, 24},
        {"farther out", 2.0f, 40, 3, 24, 15, 6},
        {"hot side capped at 2000 K", 100.0f, 10, 1, 1000, 1500, 227},
        {"already above 2000 K", 100.0f, 10, 1, 1000, 1800, -73},
        {"unknown class", 1.0f, 10, 0, 24, 15, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DayNightSwing(c.l, c.orbit, c.atmosphere, c.rotation, c.temperature), c.expected) << c.what;
    }
}

}  // namespace
