/*
 * Checks how an alien race's traits, technology, government and religion follow from dice, with
 * the random source replaced by scripted faces so that results can be worked out by hand. A case
 * lists (sides, value) pairs in the order the tested function must draw them, then compares the
 * returned number or the fields written into an AlienRecord. Inputs sit mostly on both sides of a
 * band edge or limit. Where a case ends with remaining() equal to 0, it also proves that no
 * expected roll was skipped, so adding, dropping or reordering a roll in the generator means
 * changing these scripts.
 */
#include "generator/life/traits_society.h"

#include <gtest/gtest.h>

#include <vector>

#include "generator/life/life_codes.h"

namespace {

using Faces = std::vector<ScriptedDice::Face>;

// Turns a face list held in a table into dice. The faces are added in list order, which is the
// order a case expects them to be rolled.
ScriptedDice Script(const Faces& faces) {
    ScriptedDice dice;
    for (const auto& f : faces) dice.add(f);
    return dice;
}

// A band is pinned by its last score and the first score of the next: 300 is still level 1 and 301
// is level 2. The lowest and highest scores tried are 1 and 1200.
TEST(TechLevelForScore, BandEdges) {
    const std::pair<int, int> cases[] = {
        {1, 1},    {300, 1},  {301, 2},  {500, 2},   {501, 3},   {640, 3},   {641, 4},
        {770, 4},  {771, 5},  {870, 5},  {871, 6},   {970, 6},   {971, 7},   {1060, 7},
        {1061, 8}, {1180, 8}, {1181, 9}, {1195, 9}, {1196, 10}, {1200, 10},
    };
    for (auto [score, level] : cases) EXPECT_EQ(TechLevelForScore(score), level) << score;
}

// Body is the face plus an offset set by the mass band, and the band also picks the die. For 91 to
// 125 the offset is 9, so a d4 gives 10 to 13; above 500 a d6 is added to 20, giving 21 to 26.
TEST(RollBody, MassBandsAndHeavyRaces) {
    struct Case {
        int mass;
        uint32_t sides, face;
        int body;
    };
    const Case cases[] = {
        {1, 3, 1, 1},     {10, 3, 3, 3},     {11, 3, 1, 3},    {25, 3, 3, 5},    {26, 3, 1, 6},
        {50, 3, 3, 8},    {51, 4, 1, 8},     {70, 4, 4, 11},   {71, 4, 1, 9},    {90, 4, 1, 9},
        {91, 4, 1, 10},   {125, 4, 4, 13},   {126, 4, 1, 12},  {150, 4, 1, 12},  {151, 4, 1, 14},
        {200, 4, 1, 14},  {201, 4, 1, 16},   {300, 4, 1, 16},  {301, 4, 1, 18},  {500, 4, 4, 21},
        {501, 6, 1, 21},  {1000, 6, 6, 26},
        {1100, 6, 6, 26},  // heavier than any band: the top band
    };
    for (const Case& c : cases) {
        ScriptedDice dice{{c.sides, c.face}};
        EXPECT_EQ(RollBody(dice, c.mass), c.body) << c.mass;
    }
}

// Art is the d25 minus half the progressiveness. The second case tells the rounding modes apart: 5
// / 2 = 2.5 goes to 2 and leaves 10 - 2 = 8, where rounding halves up would leave 7.
TEST(RollArt, HalfProgressivenessRoundsToEvenAndIsLimited) {
    const std::tuple<uint8_t, uint32_t, int> cases[] = {
        {7, 10, 6},   // 3.5 -> 4
        {5, 10, 8},   // 2.5 -> 2
        {20, 5, 1},   // 5 - 10 -> at least 1
        {3, 25, 20},  // 25 - 2 -> at most 20
    };
    for (auto [progressiveness, d25, art] : cases) {
        ScriptedDice dice{{25, d25}};
        EXPECT_EQ(RollArt(dice, progressiveness), art) << int(progressiveness);
    }
}

// The ages fit dice + Round((20 - progressiveness) / (11 - tech_level)), with 5 more at level 9
// and 10 more at level 10. At level 7 with progressiveness 10 that is 5 + Round(10 / 4) = 7.
// Levels 1 and 5 give 0 without a roll.
TEST(RollSpatialAge, ByTechLevelAndCapped) {
    struct Case {
        uint8_t tech_level, progressiveness;
        Faces faces;
        uint8_t max_age;
        int expected;
    };
    const Faces ones6{{6, 1}, {6, 1}, {6, 1}, {6, 1}, {6, 1}};
    const Faces ones10{{10, 1}, {10, 1}, {10, 1}, {10, 1}, {10, 1}};
    const Case cases[] = {
        {5, 10, {}, 100, 0},
        {1, 3, {}, 100, 0},
        {6, 10, {{3, 2}}, 100, 4},
        {6, 3, {{3, 3}}, 100, 6},      // 3.4 -> 3
        {7, 10, {{10, 5}}, 100, 7},    // 2.5 -> 2
        {7, 14, {{10, 5}}, 100, 7},    // 1.5 -> 2
        {8, 11, {{6, 1}, {6, 2}, {6, 3}, {6, 4}, {6, 5}}, 100, 18},
        {8, 12, ones6, 100, 8},        // 8/3 -> 3
        {9, 19, ones10, 100, 10},      // 0.5 -> 0, + 5
        {9, 17, ones10, 100, 12},      // 1.5 -> 2
        {10, 20, {{100, 1}}, 100, 11},
        {10, 3, {{100, 100}}, 100, 100},
        {8, 10, ones6, 0, 0},          // rolled, then capped
    };
    for (const Case& c : cases) {
        ScriptedDice dice = Script(c.faces);
        EXPECT_EQ(RollSpatialAge(dice, c.tech_level, c.progressiveness, c.max_age), c.expected)
            << "level " << int(c.tech_level) << " progressiveness " << int(c.progressiveness);
        // The case with a maximum age of 0 must still use its five dice, because a cap applied
        // before rolling would shift the later rolls of a race.
        EXPECT_EQ(dice.remaining(), 0u);
    }
}

// Follows one race through the whole roll order. A trait starts as its d18 face plus 2, as in
// militancy 8 + 2 = 10, and only then come the adjustments and the limit of 20.
TEST(RollTraits, InsectoidOnSulfuricAcidWorld) {
    AlienRecord race;
    race.appearance = appearance::kInsectoid;
    race.mass = 60;
    race.environment = environment::kLandDwelling;
    // The score fits d1000 + 7 x progressiveness + 2 x determination + social cohesion: 900 + 126
    // + 40 + 5 = 1071. The traits therefore have to be final before technology is rolled.
    ScriptedDice dice{
        {18, 8}, {18, 18}, {18, 5}, {18, 16}, {18, 17}, {18, 1}, {18, 3},  // traits
        {4, 2},                                                          // body
        {1000, 900}, {2, 2},                                             // E = 1071, then d2
        {4, 1}, {4, 1}, {4, 1}, {4, 1},                                  // mind
        {3, 1}, {3, 1}, {3, 1},                                          // speed
        {60, 10}, {10, 5},                                               // lifespan
        {25, 20},                                                        // art
        {12, 6},                                                         // individualism
    };
    RollTraits(dice, race, composition::kNitrogenSulfuricAcid, 100);
    EXPECT_EQ(race.militancy, 10);
    EXPECT_EQ(race.determination, 20);     // 20 + 1, capped
    EXPECT_EQ(race.racial_tolerance, 7);
    EXPECT_EQ(race.progressiveness, 18);
    EXPECT_EQ(race.loyalty, 20);           // 19 + 2, capped
    EXPECT_EQ(race.social_cohesion, 5);    // 3 + 2
    EXPECT_EQ(race.psi_power, 5);
    EXPECT_EQ(race.body, 9);
    // A score of 1071 alone would mean level 8 by the bands above. Here the d2 that follows it
    // decides the level instead.
    EXPECT_EQ(race.tech_level, 2);
    EXPECT_EQ(race.mind, 1);               // 4 + 2 - 4, less 2 for insects, at least 1
    EXPECT_EQ(race.speed, 8);
    EXPECT_EQ(race.lifespan, 7);
    // Uses the progressiveness already set: 20 - 18 / 2 = 11.
    EXPECT_EQ(race.art, 11);
    EXPECT_EQ(race.individualism, 8);      // 6 + 3, less 1 for insects
    // Level 2 is too low for space travel, so the script ends with the individualism die.
    EXPECT_EQ(race.spatial_age, 0);
    EXPECT_EQ(dice.remaining(), 0u);
}

// Drives the rolls to their upper ends to show the limits. Unlike the insectoid script there is no
// d2 after the d1000, so 1199 goes straight through the score bands to level 10.
TEST(RollTraits, FlyingFelineAtTheTopOfTechnology) {
    AlienRecord race;
    race.appearance = appearance::kFeline;
    race.mass = 1100;
    race.environment = environment::kFlying;
    ScriptedDice dice{
        {18, 18}, {18, 18}, {18, 10}, {18, 18}, {18, 2}, {18, 18}, {18, 1},
        {6, 6},
        {1000, 1000},                     // E = 1000 + 140 + 40 + 19 = 1199
        {4, 4}, {4, 4}, {4, 4}, {4, 4},
        {3, 3}, {3, 3}, {3, 3},
        {60, 60}, {200, 200},             // L = 110
        {25, 1},
        {12, 12},
        {100, 100},                       // spatial age 110, capped
    };
    RollTraits(dice, race, composition::kNitrogenOxygen, 100);
    EXPECT_EQ(race.militancy, 20);
    EXPECT_EQ(race.loyalty, 3);
    EXPECT_EQ(race.social_cohesion, 19);
    EXPECT_EQ(race.body, 26);
    EXPECT_EQ(race.tech_level, 10);
    // Four d4 give 16, plus tech level 10, less 4.
    EXPECT_EQ(race.mind, 22);
    EXPECT_EQ(race.speed, 17);
    EXPECT_EQ(race.lifespan, 250);
    EXPECT_EQ(race.art, 1);
    EXPECT_EQ(race.individualism, 17);    // 12 + Round(3.6) + 1
    EXPECT_EQ(race.spatial_age, 100);
    EXPECT_EQ(dice.remaining(), 0u);
}

// The first die depends on the tech level: d7 at 1 and 2, d10 at 3, 4 and 6, d8 at 7, 8 and 10.
// Some results need a second roll to refine them, and some are then replaced because of the race's
// traits. Federation needs militancy of 5 or less here (6 stays at 14), and Syndicate needs
// cohesion of 5 or less (6 stays at 8).
TEST(ChooseGovernment, ByTechLevelRefinedAndReshapingTraits) {
    struct Case {
        uint8_t tech_level;
        Faces faces;
        uint8_t militancy, racial_tolerance, social_cohesion, individualism;
        uint8_t government, cohesion_after, individualism_after;
    };
    // The level 3 case still draws its d20 although the result stays 9; at level 6 the same two
    // rolls give 24. Utopia takes a d100 of 4 or less and moves cohesion from 18 to 20 and
    // individualism from 3 to 1.
    const Case cases[] = {
        {1, {{7, 3}}, 10, 10, 19, 2, 3, 20, 1},            // Community
        {2, {{7, 7}}, 10, 10, 10, 10, 7, 10, 10},
        {3, {{10, 5}, {20, 13}}, 10, 10, 10, 10, 9, 10, 10},   // no computers below level 6
        {6, {{10, 5}, {20, 13}}, 10, 10, 10, 10, 24, 10, 10},
        {7, {{8, 3}, {20, 1}}, 10, 10, 10, 10, 15, 10, 10},
        {7, {{8, 3}, {20, 11}}, 10, 10, 10, 10, 20, 10, 10},
        {7, {{8, 3}, {20, 12}}, 10, 10, 10, 10, 25, 10, 10},
        {7, {{8, 3}, {20, 14}}, 10, 10, 10, 10, 9, 10, 10},
        {8, {{8, 8}}, 5, 15, 10, 10, 22, 10, 10},          // Imperialism -> Federation
        {8, {{8, 8}}, 6, 15, 10, 10, 14, 10, 10},
        {4, {{10, 4}}, 10, 10, 5, 10, 23, 5, 10},          // Corporation -> Syndicate
        {4, {{10, 4}}, 10, 10, 6, 10, 8, 6, 10},
        {10, {{8, 7}, {100, 4}}, 10, 10, 18, 3, 21, 20, 1},  // Utopia
        {10, {{8, 7}, {100, 5}}, 10, 10, 18, 3, 13, 18, 3},
    };
    for (const Case& c : cases) {
        AlienRecord race;
        race.tech_level = c.tech_level;
        race.militancy = c.militancy;
        race.racial_tolerance = c.racial_tolerance;
        race.social_cohesion = c.social_cohesion;
        race.individualism = c.individualism;
        ScriptedDice dice = Script(c.faces);
        ChooseGovernment(dice, race);
        // The failure text reads faces[0], so a case added to this table needs at least one face.
        EXPECT_EQ(race.government, c.government) << "level " << int(c.tech_level) << " roll " << c.faces[0].value;
        EXPECT_EQ(race.social_cohesion, c.cohesion_after) << int(c.government);
        EXPECT_EQ(race.individualism, c.individualism_after) << int(c.government);
        EXPECT_EQ(dice.remaining(), 0u);
    }
}

// Levels 1 and 2 roll a d5 first, while 3, 5 and 10 roll a d8. Faith is normally the d10 face, but
// under government 7 it is 5 plus a d5, so a face of 1 gives 6 and a 5 gives 10.
TEST(ChooseReligion, TheocracyAndAtheisms) {
    struct Case {
        uint8_t tech_level, government;
        Faces faces;
        uint8_t religion, faith;
    };
    const Case cases[] = {
        {1, 1, {{5, 4}, {3, 1}, {10, 7}}, 11, 7},
        {2, 7, {{5, 4}, {3, 1}, {5, 1}}, 10, 6},   // a Theocracy turns Multiple monotheism to Leader worship
        {2, 7, {{5, 2}, {5, 5}}, 2, 10},
        {3, 5, {{8, 2}, {3, 2}, {10, 10}}, 4, 10},
        {5, 4, {{8, 6}}, 8, 0},                    // atheisms have no faith and roll none
        {10, 4, {{8, 7}}, 9, 0},
        {3, 4, {{8, 8}, {10, 1}}, 10, 1},
    };
    for (const Case& c : cases) {
        AlienRecord race;
        race.tech_level = c.tech_level;
        race.government = c.government;
        ScriptedDice dice = Script(c.faces);
        ChooseReligion(dice, race);
        EXPECT_EQ(race.religion, c.religion) << "level " << int(c.tech_level) << " roll " << c.faces[0].value;
        EXPECT_EQ(race.faith, c.faith) << int(c.religion);
        EXPECT_EQ(dice.remaining(), 0u);
    }
}

// The floor is level 6 and works as a maximum, not an assignment: a mechanoid at 3 rises to 6, one
// at 8 keeps 8.
TEST(ApplyMechanoidTechFloor, OnlyMechanoidsAreRaised) {
    const std::tuple<uint8_t, uint8_t, uint8_t> cases[] = {
        {appearance::kMechanoid, 3, 6}, {appearance::kMechanoid, 8, 8}, {appearance::kHumanoid, 3, 3}};
    for (auto [app, level, expected] : cases) {
        AlienRecord race;
        race.appearance = app;
        race.tech_level = level;
        ApplyMechanoidTechFloor(race);
        EXPECT_EQ(race.tech_level, expected);
    }
}

}  // namespace
