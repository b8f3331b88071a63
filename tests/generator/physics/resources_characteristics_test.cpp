#include "generator/physics/resources_characteristics.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/bits.h"
#include "common/dice.h"

namespace {

using Faces = std::vector<ScriptedDice::Face>;

ScriptedDice Script(const std::vector<Faces>& parts) {
    ScriptedDice dice;
    for (const auto& part : parts) {
        for (const auto& f : part) dice.add(f);
    }
    return dice;
}

TEST(Resources, RatingsByDieWithSoftCap) {
    // A large dense world caps h at 120: 1d70 = 25 gives 85, softened to Trunc(15 x 0.2) + 70.
    ScriptedDice big{{70, 25}, {40, 40}, {10, 1}, {30, 30}, {10, 10}};
    EXPECT_EQ(Resources(30000, 10, big), (ResourceRatings{73, 52, 20, 42, 22}));
    EXPECT_EQ(big.remaining(), 0u);

    // Earth: h = 63.75.
    ScriptedDice earth{{70, 1}, {40, 10}, {10, 5}, {30, 30}, {10, 7}};
    EXPECT_EQ(Resources(12750, 10, earth), (ResourceRatings{4, 13, 8, 30, 10}));

    // A small light body: every rating at least 1.
    ScriptedDice small{{70, 70}, {40, 40}, {10, 10}, {30, 30}, {10, 10}};
    EXPECT_EQ(Resources(1000, 5, small), (ResourceRatings{12, 1, 1, 1, 1}));
}

TEST(Resources, RingsAndBelts) {
    // A ring rolls its own density first: 1d10 = 10 -> 13, h = 700 x 13 x 0.0005 = 4.55.
    ScriptedDice ring{{10, 10}, {70, 70}, {40, 40}, {10, 10}, {30, 30}, {10, 10}};
    EXPECT_EQ(Resources(0, 99, ring), (ResourceRatings{14, 1, 1, 1, 1}));
    EXPECT_EQ(ring.remaining(), 0u);
    // Belts: dense ones count as 5000 km (h = 35), light ones as 3000 km (h = 9).
    ScriptedDice dense{{70, 70}, {40, 40}, {10, 10}, {30, 30}, {10, 10}};
    EXPECT_EQ(Resources(-1, 14, dense), (ResourceRatings{45, 15, 1, 5, 1}));
    ScriptedDice light{{70, 70}, {40, 40}, {10, 10}, {30, 30}, {10, 10}};
    EXPECT_EQ(Resources(-1, 6, light), (ResourceRatings{19, 1, 1, 1, 1}));
}

TEST(MagneticField, DensityMassAndSpin) {
    EXPECT_NEAR(MagneticField({.density = 10, .type = 10, .rotation = 24, .mass = 1.0f}), 0.3025, 1e-6);
    EXPECT_NEAR(MagneticField({.density = 10, .type = 10, .rotation = 48, .mass = 1.0f}), 0.15125, 1e-6);
    EXPECT_NEAR(MagneticField({.locked = true, .density = 10, .type = 10, .rotation = 8760, .mass = 1.0f}), 0.3025, 1e-6);  // the year's day does not count
    EXPECT_NEAR(MagneticField({.density = 3, .type = 3, .rotation = 10, .mass = 318.0f}), 13.1175, 1e-3);
    EXPECT_NEAR(MagneticField({.locked = true, .density = 3, .type = 20, .rotation = 10, .mass = 318.0f}), 13.1175, 1e-3);  // giants ignore the lock
    EXPECT_EQ(MagneticField({.density = 3, .type = 3, .rotation = 0, .mass = 318.0f}), 0.0f);
    EXPECT_EQ(MagneticField({.density = 10, .type = 10, .rotation = 0, .mass = 1.0f}), 0.0f);
}

// A temperate Terran world with Nitrogen/Oxygen air, no moons and no hazard.
CharacteristicInputs QuietTerran() {
    CharacteristicInputs in;
    in.atmosphere = 3;
    in.planet_type = 10;
    in.water_type = 5;
    in.water_pct = 70;
    in.axial_tilt = 23;
    in.density = 10;
    in.rotation = 24;
    in.temperature = 15;
    in.swing = 6;
    in.gravity = 1.0f;
    in.mass = 1.0f;
    in.cloud_pct = 50;
    return in;
}

// Steps 2 to 10 of a world with air below class 5 where nothing happens.
const Faces kQuietHazards = {
    {75, 2}, {75, 2}, {50, 2},    // contaminants, meteors, retrograde
    {100, 100}, {200, 2},         // radiation
    {30, 2}, {6, 2},              // storms
    {50, 2}, {200, 2}, {50, 2},   // microbes, conjunction, rugged terrain
    {50, 2},                      // unstable climate
};
const Faces kNoTraces = {{200, 2}, {100, 2}};

std::vector<int> RunStep(const CharacteristicInputs& in, uint8_t& comp, ScriptedDice& dice) {
    Characteristics c{};
    c.fill(0xFF);  // the step starts from a clear set
    UnusualCharacteristics(in, comp, c, dice);
    EXPECT_EQ(dice.remaining(), 0u);
    std::vector<int> set;
    for (int k = 1; k <= 40; ++k) {
        if (TestFlag(c, k)) set.push_back(k);
    }
    return set;
}

TEST(UnusualCharacteristics, NativeLifeByScore) {
    struct Case {
        uint32_t chance;
        std::vector<int> flags;
    };
    // A Terran world with N2/O2 and no modifier stands at 25 before the 1d100.
    const std::vector<Case> cases = {
        {22, {}}, {23, {34}}, {25, {34}}, {26, {35}}, {30, {35}}, {31, {20}}, {49, {20}}, {50, {19}}, {100, {19}},
    };
    for (const auto& c : cases) {
        const bool intelligent = c.chance >= 50;
        ScriptedDice dice = Script({kQuietHazards, {{100, c.chance}}, intelligent ? Faces{{200, 2}} : kNoTraces});
        uint8_t comp = 2;
        EXPECT_EQ(RunStep(QuietTerran(), comp, dice), c.flags) << c.chance;
        EXPECT_EQ(comp, 2);
    }
}

TEST(UnusualCharacteristics, TypeAndAirDecideHabitability) {
    struct Case {
        uint8_t type;
        uint8_t comp;
        uint32_t chance;
        std::vector<int> flags;
        Faces traces;
    };
    const std::vector<Case> cases = {
        {9, 2, 38, {34}, kNoTraces},     // Steppe +10: 48
        {10, 3, 60, {19}, {{200, 2}}},   // Terran without N2/O2 -10: 75
        {14, 2, 100, {20}, kNoTraces},   // Glacier -35: 65
        {22, 2, 100, {}, kNoTraces},     // Pre Garden -60: 40, no life but a positive score
        {2, 2, 100, {}, {}},             // Rock -200: no life and no traces rolled
    };
    for (const auto& c : cases) {
        ScriptedDice dice = Script({kQuietHazards, {{100, c.chance}}, c.traces});
        CharacteristicInputs in = QuietTerran();
        in.planet_type = c.type;
        uint8_t comp = c.comp;
        EXPECT_EQ(RunStep(in, comp, dice), c.flags) << int(c.type);
    }
}

TEST(UnusualCharacteristics, OceanWorldNeverRugged) {
    // No rugged-terrain die for an Ocean; its moon brings the volcanism and tides dice.
    ScriptedDice dice{{75, 2},                                                 // volcanism
                      {75, 2}, {75, 2}, {50, 2}, {100, 100}, {200, 2}, {30, 2}, {6, 2},
                      {50, 2}, {200, 2}, {50, 2},                              // microbes, conjunction, unstable
                      {6, 1},                                                  // high tides
                      {100, 50}, {200, 2}, {100, 2}};
    CharacteristicInputs in = QuietTerran();
    in.planet_type = 12;
    in.moon_count = 1;
    uint8_t comp = 2;
    // 25 - 5 (tides) + 50 = 70: Semi-Int.
    EXPECT_EQ(RunStep(in, comp, dice), (std::vector<int>{16, 20}));
}

TEST(UnusualCharacteristics, VolcanismContaminatesTheAir) {
    // Volcanic with contaminants and an unstable world; CO2 (3) turns into code 11.
    ScriptedDice dice = Script({{{75, 1}, {10, 3}, {10, 3}, {10, 2}, {10, 2}},
                                kQuietHazards,
                                {{6, 2}},        // tides: water 70, Oceans, one moon
                                {{100, 40}},     // -5 + 25 - 10 + 40 = 50
                                kNoTraces});
    CharacteristicInputs in = QuietTerran();
    in.moon_count = 1;
    in.temperature = 40;  // humid (over 35) and corrosive with the swing
    in.swing = 20;
    uint8_t comp = 3;
    EXPECT_EQ(RunStep(in, comp, dice), (std::vector<int>{1, 2, 12, 21, 23, 34}));
    EXPECT_EQ(comp, 11);
}

TEST(UnusualCharacteristics, VolcanismWithoutContaminantsKeepsTheAir) {
    // Very thin air: no contaminant roll; the unstable-world 2d10 of 5 is not below 5.
    ScriptedDice dice{{75, 1}, {10, 3}, {10, 2},
                      {75, 2}, {50, 2}, {10, 2}, {100, 100}, {200, 2},   // meteors, retrograde, radiation
                      {200, 2}, {50, 2}, {50, 2},                        // conjunction, rugged, unstable
                      {100, 100},                                        // -5 - 40 - 10 + 100 = 45
                      {200, 2}, {100, 2}};
    CharacteristicInputs in = QuietTerran();
    in.atmosphere = 5;
    in.planet_type = 13;
    in.water_type = 2;
    in.moon_count = 2;
    uint8_t comp = 9;
    EXPECT_EQ(RunStep(in, comp, dice), (std::vector<int>{1}));
    EXPECT_EQ(comp, 9);
}

TEST(UnusualCharacteristics, GiantIsNeverVolcanicOrRugged) {
    CharacteristicInputs in;
    in.atmosphere = 1;
    in.planet_type = 3;
    in.moon_count = 2;
    in.water_type = 4;
    in.axial_tilt = 23;
    in.density = 3;
    in.rotation = 10;
    in.flags = 1;  // giant
    in.eccentricity = 251;
    in.temperature = -100;
    in.swing = 10;
    in.gravity = 2.5f;
    in.mass = 318.0f;
    in.cloud_pct = 100;
    ScriptedDice dice{{75, 2}, {75, 2}, {50, 2}, {100, 100}, {200, 2}, {30, 2}, {6, 2}, {50, 2}, {200, 2},
                      {50, 2},   // unstable climate; no rugged-terrain die for a giant
                      {10, 2},   // climatic vortex under massive air
                      {100, 100}};
    uint8_t comp = 6;
    // Eccentric (11), cloud cover (14), strong field 13.1 (13), helium air (24); score far below 0.
    EXPECT_EQ(RunStep(in, comp, dice), (std::vector<int>{11, 13, 14, 24}));
}

TEST(UnusualCharacteristics, EccentricOrbitShakesSolidWorlds) {
    ScriptedDice dice = Script({kQuietHazards, {{10, 3}, {10, 3}}, {{100, 100}}, {{200, 2}}});
    CharacteristicInputs in = QuietTerran();
    in.eccentricity = 251;
    uint8_t comp = 2;
    // 25 - 5 + 100 = 120: intelligent life.
    EXPECT_EQ(RunStep(in, comp, dice), (std::vector<int>{1, 2, 11, 19}));
    EXPECT_EQ(comp, 2);  // only tidal volcanism changes the air
}

TEST(UnusualCharacteristics, RadiationBringsInsidiousAir) {
    struct Case {
        const char* what;
        uint8_t atmosphere;
        uint8_t radioactive;
        Faces radiation;
        bool set;
    };
    const std::vector<Case> cases = {
        {"thin air, 1d10 = 1", 5, 0, {{10, 1}}, true},
        {"thin air, then radioactive ground", 6, 31, {{10, 2}, {100, 10}}, true},
        {"rating / 3 must exceed the roll", 6, 30, {{10, 2}, {100, 10}, {200, 2}}, false},
        {"rare background", 6, 0, {{10, 2}, {100, 1}, {200, 1}}, true},
        {"standard air skips the 1d10", 3, 0, {{100, 1}, {200, 1}}, true},
    };
    for (const auto& c : cases) {
        CharacteristicInputs in = QuietTerran();
        in.atmosphere = c.atmosphere;
        in.radioactive = c.radioactive;
        in.planet_type = 2;
        in.water_type = 2;
        in.temperature = 60;  // corrosive with composition 5, unless insidious
        in.swing = 0;
        const bool thick = c.atmosphere < 5;
        ScriptedDice dice;
        for (const auto& f : thick ? Faces{{75, 2}, {75, 2}, {50, 2}} : Faces{{75, 2}, {50, 2}}) dice.add(f);
        for (const auto& f : c.radiation) dice.add(f);
        const Faces rest = thick ? Faces{{30, 2}, {6, 2}, {50, 2}, {200, 2}, {50, 2}, {50, 2}, {100, 1}}
                                 : Faces{{200, 2}, {50, 2}, {50, 2}, {100, 1}};
        for (const auto& f : rest) dice.add(f);
        uint8_t comp = 5;
        const std::vector<int> expected = c.set ? std::vector<int>{4, 24} : std::vector<int>{23};
        EXPECT_EQ(RunStep(in, comp, dice), expected) << c.what;
    }
}

TEST(UnusualCharacteristics, CorrosiveAndInsidiousAir) {
    struct Case {
        uint8_t comp;
        int16_t swing;
        std::vector<int> flags;
    };
    // Terran world at 15 deg C plus the swing; a chance die of 1 keeps it lifeless.
    const std::vector<Case> cases = {
        {4, 36, {23}},   // 51 > 50: corrosive
        {4, 35, {}},
        {8, 90, {}},     // composition 8 is never corrosive
        {4, 86, {24}},   // 101 > 100: insidious replaces corrosive
        {6, 0, {24}},
        {20, 90, {24}},  // Hydrogen: always insidious, never corrosive
        {3, 90, {}},
    };
    for (const auto& c : cases) {
        ScriptedDice dice = Script({kQuietHazards, {{100, 1}}, kNoTraces});
        CharacteristicInputs in = QuietTerran();
        in.swing = c.swing;
        uint8_t comp = c.comp;
        EXPECT_EQ(RunStep(in, comp, dice), c.flags) << int(c.comp) << " " << c.swing;
    }
}

TEST(UnusualCharacteristics, AxialTiltLockTwinRocheAndHumidity) {
    struct Case {
        const char* what;
        uint8_t tilt;
        uint8_t flags;
        bool twin, roche;
        int16_t temperature;
        uint8_t water;
        Faces extra;  // dice between the hazards and the chance die
        uint32_t chance;
        std::vector<int> expected;
    };
    const std::vector<Case> cases = {
        {"tilt 50: neither", 50, 0, false, false, 15, 70, {}, 23, {34}},
        {"tilt 4: upright, +10", 4, 0, false, false, 15, 70, {}, 13, {15, 34}},
        {"tilt 51: extreme, -15, strong field on 1d6 < 4", 51, 0, false, false, 15, 70, {{6, 3}}, 38, {13, 18, 34}},
        {"tilt 51, 1d6 = 4", 51, 0, false, false, 15, 70, {{6, 4}}, 1, {18}},
        {"tidal lock", 23, 2, false, false, 15, 70, {}, 1, {17}},
        {"twin", 23, 0, true, false, 15, 70, {}, 1, {25}},
        {"roche", 23, 0, false, true, 15, 70, {}, 1, {26}},
        {"humid at 30 deg C", 23, 0, false, false, 30, 70, {}, 1, {21}},
        {"humid needs over 25 deg C", 23, 0, false, false, 25, 70, {}, 1, {}},
        {"hot: humid whatever the water", 23, 0, false, false, 36, 0, {}, 1, {21}},
        {"dry seas", 23, 0, false, false, 15, 0, {}, 1, {22}},
        {"too cold for humidity", 23, 0, false, false, 5, 0, {}, 1, {}},
    };
    for (const auto& c : cases) {
        CharacteristicInputs in = QuietTerran();
        in.axial_tilt = c.tilt;
        in.flags = c.flags;
        in.twin = c.twin;
        in.roche = c.roche;
        in.temperature = c.temperature;
        in.swing = 0;
        in.water_pct = c.water;
        // A locked day lasts a year: rotation 8760 h keeps the field weak either way.
        if (c.flags & 2) in.rotation = 8760;
        ScriptedDice dice = Script({kQuietHazards, c.extra, {{100, c.chance}}, kNoTraces});
        uint8_t comp = 2;
        EXPECT_EQ(RunStep(in, comp, dice), c.expected) << c.what;
    }
}

TEST(UnusualCharacteristics, ShortCircuitedDice) {
    // Storms on 1d30 = 1 skip the 1d6; vortex under Dense air; traces of others.
    ScriptedDice dice{{75, 2}, {75, 2}, {50, 2}, {100, 100}, {200, 2},
                      {30, 1},                               // violent storms: no 1d6
                      {50, 2}, {200, 2}, {50, 1}, {50, 1},   // rugged terrain, unstable climate
                      {10, 1},                               // climatic vortex
                      {100, 1},                              // 25 - 5 - 10 + 1 = 11
                      {200, 1}, {100, 1}, {20, 1}};          // artifacts, dead civilisation, wonder
    CharacteristicInputs in = QuietTerran();
    in.atmosphere = 2;
    uint8_t comp = 2;
    EXPECT_EQ(RunStep(in, comp, dice), (std::vector<int>{5, 8, 10, 27, 28, 30, 32}));
}

TEST(UnusualCharacteristics, HazardsCostScore) {
    // Contaminants, meteors, microbes, conjunction: 25 - 5 - 5 - 5 - 20 + 100 = 90.
    ScriptedDice dice{{75, 1}, {75, 1}, {50, 1}, {100, 100}, {200, 2}, {30, 2}, {6, 2},
                      {50, 1}, {200, 1}, {50, 2}, {50, 2}, {100, 100}, {200, 2}};
    uint8_t comp = 2;
    EXPECT_EQ(RunStep(QuietTerran(), comp, dice), (std::vector<int>{2, 3, 6, 7, 9, 19}));
    // The same world with a d100 of 60 lands at 50: Proto-organisms.
    ScriptedDice poorer{{75, 1}, {75, 1}, {50, 1}, {100, 100}, {200, 2}, {30, 2}, {6, 2},
                        {50, 1}, {200, 1}, {50, 2}, {50, 2}, {100, 60}, {200, 2}, {100, 2}};
    EXPECT_EQ(RunStep(QuietTerran(), comp, poorer), (std::vector<int>{2, 3, 6, 7, 9, 34}));
}

}  // namespace
