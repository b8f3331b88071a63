/*
 * Tests how alien group weights are loaded from a settings file and how a race is built from dice.
 * The settings tests write small ini texts into a directory of their own and compare the running
 * totals. Two generator tests script each roll, which fixes one path through the steps and pins
 * the order in which dice are drawn. The last test feeds seeded random worlds to the generator and
 * passes each race to CheckInvariants, which holds the rules that must be true whatever was
 * rolled.
 */
#include "generator/life/race.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <unistd.h>

#include "common/bits.h"
#include "common/errors.h"
#include "generator/life/life_codes.h"

namespace {

namespace fs = std::filesystem;

// A settings file in a fresh directory, removed with the test.
class SettingsFixture : public ::testing::Test {
protected:
    // The process id and the test name together keep tests that run at the same time out of each
    // other's directories.
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("life_test_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    SettingsFile write(const std::string& text) {
        const fs::path path = dir_ / "vandor.ini";
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before SettingsFile gets the path. A later call in the same test replaces the text.
        std::ofstream(path) << text;
        return SettingsFile(path);
    }
    fs::path dir_;
};

using Thresholds = std::array<uint8_t, 6>;

TEST_F(SettingsFixture, MissingFileOrKeysGiveTheDefaults) {
    EXPECT_EQ(LoadAlienProbabilities(SettingsFile(dir_ / "absent.ini")).thresholds,
              (Thresholds{20, 50, 65, 80, 95, 100}));
    // The default weights are 20, 30, 15, 15, 15 and 5. Human becomes 10, "lots" is no number so
    // Animal stays 30, and the key "exotic" matches despite its case: 10, 40, 55, 70, 85, then 85
    // + 40 = 125. The total need not be 100.
    const SettingsFile partial = write("[Alien Probabilities]\nHuman=10\nAnimal=lots\nexotic=40\n");
    EXPECT_EQ(LoadAlienProbabilities(partial).thresholds, (Thresholds{10, 40, 55, 70, 85, 125}));
}

TEST_F(SettingsFixture, RunningTotalUpTo255) {
    // 200 + 55 = 255 is the most a uint8_t threshold can hold; the zero weights after it repeat
    // the total.
    const SettingsFile full = write("[Alien Probabilities]\nHuman=200\nAnimal=55\nReptile=0\nInsect=0\nMisc=0\nExotic=0\n");
    EXPECT_EQ(LoadAlienProbabilities(full).thresholds, (Thresholds{200, 255, 255, 255, 255, 255}));
}

TEST_F(SettingsFixture, WeightsBreakingTheRangeNameTheirKey) {
    // Animal brings the total to 256, one too many, and Misc is negative. Exotic comes on top of
    // 95 from the defaults, a sum beyond a 32-bit int, so it must be refused rather than wrap
    // round to a small total.
    const std::pair<const char*, const char*> cases[] = {
        {"[Alien Probabilities]\nHuman=200\nAnimal=56\n", "\"Animal\""},
        {"[Alien Probabilities]\nMisc=-1\n", "\"Misc\""},
        {"[Alien Probabilities]\nExotic=2147483647\n", "\"Exotic\""},
    };
    for (auto [text, key] : cases) {
        const SettingsFile settings = write(text);
        try {
            LoadAlienProbabilities(settings);
            // Reached only if nothing was thrown. An exception of another type is not caught here
            // and fails the test too.
            ADD_FAILURE() << "accepted " << text;
        } catch (const RangeError& e) {
            EXPECT_NE(std::string(e.what()).find(key), std::string::npos) << e.what();
        }
    }
}

// One warm-blooded Human on an earthlike world, every die of every step in the driver's order.
TEST(GenerateAlienRace, EveryStepInOrder) {
    // Each pair gives the sides of a die and the value it shows. They are used up in the order the
    // generator draws, so a roll added, dropped or moved in any step shifts all later ones and
    // this list must follow.
    ScriptedDice dice{
        {100, 10},                                   // environment: Land-dwelling
        {100, 50},                                   // warm-blooded
        {80, 10}, {10, 5}, {10, 5},                  // Human, two pairs, soft skin
        {3, 2}, {10, 5}, {3, 1}, {11, 8},            // stays carbon; one colour, Brown
        {10, 5},                                     // pair 1 Arms
        {100, 50}, {100, 50}, {100, 50},             // Omnivore, two sexes, live-bearing
        {100, 50}, {70, 20}, {180, 70},              // 70 kg, 170 cm
        {12, 3},                                     // Humanoid
        {18, 10}, {18, 10}, {18, 10}, {18, 10}, {18, 10}, {18, 10}, {18, 10},
        {4, 2},                                      // body
        {1000, 500},                                 // E = 620: level 3
        {4, 2}, {4, 2}, {4, 2}, {4, 2},              // mind
        {3, 2}, {3, 2}, {3, 2},                      // speed
        {60, 30}, {15, 6},                           // lifespan
        {25, 15}, {12, 6},                           // art, individualism
        {2, 2}, {2, 1}, {2, 1}, {92, 14},            // one ability: Night vision
        {100, 5}, {100, 100}, {100, 100}, {100, 100}, {100, 100}, {100, 3}, {100, 100}, {100, 100},
        {12, 5}, {50, 20}, {3, 2}, {11, 3},          // Short hair, Yellow
        {10, 1}, {100, 50}, {20, 10}, {3, 2}, {11, 6},  // round pupils, two eyes, Green
        {10, 9}, {100, 50},                          // Republic
        {8, 2}, {3, 2}, {10, 7},                     // Monotheism, faith 7
    };
    RecordingDiagnostics diagnostics;
    const AlienRecord race =
        GenerateAlienRace(dice, diagnostics, AlienProbabilities{}, 20, composition::kNitrogenOxygen, 1, 1.0f, 7, false, 100);
    // A roll left over would mean that a step drew fewer dice than expected.
    EXPECT_EQ(dice.remaining(), 0u);
    EXPECT_TRUE(diagnostics.messages.empty());

    // Fields not set here keep the defaults of AlienRecord and are compared as well.
    AlienRecord expected;
    expected.planet_id = 7;
    expected.environment = environment::kLandDwelling;
    expected.biology = biology::kCarbon;
    expected.limb_pairs = 2;
    expected.limb_type = {limb::kArms, limb::kLegs};
    expected.diet = diet::kOmnivore;
    expected.reproduction = 3;
    expected.reproduction_method = 3;
    expected.government = 13;
    expected.body_cover = cover::kSoftSkinned;
    expected.appearance = appearance::kHumanoid;
    expected.mass = 70;
    expected.size = 170;
    // All seven traits were rolled as 10 on an 18-sided die and end as 12, two above the roll.
    expected.militancy = expected.determination = expected.racial_tolerance = expected.progressiveness = 12;
    expected.loyalty = expected.social_cohesion = expected.psi_power = 12;
    expected.tech_level = 3;
    expected.body = 9;
    expected.mind = 7;
    expected.speed = 11;
    expected.lifespan = 10;
    expected.art = 9;
    expected.individualism = 9;
    expected.spatial_age = 0;
    // Flag numbers are the numbers rolled: ability 14 from the 92-sided die, and colours 8, 3 and
    // 6 from the 11-sided ones for body, hair and eyes.
    SetFlag(expected.abilities, 14);
    SetFlag(expected.body_colours, 8);
    SetFlag(expected.hair_colours, 3);
    for (int f : {3, 5, 11}) SetFlag(expected.body_features, f);
    SetFlag(expected.eye_colours, 6);
    SetFlag(expected.eye_features, 11);
    expected.hair = 8;
    expected.religion = 4;
    expected.faith = 7;

    std::array<uint8_t, AlienRecord::kSize> got{}, want{};
    Encode(race, got.data());
    Encode(expected, want.data());
    // Comparing the encoded bytes covers each stored field without naming it, and the index
    // printed leads to the field that differs.
    for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], want[i]) << "byte " << i;
}

// The race is rolled at level 1 and raised to 6 only because it is a Mechanoid. Government,
// religion and the level-dependent ability must be settled before that, or they would be judged at
// level 6.
TEST(GenerateAlienRace, MechanoidFloorComesAfterSociety) {
    ScriptedDice dice{
        {100, 10}, {100, 20},                        // Land-dwelling, cold-blooded
        {80, 80}, {100, 50}, {6, 2},                 // Exotic: two pairs, Metallic
        {3, 2}, {10, 1}, {3, 1}, {11, 15},           // not carbon, so no change; Silver
        {10, 5},
        {100, 50}, {100, 50}, {100, 50},             // Omnivore, two sexes, egg-laying
        {100, 50}, {70, 20}, {180, 70},
        {20, 2},                                     // Mechanoid; Solar Energy, feeds
        {18, 1}, {18, 1}, {18, 1}, {18, 1}, {18, 1}, {18, 1}, {18, 1},
        {4, 1}, {1000, 1},                           // E = 31: level 1
        {4, 1}, {4, 1}, {4, 1}, {4, 1}, {3, 1}, {3, 1}, {3, 1},
        {60, 1}, {5, 1}, {25, 1}, {12, 1},
        {2, 1}, {2, 1}, {2, 1},                      // no ability drawn
        {100, 100}, {100, 100}, {100, 100}, {100, 100}, {100, 100}, {100, 100}, {100, 100}, {100, 100},
        {10, 2}, {100, 100}, {20, 20}, {3, 1}, {11, 1},  // no hair; no pupil
        {7, 7},                                      // Theocracy, chosen at level 1
        {5, 2}, {5, 3},                              // Polytheism, faith 8
    };
    SilentDiagnostics diagnostics;
    const AlienRecord race =
        GenerateAlienRace(dice, diagnostics, AlienProbabilities{}, 20, composition::kNitrogenOxygen, 1, 1.0f, 0, false, 100);
    EXPECT_EQ(dice.remaining(), 0u);
    EXPECT_EQ(race.appearance, appearance::kMechanoid);
    EXPECT_EQ(race.tech_level, 6);
    // The government die has 7 sides at this level, against 10 for the level 3 race above, so
    // raising the level earlier would ask for a different roll.
    EXPECT_EQ(race.government, government::kTheocracy);
    EXPECT_EQ(race.religion, 2);
    // For a Theocracy the five-sided faith roll counts from 5, so 3 gives 8 and the result stays
    // within 6 to 10.
    EXPECT_EQ(race.faith, 8);
    // The diet was first rolled as Omnivore; the Mechanoid appearance, drawn later, replaces it.
    EXPECT_EQ(race.diet, diet::kSolarEnergy);
    EXPECT_EQ(race.individualism, 6);  // 1 + Round(6.8) - 2
    EXPECT_EQ(race.spatial_age, 0);
    EXPECT_FALSE(TestFlag(race.abilities, 82)) << "judged at level 1";
}

// The world a race was generated for, kept beside the result because several rules depend on it.
struct Inputs {
    int16_t temperature;
    uint8_t atmosphere_comp, planet_type;
    float gravity;
    bool tot_al_disable;
    uint8_t max_spatial_age;
};

// Rules that hold for every race, whatever the dice.
void CheckInvariants(const AlienRecord& r, const Inputs& in, int32_t planet) {
    // Adds these inputs to each failure reported below, so that a bad case can be identified from
    // the output.
    SCOPED_TRACE("temperature " + std::to_string(in.temperature) + " atm " + std::to_string(in.atmosphere_comp) +
                 " type " + std::to_string(in.planet_type) + " g " + std::to_string(in.gravity) + " tad " +
                 std::to_string(in.tot_al_disable));
    EXPECT_EQ(r.planet_id, planet);
    // A failed ASSERT leaves only this function; the caller has to look at HasFailure itself.
    ASSERT_TRUE(r.environment >= 1 && r.environment <= 5);
    if (in.gravity > 2.0f) {
        EXPECT_NE(r.environment, environment::kFlying);
    }
    if (in.planet_type == 12) {
        EXPECT_TRUE(r.environment == 3 || r.environment == 4);
    }
    if (in.planet_type == 8) {
        EXPECT_NE(r.environment, environment::kAquatic);
    }
    EXPECT_TRUE(r.biology >= 1 && r.biology <= 9);
    EXPECT_TRUE(r.body_cover >= 1 && r.body_cover <= 12);
    EXPECT_TRUE(r.appearance >= 1 && r.appearance <= 26);
    if (in.tot_al_disable) {
        EXPECT_NE(r.appearance, appearance::kTotallyAlien);
    }
    EXPECT_LE(r.limb_pairs, 10);
    if (r.appearance == appearance::kEnergetic || r.appearance == appearance::kLiquid ||
        r.appearance == appearance::kGaseous) {
        EXPECT_EQ(r.limb_pairs, 0);
    }
    EXPECT_TRUE(r.diet >= 1 && r.diet <= 8);
    EXPECT_TRUE(r.reproduction >= 1 && r.reproduction <= 5);
    EXPECT_TRUE(r.reproduction_method >= 1 && r.reproduction_method <= 4);
    EXPECT_TRUE(r.mass >= 1 && r.mass <= 1100);
    EXPECT_GE(r.size, 1);
    for (uint8_t trait : {r.militancy, r.determination, r.racial_tolerance, r.progressiveness, r.loyalty,
                          r.social_cohesion, r.psi_power}) {
        EXPECT_TRUE(trait >= 2 && trait <= 20);
    }
    EXPECT_TRUE(r.tech_level >= 1 && r.tech_level <= 10);
    // The order of the branches matters: the Mechanoid floor of 6 wins over the cap of 2 for this
    // atmosphere.
    if (r.appearance == appearance::kMechanoid) {
        EXPECT_GE(r.tech_level, 6);
    } else if (in.atmosphere_comp == composition::kNitrogenSulfuricAcid) {
        EXPECT_LE(r.tech_level, 2);
    }
    EXPECT_LE(r.spatial_age, in.max_spatial_age);
    // Any time in space needs level 6, but level 6 does not require time in space.
    if (r.spatial_age > 0) {
        EXPECT_GE(r.tech_level, 6);
    }
    EXPECT_TRUE(r.art >= 1 && r.art <= 20);
    EXPECT_TRUE(r.individualism >= 1 && r.individualism <= 20);
    EXPECT_GE(r.mind, 1);
    EXPECT_TRUE(r.government >= 1 && r.government <= 25);
    EXPECT_TRUE(r.religion >= 1 && r.religion <= 11);
    // Religions 8 and 9 carry no faith at all, while each other religion needs at least 1.
    if (r.religion == 8 || r.religion == 9) {
        EXPECT_EQ(r.faith, 0);
    } else {
        EXPECT_TRUE(r.faith >= 1 && r.faith <= 10);
    }
    // Stricter than the rule above: a Theocracy needs a faith of 6 or more, which also rules out
    // religions 8 and 9.
    if (r.government == government::kTheocracy) {
        EXPECT_TRUE(r.faith >= 6 && r.faith <= 10);
        EXPECT_TRUE(r.religion != 8 && r.religion != 9);
    }
    // Blindness: ability 59 exactly when No eyes, and then no eye colours nor Infrared vision.
    const bool blind = TestFlag(r.abilities, ability::kBlind);
    // Comparing the two flags checks both directions: neither may be set without the other.
    EXPECT_EQ(TestFlag(r.eye_features, 1), blind);
    if (blind) {
        EXPECT_EQ(r.eye_colours, (std::array<uint8_t, 2>{}));
        EXPECT_FALSE(TestFlag(r.abilities, 13));
        for (int sight : {4, 5, 10, 13, 14, 21, 29, 38, 47, 56, 58}) EXPECT_FALSE(TestFlag(r.abilities, sight)) << sight;
    }
    if (in.temperature < 5) {
        EXPECT_FALSE(TestFlag(r.abilities, 51)) << "cold worlds breed warm blood";
    }
    if (TestFlag(r.abilities, 51)) {
        EXPECT_FALSE(TestFlag(r.abilities, 9));
    }
    if (r.appearance == appearance::kEnergetic) {
        EXPECT_TRUE(TestFlag(r.abilities, 25));
    }
    if (TestFlag(r.abilities, 32)) {
        EXPECT_EQ(r.speed, 0);
        EXPECT_GE(r.lifespan, 10);
    }
    // Each flag counts as 0 or 1, so the sum shows that exactly one of the three colour schemes is
    // set.
    const int schemes = TestFlag(r.body_features, 11) + TestFlag(r.body_features, 12) + TestFlag(r.body_features, 13);
    EXPECT_EQ(schemes, 1);
    EXPECT_TRUE(r.hair >= 1 && r.hair <= 8);
    // Only hair type 1 may go without a colour; the others need at least one flag in the two
    // bytes.
    if (r.hair != 1) {
        EXPECT_NE(r.hair_colours, (std::array<uint8_t, 2>{}));
    }
    EXPECT_TRUE(r.name.empty());
}

TEST(GenerateAlienRace, RandomRacesKeepTheRules) {
    RandomDice dice(20261215);
    // The worlds have a generator of their own, so a change in how many dice a race draws does not
    // alter the sequence of inputs. Both seeds are fixed, which makes a failure repeatable.
    std::mt19937 inputs(7);
    const AlienProbabilities defaults;
    SilentDiagnostics diagnostics;
    for (int i = 0; i < 20000; ++i) {
        Inputs in;
        // Gives -110 to 149. The remainder is unsigned and must become an int before the
        // subtraction, or small values would wrap round.
        in.temperature = static_cast<int16_t>(static_cast<int>(inputs() % 260) - 110);
        in.atmosphere_comp = static_cast<uint8_t>(1 + inputs() % 21);
        in.planet_type = static_cast<uint8_t>(1 + inputs() % 23);
        // Runs from 0.05 to 3.04, on both sides of the 2.0 above which no race may fly.
        in.gravity = static_cast<float>(inputs() % 300) / 100.0f + 0.05f;
        in.tot_al_disable = inputs() % 2 == 0;
        in.max_spatial_age = static_cast<uint8_t>(inputs() % 130);
        const AlienRecord race = GenerateAlienRace(dice, diagnostics, defaults, in.temperature, in.atmosphere_comp,
                                                   in.planet_type, in.gravity, i, in.tot_al_disable,
                                                   in.max_spatial_age);
        CheckInvariants(race, in, i);
        // Stops at the first bad race instead of repeating the same failure for thousands more.
        if (::testing::Test::HasFailure()) break;
    }
}

}  // namespace
