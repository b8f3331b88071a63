/*
 * Pins the rules that turn a body's zone, orbit, size and escape velocity into air.
 * MinMolecularWeight gives the lightest molecular weight the body can hold, Atmosphere combines
 * that with mass, gravity and diameter into a pressure, and AtmosphereClass sorts the pressure
 * into bands from 1 (crushing) to 6 (none). InitialType and AtmComposition take that class as
 * input, so a moved band edge also changes planet types and gases. Dice are scripted and errors
 * are recorded, so the cases can check rolls and messages as well as results.
 */
#include "generator/physics/atmosphere.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "common/diagnostics.h"
#include "common/dice.h"

namespace {

using Messages = std::vector<std::pair<std::string, std::string>>;

// Escape velocity (cm/s) that retains exactly weight m where the zone bound equals the orbit.
float EscapeRetaining(double m) { return static_cast<float>(std::sqrt(7.94e12 / m)); }

// The weight falls with the square of the escape velocity: 7.94e12 / (1.12e6)^2 is about 6.33 when
// zone bound and orbit are equal. A ratio of 10/40 adds a factor of sqrt(1/4), hence 3.16.
TEST(MinMolecularWeight, EarthRetainsAboutSix) {
    RecordingDiagnostics diag;
    EXPECT_NEAR(MinMolecularWeight(10, 10, 1.12e6f, diag), 6.33, 0.01);
    // Four times farther out the zone term halves the weight.
    EXPECT_NEAR(MinMolecularWeight(10, 40, 1.12e6f, diag), 3.16, 0.01);
    EXPECT_TRUE(diag.messages.empty());
}

// The two divisors are checked separately, escape velocity first, so a body with both at zero
// yields two messages in that order. Either zero gives 121, the value that stands for holding no
// gas, instead of a quotient.
TEST(MinMolecularWeight, ZeroDivisorsReportAndRetainNothing) {
    struct Case {
        int16_t orbit;
        float escape;
        Messages messages;
    };
    const std::vector<Case> cases = {
        {10, 0, {{"Error", "** Error 3: escape_velocity=0 "}}},
        {0, 1e6f, {{"Error", "** Error 4: orbit radius=0"}}},
        {0, 0, {{"Error", "** Error 3: escape_velocity=0 "}, {"Error", "** Error 4: orbit radius=0"}}},
    };
    for (const auto& c : cases) {
        RecordingDiagnostics diag;
        EXPECT_EQ(MinMolecularWeight(10, c.orbit, c.escape, diag), 121.0f);
        EXPECT_EQ(diag.messages, c.messages);
    }
}

// The lower edge of a band belongs to that band: 0.2 is class 4 while 0.19 is still 5, and 5.0 is
// class 1 while 4.99 is 2. Class numbers fall as pressure rises, so a smaller class means thicker
// air.
TEST(AtmosphereClass, PressureBands) {
    const std::vector<std::pair<float, int>> cases = {
        {0.0f, 6}, {0.0009f, 6}, {0.001f, 5}, {0.19f, 5}, {0.2f, 4}, {0.64f, 4}, {0.65f, 3},
        {1.49f, 3}, {1.5f, 2}, {4.99f, 2}, {5.0f, 1}, {900.0f, 1},
    };
    for (const auto& [p, klass] : cases) EXPECT_EQ(AtmosphereClass(p), klass) << p;
}

TEST(Atmosphere, EarthLikeWorldHasStandardAir) {
    RecordingDiagnostics diag;
    const auto r = Atmosphere({.hz = {8, 10, 12}, .orbit = 10, .mass = 1.0f, .gravity = 1.0f, .diameter = 12750,
                               .giant = false, .escape_velocity = 1.12e6f}, diag);
    // The computed 6.33 is stored as the whole number 6.
    EXPECT_EQ(r.min_molecular_weight, 6);
    EXPECT_FLOAT_EQ(r.A, 1.0f);  // supply 100, outside hz_inner a hundredth stays
    // Gravity 1 and a diameter of 12750 leave A unscaled, so the pressure equals it.
    EXPECT_FLOAT_EQ(r.pressure, 1.0f);
    EXPECT_EQ(r.atmosphere, 3);
    EXPECT_TRUE(diag.messages.empty());
}

// The supply is 100 times the mass. For mass 1 it is still whole at orbit 40 (4 x 10), drops to 75
// at 41 and to 0.25 beyond 150; the hundredth kept outside hz_inner then gives 1.0, 0.75 and
// 0.0025. Inside hz_inner the full 100 is multiplied by 1.35, hence 135. The giant of mass 2 has A
// = 2.0 and ten times that as pressure.
TEST(Atmosphere, PressureModifiers) {
    struct Case {
        const char* what;
        int16_t hz_inner, hz_mid, orbit;
        float mass;
        bool giant;
        float escape;
        float A, pressure;
    };
    const std::vector<Case> cases = {
        // Inside hz_inner the volatiles stay whole and light gases thicken the air.
        {"inside hz_inner", 12, 10, 10, 1.0f, false, 1.12e6f, 100.0f, 135.0f},
        {"supply at 4 x hz_mid", 8, 10, 40, 1.0f, false, 5e6f, 1.0f, 1.0f},
        {"supply beyond 4 x hz_mid", 8, 10, 41, 1.0f, false, 5e6f, 0.75f, 0.75f},
        {"supply beyond 15 x hz_mid", 8, 10, 151, 1.0f, false, 5e6f, 0.0025f, 0.0025f},
        // A giant keeping nitrogen (28) holds ten times the air; one that barely fails to doesn't.
        {"giant keeps 28", 8, 10, 10, 2.0f, true, EscapeRetaining(28.003), 2.0f, 20.0f},
        {"escape test failed", 8, 10, 10, 2.0f, true, EscapeRetaining(28.01), 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        RecordingDiagnostics diag;
        const auto r = Atmosphere({.hz = {c.hz_inner, c.hz_mid, 12}, .orbit = c.orbit, .mass = c.mass,
                                   .gravity = 1.0f, .diameter = 12750, .giant = c.giant, .escape_velocity = c.escape},
                                   diag);
        EXPECT_NEAR(r.A, c.A, 1e-5) << c.what;
        EXPECT_NEAR(r.pressure, c.pressure, 1e-4) << c.what;
        // The class must come from the final pressure, after all modifiers, so it is compared with
        // AtmosphereClass instead of a column in the table.
        EXPECT_EQ(r.atmosphere, AtmosphereClass(r.pressure)) << c.what;
        // Below 0.001 the stored weight is 121 whatever the escape velocity would allow. The
        // failed escape case shows it: its velocity corresponds to a weight of about 28, yet 121
        // is expected because no air is left.
        if (r.pressure < 0.001f) {
            EXPECT_EQ(r.min_molecular_weight, 121) << c.what;
        } else {
            EXPECT_LE(r.min_molecular_weight, 28) << c.what;
        }
    }
}

TEST(Atmosphere, GiantsAndRings) {
    RecordingDiagnostics diag;
    // Ten Earth masses and up: crushing air whatever the volatiles, as long as anything is held.
    const auto heavy = Atmosphere({.hz = {8, 10, 12}, .orbit = 10, .mass = 10.0f, .gravity = 2.0f, .diameter = 60000,
                                   .giant = true, .escape_velocity = EscapeRetaining(120.5)}, diag);
    // 120.5 is stored as 120, one short of the 121 that means nothing is held, so the rule for ten
    // Earth masses still applies. A stays 0 because nitrogen (28) escapes; the pressure of 900 is
    // set independently of it.
    EXPECT_EQ(heavy.min_molecular_weight, 120);
    EXPECT_FLOAT_EQ(heavy.pressure, 900.0f);
    EXPECT_EQ(heavy.atmosphere, 1);
    EXPECT_FLOAT_EQ(heavy.A, 0.0f);
    // Retaining nothing (121) takes the air away even from a heavy body.
    const auto bare = Atmosphere({.hz = {8, 10, 12}, .orbit = 10, .mass = 10.0f, .gravity = 2.0f, .diameter = 60000,
                                  .giant = true, .escape_velocity = EscapeRetaining(121.5)}, diag);
    EXPECT_EQ(bare.min_molecular_weight, 121);
    EXPECT_FLOAT_EQ(bare.pressure, 0.0f);
    EXPECT_EQ(bare.atmosphere, 6);
    // A massive giant retains everything: 0 is stored.
    const auto huge = Atmosphere({.hz = {8, 10, 12}, .orbit = 10, .mass = 300.0f, .gravity = 3.0f, .diameter = 140000,
                                  .giant = true, .escape_velocity = 6e6f}, diag);
    // 7.94e12 / (6e6)^2 is about 0.22, which is stored as 0.
    EXPECT_EQ(huge.min_molecular_weight, 0);
    EXPECT_EQ(huge.atmosphere, 1);
    // A ring has no gravity.
    const auto ring = Atmosphere({.hz = {8, 10, 12}, .orbit = 10, .mass = 0.0f, .gravity = 0.0f, .diameter = 0,
                                  .giant = false, .escape_velocity = 0.0f}, diag);
    EXPECT_EQ(ring.min_molecular_weight, 121);
    EXPECT_FLOAT_EQ(ring.pressure, 0.0f);
    EXPECT_EQ(ring.atmosphere, 6);
    // The ring came in with escape velocity 0, which MinMolecularWeight reports as Error 3 when
    // called directly. Atmosphere has to settle a body without gravity without raising that
    // message.
    EXPECT_TRUE(diag.messages.empty());
}

TEST(Atmosphere, TraceAirIsVacuumAndRetainsNothing) {
    RecordingDiagnostics diag;
    const auto thin = Atmosphere({.hz = {8, 10, 12}, .orbit = 10, .mass = 1.0f, .gravity = 1.0f, .diameter = 1000,
                                  .giant = false, .escape_velocity = 1.12e6f}, diag);
    EXPECT_EQ(thin.atmosphere, 5);  // (1000/12750)^2 = 0.00615 atm
    EXPECT_EQ(thin.min_molecular_weight, 6);
    // Only the diameter differs from the thin case: (300/12750)^2 = 0.00055 is under 0.001, so the
    // class becomes 6. The weight changes to 121 with it, although the same escape velocity gave 6
    // above.
    const auto trace = Atmosphere({.hz = {8, 10, 12}, .orbit = 10, .mass = 1.0f, .gravity = 1.0f, .diameter = 300,
                                   .giant = false, .escape_velocity = 1.12e6f}, diag);
    EXPECT_EQ(trace.atmosphere, 6);
    EXPECT_EQ(trace.min_molecular_weight, 121);
}

TEST(Atmosphere, ZeroNitrogenSpeedReports) {
    RecordingDiagnostics diag;
    // Zone bounds of 0 make the nitrogen speed 0, which would otherwise serve as a divisor. Orbit
    // and escape velocity are nonzero, so Error 5 is the only message, and the body ends up
    // airless.
    const auto r = Atmosphere({.hz = {0, 0, 0}, .orbit = 10, .mass = 1.0f, .gravity = 1.0f, .diameter = 12750,
                               .giant = false, .escape_velocity = 1e6f}, diag);
    EXPECT_EQ(diag.messages, (Messages{{"Error", "Error 5: RMS_vel=0"}}));
    EXPECT_FLOAT_EQ(r.A, 0.0f);
    EXPECT_EQ(r.atmosphere, 6);
}

TEST(InitialType, ByClassOrbitAndSize) {
    struct Case {
        uint8_t atmosphere;
        int16_t orbit;
        int32_t diameter;
        bool giant;
        uint8_t type;
    };
    const HabitableZone hz{.inner = 8, .mid = 10, .outer = 12};
    // Size is decided before air: 999 km gives type 7 even in class 3, 1000 km is already judged
    // by its air, and diameter 0 gives 19. For solid worlds in class 1 the zone bounds are
    // inclusive: orbit 8 gives 4, orbits 9 and 10 give 21, and 11 gives 5. Giants have their own
    // results: 3 in class 1, 5 in classes 3 and 5, and 1 without air.
    const std::vector<Case> cases = {
        {1, 20, 50000, true, 3},  {1, 8, 12000, false, 4},  {1, 9, 12000, false, 21},
        {1, 10, 12000, false, 21}, {1, 11, 12000, false, 5}, {2, 12, 12000, false, 10},
        {3, 13, 12000, false, 13}, {3, 10, 50000, true, 5}, {4, 10, 12000, false, 13},
        {5, 10, 50000, true, 5},   {6, 10, 50000, true, 1},  {6, 10, 12000, false, 2},
        {3, 10, 999, false, 7},    {6, 10, 1000, false, 2},  {6, 10, 0, false, 19},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(InitialType({.atmosphere = c.atmosphere, .hz = hz, .orbit = c.orbit, .diameter = c.diameter, .giant = c.giant}),
                  c.type)
            << int(c.atmosphere) << " " << c.orbit << " " << c.diameter;
    }
}

struct CompositionCase {
    const char* what;
    uint8_t atmosphere, type, weight;
    // Faces in the order they must be rolled, as {sides, face}. An empty list means the type
    // settles its gas without dice.
    std::vector<ScriptedDice::Face> dice;
    uint8_t comp;
    std::vector<std::string> messages;
};

// A gas is kept only if its weight is at least the stored minimum: carbon dioxide passes at 44 and
// fails at 45. Hot House, Icy and Gas Giant types report an error when their last choice fails,
// yet still return a code. Terran, Ocean, Tundra and Desert types go on to a 1d20 table instead,
// and a drawn gas that leaks away becomes 3 with no message.
TEST(AtmComposition, ByTypeWithDiceAndMessages) {
    const std::vector<CompositionCase> cases = {
        {"rock", 3, 2, 30, {}, 3, {}},
        {"hot house", 1, 4, 44, {}, 3, {}},
        {"hot house too light", 1, 4, 45, {}, 3, {"Error 1 (Hot House)"}},
        {"post garden too light", 1, 21, 50, {}, 3, {"Error 1 (Hot House)"}},
        {"giant hydrogen", 1, 3, 2, {{10, 3}}, 20, {}},
        {"giant helium", 1, 3, 0, {{10, 4}}, 6, {}},
        {"giant ammonia", 1, 3, 3, {{10, 1}, {10, 4}}, 7, {}},
        {"giant methane", 1, 20, 16, {{10, 1}, {10, 8}}, 8, {}},
        {"giant too light", 1, 3, 17, {{10, 1}, {10, 9}}, 16, {"Error 1 (Gas Giant)"}},
        {"icy ammonia", 4, 1, 17, {{10, 6}}, 7, {}},
        {"icy methane", 4, 5, 0, {{10, 5}}, 8, {}},
        {"icy nitrogen", 4, 5, 28, {}, 4, {}},
        {"icy carbon dioxide", 4, 1, 29, {}, 3, {}},
        {"icy too light", 4, 1, 45, {}, 3, {"Error 1 (Icy)"}},
        {"terran breathable", 3, 10, 28, {{10, 3}}, 2, {}},
        {"terran too light for N2/O2", 3, 10, 29, {{10, 3}, {20, 11}}, 5, {}},
        {"dense ocean needs r > 3", 2, 12, 20, {{10, 3}, {20, 20}}, 19, {}},
        {"dense ocean breathable", 2, 12, 20, {{10, 4}}, 2, {}},
        {"thin tundra", 4, 23, 20, {{10, 10}, {20, 6}}, 3, {}},
        {"desert", 4, 13, 44, {{10, 8}}, 3, {}},
        {"desert misses carbon dioxide", 4, 13, 44, {{10, 9}, {20, 15}}, 10, {}},
        {"desert too light for carbon dioxide", 4, 13, 45, {{10, 1}, {20, 15}}, 10, {}},
        {"desert random gas leaks", 4, 13, 60, {{10, 1}, {20, 18}}, 3, {}},
        {"pre garden methane", 3, 22, 16, {}, 21, {}},
        {"pre garden nitrogen", 3, 22, 17, {}, 4, {}},
    };
    for (const auto& c : cases) {
        ScriptedDice dice;
        for (const auto& f : c.dice) dice.add(f);
        RecordingDiagnostics diag;
        EXPECT_EQ(AtmComposition({.atmosphere = c.atmosphere,
                                  .type = c.type,
                                  .min_molecular_weight = c.weight,
                                  .pressure = 1.0f,
                                  .gravity = 1.0f},
                                 dice, diag),
                  c.comp)
            << c.what;
        // A leftover face means a branch returned early or skipped a roll, which the composition
        // code alone might not reveal.
        EXPECT_EQ(dice.remaining(), 0u) << c.what;
        std::vector<std::string> texts;
        for (const auto& [caption, text] : diag.messages) {
            EXPECT_EQ(caption, "Error");
            texts.push_back(text);
        }
        EXPECT_EQ(texts, c.messages) << c.what;
    }
}

// Each call trips a different guard: no pressure at all, pressure just under 0.001 with normal
// gravity, and zero gravity despite a pressure of 900. The script is empty because code 1 must be
// returned before the first roll; an extra die here would shift later rolls in a seeded run.
TEST(AtmComposition, NoAirNoDice) {
    ScriptedDice dice;
    RecordingDiagnostics diag;
    EXPECT_EQ(
        AtmComposition({.atmosphere = 6, .type = 10, .min_molecular_weight = 121, .pressure = 0.0f, .gravity = 0.0f},
                        dice, diag), 1);
    EXPECT_EQ(
        AtmComposition({.atmosphere = 5, .type = 10, .min_molecular_weight = 20, .pressure = 0.0009f,
                        .gravity = 1.0f}, dice, diag), 1);
    EXPECT_EQ(
        AtmComposition({.atmosphere = 3, .type = 3, .min_molecular_weight = 0, .pressure = 900.0f, .gravity = 0.0f},
                        dice, diag), 1);
}

TEST(AtmComposition, RandomTableFallsBackToCarbonDioxide) {
    // 1d20 -> code, drawn by a Terran world in Standard air that missed Nitrogen/Oxygen (r = 1).
    const std::vector<std::pair<uint32_t, uint8_t>> table = {
        {1, 4},   {5, 4},   {6, 3},  {7, 3},   {8, 13},  {9, 15},  {10, 17}, {11, 5}, {12, 5},  {13, 9},
        {14, 9},  {15, 10}, {16, 10}, {17, 12}, {18, 16}, {19, 16}, {20, 19},
    };
    for (const auto& [roll, comp] : table) {
        // A minimum weight of 0 keeps every gas, so the result is the table entry itself and never
        // the fallback.
        ScriptedDice dice{{10, 1}, {20, roll}};
        RecordingDiagnostics diag;
        EXPECT_EQ(
            AtmComposition({.atmosphere = 3, .type = 10, .min_molecular_weight = 0, .pressure = 1.0f, .gravity = 1.0f},
                           dice, diag),
            comp)
            << roll;
    }
    // Weight 50 (code 10) cannot be kept by a world that holds only 60 and up.
    ScriptedDice dice{{10, 1}, {20, 15}};
    RecordingDiagnostics diag;
    EXPECT_EQ(
        AtmComposition({.atmosphere = 3, .type = 10, .min_molecular_weight = 60, .pressure = 1.0f, .gravity = 1.0f},
                        dice, diag), 3);
}

}  // namespace
