/*
 * Rolls a race's special abilities, body characteristics, hair and eyes and stores them as flags
 * and codes in its AlienRecord. RollAbilities first draws abilities at random and by temperature,
 * then prunes and completes them with a fixed rule list, and last rolls the body features. The
 * blind flag links the two entry points: the rule list settles it, and RollHairAndEyes takes it to
 * decide whether there are eyes at all. The body plan must be complete before either runs, because
 * appearance, cover, limbs and body colours are read here. Rolls come from one Dice in a fixed
 * order, so moving or adding one changes what the later ones receive.
 */
#include "generator/life/abilities_hair_eyes.h"

#include <algorithm>
#include <initializer_list>

#include "common/bits.h"
#include "common/checked.h"
#include "generator/life/life_codes.h"

namespace {

using namespace appearance;

bool OneOf(uint8_t value, std::initializer_list<uint8_t> set) {
    return std::find(set.begin(), set.end(), value) != set.end();
}

// The rule list's verbs over the ability set. A die is rolled only when its ability is there.
class AbilityRules {
public:
    // Keeps references, so each rule acts at once on the caller's record and blind flag, and later
    // rules see the result.
    AbilityRules(Dice& dice, AlienRecord& race, bool& blind) : dice_(dice), race_(race), blind_(blind) {}

    bool has(int ability) const { return TestFlag(race_.abilities, ability); }
    void set(int ability) { SetFlag(race_.abilities, ability); }
    void clear(int ability) { ClearFlag(race_.abilities, ability); }

    // Present ability removes another.
    void removes(int ability, int other) {
        if (has(ability)) clear(other);
    }
    // A surviving sight ability proves the race can see.
    void vision(int ability) {
        if (has(ability)) blind_ = false;
    }
    // Kept on dN <= bound ("keep on dN = 1" is bound 1).
    void keepOn(int ability, uint16_t sides, int bound) { keepOnIf(ability, sides, bound, true); }
    // Kept only when dN <= bound and the condition holds; rolled whenever the ability is there.
    void keepOnIf(int ability, uint16_t sides, int bound, bool condition) {
        if (!has(ability)) return;
        // Thrown before the condition is looked at, so the number of dice used depends on the
        // ability being present and not on the condition.
        const int roll = dice_.roll(sides, 1);
        if (roll > bound || !condition) clear(ability);
    }
    void removeIf(int ability, bool condition) {
        if (condition) clear(ability);
    }
    // Only adds: a false condition leaves an ability that is already there alone.
    void setIf(int ability, bool condition) {
        if (condition) set(ability);
    }

private:
    Dice& dice_;
    AlienRecord& race_;
    bool& blind_;
};

void DrawAbilities(Dice& dice, AlienRecord& race, uint8_t atmosphere_comp) {
    int draws = 0;
    if (atmosphere_comp == composition::kNitrogenOxygen) {
        // Three two-sided dice total 3 to 6, so a nitrogen-oxygen world gives 0 to 3 draws; other
        // atmospheres give 1 to 4.
        const int dice2 = dice.roll(2, 3);
        draws = dice2 - 3;
    } else {
        draws = dice.roll(4, 1);
    }
    // A repeated draw sets the same flag again, so a race can end up with fewer abilities than
    // draws.
    for (int i = 0; i < draws; ++i) {
        int ability = dice.roll(92, 1);
        // Shifts the upper part of the die past the gap: 50 stays 50, 51 becomes 55 and 92 becomes
        // 96.
        if (ability > 50) ability += 4;  // 51..54 follow from the body plan only
        SetFlag(race.abilities, ability);
    }
}

// From -5 to 30 inclusive nothing changes and no die is rolled. Outside that range the fitting
// tolerance is certain, and sensitivity to the opposite extreme follows in half the cases.
void TemperatureAbilities(Dice& dice, AlienRecord& race, int16_t temperature) {
    if (temperature < -5) {
        SetFlag(race.abilities, 9);
        ClearFlag(race.abilities, 12);
        ClearFlag(race.abilities, 8);
        const int d100 = dice.roll(100, 1);
        if (d100 <= 50) SetFlag(race.abilities, 11);
    } else if (temperature > 30) {
        // Heat sensitivity (11) is not cleared here; rule 5 drops it later because 12 is now set.
        SetFlag(race.abilities, 12);
        ClearFlag(race.abilities, 9);
        const int d100 = dice.roll(100, 1);
        if (d100 <= 50) SetFlag(race.abilities, 8);
    }
}

// Applies the numbered rules from top to bottom, each one seeing what the earlier ones left. The
// order therefore matters: a rule that asks for another ability has to stand after the rule that
// settles it, and a forced ability has to be set after its own keep roll.
void ApplyAbilityRules(Dice& dice, AlienRecord& race, bool warm_blooded, bool has_wings, bool& blind) {
    AbilityRules r(dice, race, blind);
    const uint8_t app = race.appearance;
    const uint8_t env = race.environment;
    const bool in_water = env == environment::kAmphibious || env == environment::kAquatic;
    const uint8_t tl = race.tech_level;

    // Must precede rule 2. With 18, 1 and 2 all drawn, Sonar removes Acute hearing, which is then
    // no longer there to remove Poor hearing, so 2 survives.
    r.removes(18, 1);                                   // 1  Sonar: no Acute hearing
    r.removes(1, 2);                                    // 2  Acute hearing: no Poor hearing
    r.removes(4, 5);                                    // 3  Acute vision: no Poor vision
    r.vision(4);
    r.vision(5);                                        // 4  Poor vision
    r.removes(12, 11);                                  // 5  Heat tolerance: no Heat sensitivity
    r.removes(9, 8);                                    // 6  Cold tolerance: no Cold sensitivity
    r.vision(10);                                       // 7  Color blind
    r.vision(13);                                       // 8  Infrared vision
    r.vision(14);                                       // 9  Night vision
    r.removeIf(20, app != kInsectoid && app != kTotallyAlien);  // 10 Web spinning
    r.keepOn(19, 10, 4);                                // 11 Wall climbing
    r.vision(21);                                       // 12 Nictating membrane
    r.keepOn(22, 25, 1);                                // 13 Radio hearing
    r.keepOn(23, 10, 4);                                // 14 Acid secretion
    r.keepOn(24, 15, 1);                                // 15 Metamorphosis
    r.keepOn(25, 10, 3);                                // 16 Electric blast
    r.keepOn(26, 10, 5);                                // 17 Hypnotism
    r.keepOn(28, 10, 3);                                // 18 Dampen
    r.keepOn(29, 10, 3);                                // 19 360 degrees vision
    // Asked after the keep roll, so a sight ability that was just lost does not count as proof of
    // sight.
    r.vision(29);
    r.keepOn(31, 10, 2);                                // 20 Vampirism
    // A mineral or totally alien race keeps this in 1 of 10 cases, the others in 1 of 30.
    r.keepOn(32, app == kMineral || app == kTotallyAlien ? 10 : 30, 1);  // 21 Slow motion
    r.keepOnIf(33, 100, 1, env == environment::kFlying);                // 22 Sealed system
    r.keepOn(34, 20, 1);                                // 23 Clone
    r.keepOn(43, 20, 1);                                // 24 Regeneration
    r.keepOn(36, 10, 1);                                // 25 Systemic antidote
    r.keepOnIf(37, 10, 1, tl >= 4);                     // 26 Mystical power
    r.keepOnIf(35, 30, 1, race.body_cover == cover::kSoftSkinned || race.body_cover == cover::kMiscleanous);  // 27
    // Comes after the keep roll, so liquid, gaseous and energy bodies have Stretching whatever the
    // die said.
    r.setIf(35, OneOf(race.biology, {biology::kLiquid, biology::kGaseous, biology::kEnergy}));  //    Stretching
    r.keepOn(38, 20, 1);                                // 28 Independent eyes
    r.vision(38);
    r.removeIf(42, race.mind < 16);                     // 29 Bicephalous
    r.keepOn(41, 30, 1);                                // 30 Hive mind
    r.keepOn(44, 30, 1);                                // 31 Racial memory
    r.keepOnIf(45, 20, 1, race.diet == diet::kOmnivore || race.diet == diet::kSpecial);  // 32 Universal digestion
    // Compares cover codes by value, so the numeric order of those codes is part of this rule.
    r.keepOnIf(46, 30, 1, race.body_cover >= cover::kHardShelled);  // 33 Pressure support
    r.vision(47);                                       // 34 Poloarized eyes
    r.removeIf(49, race.racial_tolerance < 14);         // 35 Cultural adaptability
    // Winged Flight needs at least one limb pair and rule 37 needs none, so these two lines cannot
    // both set their ability.
    r.setIf(52, has_wings && race.limb_pairs > 0);      // 36 Winged Flight
    r.setIf(54, env == environment::kFlying && race.limb_pairs == 0);  // 37 Flight
    r.setIf(53, in_water);                              // 38 Water breathing
    r.keepOn(56, 40, 1);                                // 39 Spectrum vision
    r.vision(56);
    r.keepOn(57, 20, 1);                                // 40 Ultrasonic hearing
    r.keepOnIf(58, 20, 1, !r.has(4));                   // 41 Microscopic vision
    r.vision(58);
    // Every sight check that can clear blind has to stand above this line. One surviving sight
    // ability is enough to cancel a drawn Blind.
    r.removeIf(kAbilityBlind, !blind);                  // 42 Blind
    // Any hearing ability left by rules 1 and 2 rules out Deafness without a roll; otherwise it
    // stays in 1 of 20 cases. Rule 50 relies on this result.
    if (r.has(1) || r.has(2)) {                         // 43 Deafness
        r.clear(60);
    } else {
        r.keepOn(60, 20, 1);
    }
    r.removeIf(63, tl < 5 || race.progressiveness < 11);  // 44 Engineer bonus skill
    r.removeIf(64, tl < 5);                               // 45 Pilot bonus skill
    r.removeIf(65, race.militancy < 12);                  // 46 Combat bonus skill
    r.removeIf(66, tl < 6 || race.progressiveness < 11);  // 47 Science bonus skill
    r.removeIf(68, r.has(kAbilityBlind));               // 48 Light sensitivity
    r.keepOn(69, 30, 1);                                // 49 Involuntary dampen
    r.removeIf(70, r.has(60));                          // 50 Sound sensitivity
    r.keepOn(71, 25, 1);                                // 51 Disease tolerance
    r.removeIf(72, race.mind < 15);                     // 52 Eidetic memory
    r.keepOn(74, 10, 1);                                // 53 No sense of smell/taste
    r.removeIf(76, race.limb_pairs == 0);               // 54 Manual dexterity
    r.keepOn(77, 10, 1);                                // 55 Perfect balance
    r.keepOn(78, 5, 1);                                 // 56 Foul odor
    r.keepOn(79, 20, 1);                                // 57 Skin color change
    r.removeIf(81, r.has(40) || app == kHumanoid || app == kAmphibian);  // 58 High fecundity
    r.removeIf(82, tl < 7);                             // 59 Cybernetic enhancements
    // Overrides the line above for mechanoids: at tech level 6 the ability is first removed and
    // then set again.
    r.setIf(82, app == kMechanoid && tl > 5);
    r.removeIf(83, tl < 6);                             // 60 Computer skill bonus
    r.keepOn(85, 10, 1);                                // 61 Vibration sense
    r.keepOn(89, 20, 1);                                // 62 Extra Heart
    r.keepOn(90, 10, 1);                                // 63 Heavy sleeper
    if (app != kMechanoid) r.keepOn(91, 20, 1);         // 64 Light sleeper
    // Comes after both rolls, so a race that kept 90 and 91 is left with Heavy sleeper.
    r.removeIf(91, r.has(90));
    r.keepOn(92, 25, 1);                                // 65 Chemical communication
    if (race.mind < 11) {                               // 66 Lightening calculator
        r.clear(93);
    } else {
        r.keepOn(93, 15, 1);
    }
    r.keepOn(94, 10, 1);                                // 67 Time sense
    // Here blind still means that no sight ability has proved otherwise, not that the race has
    // ability 59. Without such proof 95 is lost, even for a race that will not count as blind.
    r.keepOnIf(95, 50, 1, !blind);                      // 68 EM Imaging
    r.keepOn(96, 30, 1);                                // 69 Ultrasonic communication
    // Brings ability 57 along with 96, even if rule 40 has just removed it.
    r.setIf(57, r.has(96));
    r.setIf(25, app == kEnergetic);                     // 70 Electric blast
    // Cold tolerance goes even when it was drawn, and ability 51 is set here because the draw
    // skips its number.
    if (!warm_blooded && race.biology == biology::kCarbon) {  // 71 Cold blooded biology
        r.set(51);
        r.clear(9);
    }
    // From here on blind means exactly that ability 59 is present. A race with neither a sight
    // ability nor Blind came this far with blind true and now leaves with it false.
    blind = r.has(kAbilityBlind);                       // 72
}

// Chance in percent of each body characteristic, in the order they are rolled.
struct FeatureChance {
    int flag;
    // The result may be zero or negative; a d100 is at least 1, so such a feature never appears.
    int (*chance)(int diet_base, uint8_t app, uint8_t limb_pairs);
};

// The base d is 5, 10 or 20 by diet. A feline carnivore has 25 percent, while an appearance not
// named here has 0 as a herbivore and 15 as a carnivore.
int FangsChance(int d, uint8_t app, uint8_t) {
    if (app == kFeline) return d + 5;
    if (OneOf(app, {kInsectoid, kReptilian, kUrsoid, kTotallyAlien, kSerpentile, kArachnid, kPorcine})) return d;
    return d - 5;
}
int ClawsChance(int d, uint8_t app, uint8_t limb_pairs) {
    // The highest base is 20, so without limbs the chance is at most 0.
    if (limb_pairs == 0) return d - 20;
    if (app == kFeline || app == kUrsoid) return d + 5;
    if (OneOf(app, {kInsectoid, kReptilian, kCanine, kAvian, kTotallyAlien, kSerpentile, kArachnid})) return d;
    return d - 5;
}
int NippersChance(int d, uint8_t app, uint8_t limb_pairs) {
    if (limb_pairs == 0) return d - 20;
    if (app == kInsectoid || app == kTotallyAlien) return d;
    if (app == kCrustacean) return d + 5;
    // Leaves only carnivores a chance, 20 - 15 = 5 percent; an omnivore gets -5.
    return d - 15;
}
int TailChance(int, uint8_t app, uint8_t) {
    if (OneOf(app, {kReptilian, kCanine, kFeline, kUrsoid, kAnimal, kRodent})) return 7;
    if (app == kTotallyAlien) return 5;
    if (app == kAmphibian) return 3;
    return 1;
}
int TrunkChance(int, uint8_t app, uint8_t) { return app == kAnimal || app == kTotallyAlien ? 3 : 1; }
int HornsChance(int, uint8_t app, uint8_t) {
    if (app == kHumanoid || app == kTotallyAlien) return 3;
    if (app == kReptilian || app == kAnimal) return 5;
    return 1;
}
int AntennasChance(int, uint8_t app, uint8_t) {
    if (OneOf(app, {kInsectoid, kAmoebic, kCrustacean, kArachnid})) return 8;
    if (app == kTotallyAlien) return 5;
    return 1;
}
int HoovesChance(int, uint8_t app, uint8_t limb_pairs) {
    if (limb_pairs == 0) return 0;
    if (app == kCentauroid) return 45;
    if (OneOf(app, {kAnimal, kTotallyAlien, kPorcine})) return 1;
    return 0;
}

// The row order is the roll order. Each row uses one d100 even when its chance is 0, so reordering
// rows gives the features different dice.
constexpr std::array<FeatureChance, 8> kFeatureChances{{
    {5, FangsChance}, {6, ClawsChance}, {7, NippersChance}, {1, TailChance},
    {2, TrunkChance}, {3, HornsChance}, {4, AntennasChance}, {8, HoovesChance},
}};

int DietBase(uint8_t race_diet) {
    switch (race_diet) {
        case diet::kOmnivore: return 10;
        case diet::kCarnivore: return 20;
        default: return 5;  // Herbivore and every other diet
    }
}

void RollBodyCharacteristics(Dice& dice, AlienRecord& race) {
    const int base = DietBase(race.diet);
    for (const FeatureChance& feature : kFeatureChances) {
        const int d100 = dice.roll(100, 1);
        if (d100 <= feature.chance(base, race.appearance, race.limb_pairs)) SetFlag(race.body_features, feature.flag);
    }
}

// Runs after the rule list, because rule 21 may have taken ability 32 away again.
void SlowMotionEffects(AlienRecord& race) {
    if (!TestFlag(race.abilities, 32)) return;
    race.speed = 0;
    // Doubling stops at 99, which gives 198 and still fits a byte; 100 and above stay. A lifespan
    // of 4 becomes 8 and is then raised to 10.
    if (race.lifespan < 100) race.lifespan = checked_cast<uint8_t>(race.lifespan * 2);
    if (race.lifespan < 10) race.lifespan = 10;
}

using namespace hair;
using namespace eye_feature;

bool Empty(const std::array<uint8_t, 2>& set) { return set[0] == 0 && set[1] == 0; }

// n = d3 + colour_count - 2 draws (at least one) of the sixteen colours.
void DrawColours(Dice& dice, uint8_t colour_count, std::array<uint8_t, 2>& colours) {
    const int d3 = dice.roll(3, 1);
    // With colour_count 1 the d3 gives 0, 1 or 2, and the 0 is raised to one draw. The result
    // therefore holds at least one colour, though repeats can make it fewer than the draws.
    const int draws = std::max(d3 + colour_count - 2, 1);
    for (int i = 0; i < draws; ++i) {
        int colour = dice.roll(11, 1);
        // Colours 1 to 10 come straight from the d11; an 11 is rolled on to 11 to 16, so each of
        // those six is six times rarer.
        if (colour == 11) {
            const int d6 = dice.roll(6, 1);
            colour = d6 + 10;
        }
        SetFlag(colours, colour);
    }
}

// Gives a starting value that RollHair refines. Humanoids are hairless in 1 of 12 cases and
// totally alien races in 9 of 10; appearances not named here start with short hair and use no die.
uint8_t HairByAppearance(Dice& dice, uint8_t app) {
    if (app == kHumanoid) {
        const int d12 = dice.roll(12, 1);
        return d12 == 1 ? kNoHair : kShort;
    }
    if (OneOf(app, {kInsectoid, kReptilian, kVegetal, kMineral, kAmoebic, kSerpentile, kEnergetic, kMechanoid,
                    kGeometric, kCrustacean, kArachnid})) {
        return kNoHair;
    }
    if (app == kTotallyAlien) {
        const int d10 = dice.roll(10, 1);
        return d10 >= 2 ? kNoHair : kShort;
    }
    return kShort;
}

void RollHair(Dice& dice, AlienRecord& race, uint8_t colour_count) {
    race.hair = HairByAppearance(dice, race.appearance);
    // Cover codes above kFeathered wipe out the hair, whatever the appearance gave. A feathered
    // body instead gets feathers in 9 of 10 cases and otherwise keeps what it had.
    if (race.body_cover > cover::kFeathered) {
        race.hair = kNoHair;
    } else if (race.body_cover == cover::kFeathered) {
        const int d10 = dice.roll(10, 1);
        if (d10 >= 2) race.hair = kFeather;
    }
    // Only short hair is refined: 1 and 2 give rare, 3 to 6 a crest, and 7 to 9 palps for totally
    // alien races alone. Otherwise it stays short.
    if (race.hair == kShort) {
        const int d50 = dice.roll(50, 1);
        if (d50 <= 2) race.hair = kRare;
        else if (d50 <= 6) race.hair = kCrest;
        else if (d50 <= 9 && race.appearance == kTotallyAlien) race.hair = kPalps;
    }
    // Also reached by races that lost their hair to their cover, so they too have a 1 in 10 chance
    // of a bony crest.
    if (race.hair == kNoHair) {
        const int d10 = dice.roll(10, 1);
        if (d10 == 1) race.hair = kBonyCrest;
    }
    if (race.hair != kNoHair) DrawColours(dice, colour_count, race.hair_colours);
    // Fur comes last because it overrides the earlier result. In 4 of 5 cases the body colours
    // replace the drawn ones, and in 9 of 10 the type becomes fur.
    if (race.body_cover == cover::kFurred) {
        const int d5 = dice.roll(5, 1);
        if (d5 >= 2) race.hair_colours = race.body_colours;
        const int d10 = dice.roll(10, 1);
        if (d10 >= 2) race.hair = kFur;
    }
    // Needed when a hairless furred race rolled 1 on the d5 and then got fur: no colours were
    // drawn or copied for it.
    if (Empty(race.hair_colours) && race.hair != kNoHair) race.hair_colours = race.body_colours;
}

int RollPupil(Dice& dice, uint8_t app) {
    if (app == kInsectoid || app == kArachnid) return kMultiFaceted;
    if (app == kReptilian || app == kSerpentile) {
        const int d10 = dice.roll(10, 1);
        return d10 >= 4 ? kSlittedPupil : kNoPupil;
    }
    if (app == kEnergetic || app == kMechanoid) return kNoPupil;
    const int d10 = dice.roll(10, 1);
    if (d10 <= 8) return kRoundPupil;
    if (d10 == 9) return kSlittedPupil;
    // Reached only on a 10, so multi-faceted pupils come up in 1 of 100 cases here.
    const int again = dice.roll(10, 1);
    return again >= 2 ? kNoPupil : kMultiFaceted;
}

void RollEyes(Dice& dice, AlienRecord& race, uint8_t colour_count) {
    SetFlag(race.eye_features, RollPupil(dice, race.appearance));

    const int count = dice.roll(100, 1);
    // Only 1 to 9 set a flag; a roll from 10 to 100 leaves the eye number unmarked.
    if (count <= 3) SetFlag(race.eye_features, kSingle);
    else if (count <= 5) SetFlag(race.eye_features, kThree);
    else if (count <= 8) SetFlag(race.eye_features, kFour);
    else if (count == 9) SetFlag(race.eye_features, kMultiple);

    const int look = dice.roll(20, 1);
    // Relies on four consecutive feature codes starting at kLarge: a roll of 1 gives kLarge itself
    // and 4 gives kLarge + 3.
    if (look >= 1 && look <= 4) SetFlag(race.eye_features, kLarge + look - 1);  // Large .. Luminous
    if (look == 5 && (race.appearance == kAmoebic || race.appearance == kCrustacean)) {
        SetFlag(race.eye_features, kStalked);
    }

    DrawColours(dice, colour_count, race.eye_colours);
}

}  // namespace

void RollAbilities(Dice& dice, AlienRecord& race, int16_t temperature, uint8_t atmosphere_comp,
                   bool warm_blooded, bool has_wings, bool& blind) {
    // Both drawing steps must come before the rules, which cut the draws down. The rules in turn
    // must come before the Slow motion effects, which should only touch races that kept the
    // ability.
    DrawAbilities(dice, race, atmosphere_comp);
    TemperatureAbilities(dice, race, temperature);
    ApplyAbilityRules(dice, race, warm_blooded, has_wings, blind);
    RollBodyCharacteristics(dice, race);
    SlowMotionEffects(race);
}

void RollHairAndEyes(Dice& dice, AlienRecord& race, uint8_t colour_count, bool blind) {
    RollHair(dice, race, colour_count);
    if (blind) SetFlag(race.eye_features, kNoEyes);
    // Tests the flag and not the parameter, so No eyes set before this call also skips the eye
    // rolls. Hair has been rolled by then in either case.
    if (TestFlag(race.eye_features, kNoEyes)) {
        ClearFlag(race.abilities, 13);  // no Infrared vision without eyes
        return;
    }
    RollEyes(dice, race, colour_count);
}
