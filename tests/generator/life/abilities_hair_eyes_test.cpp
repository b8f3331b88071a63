/*
 * Fixes every die by script and checks which flags RollAbilities() and RollHairAndEyes() set on a
 * race. A face is a pair of sides and result, and the faces must stand in the order the code rolls
 * them. Where a test checks that no face remains, it also proves how many rolls were made, so a
 * rule that rolls once more or once less is caught. The race is changed in place, and Flags()
 * turns its bit sets into lists that can be compared.
 */
#include "generator/life/abilities_hair_eyes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "common/bits.h"
#include "generator/life/life_codes.h"

namespace {

using Faces = std::vector<ScriptedDice::Face>;

// Flags count from 1, so a set of two bytes covers 1 to 16. The result is ascending, and expected
// lists have to be written in that order whatever order the dice drew them in.
template <size_t N>
std::vector<int> Flags(const std::array<uint8_t, N>& set) {
    std::vector<int> out;
    for (int f = 1; f <= static_cast<int>(N * 8); ++f) {
        if (TestFlag(set, f)) out.push_back(f);
    }
    return out;
}

// A plain warm-blooded Land-dwelling Humanoid on a 20 °C world, Omnivore.
struct AbilityFixture {
    AlienRecord race;
    int16_t temperature = 20;
    uint8_t atmosphere = 3;
    // These members are passed to RollAbilities() as they stand when run() is called, so a test
    // sets them first.
    bool warm = true;
    bool wings = false;
    // Starts as true so that a test expecting false proves that RollAbilities() wrote it.
    bool blind = true;
    // A middling race: each value is chosen so that it does not trigger a rule by itself, and a
    // test changes only what it is about.
    AbilityFixture() {
        race.appearance = appearance::kHumanoid;
        race.environment = environment::kLandDwelling;
        race.biology = biology::kCarbon;
        race.body_cover = cover::kSoftSkinned;
        race.limb_pairs = 2;
        race.diet = diet::kOmnivore;
        race.mind = 10;
        race.tech_level = 5;
        race.progressiveness = 10;
        race.militancy = 10;
        race.racial_tolerance = 10;
        race.speed = 10;
        race.lifespan = 20;
    }
    // Runs RollAbilities on the script followed by eight body characteristic rolls that set nothing.
    void run(const Faces& faces) {
        ScriptedDice dice;
        for (const auto& f : faces) dice.add(f);
        // The body characteristics are rolled after the abilities, eight times on a d100, and 100
        // is above each chance in use. They still have to be in the script, since the dice are
        // rolled even when nothing can come of them.
        for (int i = 0; i < 8; ++i) dice.add(100, 100);
        RollAbilities(dice, race, temperature, atmosphere, warm, wings, blind);
        // Fails if the script was longer than what was rolled, for example when an ability
        // expected to cost a die did not.
        EXPECT_EQ(dice.remaining(), 0u);
        EXPECT_EQ(Flags(race.body_features), std::vector<int>{});
    }
    std::vector<int> abilities() const { return Flags(race.abilities); }
};

const Faces kNoDraws{{2, 1}, {2, 1}, {2, 1}};  // Nitrogen/Oxygen: 3d2 - 3 = 0

TEST(RollAbilities, NitrogenOxygenMayDrawNothing) {
    AbilityFixture f;
    f.atmosphere = composition::kNitrogenOxygen;
    f.run(kNoDraws);
    EXPECT_EQ(f.abilities(), std::vector<int>{});
    // The flag went in as true, so it is cleared even when no ability was drawn.
    EXPECT_FALSE(f.blind);
}

TEST(RollAbilities, DrawsSkipTheBodyPlanAbilities) {
    AbilityFixture f;
    f.atmosphere = composition::kNitrogenOxygen;
    // 3d2 = 4: one draw; 51 + 4 = 55 (Charisma), which no rule judges.
    f.run({{2, 2}, {2, 1}, {2, 1}, {92, 51}});
    EXPECT_EQ(f.abilities(), std::vector<int>{55});
}

TEST(RollAbilities, BlindOnlyWithoutAnySightAbility) {
    AbilityFixture blind;
    // In the fixture's default atmosphere a single d4 gives the number of draws, here 1. The draw
    // of 55 becomes 55 + 4 = 59.
    blind.run({{4, 1}, {92, 55}});  // 59 Blind
    EXPECT_EQ(blind.abilities(), std::vector<int>{59});
    EXPECT_TRUE(blind.blind);

    AbilityFixture seeing;
    seeing.run({{4, 2}, {92, 4}, {92, 55}});  // Acute vision removes Blind
    EXPECT_EQ(seeing.abilities(), std::vector<int>{4});
    EXPECT_FALSE(seeing.blind);

    AbilityFixture lost;
    // Independent eyes lost on its d20 proves no sight: the race stays Blind.
    lost.run({{4, 2}, {92, 38}, {92, 55}, {20, 2}});
    EXPECT_EQ(lost.abilities(), std::vector<int>{59});
    EXPECT_TRUE(lost.blind);
}

TEST(RollAbilities, TemperatureAndColdBlood) {
    AbilityFixture cold;
    // One degree below the limit: -6 counts as cold, while the mild world at -5 further down does
    // not.
    cold.temperature = -6;
    cold.warm = false;
    // Cold Sensitivity drawn; the cold world gives Cold tolerance and, on 50, Heat sensitivity;
    // cold-blooded carbon trades Cold tolerance for Cold blooded biology.
    cold.run({{4, 1}, {92, 8}, {100, 50}});
    EXPECT_EQ(cold.abilities(), (std::vector<int>{11, 51}));

    AbilityFixture hot;
    hot.temperature = 31;
    // The drawn 9 does not survive the hot world, which leaves 12. The d100 shows 51, one above
    // the 50 that was enough in the cold case, so nothing is added.
    hot.run({{4, 1}, {92, 9}, {100, 51}});
    EXPECT_EQ(hot.abilities(), std::vector<int>{12});

    AbilityFixture mild;
    mild.temperature = -5;
    // No d100 follows the draw here: a mild world rolls nothing for temperature, and the drawn 9
    // stays.
    mild.run({{4, 1}, {92, 9}});
    EXPECT_EQ(mild.abilities(), std::vector<int>{9});
}

TEST(RollAbilities, DiceOnlyForPresentAbilities) {
    AbilityFixture f;
    // Wall climbing kept on d10 4; Sealed system rolled but not Flying; Pilot kept at level 5;
    // Heavy sleeper lost on d10 2; Light sleeper absent, so no roll.
    f.run({{4, 4}, {92, 19}, {92, 33}, {92, 60}, {92, 86}, {10, 4}, {100, 1}, {10, 2}});
    EXPECT_EQ(f.abilities(), (std::vector<int>{19, 64}));
}

TEST(RollAbilities, KeptOnTheirOwnDie) {
    struct Case {
        int ability;
        uint32_t sides, bound;
    };
    // The fixture meets the conditions of rows 26, 27, 32 and 41 (level 5, soft skin, Omnivore,
    // no Acute vision); 93 needs a mind of 11 or more.
    const Case cases[] = {
        {19, 10, 4}, {22, 25, 1}, {23, 10, 4}, {24, 15, 1}, {25, 10, 3}, {26, 10, 5}, {28, 10, 3},
        {29, 10, 3}, {31, 10, 2}, {32, 30, 1}, {34, 20, 1}, {43, 20, 1}, {36, 10, 1}, {37, 10, 1},
        {35, 30, 1}, {38, 20, 1}, {41, 30, 1}, {44, 30, 1}, {45, 20, 1}, {56, 40, 1}, {57, 20, 1},
        {58, 20, 1}, {60, 20, 1}, {69, 30, 1}, {71, 25, 1}, {74, 10, 1}, {77, 10, 1}, {78, 5, 1},
        {79, 20, 1}, {85, 10, 1}, {89, 20, 1}, {90, 10, 1}, {91, 20, 1}, {92, 25, 1}, {93, 15, 1},
        {94, 10, 1}, {96, 30, 1},
    };
    for (const Case& c : cases) {
        // Tries the last roll that keeps the ability and the first that loses it. For ability 19
        // these are 4 and 5 on a d10.
        for (uint32_t roll : {c.bound, c.bound + 1}) {
            AbilityFixture f;
            f.race.mind = 12;
            // Turns the ability back into the d92 result that draws it: 96 needs a 92, while 19
            // needs a 19.
            const uint32_t draw = c.ability > 50 ? c.ability - 4 : c.ability;
            f.run({{4, 1}, {92, draw}, {c.sides, roll}});
            std::vector<int> expected;
            if (roll == c.bound) expected.push_back(c.ability);
            // Keeping 96 also brings 57, without the d20 that 57 costs when it is drawn itself. It
            // goes in front because Flags() lists in ascending order.
            if (roll == c.bound && c.ability == 96) expected.insert(expected.begin(), 57);
            EXPECT_EQ(f.abilities(), expected) << "ability " << c.ability << " roll " << roll;
        }
    }
}

TEST(RollAbilities, HearingRemovesDeafnessWithoutARoll) {
    AbilityFixture acute;
    // The second draw is 56 + 4 = 60. No d20 is scripted for it, because ability 1 removes it
    // before its roll; the second race below has no such ability and keeps 60 on a d20 of 1.
    acute.run({{4, 2}, {92, 1}, {92, 56}});
    EXPECT_EQ(acute.abilities(), std::vector<int>{1});

    AbilityFixture deaf;
    deaf.run({{4, 1}, {92, 56}, {20, 1}});
    EXPECT_EQ(deaf.abilities(), std::vector<int>{60});
}

TEST(RollAbilities, SlowMotionStopsAndLengthensLife) {
    // Lifespans are doubled, with 10 as the least result: 4 would give 8 and becomes 10, and 99
    // gives 198. 150 stays as it is; its double, 300, would not fit the 8 bits of the field.
    const std::pair<uint8_t, uint8_t> lifespans[] = {{4, 10}, {60, 120}, {99, 198}, {150, 150}};
    for (auto [before, after] : lifespans) {
        AbilityFixture f;
        f.race.appearance = appearance::kMineral;
        f.race.lifespan = before;
        f.run({{4, 1}, {92, 32}, {10, 1}});  // Minerals keep it on a d10 of 1
        EXPECT_EQ(f.abilities(), std::vector<int>{32});
        // The fixture starts with a speed of 10, so the 0 comes from the ability.
        EXPECT_EQ(f.race.speed, 0);
        EXPECT_EQ(f.race.lifespan, after);
    }
}

TEST(RollAbilities, AbilitiesFromTheBodyPlan) {
    struct Case {
        uint8_t environment, limb_pairs, appearance, biology, tech_level;
        bool wings;
        std::vector<int> expected;
    };
    using namespace appearance;
    using namespace environment;
    // No abilities are drawn in these cases, so what is expected comes from the body plan alone.
    // The first two rows differ only in wings and give the same result; the last two differ only
    // in tech level, where 6 gives ability 82 and 5 does not.
    const Case cases[] = {
        {kFlying, 0, kEnergetic, biology::kEnergy, 5, false, {25, 35, 54}},
        {kFlying, 0, kEnergetic, biology::kEnergy, 5, true, {25, 35, 54}},  // wings need limbs
        {kFlying, 3, kAvian, biology::kCarbon, 5, true, {52}},
        {kAquatic, 2, kTotallyAlien, biology::kCarbon, 5, false, {53}},
        {kAmphibious, 2, kLiquid, biology::kLiquid, 5, false, {35, 53}},
        {kLandDwelling, 2, kMechanoid, biology::kMetallicCrystalline, 6, false, {82}},
        {kLandDwelling, 2, kMechanoid, biology::kMetallicCrystalline, 5, false, {}},
    };
    for (const Case& c : cases) {
        AbilityFixture f;
        f.atmosphere = composition::kNitrogenOxygen;
        f.race.environment = c.environment;
        f.race.limb_pairs = c.limb_pairs;
        f.race.appearance = c.appearance;
        f.race.biology = c.biology;
        f.race.tech_level = c.tech_level;
        f.wings = c.wings;
        // The script has no dice for these abilities, so a body plan ability that cost a roll
        // would break the case.
        f.run(kNoDraws);
        EXPECT_EQ(f.abilities(), c.expected) << "appearance " << int(c.appearance);
    }
}

TEST(RollAbilities, BodyCharacteristicChances) {
    struct Case {
        uint8_t appearance, diet, limb_pairs;
        int position;  // in the roll order Fangs, Claws, Nippers, Tail, Trunk, Horn(s), Antennas, Hooves
        int flag, chance;
    };
    using namespace appearance;
    // The position picks which of the eight d100 rolls is varied, and the flag is the number it
    // sets in body_features. The two do not run in parallel: Fangs are rolled first but are flag
    // 5.
    const Case cases[] = {
        {kFeline, diet::kCarnivore, 2, 0, 5, 25},
        {kFeline, diet::kSpecial, 2, 0, 5, 10},
        {kHumanoid, diet::kHerbivore, 2, 0, 5, 0},
        {kUrsoid, diet::kHerbivore, 2, 1, 6, 10},
        {kUrsoid, diet::kCarnivore, 0, 1, 6, 0},
        {kCrustacean, diet::kOmnivore, 2, 2, 7, 15},
        {kHumanoid, diet::kCarnivore, 2, 2, 7, 5},
        {kReptilian, diet::kOmnivore, 2, 3, 1, 7},
        {kAmphibian, diet::kOmnivore, 2, 3, 1, 3},
        {kAnimal, diet::kOmnivore, 2, 4, 2, 3},
        {kReptilian, diet::kOmnivore, 2, 5, 3, 5},
        {kAmoebic, diet::kOmnivore, 2, 6, 4, 8},
        {kCentauroid, diet::kOmnivore, 2, 7, 8, 45},
        {kCentauroid, diet::kOmnivore, 0, 7, 8, 0},
        {kPorcine, diet::kOmnivore, 2, 7, 8, 1},
    };
    for (const Case& c : cases) {
        // At the chance the flag is set, one above it is not; a chance of 0 never sets it.
        const int rolls[] = {std::max(c.chance, 1), c.chance + 1};
        // A chance of 25 is tried with 25 and 26. A chance of 0 gives 1 both times, the lowest
        // roll there is, and even that must not set the flag.
        for (int roll : rolls) {
            AlienRecord race;
            race.appearance = c.appearance;
            race.diet = c.diet;
            race.limb_pairs = c.limb_pairs;
            race.environment = environment::kLandDwelling;
            race.biology = biology::kCarbon;
            ScriptedDice dice{{2, 1}, {2, 1}, {2, 1}};
            // The other seven rolls are 100 and set nothing, so the flag under test depends on its
            // own die.
            for (int i = 0; i < 8; ++i) dice.add(100, i == c.position ? roll : 100);
            bool blind = true;
            RollAbilities(dice, race, 20, composition::kNitrogenOxygen, true, false, blind);
            const bool expected = c.chance > 0 && roll == c.chance;
            EXPECT_EQ(TestFlag(race.body_features, c.flag), expected)
                << "appearance " << int(c.appearance) << " flag " << c.flag << " roll " << roll;
        }
    }
}

// One scripted race: what goes in, the dice in rolling order, and then the hair code and the three
// flag lists expected from them.
struct HairCase {
    uint8_t appearance, body_cover;
    bool blind;
    Faces faces;
    uint8_t hair;
    std::vector<int> hair_colours, eye_features, eye_colours;
};

TEST(RollHairAndEyes, HairEyesAndColours) {
    using namespace appearance;
    // The two furred races both draw hair colour 3 on the d11 and differ from the d5 onwards. With
    // a 2 there the drawn colour gives way to the body colours 2 and 8; with a 1 it stays. The
    // blind race needs just one die, since its eyes take none.
    const HairCase cases[] = {
        // Blind insect: no hair, no eyes, nothing more rolled.
        {kInsectoid, cover::kHardShelled, true, {{10, 2}}, 1, {}, {1}, {}},
        // Furred: body colours and Fur on the d5 and d10; one hair colour draw at least.
        {kCanine, cover::kFurred, false,
         {{50, 10}, {3, 1}, {11, 3}, {5, 2}, {10, 2}, {10, 1}, {100, 50}, {20, 10}, {3, 3}, {11, 11}, {6, 1}, {11, 7}},
         6, {2, 8}, {11}, {7, 11}},
        {kCanine, cover::kFurred, false,
         {{50, 10}, {3, 1}, {11, 3}, {5, 1}, {10, 1}, {10, 9}, {100, 10}, {20, 6}, {3, 1}, {11, 1}},
         8, {3}, {12}, {1}},
        // Hairless humanoid with a bony crest; multi faceted, single, large eyes.
        {kHumanoid, cover::kSoftSkinned, false,
         {{12, 1}, {10, 1}, {3, 2}, {11, 4}, {10, 10}, {10, 1}, {100, 1}, {20, 1}, {3, 1}, {11, 5}},
         3, {4}, {2, 6, 14}, {5}},
        // Feathered and Totally alien: Feather, slitted pupils, many eyes; Stalked only for 15 and 20.
        {kTotallyAlien, cover::kFeathered, false,
         {{10, 1}, {10, 2}, {3, 1}, {11, 9}, {10, 9}, {100, 9}, {20, 5}, {3, 1}, {11, 1}},
         7, {9}, {5, 12}, {1}},
        {kTotallyAlien, cover::kSoftSkinned, false,
         {{10, 1}, {50, 7}, {3, 1}, {11, 9}, {10, 10}, {10, 2}, {100, 4}, {20, 4}, {3, 1}, {11, 1}},
         4, {9}, {3, 9, 13}, {1}},
        {kReptilian, cover::kScaled, false,
         {{10, 2}, {10, 3}, {100, 6}, {20, 3}, {3, 1}, {11, 1}}, 1, {}, {4, 8, 13}, {1}},
        {kAmoebic, cover::kSoftSkinned, false,
         {{10, 2}, {10, 8}, {100, 100}, {20, 5}, {3, 1}, {11, 1}}, 1, {}, {10, 11}, {1}},
        {kMechanoid, cover::kMetallic, false, {{10, 2}, {100, 100}, {20, 20}, {3, 1}, {11, 1}}, 1, {}, {13}, {1}},
        {kCanine, cover::kSoftSkinned, false,
         {{50, 1}, {3, 1}, {11, 1}, {10, 1}, {100, 100}, {20, 20}, {3, 1}, {11, 1}}, 2, {1}, {11}, {1}},
    };
    for (const HairCase& c : cases) {
        AlienRecord race;
        race.appearance = c.appearance;
        race.body_cover = c.body_cover;
        // Gives the race two body colours that hair can take over. They show up in the first
        // furred case only, so elsewhere they prove that hair colours come from the dice.
        SetFlag(race.body_colours, 2);
        SetFlag(race.body_colours, 8);
        // Set beforehand in each case, so the check below can see it being removed for a blind
        // race and left alone for a seeing one.
        SetFlag(race.abilities, 13);
        ScriptedDice dice;
        for (const auto& f : c.faces) dice.add(f);
        RollHairAndEyes(dice, race, 1, c.blind);
        EXPECT_EQ(race.hair, c.hair) << "appearance " << int(c.appearance);
        EXPECT_EQ(Flags(race.hair_colours), c.hair_colours) << "appearance " << int(c.appearance);
        EXPECT_EQ(Flags(race.eye_features), c.eye_features) << "appearance " << int(c.appearance);
        EXPECT_EQ(Flags(race.eye_colours), c.eye_colours) << "appearance " << int(c.appearance);
        EXPECT_EQ(TestFlag(race.abilities, 13), !c.blind) << "no Infrared vision without eyes";
        // Shows that no scripted roll was skipped, which matters most where a branch rolls fewer
        // dice, such as races without hair.
        EXPECT_EQ(dice.remaining(), 0u) << "appearance " << int(c.appearance);
    }
}

}  // namespace
