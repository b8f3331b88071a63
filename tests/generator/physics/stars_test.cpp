/*
 * Checks how a star system is rolled, from reading the type weights out of an ini file to the
 * light and habitable zone derived from finished stars. The generation tests give GenerateStars a
 * script of dice, written as pairs of die size and result, and compare the filled SystemRecord
 * with expected values. The script follows a fixed order: the star count, then type, any sub-roll,
 * subclass and a d6 for each star, with a distance after each companion, and the age last. Where
 * remaining() is checked to be zero, no scripted die was left unrolled.
 */
#include "generator/physics/stars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "common/errors.h"
#include "sector/settings.h"

namespace {

namespace fs = std::filesystem;

// These are running sums, not weights: a type owns the draws from one past the previous sum up to
// its own. 430 after 180 means draws 181 to 430, a weight of 250.
constexpr StellarThresholds kDefaults{{1, 6, 15, 35, 65, 180, 430, 690, 950, 1000}};

class SettingsDir : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name together keep tests that run at the same time out of
        // each other's directory.
        dir_ = fs::temp_directory_path() / ("physa_stars_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that ended before TearDown may have left files under the same name, and an old ini
        // would change what the load finds.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    SettingsFile write(const std::string& body) {
        const fs::path path = dir_ / "vandor.ini";
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before SettingsFile gets the path. Opening truncates, so a second call in one test
        // replaces the first ini.
        std::ofstream(path) << body;
        return SettingsFile(path);
    }
    fs::path dir_;
};

TEST_F(SettingsDir, MissingFileAndKeysGiveTheDefaultRunningSums) {
    EXPECT_EQ(LoadStellarProbabilities(SettingsFile(dir_ / "absent.ini")).sum, kDefaults.sum);
    const SettingsFile file = write("[Stellar Probabilities]\nG_V=400\nM_V=junk\n");
    // G_V=400 takes the place of 250, so its sum is 180 + 400 = 580 and every later sum moves up
    // by 150. The unreadable M_V keeps its default weight of 260, which takes 840 to 1100.
    const StellarThresholds expected{{1, 6, 15, 35, 65, 180, 580, 840, 1100, 1150}};
    EXPECT_EQ(LoadStellarProbabilities(file).sum, expected.sum);
}

// A negative weight (which would hide the types before it) and a running sum past sixteen bits
// stop the load, naming the key, as the alien weights do.
TEST_F(SettingsDir, RunningSumOutsideSixteenBitsStopsTheLoadNamingTheKey) {
    // Pheno=10 and Misc=-5 still total 5, so the negative weight itself has to be refused, not
    // just a negative sum. K_V=65200 comes on top of 430 and gives 65630, past 65535.
    struct Case {
        const char* ini;
        const char* key;
    } cases[] = {
        {"[Stellar Probabilities]\nMisc=-2\n", "\"Misc\""},
        {"[Stellar Probabilities]\nPheno=10\nMisc=-5\n", "\"Misc\""},
        {"[Stellar Probabilities]\nK_V=65200\n", "\"K_V\""},
        {"[Stellar Probabilities]\nF_VII=64586\n", "\"F_VII\""},  // 950 + 64586 = 65536
    };
    for (const Case& c : cases) {
        try {
            LoadStellarProbabilities(write(c.ini));
            ADD_FAILURE() << c.ini << " loaded";
        } catch (const RangeError& e) {
            EXPECT_NE(std::string(e.what()).find(c.key), std::string::npos) << e.what();
        }
    }
}

TEST(GenerateStars, SingleGStarTakesTableValuesAndLongAge) {
    // A count die of 4 leaves one star, and draw 300 falls in 181 to 430, code 5. The subclass is
    // its die less one, 3 - 1 = 2, and the age is the last draw plus 10, 20 + 10 = 30.
    ScriptedDice dice{{10, 4}, {1000, 300}, {10, 3}, {6, 4}, ScriptedDice::Uniform(50, 20)};
    RecordingDiagnostics diagnostics;
    SystemRecord system;
    system.star_mass = {9.0f, 9.0f, 9.0f};  // a reused record
    system.companion_distance = {77, 88};
    GenerateStars(system, true, kDefaults, dice, diagnostics);
    EXPECT_EQ(system.star_count, 1);
    EXPECT_EQ(system.star_type[0], 5);
    EXPECT_EQ(system.star_subclass[0], 2);
    EXPECT_FLOAT_EQ(system.star_mass[0], 1.0f);
    EXPECT_FLOAT_EQ(system.luminosity[0], 1.0f);
    EXPECT_EQ(system.age, 30);
    // The slots of absent companions have to be cleared, or the mass of 9 and the distance of 77
    // set above would pass for part of the new system.
    EXPECT_EQ(system.star_type[1], 0);
    EXPECT_EQ(system.star_mass[1], 0.0f);
    EXPECT_EQ(system.companion_distance[0], 0);
    EXPECT_EQ(dice.remaining(), 0u);
    EXPECT_TRUE(diagnostics.messages.empty());
}

TEST(GenerateStars, BucketBoundariesOfThePrimary) {
    // Types with no weight repeat the sum before them and can't be drawn: draw 1 passes six zeros
    // and stops at 500, code 5. Draw 501 is past every sum and falls to the last type, code 9.
    const StellarThresholds onlyG{{0, 0, 0, 0, 0, 0, 500, 500, 500, 500}};
    // A draw equal to a sum still belongs to that type: 35 is code 2 and 36 starts code 3. Code 8
    // has no range of its own here; it comes from a sub-roll.
    struct Case {
        const StellarThresholds* table;
        int draw;
        int expectedCode;
    } cases[] = {
        {&kDefaults, 7, 1},    {&kDefaults, 15, 1},  {&kDefaults, 16, 2},  {&kDefaults, 35, 2},
        {&kDefaults, 36, 3},   {&kDefaults, 66, 4},  {&kDefaults, 180, 4}, {&kDefaults, 181, 5},
        {&kDefaults, 430, 5},  {&kDefaults, 431, 6}, {&kDefaults, 690, 6}, {&kDefaults, 691, 7},
        {&kDefaults, 950, 7},  {&kDefaults, 951, 9}, {&kDefaults, 1000, 9}, {&onlyG, 1, 5},
        {&onlyG, 500, 5},      {&onlyG, 501, 9},
    };
    for (const Case& c : cases) {
        ScriptedDice dice{{10, 1}, {1000, static_cast<uint32_t>(c.draw)}, {10, 1}, {6, 1}};
        // codes 1..9 with subclass 0 all have mass/luminosity × 1000 of at least 6
        dice.add(ScriptedDice::Uniform(50, 0));
        RecordingDiagnostics diagnostics;
        SystemRecord system;
        GenerateStars(system, false, *c.table, dice, diagnostics);
        EXPECT_EQ(system.star_type[0], c.expectedCode) << "draw " << c.draw;
        EXPECT_EQ(dice.remaining(), 0u) << "draw " << c.draw;
    }
}

TEST(GenerateStars, SpecialAndUnusualSubRolls) {
    // Draw 1 asks for a d10 and draws 2 to 6 for a d5, and that second die picks the code. The
    // draws 2, 3, 4 and 6 show that the place within the range doesn't matter, only the d5.
    struct Case {
        int draw;
        ScriptedDice::Face sub;
        int code;
    } cases[] = {
        {1, {10, 1}, 22}, {1, {10, 2}, 16}, {1, {10, 3}, 17}, {1, {10, 4}, 18}, {1, {10, 5}, 19},
        {1, {10, 7}, 19}, {2, {5, 1}, 10},  {3, {5, 2}, 11},  {4, {5, 3}, 12},  {6, {5, 5}, 8},
    };
    for (const Case& c : cases) {
        ScriptedDice dice{{10, 1}, {1000, static_cast<uint32_t>(c.draw)}, c.sub, {10, 5}, {6, 1}};
        // The age die comes last and its size depends on the code, so the script has to end with
        // the matching one.
        if (c.code == 8) {
            dice.add(ScriptedDice::Uniform(50, 0));
        } else if (c.code >= 10 && c.code <= 12) {
            dice.add(ScriptedDice::Uniform(10, 0));  // supergiants take the short range
        } else {
            dice.add(10, 1);
        }
        RecordingDiagnostics diagnostics;
        SystemRecord system;
        GenerateStars(system, false, kDefaults, dice, diagnostics);
        EXPECT_EQ(system.star_type[0], c.code);
        EXPECT_EQ(dice.remaining(), 0u) << c.code;
        // The subclass die of 5 would give 4, so the zero shows that codes from 16 up drop the
        // roll, though the die is still used.
        if (c.code >= 16) {
            EXPECT_EQ(system.star_subclass[0], 0);
            EXPECT_EQ(system.star_mass[0], 0.0f);
            EXPECT_EQ(system.luminosity[0], 0.0f);
        }
    }
}

TEST(GenerateStars, HottestSupergiantAndNebula) {
    RecordingDiagnostics diagnostics;
    SystemRecord oia;
    // Draw 3 with a d5 of 4 gives code 13, and a d10 of 10 the last subclass, 9. Its age is the d3
    // as rolled, without the 10 added to the longer range.
    ScriptedDice dice{{10, 1}, {1000, 3}, {5, 4}, {10, 10}, {6, 1}, {3, 2}};
    GenerateStars(oia, false, kDefaults, dice, diagnostics);
    EXPECT_EQ(oia.star_type[0], 13);
    EXPECT_EQ(oia.star_subclass[0], 9);
    EXPECT_FLOAT_EQ(oia.star_mass[0], 57.0f);
    EXPECT_FLOAT_EQ(oia.luminosity[0], 470000.0f);
    EXPECT_EQ(oia.age, 2);

    // A nebula keeps its rolled subclass, glows 1d20 and is stored with mass 0.
    SystemRecord nebula;
    // A mass set beforehand shows that the zero is written and not just left over from a new
    // record.
    nebula.star_mass[0] = 3.0f;
    // Sub-roll 9 gives code 15. The d20 for the glow comes right after the subclass die, before
    // the d6, and the closing d5 is the age.
    ScriptedDice more{{10, 1}, {1000, 1}, {10, 9}, {10, 4}, {20, 7}, {6, 1}, {5, 5}};
    GenerateStars(nebula, false, kDefaults, more, diagnostics);
    EXPECT_EQ(nebula.star_type[0], 15);
    EXPECT_EQ(nebula.star_subclass[0], 3);
    EXPECT_EQ(nebula.star_mass[0], 0.0f);
    EXPECT_FLOAT_EQ(nebula.luminosity[0], 7.0f);
    EXPECT_EQ(nebula.age, 5);
    EXPECT_EQ(more.remaining(), 0u);
}

TEST(GenerateStars, DimmerCompanionIsRaisedToOneCodeBelowThePrimary) {
    // K V primary, companion drawn G V (400 after the +200) becomes M V, subclass 4.
    ScriptedDice dice{{10, 5},  {1000, 500}, {10, 1}, {6, 2},                          // primary
                      {1000, 200}, {10, 5}, {6, 2}, {90, 40},                          // companion
                      ScriptedDice::Uniform(50, 0)};
    RecordingDiagnostics diagnostics;
    SystemRecord system;
    GenerateStars(system, false, kDefaults, dice, diagnostics);
    EXPECT_EQ(system.star_count, 2);
    EXPECT_EQ(system.star_type[0], 6);
    // The drawn code 5 is below the primary's 6, so it becomes 6 + 1 = 7. The subclass die still
    // counts, 5 - 1 = 4, and mass and luminosity are checked for the raised type.
    EXPECT_EQ(system.star_type[1], 7);
    EXPECT_EQ(system.star_subclass[1], 4);
    EXPECT_FLOAT_EQ(system.star_mass[1], 0.372f);
    EXPECT_FLOAT_EQ(system.luminosity[1], 0.0244f);
    // A near companion lies at the d90 plus 10, here 40 + 10.
    EXPECT_EQ(system.companion_distance[0], 50);
    EXPECT_EQ(system.age, 10);
    EXPECT_EQ(dice.remaining(), 0u);
}

TEST(GenerateStars, CompanionOfThePrimarysOwnCodeKeepsIt) {
    // The other side of the raise: a K V companion (500 after the +200) beside a K V primary.
    ScriptedDice dice{{10, 5},  {1000, 500}, {10, 1}, {6, 2},
                      {1000, 300}, {10, 5}, {6, 2}, {90, 40},
                      ScriptedDice::Uniform(50, 0)};
    RecordingDiagnostics diagnostics;
    SystemRecord system;
    GenerateStars(system, false, kDefaults, dice, diagnostics);
    EXPECT_EQ(system.star_type[0], 6);
    // Equal codes are not raised; a comparison that included equality would give 7 here.
    EXPECT_EQ(system.star_type[1], 6);
    EXPECT_EQ(system.star_subclass[1], 4);
    EXPECT_EQ(dice.remaining(), 0u);
}

TEST(GenerateStars, SpecialCompanionStaysBesideAnOrdinaryPrimary) {
    // Companions add 200 to their draw, so with the default sums the lowest total is 201 and the
    // special range is out of reach. Here that range runs to 500: the companion's 100 + 200 = 300
    // lands in it, while the primary's 600 gives code 5.
    const StellarThresholds table{{500, 500, 500, 500, 500, 500, 1000, 1000, 1000, 1000}};
    // A companion die of 1 sends it far even around a light primary.
    ScriptedDice dice{{10, 6}, {1000, 600}, {10, 1}, {6, 3},
                      {1000, 100}, {10, 3}, {10, 6}, {6, 1}, {950, 1},
                      ScriptedDice::Uniform(50, 0)};
    RecordingDiagnostics diagnostics;
    SystemRecord system;
    GenerateStars(system, false, table, dice, diagnostics);
    EXPECT_EQ(system.star_count, 2);
    EXPECT_EQ(system.star_type[0], 5);
    EXPECT_EQ(system.star_type[1], 17);
    EXPECT_EQ(system.star_subclass[1], 0);
    EXPECT_EQ(system.star_mass[1], 0.0f);
    // A far companion lies at the d950 plus 50, so the lowest roll gives 51.
    EXPECT_EQ(system.companion_distance[0], 51);
    EXPECT_EQ(dice.remaining(), 0u);
}

TEST(GenerateStars, BrightPrimaryKeepsOneStarAndPlacesCompanionsFar) {
    // A II primary of mass 14: companions go far, then the > 10 rule rerolls the distance.
    ScriptedDice dice{{10, 9},
                      {1000, 10}, {10, 1}, {6, 6},                         // A II, subclass 0
                      {1000, 1}, {10, 1}, {6, 6}, {950, 100}, {700, 100},  // 201: G V
                      {1000, 900}, {10, 7}, {6, 1}, {950, 5}, {700, 700},  // capped at 1000: F VII
                      ScriptedDice::Uniform(50, 49)};
    RecordingDiagnostics diagnostics;
    SystemRecord system;
    GenerateStars(system, false, kDefaults, dice, diagnostics);
    EXPECT_EQ(system.star_count, 1);
    // The companions keep their type, mass and distance in the record although star_count is 1, so
    // a filled slot doesn't prove that a star counts. Their luminosity is zero.
    EXPECT_EQ(system.star_type[1], 5);
    EXPECT_EQ(system.star_type[2], 9);
    // Code 9 has no subclass: the die of 7 is rolled but not kept.
    EXPECT_EQ(system.star_subclass[2], 0);
    EXPECT_FLOAT_EQ(system.star_mass[2], 0.8f);
    // The second roll replaces the first, as the d700 plus 300: 100 + 300 = 400 and 700 + 300 =
    // 1000. The d950 is still rolled before it.
    EXPECT_EQ(system.companion_distance[0], 400);
    EXPECT_EQ(system.companion_distance[1], 1000);
    EXPECT_EQ(system.luminosity[1], 0.0f);
    EXPECT_EQ(system.luminosity[2], 0.0f);
    EXPECT_EQ(system.age, 59);
    EXPECT_EQ(dice.remaining(), 0u);
}

TEST(GenerateStars, HeavyPrimaryPushesEveryCompanionOut) {
    // F IV subclass 0 (2.5 solar masses): far distance even on a companion die of 6.
    ScriptedDice dice{{10, 5}, {1000, 50}, {10, 1}, {6, 6},
                      {1000, 800}, {10, 1}, {6, 6}, {950, 950},
                      ScriptedDice::Uniform(50, 0)};
    RecordingDiagnostics diagnostics;
    SystemRecord system;
    GenerateStars(system, false, kDefaults, dice, diagnostics);
    EXPECT_EQ(system.star_type[0], 3);
    EXPECT_EQ(system.star_count, 2);
    // 950 + 50 = 1000. A mass of 2.5 is not above 10, so the script holds no d700 for a second
    // distance roll.
    EXPECT_EQ(system.companion_distance[0], 1000);
    EXPECT_EQ(dice.remaining(), 0u);
}

TEST(EffectiveLuminosity, OtherStarsShineThroughTheRootOfTheirDistance) {
    SystemRecord system;
    system.luminosity = {1.0f, 4.0f, 9.0f};
    system.companion_distance = {40, 90};  // 4 and 9 A.U.
    // All three slots hold values, but only the stars within star_count may add light or count for
    // the nearest distance.
    system.star_count = 1;
    EXPECT_FLOAT_EQ(EffectiveLuminosity(system, 1), 1.0f);
    EXPECT_EQ(MinCompanionDistance(system), 0.0f);
    system.star_count = 2;
    // Another star adds its luminosity divided by the root of the distance in A.U.: 1 + 4 / 2 = 3
    // seen from the first star, 4 + 1 / 2 = 4.5 from the second.
    EXPECT_FLOAT_EQ(EffectiveLuminosity(system, 1), 3.0f);
    EXPECT_FLOAT_EQ(EffectiveLuminosity(system, 2), 4.5f);
    EXPECT_EQ(MinCompanionDistance(system), 40.0f);
    system.star_count = 3;
    EXPECT_FLOAT_EQ(EffectiveLuminosity(system, 1), 6.0f);
    // The two companions are taken to be 4 + 9 = 13 A.U. apart, the sum of their distances from
    // the primary.
    EXPECT_FLOAT_EQ(EffectiveLuminosity(system, 2), 4.0f + 0.5f + 9.0f / std::sqrt(13.0f));
    EXPECT_FLOAT_EQ(EffectiveLuminosity(system, 3), 9.0f + 1.0f / 3.0f + 4.0f / std::sqrt(13.0f));
    // With the nearer companion in the second slot, the minimum can't come from the first slot
    // alone.
    system.companion_distance = {90, 40};
    EXPECT_EQ(MinCompanionDistance(system), 40.0f);
}

// The bounds are 8, 10 and 12 times the root of the luminosity, so 4.0 gives 16, 20 and 24. At
// 0.001 all three fall below one and become 0, but mid is lifted to 1 and can then lie beyond
// outer.
TEST(HabitableZone, BoundsAndTheMidMinimum) {
    struct Case {
        float l;
        int inner, mid, outer;
    } cases[] = {{1.0f, 8, 10, 12}, {4.0f, 16, 20, 24}, {0.25f, 4, 5, 6}, {0.0f, 0, 1, 0}, {0.001f, 0, 1, 0}};
    for (const Case& c : cases) {
        const HabitableZone zone = ComputeHabitableZone(c.l);
        EXPECT_EQ(zone.inner, c.inner) << c.l;
        EXPECT_EQ(zone.mid, c.mid) << c.l;
        EXPECT_EQ(zone.outer, c.outer) << c.l;
    }
}

}  // namespace
