/*
 * Gives a race its special abilities, body characteristics, hair and eyes, writing straight into
 * the AlienRecord. RollAbilities draws random ability flags, adapts them to the climate, then
 * filters them through an ordered rule list that reads tech_level, mind, limb_pairs and other
 * fields, so those must be set beforehand. RollHairAndEyes comes second, because it needs the
 * blind flag that the rule list settles. The dice form one shared sequence: adding, dropping or
 * moving a roll changes the results of those after it.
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
    // Holds references, so set and clear change the caller's record at once and a later rule sees
    // what the earlier ones left.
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
        // Nothing in this class turns the flag back to true, so one surviving sight ability is
        // enough.
        if (has(ability)) blind_ = false;
    }
    // Kept on dN <= bound ("keep on dN = 1" is bound 1).
    void keepOn(int ability, uint16_t sides, int bound) { keepOnIf(ability, sides, bound, true); }
    // Kept only when dN <= bound and the condition holds; rolled whenever the ability is there.
    void keepOnIf(int ability, uint16_t sides, int bound, bool condition) {
        // An absent ability costs no die, so the number of rolls depends on what was drawn.
        if (!has(ability)) return;
        // Rolled before the condition is looked at: a failing condition uses up the same die as a
        // passing one.
        const int roll = dice_.roll(sides, 1);
        if (roll > bound || !condition) clear(ability);
    }
    void removeIf(int ability, bool condition) {
        if (condition) clear(ability);
    }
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
        // Three two-sided dice give 3 to 6, so 0 to 3 draws, with 1 or 2 in six cases out of
        // eight. Other atmospheres give 1 to 4 draws.
        const int dice2 = dice.roll(2, 3);
        draws = dice2 - 3;
    } else {
        draws = dice.roll(4, 1);
    }
    for (int i = 0; i < draws; ++i) {
        int drawn = dice.roll(92, 1);
        // Numbers from kFirstBodyPlan up are shifted past the body plan block, so chance cannot
        // grant an ability from that block. If the block were 40 to 44, a roll of 40 would become
        // 45.
        if (drawn >= ability::kFirstBodyPlan) drawn += ability::kLastBodyPlan - ability::kFirstBodyPlan + 1;
        // Drawing an ability twice sets the same flag again, so a race can end up with fewer
        // abilities than draws.
        SetFlag(race.abilities, drawn);
    }
}

// From -5 to 30 nothing changes and no die is rolled. Beyond that the matching tolerance is
// certain and the opposite sensitivity has an even chance.
void TemperatureAbilities(Dice& dice, AlienRecord& race, int16_t temperature) {
    if (temperature < -5) {
        SetFlag(race.abilities, ability::kColdTolerance);
        ClearFlag(race.abilities, ability::kHeatTolerance);
        ClearFlag(race.abilities, ability::kColdSensitivity);
        const int d100 = dice.roll(100, 1);
        if (d100 <= 50) SetFlag(race.abilities, ability::kHeatSensitivity);
    } else if (temperature > 30) {
        // A heat sensitivity drawn earlier is still set after this branch; rule 5 drops it because
        // of the tolerance set here.
        SetFlag(race.abilities, ability::kHeatTolerance);
        ClearFlag(race.abilities, ability::kColdTolerance);
        const int d100 = dice.roll(100, 1);
        if (d100 <= 50) SetFlag(race.abilities, ability::kColdSensitivity);
    }
}

// The order of the rules matters, since many read flags that earlier ones changed. With blind
// coming in true, it means "no sight ability has survived yet" until rule 72 gives it its final
// value.
void ApplyAbilityRules(Dice& dice, AlienRecord& race, bool warm_blooded, bool has_wings, bool& blind) {
    AbilityRules r(dice, race, blind);
    const uint8_t app = race.appearance;
    const uint8_t env = race.environment;
    const bool in_water = env == environment::kAmphibious || env == environment::kAquatic;
    const uint8_t tl = race.tech_level;

    // Runs before rule 2 on purpose of order: a race with Sonar, Acute hearing and Poor hearing
    // loses Acute hearing here, so rule 2 no longer fires and Poor hearing stays.
    r.removes(ability::kSonar, ability::kAcuteHearing);  // 1
    r.removes(ability::kAcuteHearing, ability::kPoorHearing);  // 2
    r.removes(ability::kAcuteVision, ability::kPoorVision);  // 3
    r.vision(ability::kAcuteVision);
    r.vision(ability::kPoorVision);  // 4
    r.removes(ability::kHeatTolerance, ability::kHeatSensitivity);  // 5
    r.removes(ability::kColdTolerance, ability::kColdSensitivity);  // 6
    r.vision(ability::kColorBlind);  // 7
    r.vision(ability::kInfraredVision);  // 8
    r.vision(ability::kNightVision);  // 9
    r.removeIf(ability::kWebSpinning, app != kInsectoid && app != kTotallyAlien);  // 10
    r.keepOn(ability::kWallClimbing, 10, 4);  // 11
    r.vision(ability::kNictatingMembrane);  // 12
    r.keepOn(ability::kRadioHearing, 25, 1);  // 13
    r.keepOn(ability::kAcidSecretion, 10, 4);  // 14
    r.keepOn(ability::kMetamorphosis, 15, 1);  // 15
    r.keepOn(ability::kElectricBlast, 10, 3);  // 16
    r.keepOn(ability::kHypnotism, 10, 5);  // 17
    r.keepOn(ability::kDampen, 10, 3);  // 18
    r.keepOn(ability::kAllRoundVision, 10, 3);  // 19
    // Follows the roll, because an ability that was just lost must not count as proof of sight.
    // The same holds for the other keepOn and vision pairs below.
    r.vision(ability::kAllRoundVision);
    r.keepOn(ability::kVampirism, 10, 2);  // 20
    // The chance is 1 in 10 for mineral and totally alien races and 1 in 30 for the rest.
    r.keepOn(ability::kSlowMotion, app == kMineral || app == kTotallyAlien ? 10 : 30, 1);  // 21
    r.keepOnIf(ability::kSealedSystem, 100, 1, env == environment::kFlying);  // 22
    r.keepOn(ability::kClone, 20, 1);  // 23
    r.keepOn(ability::kRegeneration, 20, 1);  // 24
    r.keepOn(ability::kSystemicAntidote, 10, 1);  // 25
    r.keepOnIf(ability::kMysticalPower, 10, 1, tl >= 4);  // 26
    r.keepOnIf(ability::kStretching, 30, 1, race.body_cover == cover::kSoftSkinned || race.body_cover == cover::kMiscleanous);  // 27
    // Grants the ability to these biologies whatever rule 27 decided, even if it was never drawn.
    r.setIf(ability::kStretching, OneOf(race.biology, {biology::kLiquid, biology::kGaseous, biology::kEnergy}));  //    Stretching
    r.keepOn(ability::kIndependentEyes, 20, 1);  // 28
    r.vision(ability::kIndependentEyes);
    r.removeIf(ability::kBicephalous, race.mind < 16);  // 29
    r.keepOn(ability::kHiveMind, 30, 1);  // 30
    r.keepOn(ability::kRacialMemory, 30, 1);  // 31
    r.keepOnIf(ability::kUniversalDigestion, 20, 1, race.diet == diet::kOmnivore || race.diet == diet::kSpecial);  // 32
    r.keepOnIf(ability::kPressureSupport, 30, 1, race.body_cover >= cover::kHardShelled);  // 33
    r.vision(ability::kPolarizedEyes);  // 34
    r.removeIf(ability::kCulturalAdaptability, race.racial_tolerance < 14);  // 35
    r.setIf(ability::kWingedFlight, has_wings && race.limb_pairs > 0);  // 36
    r.setIf(ability::kFlight, env == environment::kFlying && race.limb_pairs == 0);  // 37
    r.setIf(ability::kWaterBreathing, in_water);  // 38
    r.keepOn(ability::kSpectrumVision, 40, 1);  // 39
    r.vision(ability::kSpectrumVision);
    r.keepOn(ability::kUltrasonicHearing, 20, 1);  // 40
    // Acute vision rules this one out, but the d20 is still rolled when Microscopic vision is
    // present.
    r.keepOnIf(ability::kMicroscopicVision, 20, 1, !r.has(ability::kAcuteVision));  // 41
    r.vision(ability::kMicroscopicVision);
    // Blind survives only if it was drawn and no sight ability has cleared the flag by now, so the
    // vision calls that should count must stand above this line.
    r.removeIf(ability::kBlind, !blind);  // 42
    // Either kind of hearing rules out Deafness without a roll. Otherwise a drawn Deafness has a 1
    // in 20 chance to stay.
    if (r.has(ability::kAcuteHearing) || r.has(ability::kPoorHearing)) {  // 43
        r.clear(ability::kDeafness);
    } else {
        r.keepOn(ability::kDeafness, 20, 1);
    }
    r.removeIf(ability::kEngineerBonus, tl < 5 || race.progressiveness < 11);  // 44
    r.removeIf(ability::kPilotBonus, tl < 5);  // 45
    r.removeIf(ability::kCombatBonus, race.militancy < 12);  // 46
    r.removeIf(ability::kScienceBonus, tl < 6 || race.progressiveness < 11);  // 47
    // Rules 48 and 50 read Blind and Deafness, so they must stay below rules 42 and 43, which
    // settle them.
    r.removeIf(ability::kLightSensitivity, r.has(ability::kBlind));  // 48
    r.keepOn(ability::kInvoluntaryDampen, 30, 1);  // 49
    r.removeIf(ability::kSoundSensitivity, r.has(ability::kDeafness));  // 50
    r.keepOn(ability::kDiseaseTolerance, 25, 1);  // 51
    r.removeIf(ability::kEideticMemory, race.mind < 15);  // 52
    r.keepOn(ability::kNoSmellTaste, 10, 1);  // 53
    r.removeIf(ability::kManualDexterity, race.limb_pairs == 0);  // 54
    r.keepOn(ability::kPerfectBalance, 10, 1);  // 55
    r.keepOn(ability::kFoulOdor, 5, 1);  // 56
    r.keepOn(ability::kSkinColorChange, 20, 1);  // 57
    r.removeIf(ability::kHighFecundity, r.has(ability::kInfertile) || app == kHumanoid || app == kAmphibian);  // 58
    r.removeIf(ability::kCybernetics, tl < 7);  // 59
    // Comes after the removal so that a mechanoid of tech level 6 loses Cybernetics for a moment
    // and then gets it back. Mechanoids of level 6 and up end with it even if it was not drawn.
    r.setIf(ability::kCybernetics, app == kMechanoid && tl > 5);
    r.removeIf(ability::kComputerBonus, tl < 6);  // 60
    r.keepOn(ability::kVibrationSense, 10, 1);  // 61
    r.keepOn(ability::kExtraHeart, 20, 1);  // 62
    r.keepOn(ability::kHeavySleeper, 10, 1);  // 63
    // Mechanoids skip the roll, so a drawn Light sleeper stays with them unless Heavy sleeper is
    // also present.
    if (app != kMechanoid) r.keepOn(ability::kLightSleeper, 20, 1);  // 64
    r.removeIf(ability::kLightSleeper, r.has(ability::kHeavySleeper));
    r.keepOn(ability::kChemicalCommunication, 25, 1);  // 65
    if (race.mind < 11) {  // 66
        r.clear(ability::kLighteningCalculator);
    } else {
        r.keepOn(ability::kLighteningCalculator, 15, 1);
    }
    r.keepOn(ability::kTimeSense, 10, 1);  // 67
    // blind is still the working flag here, so the ability needs a surviving sight ability as well
    // as a 1 on the d50.
    r.keepOnIf(ability::kEmImaging, 50, 1, !blind);  // 68
    r.keepOn(ability::kUltrasonicCommunication, 30, 1);  // 69
    // Brings Ultrasonic hearing back even if rule 40 took it away.
    r.setIf(ability::kUltrasonicHearing, r.has(ability::kUltrasonicCommunication));
    r.setIf(ability::kElectricBlast, app == kEnergetic);  // 70
    // Cold blood also cancels the Cold tolerance that TemperatureAbilities gives on a cold world,
    // so this must run after that step.
    if (!warm_blooded && race.biology == biology::kCarbon) {  // 71
        r.set(ability::kColdBlooded);
        r.clear(ability::kColdTolerance);
    }
    // From here on blind means that the race has the Blind ability. A race without any sight
    // ability that did not draw Blind leaves as sighted.
    blind = r.has(ability::kBlind);  // 72
}

// Chance in percent of each body characteristic, in the order they are rolled.
struct FeatureChance {
    int flag;
    // The result may be zero or negative. A d100 is never that low, so the characteristic is then
    // impossible.
    int (*chance)(int diet_base, uint8_t app, uint8_t limb_pairs);
};

// d is the diet base of 5, 10 or 20. A herbivorous humanoid gets 5 - 5 = 0 and never has fangs; a
// carnivorous feline gets 25.
int FangsChance(int d, uint8_t app, uint8_t) {
    if (app == kFeline) return d + 5;
    if (OneOf(app, {kInsectoid, kReptilian, kUrsoid, kTotallyAlien, kSerpentile, kArachnid, kPorcine})) return d;
    return d - 5;
}
// Without limbs even a carnivore reaches only 20 - 20 = 0, so claws need at least one limb pair.
// Nippers use the same cut.
int ClawsChance(int d, uint8_t app, uint8_t limb_pairs) {
    if (limb_pairs == 0) return d - 20;
    if (app == kFeline || app == kUrsoid) return d + 5;
    if (OneOf(app, {kInsectoid, kReptilian, kCanine, kAvian, kTotallyAlien, kSerpentile, kArachnid})) return d;
    return d - 5;
}
int NippersChance(int d, uint8_t app, uint8_t limb_pairs) {
    if (limb_pairs == 0) return d - 20;
    if (app == kInsectoid || app == kTotallyAlien) return d;
    if (app == kCrustacean) return d + 5;
    // Leaves a chance only to carnivores, 20 - 15 = 5; an omnivore gets -5.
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

// The rows stand in rolling order, which differs from the order of the flag numbers. Sorting them
// would pair the dice with other characteristics.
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
        // Rolled even when the chance is zero, so this step uses eight dice for any race.
        const int d100 = dice.roll(100, 1);
        if (d100 <= feature.chance(base, race.appearance, race.limb_pairs)) SetFlag(race.body_features, feature.flag);
    }
}

// Overwrites the speed and adjusts the lifespan, so both must have been rolled before.
void SlowMotionEffects(AlienRecord& race) {
    if (!TestFlag(race.abilities, ability::kSlowMotion)) return;
    race.speed = 0;
    // The limit of 100 keeps the doubled value at 198 or less, within a uint8_t. The minimum comes
    // after the doubling: 4 becomes 8 and then 10, while 6 becomes 12.
    if (race.lifespan < 100) race.lifespan = checked_cast<uint8_t>(race.lifespan * 2);
    if (race.lifespan < 10) race.lifespan = 10;
}

using namespace hair;
using namespace eye_feature;

bool Empty(const std::array<uint8_t, 2>& set) { return set[0] == 0 && set[1] == 0; }

// n = d3 + colour_count - 2 draws (at least one) of the sixteen colours.
void DrawColours(Dice& dice, uint8_t colour_count, std::array<uint8_t, 2>& colours) {
    const int d3 = dice.roll(3, 1);
    // With colour_count 2 this is 1 to 3 draws; with 0 it would be -1 to 1, so the lower limit
    // makes it 1. Repeated colours merge, so fewer may result.
    const int draws = std::max(d3 + colour_count - 2, 1);
    for (int i = 0; i < draws; ++i) {
        int colour = dice.roll(11, 1);
        // An 11 opens the rarer colours 11 to 16, each with a chance of 1 in 66 per draw against 1
        // in 11 for colours 1 to 10.
        if (colour == 11) {
            const int d6 = dice.roll(6, 1);
            colour = d6 + 10;
        }
        SetFlag(colours, colour);
    }
}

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

// Hair type goes from general to specific: appearance first, then body cover, then rare variants,
// and fur last. Each step may overwrite the one before it.
void RollHair(Dice& dice, AlienRecord& race, uint8_t colour_count) {
    race.hair = HairByAppearance(dice, race.appearance);
    // Relies on the numeric order of the cover codes: anything above kFeathered removes the hair
    // chosen by appearance.
    if (race.body_cover > cover::kFeathered) {
        race.hair = kNoHair;
    } else if (race.body_cover == cover::kFeathered) {
        const int d10 = dice.roll(10, 1);
        // On a 1 the feathered race keeps what its appearance gave, which can be no hair at all.
        if (d10 >= 2) race.hair = kFeather;
    }
    if (race.hair == kShort) {
        const int d50 = dice.roll(50, 1);
        if (d50 <= 2) race.hair = kRare;
        else if (d50 <= 6) race.hair = kCrest;
        else if (d50 <= 9 && race.appearance == kTotallyAlien) race.hair = kPalps;
    }
    if (race.hair == kNoHair) {
        const int d10 = dice.roll(10, 1);
        if (d10 == 1) race.hair = kBonyCrest;
    }
    // Placed after the bony crest roll, so a crest gets colours too.
    if (race.hair != kNoHair) DrawColours(dice, colour_count, race.hair_colours);
    if (race.body_cover == cover::kFurred) {
        const int d5 = dice.roll(5, 1);
        // Four times in five the body colours replace those drawn above.
        if (d5 >= 2) race.hair_colours = race.body_colours;
        const int d10 = dice.roll(10, 1);
        if (d10 >= 2) race.hair = kFur;
    }
    // Catches hair that appeared after the colour draw. A furred race with no hair skips the draw,
    // and with a d5 of 1 also the copy; if it then gets fur, its colours are still empty.
    if (Empty(race.hair_colours) && race.hair != kNoHair) race.hair_colours = race.body_colours;
}

// Gives exactly one pupil flag. Some appearances fix it without a die, so the number of rolls
// varies.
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
    // Splits the last 10 percent: 9 percent have no pupil and 1 percent are multi-faceted.
    const int again = dice.roll(10, 1);
    return again >= 2 ? kNoPupil : kMultiFaceted;
}

void RollEyes(Dice& dice, AlienRecord& race, uint8_t colour_count) {
    SetFlag(race.eye_features, RollPupil(dice, race.appearance));

    // Rolls of 10 to 100 set no count flag.
    const int count = dice.roll(100, 1);
    if (count <= 3) SetFlag(race.eye_features, kSingle);
    else if (count <= 5) SetFlag(race.eye_features, kThree);
    else if (count <= 8) SetFlag(race.eye_features, kFour);
    else if (count == 9) SetFlag(race.eye_features, kMultiple);

    const int look = dice.roll(20, 1);
    // Needs the four look flags to be consecutive from kLarge on: a roll of 3 sets kLarge + 2.
    if (look >= 1 && look <= 4) SetFlag(race.eye_features, kLarge + look - 1);  // Large .. Luminous
    if (look == 5 && (race.appearance == kAmoebic || race.appearance == kCrustacean)) {
        SetFlag(race.eye_features, kStalked);
    }

    DrawColours(dice, colour_count, race.eye_colours);
}

}  // namespace

void RollAbilities(Dice& dice, AlienRecord& race, int16_t temperature, uint8_t atmosphere_comp,
                   bool warm_blooded, bool has_wings, bool& blind) {
    // The climate step must follow the draws, since it clears drawn flags that contradict it, and
    // the rules must see the result of both.
    DrawAbilities(dice, race, atmosphere_comp);
    TemperatureAbilities(dice, race, temperature);
    ApplyAbilityRules(dice, race, warm_blooded, has_wings, blind);
    RollBodyCharacteristics(dice, race);
    SlowMotionEffects(race);
}

void RollHairAndEyes(Dice& dice, AlienRecord& race, uint8_t colour_count, bool blind) {
    RollHair(dice, race, colour_count);
    if (blind) SetFlag(race.eye_features, kNoEyes);
    // Tests the flag and not blind, so a record that already has kNoEyes is treated the same way.
    // No eye dice are rolled and the eye colours stay as they were.
    if (TestFlag(race.eye_features, kNoEyes)) {
        ClearFlag(race.abilities, ability::kInfraredVision);  // no Infrared vision without eyes
        return;
    }
    RollEyes(dice, race, colour_count);
}
