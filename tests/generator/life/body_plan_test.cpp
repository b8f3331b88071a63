/*
 * Feeds fixed die faces to the steps that build an alien body and compares the results with values
 * worked out by hand. A table row holds the faces in the order the step asks for them, the inputs
 * and the expected codes; a dice object is built from the faces, and the step draws from it and
 * fills a race record or returns a code. Many tests then require that no face is left over, so the
 * number of dice drawn counts as much as the result. Steps are called alone, so whatever an
 * earlier step would have left in the record or the wing and fin flags is set by hand.
 */
#include "generator/life/body_plan.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/bits.h"
#include "generator/life/life_codes.h"

namespace {

using Faces = std::vector<ScriptedDice::Face>;

// Queues the faces in table order, so the first face of a row is the first die the code under test
// receives. A face is the number of sides followed by the value: {100, 75} is a d100 showing 75.
ScriptedDice Script(const Faces& faces) {
    ScriptedDice dice;
    for (const auto& f : faces) dice.add(f);
    return dice;
}

// Turns a two-byte flag set into an ascending list. Flags are numbered from 1 to 16, not from 0.
// The order of setting and any repeats are lost, so draws of 3, 3 and 1 read back as {1, 3}.
std::vector<int> Flags(const std::array<uint8_t, 2>& set) {
    std::vector<int> out;
    for (int f = 1; f <= 16; ++f) {
        if (TestFlag(set, f)) out.push_back(f);
    }
    return out;
}

// The d100 gives Land-dwelling up to 75, Burrowing at 76 and 77, Amphibious from 78 to 91, Aquatic
// from 92 to 94 and Flying from 95. Gravity and planet type then correct that band. On type 12 a
// second die, a d10, decides instead: 3 gives Amphibious and 4 gives Aquatic, even at 3.0 g after
// a roll of Flying.
TEST(RollEnvironment, BandsThenWorldCorrections) {
    struct Case {
        Faces faces;
        float gravity;
        uint8_t planet_type;
        uint8_t expected;
    };
    const Case cases[] = {
        {{{100, 75}}, 1.0f, 1, environment::kLandDwelling},
        {{{100, 76}}, 1.0f, 1, environment::kBurrowing},
        {{{100, 77}}, 1.0f, 1, environment::kBurrowing},
        {{{100, 78}}, 1.0f, 1, environment::kAmphibious},
        {{{100, 91}}, 1.0f, 1, environment::kAmphibious},
        {{{100, 92}}, 1.0f, 1, environment::kAquatic},
        {{{100, 94}}, 1.0f, 1, environment::kAquatic},
        {{{100, 95}}, 1.0f, 1, environment::kFlying},
        {{{100, 95}}, 2.0f, 1, environment::kFlying},        // heavy only above 2.0 g
        {{{100, 95}}, 2.01f, 1, environment::kLandDwelling},
        {{{100, 94}}, 1.0f, 8, environment::kAmphibious},    // no sea on an Arid world
        {{{100, 95}}, 1.0f, 8, environment::kFlying},
        {{{100, 1}, {10, 3}}, 1.0f, 12, environment::kAmphibious},  // Ocean rerolls whatever came
        {{{100, 95}, {10, 4}}, 3.0f, 12, environment::kAquatic},
    };
    for (const Case& c : cases) {
        ScriptedDice dice = Script(c.faces);
        EXPECT_EQ(RollEnvironment(dice, c.gravity, c.planet_type), c.expected) << "first roll " << c.faces[0].value;
        // Zero left over shows that type 12 drew its d10; the other rows hold nothing but the
        // d100.
        EXPECT_EQ(dice.remaining(), 0u);
    }
}

// Blood is warm when the d100 is above 20: a 20 fails at temperature 5 and a 21 passes at 40.
// Below 5 the value no longer matters, so 20 passes at 4 and 1 passes at -100. The calls share one
// script, so reordering them changes the face each one gets.
TEST(RollWarmBlooded, ColdWorldsAlwaysWarm) {
    ScriptedDice dice{{100, 20}, {100, 21}, {100, 20}, {100, 1}};
    EXPECT_FALSE(RollWarmBlooded(dice, 5));
    EXPECT_TRUE(RollWarmBlooded(dice, 40));
    EXPECT_TRUE(RollWarmBlooded(dice, 4));
    EXPECT_TRUE(RollWarmBlooded(dice, -100));
}

// Thresholds are running totals, and a roll equal to one still belongs to its category. With the
// defaults 20 goes to category 1 and 21 to category 2, while category 6 is left with 96 to 100.
TEST(CategoryForRoll, DefaultThresholdsAndEdges) {
    const AlienProbabilities defaults;
    const std::pair<int, int> cases[] = {{1, 1},  {20, 1}, {21, 2}, {50, 2},  {51, 3}, {65, 3},
                                         {66, 4}, {80, 4}, {81, 5}, {95, 5}, {96, 6}, {100, 6}};
    for (auto [roll, expected] : cases) EXPECT_EQ(CategoryForRoll(defaults, roll), expected) << roll;
}

// A roll above the last total still has to yield a category. It is the last one with a share of
// its own, meaning a threshold higher than the one before it: 61 against a total of 60 lands in
// Exotic.
TEST(CategoryForRoll, RollPastLastThresholdGoesToLastAllowedCategory) {
    AlienProbabilities table;
    table.thresholds = {10, 20, 30, 40, 50, 60};
    EXPECT_EQ(CategoryForRoll(table, 61), category::kExotic);
    // The four entries after Animal repeat its 70 and so have no share. A 75 passes every
    // threshold and falls back to Animal, not to Exotic.
    table.thresholds = {40, 70, 70, 70, 70, 70};  // only Human and Animal allowed
    EXPECT_EQ(CategoryForRoll(table, 75), category::kAnimal);
    // With no share anywhere there is no last allowed category, and the result is Animal.
    table.thresholds = {0, 0, 0, 0, 0, 0};
    EXPECT_EQ(CategoryForRoll(table, 1), category::kAnimal);
}

// The d80 is used as it is for warm blood and has 20 added for cold blood before the table is
// read. With the default table a warm race therefore stops at 80, category 4, and Misc and Exotic
// are left to cold ones: 61 becomes 81, category 5, and 76 becomes 96, category 6. The dice that
// follow depend on the category, which is why rows differ in length.
TEST(ChooseCategory, FirstBodyPlanPerCategory) {
    struct Case {
        bool warm;
        Faces faces;
        int category;
        uint8_t limb_pairs, biology, body_cover;
    };
    // The category 3 rows take a single d10 for the limb pairs, because their cover is Scaled
    // without a roll. The rows for categories 1, 2 and 4 need another die after the d10.
    const Case cases[] = {
        {true, {{80, 20}, {10, 1}, {10, 2}}, 1, 3, 1, cover::kThickSkinned},
        {true, {{80, 1}, {10, 2}, {10, 3}}, 1, 2, 1, cover::kSoftSkinned},
        {true, {{80, 21}, {10, 5}, {100, 96}}, 2, 2, 1, cover::kFeathered},
        {true, {{80, 50}, {10, 1}, {100, 60}}, 2, 3, 1, cover::kSpiny},
        {true, {{80, 51}, {10, 1}}, 3, 0, 1, cover::kScaled},
        {true, {{80, 65}, {10, 10}}, 3, 3, 1, cover::kScaled},
        {true, {{80, 80}, {10, 10}, {6, 6}}, 4, 10, 1, cover::kHardShelled},
        {false, {{80, 1}, {10, 5}, {100, 61}}, 2, 2, 1, cover::kFurred},  // cold: 21, never Human
        // Misc: stone skin keeps at most two pairs.
        {false, {{80, 61}, {100, 99}, {6, 3}, {100, 30}}, 5, 2, biology::kSilicon, cover::kStoneSkinned},
        {false, {{80, 75}, {100, 50}, {100, 70}, {10, 8}}, 5, 2, 1, cover::kMiscleanous},
        {false, {{80, 75}, {100, 50}, {100, 70}, {10, 3}}, 5, 2, 1, cover::kFurred},
        {false, {{80, 61}, {100, 80}, {100, 63}}, 5, 0, 1, cover::kSoftSkinned},
        {false, {{80, 61}, {100, 6}, {100, 55}}, 5, 0, biology::kSiliconCrystalline, cover::kCrystalSkinned},
        // Exotic.
        {false, {{80, 80}, {100, 80}, {6, 5}}, 6, 0, biology::kLiquid, cover::kMiscleanous},
        {false, {{80, 80}, {100, 80}, {6, 6}}, 6, 0, biology::kGaseous, cover::kMiscleanous},
        {false, {{80, 76}, {100, 91}, {6, 2}}, 6, 4, biology::kMetallicCrystalline, cover::kMetallic},
        {false, {{80, 76}, {100, 71}, {6, 1}}, 6, 3, biology::kEnergy, cover::kMiscleanous},
    };
    const AlienProbabilities defaults;
    for (const Case& c : cases) {
        ScriptedDice dice = Script(c.faces);
        AlienRecord race;
        EXPECT_EQ(ChooseCategory(dice, defaults, c.warm, race), c.category) << c.faces[0].value;
        EXPECT_EQ(race.limb_pairs, c.limb_pairs) << c.faces[0].value;
        EXPECT_EQ(race.biology, c.biology) << c.faces[0].value;
        EXPECT_EQ(race.body_cover, c.body_cover) << c.faces[0].value;
        EXPECT_EQ(dice.remaining(), 0u);
    }
}

// One row for the biology step. The test sets the cover to Soft-skinned before the call, so any
// other cover_after was written by the step.
struct BiologyCase {
    uint8_t atmosphere;
    uint8_t biology;  // before
    Faces faces;
    uint8_t biology_after, cover_after;
};

// A d3 comes first in any air. Away from atmosphere 2 a d3 of 1 changes a carbon race, and the
// next d10 picks the new biology: 4 gives Sulfur, 2 gives Silicon. In atmosphere 2 the d3 is drawn
// but has no effect; a d10 of 1 makes the change there, and a further d10 picks, 7 giving Exotic.
// The Liquid row shows that a race which is not carbon draws no picking die.
TEST(ChooseBiologyAndColours, NonCarbonChanceAndAtmospherePull) {
    // Every case ends with one colour draw of White (d3 1, d11 1): one colour, no scheme roll.
    const BiologyCase cases[] = {
        // Away from Nitrogen/Oxygen a d3 of 1 changes a carbon race; no d10 follows.
        {3, 1, {{3, 1}, {10, 4}}, biology::kSulfur, cover::kSoftSkinned},
        {3, 1, {{3, 1}, {10, 2}}, biology::kSilicon, cover::kStoneSkinned},
        {3, 1, {{3, 2}, {10, 1}}, 1, cover::kSoftSkinned},  // the d10 chance is for Nitrogen/Oxygen only
        // Under Nitrogen/Oxygen the d3 never changes the race, the d10 does.
        {2, 1, {{3, 1}, {10, 1}, {10, 7}}, biology::kExotic, cover::kSoftSkinned},
        {2, 1, {{3, 1}, {10, 2}}, 1, cover::kSoftSkinned},
        {2, biology::kLiquid, {{3, 1}, {10, 1}}, biology::kLiquid, cover::kSoftSkinned},
        // Atmosphere pull, whatever the biology.
        {11, biology::kGaseous, {{3, 2}, {10, 5}, {3, 2}}, biology::kSilicon, cover::kStoneSkinned},
        {19, 1, {{3, 3}, {10, 5}, {3, 3}}, biology::kSulfur, cover::kStoneSkinned},
        {18, 1, {{3, 3}, {10, 5}, {3, 1}}, 1, cover::kSoftSkinned},
    };
    // In atmospheres 11, 18 and 19 one more d3 follows: in these rows 2 and 3 pull the race over
    // and 1 leaves it. The pull to Sulfur also sets Stone-skinned, whereas Sulfur picked by the
    // d10 keeps the old cover.
    for (const BiologyCase& c : cases) {
        ScriptedDice dice = Script(c.faces);
        // These go in after the row's own faces, because the step settles the biology first, then
        // draws the number of colours and then the colour itself.
        dice.add(3, 1);
        dice.add(11, 1);
        AlienRecord race;
        race.biology = c.biology;
        race.body_cover = cover::kSoftSkinned;
        EXPECT_EQ(ChooseBiologyAndColours(dice, c.atmosphere, race), 1);
        EXPECT_EQ(race.biology, c.biology_after) << int(c.atmosphere) << " " << c.faces[1].value;
        EXPECT_EQ(race.body_cover, c.cover_after) << int(c.atmosphere);
        EXPECT_EQ(Flags(race.body_colours), std::vector<int>{1});
        EXPECT_EQ(Flags(race.body_features), std::vector<int>{11});
        EXPECT_EQ(dice.remaining(), 0u);
    }
}

// A d3 of 3 asks for a d5, and the number of draws is the d5 plus one: 5 gives six draws and 1
// gives two. The next d10 picks the scheme: 7 gives feature 11 and ends the step, 8 and 9 give 12,
// and 10 gives 13. Schemes 12 and 13 take another d10 for the pattern, with different bands: a 5
// means 14 after an 8 but 16 after a 10.
TEST(ChooseBiologyAndColours, ColourDrawsAndSchemes) {
    struct Case {
        Faces colour_faces;  // after the non-carbon rolls
        // Counts draws, not distinct colours. The first row draws 16, 3, 3, 10, 1 and 2, so the
        // step returns six while five flags are set.
        uint8_t colour_count;
        std::vector<int> colours, features;
    };
    // With two draws a scheme roll of 10 gives 12 instead of 13, but the pattern bands remain
    // those of 13. The last row draws colour 4 twice: that still counts as two draws, so a scheme
    // is rolled although one colour is set.
    const Case cases[] = {
        // Six draws, an 11 becomes d6 + 10, a repeat is set once; a 10 gives Multi color.
        {{{3, 3}, {5, 5}, {11, 11}, {6, 6}, {11, 3}, {11, 3}, {11, 10}, {11, 1}, {11, 2}, {10, 10}, {10, 4}},
         6, {1, 2, 3, 10, 16}, {13, 15}},
        {{{3, 3}, {5, 2}, {11, 4}, {11, 5}, {11, 6}, {10, 8}, {10, 5}}, 3, {4, 5, 6}, {12, 14}},
        {{{3, 3}, {5, 2}, {11, 4}, {11, 5}, {11, 6}, {10, 9}, {10, 7}}, 3, {4, 5, 6}, {12, 15}},
        {{{3, 3}, {5, 2}, {11, 4}, {11, 5}, {11, 6}, {10, 7}}, 3, {4, 5, 6}, {11}},
        {{{3, 3}, {5, 2}, {11, 4}, {11, 5}, {11, 6}, {10, 10}, {10, 5}}, 3, {4, 5, 6}, {13, 16}},
        // Two draws and a 10: Two-tone, then the Multi color pattern roll.
        {{{3, 3}, {5, 1}, {11, 4}, {11, 5}, {10, 10}, {10, 5}}, 2, {4, 5}, {12, 16}},
        {{{3, 3}, {5, 1}, {11, 4}, {11, 4}, {10, 10}, {10, 4}}, 2, {4}, {12, 15}},
    };
    for (const Case& c : cases) {
        ScriptedDice dice{{3, 2}, {10, 2}};  // Nitrogen/Oxygen, no change
        for (const auto& f : c.colour_faces) dice.add(f);
        AlienRecord race;
        race.biology = 1;
        EXPECT_EQ(ChooseBiologyAndColours(dice, 2, race), c.colour_count);
        EXPECT_EQ(Flags(race.body_colours), c.colours);
        EXPECT_EQ(Flags(race.body_features), c.features);
        EXPECT_EQ(dice.remaining(), 0u);
    }
}

// Pair 1 takes a d10, where 1 gives type 4 and 2 gives type 5. Pair 2 takes no die: it is type 2
// for Aquatic and type 3 in the other rows. Each existing pair from the third on takes a d100 with
// bands that depend on the environment; for Aquatic a 50 still gives type 2 and a 51 gives type 4.
TEST(ChooseLimbs, PairsByEnvironment) {
    struct Case {
        uint8_t environment, limb_pairs;
        Faces faces;
        uint8_t pairs_after;
        // A filled slot does not prove that the pair exists: the first two are filled even at zero
        // pairs, and a Flying race with one pair has its wings in slot 3. Read limb_pairs along
        // with them.
        std::array<uint8_t, 4> types;  // pairs 1..4
        bool wings, fins;
    };
    using namespace environment;
    // In the Flying row with four pairs, pair 3 keeps type 6 from its 96 and the wings stand in
    // pair 4, from the roll of 3.
    const Case cases[] = {
        // Flying with two pairs gets a third, which ends as Wings whatever its roll.
        {kFlying, 2, {{10, 1}, {100, 30}}, 3, {4, 3, 1, 0}, true, false},
        {kFlying, 2, {{10, 2}, {100, 10}}, 3, {5, 3, 1, 0}, true, false},
        // Fewer pairs: the Wings still go to pair 3.
        {kFlying, 1, {{10, 2}}, 1, {5, 3, 1, 0}, true, false},
        {kFlying, 4, {{10, 2}, {100, 96}, {100, 3}}, 4, {5, 3, 6, 1}, true, false},
        {kAquatic, 4, {{10, 2}, {100, 60}, {100, 30}}, 4, {5, 2, 4, 2}, false, true},
        {kAquatic, 4, {{10, 2}, {100, 50}, {100, 51}}, 4, {5, 2, 2, 4}, false, true},
        {kAquatic, 4, {{10, 2}, {100, 65}, {100, 66}}, 4, {5, 2, 4, 4}, false, true},
        {kAmphibious, 4, {{10, 2}, {100, 30}, {100, 10}}, 4, {5, 3, 3, 2}, false, true},
        {kAmphibious, 3, {{10, 2}, {100, 60}}, 3, {5, 3, 3, 0}, false, false},
        {kLandDwelling, 4, {{10, 2}, {100, 66}, {100, 71}}, 4, {5, 3, 4, 5}, false, false},
        {kLandDwelling, 0, {{10, 1}}, 0, {4, 3, 0, 0}, false, false},  // both first pairs are filled
    };
    for (const Case& c : cases) {
        ScriptedDice dice = Script(c.faces);
        AlienRecord race;
        race.environment = c.environment;
        race.limb_pairs = c.limb_pairs;
        RaceState state;
        ChooseLimbs(dice, race, state);
        EXPECT_EQ(race.limb_pairs, c.pairs_after);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(race.limb_type[i], c.types[i]) << "env " << int(c.environment) << " pair " << i + 1;
        EXPECT_EQ(state.has_wings, c.wings);
        // One pair of type 2 is enough to raise the flag: the first Amphibious row has it in pair
        // 4 alone.
        EXPECT_EQ(state.has_fins, c.fins);
        EXPECT_EQ(dice.remaining(), 0u);
    }
}

// From 11 to 70 the blood decides: warm gives method 3 and cold gives 2. A cold race still reaches
// 3 from 71 to 98. At the ends, 1 gives method 1 and both 99 and 100 give 4.
TEST(RollReproductionMethod, LiveBearingBandNeedsWarmBlood) {
    const std::tuple<int, bool, uint8_t> cases[] = {
        {1, true, 1}, {2, true, 2}, {10, true, 2}, {11, true, 3}, {70, true, 3}, {11, false, 2},
        {70, false, 2}, {71, false, 3}, {98, false, 3}, {99, true, 4}, {100, false, 4},
    };
    for (auto [roll, warm, expected] : cases) {
        // The cast is required, because braces reject an implicit conversion from a non-constant
        // int to an unsigned type.
        ScriptedDice dice{{100, static_cast<uint32_t>(roll)}};
        EXPECT_EQ(RollReproductionMethod(dice, warm), expected) << roll << " " << warm;
    }
}

TEST(RollDietAndReproduction, BandEdges) {
    const std::pair<int, uint8_t> diets[] = {{15, 1}, {16, 2}, {75, 2}, {76, 3}, {96, 3}, {97, 4}, {100, 4}};
    for (auto [roll, expected] : diets) {
        ScriptedDice dice{{100, static_cast<uint32_t>(roll)}};
        EXPECT_EQ(RollDiet(dice), expected) << roll;
    }
    // The codes do not climb with the roll: 96 to 99 give 5, and 100 gives 4.
    const std::pair<int, uint8_t> reproductions[] = {{5, 1}, {6, 2}, {10, 2}, {11, 3}, {95, 3}, {96, 5}, {99, 5}, {100, 4}};
    for (auto [roll, expected] : reproductions) {
        ScriptedDice dice{{100, static_cast<uint32_t>(roll)}};
        EXPECT_EQ(RollReproduction(dice), expected) << roll;
    }
}

TEST(RollSize, BandsAndGravityRoundedHalfToEven) {
    struct Case {
        Faces faces;
        float gravity;
        int16_t mass, size;
    };
    // In the 1.5 g row with a d50 of 5 the size is 5 + 10 = 15 cm; times 0.9 that is 13.5, which
    // goes up to the even 14.
    const Case cases[] = {
        {{{100, 5}, {10, 10}, {50, 50}}, 1.0f, 11, 60},
        {{{100, 6}, {30, 1}, {70, 1}}, 1.0f, 11, 51},
        {{{100, 85}, {70, 70}, {180, 180}}, 0.8f, 120, 280},  // 0.8 and 1.3 are not scaled
        {{{100, 86}, {200, 1}, {300, 1}}, 1.3f, 81, 126},
        // Light world: 25 kg x 0.9 = 22.5 -> 22; 75 cm x 1.2 = 90.
        {{{100, 15}, {30, 15}, {70, 25}}, 0.5f, 22, 90},
        // Heavy world: 15 kg x 1.1 = 16.5 -> 16; 51 cm x 0.9 = 45.9 -> 46; 5 x 1.1 = 5.5 -> 6.
        {{{100, 10}, {30, 5}, {70, 1}}, 1.5f, 16, 46},
        {{{100, 1}, {10, 4}, {50, 5}}, 1.5f, 6, 14},
        // The heaviest race: 1000 kg x 1.1.
        {{{100, 100}, {750, 750}, {500, 500}}, 2.5f, 1100, 675},
    };
    for (const Case& c : cases) {
        ScriptedDice dice = Script(c.faces);
        AlienRecord race;
        RollSize(dice, c.gravity, race);
        EXPECT_EQ(race.mass, c.mass) << c.faces[0].value << " g=" << c.gravity;
        EXPECT_EQ(race.size, c.size) << c.faces[0].value << " g=" << c.gravity;
        EXPECT_EQ(dice.remaining(), 0u);
    }
}

// A race ready for ChooseAppearance: carbon, Land-dwelling, arms and legs, Omnivore.
struct AppearanceFixture {
    AlienRecord race;
    RaceState state;
    AppearanceFixture() {
        race.environment = environment::kLandDwelling;
        race.biology = biology::kCarbon;
        race.body_cover = cover::kSoftSkinned;
        race.limb_pairs = 2;
        race.limb_type = {5, 3};
        race.diet = diet::kOmnivore;
        race.reproduction = 3;
        // Method 2 is egg-laying, so a shape that forces live birth shows up as a change to 3.
        race.reproduction_method = 2;
        race.size = 150;
    }
};

// A d12 of 3 picks Humanoid for this soft-skinned race. Atmosphere 3 then turns it into Totally
// alien unless the switch forbids that. The birth method follows the final shape: taken from the
// first pick, it would be 3 in the alien row too.
TEST(ChooseAppearance, EarthlikeShapesNeedAnEarthlikeWorld) {
    for (bool tad : {false, true}) {
        for (uint8_t atm : {2, 3}) {
            AppearanceFixture f;
            ScriptedDice dice{{12, 3}};
            ChooseAppearance(dice, atm, tad, f.state, f.race);
            // The condition groups as (atm == 2 || tad), since || binds tighter than the
            // conditional operator.
            const uint8_t expected = atm == 2 || tad ? appearance::kHumanoid : appearance::kTotallyAlien;
            EXPECT_EQ(f.race.appearance, expected) << "atm " << int(atm) << " tad " << tad;
            // Humanoids bear live young; a Totally alien race keeps its egg-laying.
            EXPECT_EQ(f.race.reproduction_method, expected == appearance::kHumanoid ? 3 : 2);
            EXPECT_EQ(dice.remaining(), 0u);
        }
    }
}

// Arms and two pairs of legs open a d3 after the shape die. The two shapes read it in opposite
// ways: a 2 turns the Humanoid into a Centauroid, while the Porcine needs a 1.
TEST(ChooseAppearance, CentauroidFromTwoLegsAndArms) {
    struct Case {
        Faces faces;
        uint8_t expected;
    };
    const Case cases[] = {
        {{{12, 1}, {3, 2}}, appearance::kCentauroid},
        {{{12, 1}, {3, 1}}, appearance::kHumanoid},
        {{{12, 11}, {3, 1}}, appearance::kCentauroid},  // Porcine turns on a 1
        {{{12, 11}, {3, 2}}, appearance::kPorcine},
    };
    for (const Case& c : cases) {
        AppearanceFixture f;
        f.race.limb_pairs = 3;
        f.race.limb_type = {5, 3, 3};
        ScriptedDice dice = Script(c.faces);
        ChooseAppearance(dice, 2, false, f.state, f.race);
        EXPECT_EQ(f.race.appearance, c.expected);
        EXPECT_EQ(dice.remaining(), 0u);
    }
}

// This cover takes its shape from a d10, not from the d12 used for soft skin. The shape then
// overwrites the carbon biology and the Omnivore diet of the fixture. The Geometric row keeps its
// two limb pairs; the other three drop to zero.
TEST(ChooseAppearance, MiscleanousBodiesTakeTheirBiochemistryAndLoseLimbs) {
    struct Case {
        int d10;
        uint8_t appearance, biology, diet;
        // The closing d20 decides whether the race feeds at all: 1 gives No feeding and 2 keeps
        // the energy diet. The Liquid row draws a d5 before it to choose the kind of energy.
        Faces tail;  // diet rolls that follow
        uint8_t limb_pairs;
    };
    const Case cases[] = {
        {1, appearance::kGeometric, biology::kExotic, diet::kNoFeeding, {{20, 1}}, 2},
        {3, appearance::kEnergetic, biology::kEnergy, diet::kSolarEnergy, {{20, 2}}, 0},
        {5, appearance::kLiquid, biology::kLiquid, diet::kThermalEnergy, {{5, 2}, {20, 2}}, 0},
        {7, appearance::kGaseous, biology::kGaseous, diet::kSolarEnergy, {{20, 2}}, 0},
    };
    for (const Case& c : cases) {
        AppearanceFixture f;
        f.race.body_cover = cover::kMiscleanous;
        ScriptedDice dice{{10, static_cast<uint32_t>(c.d10)}};
        for (const auto& face : c.tail) dice.add(face);
        ChooseAppearance(dice, 2, false, f.state, f.race);
        EXPECT_EQ(f.race.appearance, c.appearance) << c.d10;
        EXPECT_EQ(f.race.biology, c.biology) << c.d10;
        EXPECT_EQ(f.race.diet, c.diet) << c.d10;
        EXPECT_EQ(f.race.limb_pairs, c.limb_pairs) << c.d10;
        EXPECT_EQ(dice.remaining(), 0u);
    }
}

// The metallic cover fixes the shape without a die, so the lone d20 belongs to the diet.
// Atmosphere 5 with the switch off does not turn a Mechanoid into Totally alien.
TEST(ChooseAppearance, MetallicIsMechanoid) {
    AppearanceFixture f;
    f.race.body_cover = cover::kMetallic;
    f.race.biology = biology::kMetallicCrystalline;
    ScriptedDice dice{{20, 2}};
    ChooseAppearance(dice, 5, false, f.state, f.race);
    EXPECT_EQ(f.race.appearance, appearance::kMechanoid);
    EXPECT_EQ(f.race.diet, diet::kSolarEnergy);
    EXPECT_EQ(dice.remaining(), 0u);
}

// The shape corrects the record: the pair count rises from 0 to 1, and live birth, 3, goes back to
// egg-laying, 2.
TEST(ChooseAppearance, LimblessScaledRaceBecomesSerpentile) {
    AppearanceFixture f;
    f.race.body_cover = cover::kScaled;
    f.race.limb_pairs = 0;
    f.race.reproduction_method = 3;
    ScriptedDice dice{{12, 3}};
    ChooseAppearance(dice, 2, false, f.state, f.race);
    EXPECT_EQ(f.race.appearance, appearance::kSerpentile);
    EXPECT_EQ(f.race.limb_pairs, 1);
    EXPECT_EQ(f.race.reproduction_method, 2);
}

// The d12 picks the shape and the d5 the limbs, a 4 giving three pairs. Burrowing is replaced by
// Land-dwelling as well.
TEST(ChooseAppearance, LimblessSoftBodyIsAmoebicWithPseudopods) {
    AppearanceFixture f;
    f.race.limb_pairs = 0;
    f.race.environment = environment::kBurrowing;
    ScriptedDice dice{{12, 1}, {5, 4}};
    ChooseAppearance(dice, 3, false, f.state, f.race);  // Amoebic is no earthlike shape
    EXPECT_EQ(f.race.appearance, appearance::kAmoebic);
    EXPECT_EQ(f.race.environment, environment::kLandDwelling);
    // Fatal on purpose of the loop below, which reads exactly three slots.
    ASSERT_EQ(f.race.limb_pairs, 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(f.race.limb_type[i], limb::kPseudopods);
    EXPECT_EQ(dice.remaining(), 0u);
}

TEST(ChooseAppearance, ManyLeggedInsectoidMayBeArachnidAndFmn) {
    AppearanceFixture f;
    f.race.body_cover = cover::kHardShelled;
    f.race.limb_pairs = 4;
    // Three pairs of legs exceed the limit of two, which opens the Arachnid roll.
    f.race.limb_type = {5, 3, 3, 3};
    f.race.reproduction_method = 3;
    // d12 Insectoid; legs + dual > 2: d3 2 Arachnid; the hard shell skips the d3 of many pairs;
    // egg-laying, then d5 1 gives FMN.
    ScriptedDice dice{{12, 5}, {3, 2}, {5, 1}};
    ChooseAppearance(dice, 2, false, f.state, f.race);
    EXPECT_EQ(f.race.appearance, appearance::kArachnid);
    EXPECT_EQ(f.race.reproduction_method, 2);
    EXPECT_EQ(f.race.reproduction, 5);
    EXPECT_EQ(dice.remaining(), 0u);
}

// Atmosphere 2 rules out the air as the cause, so the fins alone make the shelled race alien. With
// the switch on it stays a Crustacean, and neither path draws a further die.
TEST(ChooseAppearance, FinsOnAShellMakeItTotallyAlienUnlessDisabled) {
    for (bool tad : {false, true}) {
        AppearanceFixture f;
        f.race.body_cover = cover::kHardShelled;
        f.race.environment = environment::kAquatic;
        f.race.limb_type = {5, 2};
        // ChooseLimbs would raise this flag along with the type 2 pair; here both are set by hand.
        f.state.has_fins = true;
        ScriptedDice dice{{12, 5}};
        ChooseAppearance(dice, 2, tad, f.state, f.race);
        EXPECT_EQ(f.race.appearance, tad ? appearance::kCrustacean : appearance::kTotallyAlien);
        EXPECT_EQ(dice.remaining(), 0u);
    }
}

// A Special diet adds a d10 after the shape die, and its 5 turns the soft body into a Vegetal one.
// The diet code is then replaced by Solar Energy.
TEST(ChooseAppearance, SpecialDietOfSoftBodiesIsSunlight) {
    AppearanceFixture f;
    f.race.diet = diet::kSpecial;
    ScriptedDice dice{{12, 1}, {10, 5}};
    ChooseAppearance(dice, 4, true, f.state, f.race);
    EXPECT_EQ(f.race.appearance, appearance::kVegetal);
    EXPECT_EQ(f.race.diet, diet::kSolarEnergy);

    // A new fixture is needed because the first call changed the diet and appearance of f in
    // place.
    AppearanceFixture g;
    g.race.diet = diet::kSpecial;
    ScriptedDice again{{12, 1}, {10, 5}};
    ChooseAppearance(again, 4, false, g.state, g.race);  // a plant under a hostile air is alien
    EXPECT_EQ(g.race.appearance, appearance::kTotallyAlien);
}

// Size 29 and a Carnivore diet together open a d5, and a 1 makes the race a Parasite. The d12 for
// the shape is still drawn first.
TEST(ChooseAppearance, SmallCarnivoreMayBeParasite) {
    AppearanceFixture f;
    f.race.diet = diet::kCarnivore;
    f.race.size = 29;
    ScriptedDice dice{{12, 1}, {5, 1}};
    ChooseAppearance(dice, 2, false, f.state, f.race);
    EXPECT_EQ(f.race.diet, diet::kParasite);
    EXPECT_EQ(dice.remaining(), 0u);
}

TEST(ChooseAppearance, WingedBodyWithoutHandsIsAvian) {
    AppearanceFixture f;
    f.race.environment = environment::kFlying;
    f.race.body_cover = cover::kFeathered;
    f.race.limb_pairs = 2;
    // The wings sit in slot 3 although the race has two pairs, the same layout ChooseLimbs leaves
    // for a Flying race with one pair.
    f.race.limb_type = {4, 3, 1};
    f.state.has_wings = true;
    ScriptedDice dice{{12, 10}};  // Feathered 10-12 keeps the default without the switch
    ChooseAppearance(dice, 2, false, f.state, f.race);
    EXPECT_EQ(f.race.appearance, appearance::kAvian);
}

}  // namespace
