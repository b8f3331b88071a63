/*
 * Rolls the body plan of a native race step by step into an AlienRecord, with wings and fins noted
 * in RaceState. Most choices are die rolls looked up in tables of cumulative bounds, then
 * corrected for gravity, planet type or atmosphere. The steps build on each other: the category
 * sets limb pairs, cover and biology, ChooseLimbs needs the environment and the pair count, and
 * ChooseAppearance reads nearly everything before it, including diet, size and reproduction
 * method. That last step also rewrites some of those fields, so it has to run after them.
 */
#include "generator/life/body_plan.h"

#include <array>
#include <initializer_list>

#include "common/bits.h"
#include "common/checked.h"
#include "common/math.h"
#include "generator/life/life_codes.h"

namespace {

using namespace body_feature;

// Each row holds the highest roll it covers: 1 to 75 is land, 76 and 77 burrowing, 78 to 91
// amphibious. Bounds must rise, and the last must equal the top of the die.
constexpr std::array<Band<uint8_t>, 5> kEnvironmentBands{{
    {75, environment::kLandDwelling},
    {77, environment::kBurrowing},
    {91, environment::kAmphibious},
    {94, environment::kAquatic},
    {100, environment::kFlying},
}};

// Feathers appear in two rows, 31 to 38 and 96 to 100, which makes 13 percent together.
constexpr std::array<Band<uint8_t>, 6> kAnimalCoverBands{{
    {30, cover::kSoftSkinned},
    {38, cover::kFeathered},
    {55, cover::kThickSkinned},
    {60, cover::kSpiny},
    {95, cover::kFurred},
    {100, cover::kFeathered},
}};

constexpr std::array<Band<uint8_t>, 4> kReptileLimbBands{{{1, 0}, {2, 1}, {8, 2}, {10, 3}}};
// Stands for "d6 + 4" in the two limb tables that end in it.
constexpr uint8_t kManyLimbs = 0xFF;
// The last row is a marker and not a count, so lookups in this table have to pass through
// RollManyLimbs.
constexpr std::array<Band<uint8_t>, 4> kInsectLimbBands{{{4, 2}, {7, 3}, {9, 4}, {10, kManyLimbs}}};
constexpr std::array<Band<uint8_t>, 5> kMiscLimbBands{{{6, 0}, {70, 2}, {90, 3}, {98, 4}, {100, kManyLimbs}}};

constexpr std::array<Band<uint8_t>, 4> kDietBands{{
    {15, diet::kHerbivore}, {75, diet::kOmnivore}, {96, diet::kCarnivore}, {100, diet::kSpecial}}};
// The values are not in rising order: 96 to 99 give 5 and only 100 gives 4.
constexpr std::array<Band<uint8_t>, 5> kReproductionBands{{{5, 1}, {10, 2}, {95, 3}, {99, 5}, {100, 4}}};

struct SizeRow {
    DieRoll mass;  // kg
    DieRoll size;  // cm
};
// Each pair is the sides of one die and the amount added. The widest row, 16 to 85, gives d70 + 50
// = 51 to 120 kg and d180 + 100 = 101 to 280 cm.
constexpr std::array<Band<SizeRow>, 5> kSizeBands{{
    {5, {{10, 1}, {50, 10}}},
    {15, {{30, 10}, {70, 50}}},
    {85, {{70, 50}, {180, 100}}},
    {95, {{200, 80}, {300, 125}}},
    {100, {{750, 250}, {500, 250}}},
}};

bool InWater(uint8_t env) { return env == environment::kAmphibious || env == environment::kAquatic; }

// Turns the marker into 5 to 10 pairs with an extra d6. Ordinary counts pass through without using
// a die.
uint8_t RollManyLimbs(Dice& dice, uint8_t banded) {
    if (banded != kManyLimbs) return banded;
    const int d6 = dice.roll(6, 1);
    return checked_cast<uint8_t>(d6 + 4);
}

uint8_t RollMammalLimbPairs(Dice& dice) {
    const int d10 = dice.roll(10, 1);
    return d10 == 1 ? 3 : 2;
}

// Misc and Exotic share their limb table.
uint8_t RollMiscLimbPairs(Dice& dice) {
    const int d100 = dice.roll(100, 1);
    return RollManyLimbs(dice, LookupBand(kMiscLimbBands, d100));
}

// Expects limb_pairs to be rolled already, because two of its branches lower it.
void MiscBiology(Dice& dice, AlienRecord& race) {
    const int d100 = dice.roll(100, 1);
    if (d100 <= 20) {
        race.body_cover = cover::kCelluloseSkinned;
        race.biology = biology::kCarbon;
    } else if (d100 <= 50) {
        race.body_cover = cover::kStoneSkinned;
        race.biology = biology::kSilicon;
        // Stone-skinned bodies have at most two pairs; a lower count stays.
        if (race.limb_pairs > 2) race.limb_pairs = 2;
    } else if (d100 <= 60) {
        race.body_cover = cover::kCrystalSkinned;
        race.biology = biology::kSiliconCrystalline;
    } else if (d100 <= 65) {
        race.body_cover = cover::kSoftSkinned;
        race.biology = biology::kCarbon;
        race.limb_pairs = 0;
    } else {
        const int d10 = dice.roll(10, 1);
        // The die is used directly as a cover code, so codes 1 to 10 must remain valid covers. An
        // 8 is replaced by kMiscleanous.
        race.body_cover = checked_cast<uint8_t>(d10 == 8 ? cover::kMiscleanous : d10);
        race.biology = biology::kCarbon;
    }
}

// Sets biology and cover together. Liquid and gaseous bodies lose their limbs here, while an
// energy body keeps its own until ChooseAppearance finds it energetic.
void ExoticBiology(Dice& dice, AlienRecord& race) {
    const int d6 = dice.roll(6, 1);
    switch (d6) {
        case 1:
            race.biology = biology::kEnergy;
            race.body_cover = cover::kMiscleanous;
            break;
        case 2:
        case 3:
            race.body_cover = cover::kMetallic;
            race.biology = biology::kMetallicCrystalline;
            break;
        case 4:
            race.body_cover = cover::kMiscleanous;
            race.biology = biology::kCarbon;
            break;
        case 5:
            race.body_cover = cover::kMiscleanous;
            race.biology = biology::kLiquid;
            race.limb_pairs = 0;
            break;
        default:
            race.body_cover = cover::kMiscleanous;
            race.biology = biology::kGaseous;
            race.limb_pairs = 0;
            break;
    }
}

// A 1 or 2 gives silicon with a stone skin, 3 to 6 sulfur and 7 to 10 exotic. The last two leave
// the body cover as it was.
void ChangeBiochemistry(Dice& dice, AlienRecord& race) {
    const int d10 = dice.roll(10, 1);
    if (d10 <= 2) {
        race.biology = biology::kSilicon;
        race.body_cover = cover::kStoneSkinned;
    } else if (d10 <= 6) {
        race.biology = biology::kSulfur;
    } else {
        race.biology = biology::kExotic;
    }
}

// Gives carbon life a chance of another chemistry: 1 in 3 outside nitrogen-oxygen air and 1 in 10
// within it.
void NonCarbonChance(Dice& dice, uint8_t atmosphere_comp, AlienRecord& race) {
    const bool carbon = race.biology == biology::kCarbon;
    const int d3 = dice.roll(3, 1);
    if (d3 == 1 && carbon && atmosphere_comp != composition::kNitrogenOxygen) {
        ChangeBiochemistry(dice, race);
        return;
    }
    // Rolled whenever the first test failed, even where the atmosphere or biology already rules
    // out a change, so later rolls depend on it being here.
    const int d10 = dice.roll(10, 1);
    if (d10 == 1 && carbon && atmosphere_comp == composition::kNitrogenOxygen) ChangeBiochemistry(dice, race);
}

// Runs after NonCarbonChance and does not ask for the present biology, so in 2 of 3 cases these
// atmospheres override whatever was chosen before.
void AtmospherePull(Dice& dice, uint8_t atmosphere_comp, AlienRecord& race) {
    if (atmosphere_comp == composition::kCarbonSulfurDioxide) {
        const int d3 = dice.roll(3, 1);
        if (d3 >= 2) {
            race.body_cover = cover::kStoneSkinned;
            race.biology = biology::kSilicon;
        }
    } else if (atmosphere_comp == composition::kChlorineDisulfurDichloride ||
               atmosphere_comp == composition::kNitrogenSulfuricAcid) {
        const int d3 = dice.roll(3, 1);
        if (d3 >= 2) {
            race.body_cover = cover::kStoneSkinned;
            race.biology = biology::kSulfur;
        }
    }
}

// Two thirds of races get one colour; the rest get 2 to 6.
uint8_t RollColourCount(Dice& dice) {
    const int d3 = dice.roll(3, 1);
    if (d3 != 3) return 1;
    const int d5 = dice.roll(5, 1);
    return checked_cast<uint8_t>(d5 + 1);
}

void RollColourScheme(Dice& dice, uint8_t colour_count, AlienRecord& race) {
    // A single colour settles the scheme without using a die.
    if (colour_count == 1) {
        SetFlag(race.body_features, kOneColor);
        return;
    }
    const int scheme = dice.roll(10, 1);
    if (scheme <= 7) {
        // Even with several colours drawn, 7 of 10 rolls mark the body as one-coloured;
        // body_colours keeps all of them.
        SetFlag(race.body_features, kOneColor);
    } else if (scheme <= 9) {
        SetFlag(race.body_features, kTwoTone);
        const int pattern = dice.roll(10, 1);
        SetFlag(race.body_features, pattern <= 5 ? kStriped : pattern <= 7 ? kSpots : kMotted);
    } else {
        // Two colours cannot be Multi color; they are the Two-tone their count says.
        SetFlag(race.body_features, colour_count > 2 ? kMultiColor : kTwoTone);
        const int pattern = dice.roll(10, 1);
        SetFlag(race.body_features, pattern <= 4 ? kSpots : kMotted);
    }
}

// Chooses the type of one pair from the third on. The lowest tenth depends on the environment and
// is the only place here where wings can come up; has_wings and has_fins record the outcome for
// ChooseLimbs and ChooseAppearance.
uint8_t FurtherLimb(Dice& dice, uint8_t env, RaceState& state) {
    const int d100 = dice.roll(100, 1);
    if (d100 <= 10) {
        if (env == environment::kFlying) {
            state.has_wings = true;
            return limb::kWings;
        }
        if (InWater(env)) {
            state.has_fins = true;
            return limb::kFins;
        }
        return limb::kLegs;
    }
    // Fins need no note in state here, since ChooseLimbs has already set has_fins for every
    // aquatic race.
    if (d100 <= 50) return env == environment::kAquatic ? limb::kFins : limb::kLegs;
    if (d100 <= 65) return env == environment::kAquatic ? limb::kDualPurpose : limb::kLegs;
    if (d100 <= 70) return limb::kDualPurpose;
    if (d100 <= 95) return limb::kArms;
    return limb::kTentacles;
}

// ChooseAppearance step 2: the appearance by body cover; 0 keeps the default.
uint8_t AppearanceByCover(Dice& dice, bool tad, const RaceState& state, AlienRecord& race) {
    using namespace appearance;
    constexpr uint8_t kUnchanged = 0;
    const uint8_t env = race.environment;
    // Under several covers the highest rolls return kUnchanged, which keeps the caller's default
    // of totally alien. With tad set those rolls name a definite shape instead.
    switch (race.body_cover) {
        case cover::kSoftSkinned:
        case cover::kThickSkinned: {
            const int d12 = dice.roll(12, 1);
            uint8_t result = kUnchanged;
            if (d12 <= 6) result = kHumanoid;
            else if (d12 <= 10) result = state.has_fins ? kAmphibian : kHumanoid;
            else if (d12 == 11) result = env == environment::kAmphibious ? kAmphibian : kPorcine;
            else if (tad) result = state.has_fins ? kAmphibian : kHumanoid;
            // Stands after the roll so that it overrides every result: a soft or thick-skinned
            // body without limbs is amoebic, and the d12 is used all the same.
            if (race.limb_pairs == 0) result = kAmoebic;
            return result;
        }
        case cover::kFurred: {
            const int d12 = dice.roll(12, 1);
            if (d12 <= 2) return kCanine;
            if (d12 <= 4) return kFeline;
            if (d12 == 5) return kPicthinine;
            if (d12 == 6) return kUrsoid;
            if (d12 == 7) return kRodent;
            if (d12 <= 10) return kAnimal;
            if (d12 == 11) return tad ? kPicthinine : kUnchanged;
            return tad ? kUrsoid : kUnchanged;
        }
        case cover::kFeathered: {
            const int d12 = dice.roll(12, 1);
            if (d12 <= 2) return kAvian;
            if (d12 <= 9) return state.has_wings ? kAvian : kUnchanged;
            return tad ? kAvian : kUnchanged;
        }
        case cover::kScaled: {
            const int d12 = dice.roll(12, 1);
            return d12 >= 3 ? kReptilian : kUnchanged;
        }
        case cover::kSpiny: {
            const int d12 = dice.roll(12, 1);
            if (d12 == 1) return kVegetal;
            if (d12 == 2) return kReptilian;
            if (d12 <= 4) return kAnimal;
            if (d12 <= 6) return tad ? kVegetal : kUnchanged;
            if (d12 <= 8) return tad ? kReptilian : kUnchanged;
            return tad ? kAvian : kUnchanged;
        }
        case cover::kHardShelled: {
            const int d12 = dice.roll(12, 1);
            if (d12 == 1) return kMineral;
            if (d12 <= 10) return InWater(env) ? kCrustacean : kInsectoid;
            if (d12 == 11) return tad ? kMineral : kUnchanged;
            return tad ? kInsectoid : kUnchanged;
        }
        case cover::kStoneSkinned: {
            const int d20 = dice.roll(20, 1);
            if (d20 <= 19) return kMineral;
            return tad ? kInsectoid : kUnchanged;
        }
        // The one cover that also rewrites the biology, so that it matches the shape. A carbon
        // race rolling 5 becomes liquid in both; 9 and 10 change neither.
        case cover::kMiscleanous: {
            const int d10 = dice.roll(10, 1);
            if (d10 <= 2) {
                race.biology = biology::kExotic;
                return kGeometric;
            }
            if (d10 <= 4) {
                race.biology = biology::kEnergy;
                return kEnergetic;
            }
            if (d10 <= 6) {
                race.biology = biology::kLiquid;
                return kLiquid;
            }
            if (d10 <= 8) {
                race.biology = biology::kGaseous;
                return kGaseous;
            }
            return kUnchanged;
        }
        case cover::kMetallic:
            return kMechanoid;
        case cover::kCelluloseSkinned:
            return kVegetal;
        default:  // Crystal-skinned keeps the default
            return kUnchanged;
    }
}

// A tentacle pair counts twice, under manipulators and under tentacles, so the fields do not add
// up to the number of pairs.
struct LimbCounts {
    int manipulators = 0;  // arms, tentacles, pseudopods
    int legs = 0;
    int dual_purpose = 0;
    int tentacles = 0;
};

LimbCounts CountLimbs(const AlienRecord& race) {
    LimbCounts counts;
    // Stops at limb_pairs because ChooseLimbs fills the first two entries even for bodies with
    // fewer pairs; those entries must not count.
    for (int i = 0; i < race.limb_pairs; ++i) {
        const uint8_t type = race.limb_type[i];
        if (type == limb::kArms || type == limb::kTentacles || type == limb::kPseudopods) ++counts.manipulators;
        if (type == limb::kLegs) ++counts.legs;
        if (type == limb::kDualPurpose) ++counts.dual_purpose;
        if (type == limb::kTentacles) ++counts.tentacles;
    }
    return counts;
}

bool OneOf(uint8_t value, std::initializer_list<uint8_t> set) {
    for (uint8_t v : set) {
        if (v == value) return true;
    }
    return false;
}

// Humanoids turn into centauroids in 2 of 3 cases, the other listed shapes in 1 of 3. The range
// test relies on the numeric order of the appearance codes from kReptilian to kAvian.
void CentauroidChance(Dice& dice, AlienRecord& race) {
    using namespace appearance;
    if (race.appearance == kHumanoid) {
        const int d3 = dice.roll(3, 1);
        if (d3 >= 2) race.appearance = kCentauroid;
    } else if ((race.appearance >= kReptilian && race.appearance <= kAvian) ||
               OneOf(race.appearance, {kAnimal, kPorcine, kRodent})) {
        const int d3 = dice.roll(3, 1);
        if (d3 == 1) race.appearance = kCentauroid;
    }
}

// Overrides the diet rolled earlier where the chemistry calls for it: certain for the first group,
// 1 in 3 for sulfur and 4 in 5 for liquid. Other chemistries keep their diet and use no die.
void DietFromBiochemistry(Dice& dice, AlienRecord& race) {
    const uint8_t bio = race.biology;
    if (OneOf(bio, {biology::kSilicon, biology::kSiliconCrystalline, biology::kMetallicCrystalline,
                    biology::kGaseous, biology::kEnergy})) {
        race.diet = diet::kSolarEnergy;
    } else if (bio == biology::kSulfur) {
        const int d3 = dice.roll(3, 1);
        if (d3 == 1) race.diet = diet::kThermalEnergy;
    } else if (bio == biology::kLiquid) {
        const int d5 = dice.roll(5, 1);
        if (d5 >= 2) race.diet = diet::kThermalEnergy;
    }
}

// Swaps only between egg laying and live bearing to suit the shape; the other methods stay. A
// humanoid that rolled egg laying becomes live bearing, and an avian the other way round.
void ReproductionByAppearance(Dice& dice, AlienRecord& race) {
    using namespace appearance;
    const uint8_t app = race.appearance;
    uint8_t& method = race.reproduction_method;
    if (OneOf(app, {kHumanoid, kCanine, kFeline, kPicthinine, kUrsoid, kAnimal, kCentauroid, kPorcine, kRodent})) {
        if (method == reproduction_method::kEggLaying) method = reproduction_method::kLiveBearing;
    } else if (OneOf(app, {kReptilian, kAvian, kAmphibian, kSerpentile, kCrustacean})) {
        if (method == reproduction_method::kLiveBearing) method = reproduction_method::kEggLaying;
    } else if (app == kInsectoid || app == kArachnid) {
        if (method == reproduction_method::kLiveBearing) method = reproduction_method::kEggLaying;
        // The FMN chance belongs to the body plan, not to the method it replaced.
        const int d5 = dice.roll(5, 1);
        if (d5 == 1) race.reproduction = 5;
    }
}

}  // namespace

uint8_t RollEnvironment(Dice& dice, float gravity, uint8_t planet_type) {
    const int d100 = dice.roll(100, 1);
    uint8_t env = LookupBand(kEnvironmentBands, d100);
    // Above gravity 2.0 nothing flies; exactly 2.0 still allows it.
    if (gravity > 2.0f && env == environment::kFlying) env = environment::kLandDwelling;
    if (planet_type == planet::kArid && env == environment::kAquatic) env = environment::kAmphibious;
    // An ocean world discards the banded result and the corrections above: 3 in 10 are amphibious
    // and 7 in 10 aquatic.
    if (planet_type == planet::kOcean) {
        const int d10 = dice.roll(10, 1);
        env = d10 <= 3 ? environment::kAmphibious : environment::kAquatic;
    }
    return env;
}

bool RollWarmBlooded(Dice& dice, int16_t temperature) {
    const int d100 = dice.roll(100, 1);
    // Below 5 degrees every race is warm-blooded; otherwise 80 percent are. The die is rolled in
    // both cases.
    return d100 > 20 || temperature < 5;
}

// Thresholds are cumulative, and the first one that reaches the roll wins; categories are numbered
// from 1. A category with the same threshold as the one before it has an empty range and is passed
// over.
int CategoryForRoll(const AlienProbabilities& probabilities, int roll) {
    const auto& t = probabilities.thresholds;
    for (int k = 0; k < AlienProbabilities::kCategories; ++k) {
        if (t[k] >= roll) return k + 1;
    }
    // Reached when the roll lies above every threshold. With thresholds ending 60, 90, 90 and a
    // roll of 95, the last category is empty (90 is not above 90), so the one before it is taken.
    // If all are zero, the result is animal.
    for (int k = AlienProbabilities::kCategories - 1; k >= 0; --k) {
        const int previous = k == 0 ? 0 : t[k - 1];
        if (t[k] > previous) return k + 1;
    }
    return category::kAnimal;
}

int ChooseCategory(Dice& dice, const AlienProbabilities& probabilities, bool warm_blooded,
                   AlienRecord& race) {
    const int d80 = dice.roll(80, 1);
    // Warm-blooded races roll 1 to 80 and cold-blooded ones 21 to 100, so each side misses 20
    // points of the table that the other can reach.
    const int roll = warm_blooded ? d80 : d80 + 20;
    const int chosen = CategoryForRoll(probabilities, roll);
    switch (chosen) {
        case category::kHuman: {
            race.limb_pairs = RollMammalLimbPairs(dice);
            race.biology = biology::kCarbon;
            const int d10 = dice.roll(10, 1);
            race.body_cover = d10 <= 2 ? cover::kThickSkinned : cover::kSoftSkinned;
            break;
        }
        case category::kAnimal: {
            race.limb_pairs = RollMammalLimbPairs(dice);
            race.biology = biology::kCarbon;
            const int d100 = dice.roll(100, 1);
            race.body_cover = LookupBand(kAnimalCoverBands, d100);
            break;
        }
        case category::kReptile: {
            const int d10 = dice.roll(10, 1);
            race.limb_pairs = LookupBand(kReptileLimbBands, d10);
            race.biology = biology::kCarbon;
            race.body_cover = cover::kScaled;
            break;
        }
        case category::kInsect: {
            const int d10 = dice.roll(10, 1);
            race.limb_pairs = RollManyLimbs(dice, LookupBand(kInsectLimbBands, d10));
            race.biology = biology::kCarbon;
            race.body_cover = cover::kHardShelled;
            break;
        }
        case category::kMisc:
            // The pairs must be rolled before the biology, which may cap them or set them to zero;
            // the exotic branch below needs the same order.
            race.limb_pairs = RollMiscLimbPairs(dice);
            MiscBiology(dice, race);
            break;
        default:
            race.limb_pairs = RollMiscLimbPairs(dice);
            ExoticBiology(dice, race);
            break;
    }
    return chosen;
}

uint8_t ChooseBiologyAndColours(Dice& dice, uint8_t atmosphere_comp, AlienRecord& race) {
    // The atmosphere has the last word on cover and biology, so this chance has to come first.
    NonCarbonChance(dice, atmosphere_comp, race);
    AtmospherePull(dice, atmosphere_comp, race);
    const uint8_t colour_count = RollColourCount(dice);
    // Counts draws, not different colours: a repeat only sets the same flag again. The value
    // returned is this draw count.
    for (int i = 0; i < colour_count; ++i) {
        int colour = dice.roll(11, 1);
        // Colours 1 to 10 come straight from the die, while an 11 leads to one of the six rarer
        // ones, 11 to 16.
        if (colour == 11) {
            const int d6 = dice.roll(6, 1);
            colour = d6 + 10;
        }
        SetFlag(race.body_colours, colour);
    }
    RollColourScheme(dice, colour_count, race);
    return colour_count;
}

void ChooseLimbs(Dice& dice, AlienRecord& race, RaceState& state) {
    const uint8_t env = race.environment;
    // Gives a two-paired flyer a third pair to carry its wings, since the first two entries are
    // never wings.
    if (race.limb_pairs == 2 && env == environment::kFlying) race.limb_pairs = 3;
    state.has_wings = false;
    state.has_fins = false;

    const int d10 = dice.roll(10, 1);
    // This entry and the next are written whatever the pair count, so readers must go by
    // limb_pairs and not by what limb_type holds.
    race.limb_type[0] = d10 == 1 ? limb::kDualPurpose : limb::kArms;
    if (env == environment::kAquatic) {
        race.limb_type[1] = limb::kFins;
        state.has_fins = true;
    } else {
        race.limb_type[1] = limb::kLegs;
    }
    // The pair number counts from 1 and the array from 0, so the third pair goes into entry 2.
    // With two pairs or fewer the loop does not run.
    for (int pair = 3; pair <= race.limb_pairs; ++pair) {
        race.limb_type[pair - 1] = FurtherLimb(dice, env, state);
    }
    // If none of the further pairs came up as wings, the third gives way to them, whatever had
    // been rolled for it.
    if (env == environment::kFlying && !state.has_wings) {
        race.limb_type[2] = limb::kWings;
        state.has_wings = true;
    }
}

uint8_t RollDiet(Dice& dice) {
    const int d100 = dice.roll(100, 1);
    return LookupBand(kDietBands, d100);
}

uint8_t RollReproduction(Dice& dice) {
    const int d100 = dice.roll(100, 1);
    return LookupBand(kReproductionBands, d100);
}

// Blood decides only the band from 11 to 70; from 2 to 10 and from 71 to 98 the method is the same
// for both. ChooseAppearance may later swap egg laying and live bearing to fit the shape.
uint8_t RollReproductionMethod(Dice& dice, bool warm_blooded) {
    const int d100 = dice.roll(100, 1);
    if (d100 == 1) return 1;
    if (d100 <= 10) return reproduction_method::kEggLaying;
    if (d100 <= 70) return warm_blooded ? reproduction_method::kLiveBearing : reproduction_method::kEggLaying;
    if (d100 <= 98) return reproduction_method::kLiveBearing;
    return 4;
}

// One roll picks the row, then mass and size are rolled separately within it, so a tall race of
// that row can still be light.
void RollSize(Dice& dice, float gravity, AlienRecord& race) {
    const int band = dice.roll(100, 1);
    const SizeRow& row = LookupBand(kSizeBands, band);
    const int mass_die = dice.roll(row.mass.sides, 1);
    const int size_die = dice.roll(row.size.sides, 1);
    const long double mass = mass_die + row.mass.add;
    const long double size = size_die + row.size.add;
    // Low gravity makes races taller and lighter, high gravity shorter and heavier: 200 cm and 100
    // kg become 240 cm and 90 kg below 0.8, but 180 cm and 110 kg above 1.3. Both limits
    // themselves leave the values unchanged.
    if (gravity < 0.8f) {
        race.size = checked_cast<int16_t>(Round(size * 1.2L));
        race.mass = checked_cast<int16_t>(Round(mass * 0.9L));
    } else if (gravity > 1.3f) {
        race.size = checked_cast<int16_t>(Round(size * 0.9L));
        race.mass = checked_cast<int16_t>(Round(mass * 1.1L));
    } else {
        race.size = checked_cast<int16_t>(size);
        race.mass = checked_cast<int16_t>(mass);
    }
}

void ChooseAppearance(Dice& dice, uint8_t atmosphere_comp, bool tot_al_disable, const RaceState& state,
                      AlienRecord& race) {
    using namespace appearance;
    const bool tad = tot_al_disable;
    // The fallback when the cover names no shape. With tot_al_disable set it is a plain animal,
    // and the later steps that would turn a race totally alien are skipped as well.
    race.appearance = tad ? kAnimal : kTotallyAlien;

    const uint8_t by_cover = AppearanceByCover(dice, tad, state, race);
    if (by_cover != 0) race.appearance = by_cover;
    // A scaled body without limbs becomes a serpentile with one pair, so later steps no longer
    // treat it as limbless.
    if (race.body_cover == cover::kScaled && race.limb_pairs == 0 && race.appearance == kReptilian) {
        race.appearance = kSerpentile;
        race.limb_pairs = 1;
    }

    // 1-2: bodies without limbs.
    if (race.biology == biology::kLiquid) race.appearance = kLiquid;
    // Must come before the limbs are counted, so that these bodies enter the following steps with
    // all counts at zero.
    if (OneOf(race.appearance, {kEnergetic, kLiquid, kGaseous})) race.limb_pairs = 0;
    // 3: finned bodies that are neither reptiles nor plain animals.
    if (state.has_fins && race.body_cover > cover::kFurred && race.appearance != kReptilian &&
        race.appearance != kAnimal && !tad) {
        race.appearance = kTotallyAlien;
    }
    // 4: the special diet of soft bodies is sunlight.
    if (race.diet == diet::kSpecial) {
        // Applies in 6 of 10 cases, and only to cover codes below kFeathered; the rest keep the
        // special diet for now.
        const int d10 = dice.roll(10, 1);
        if (d10 >= 5 && race.body_cover < cover::kFeathered) {
            race.appearance = kVegetal;
            race.diet = diet::kSolarEnergy;
        }
    }
    // 5-11: the limbs shape the body.
    const LimbCounts limbs = CountLimbs(race);
    // The counts were taken once, just above, and are not renewed, so the tests down to step 11
    // all see the same limbs. Exactly two leg pairs and arms in front are needed here.
    if (limbs.legs == 2 && race.environment == environment::kLandDwelling && race.limb_type[0] == limb::kArms) {
        CentauroidChance(dice, race);
    }
    // Wings without arms or tentacles make a bird of any body whose cover code lies below kSpiny,
    // replacing the shape chosen so far.
    if (state.has_wings && limbs.manipulators == 0 && race.body_cover < cover::kSpiny) race.appearance = kAvian;
    if (limbs.legs > 2 && race.appearance != kInsectoid && race.appearance != kTotallyAlien && !tad) {
        race.appearance = kTotallyAlien;
    }
    // Dual-purpose pairs count as legs here, so an insectoid with two leg pairs and one
    // dual-purpose pair already qualifies; 2 in 3 of them become arachnids.
    if (limbs.legs + limbs.dual_purpose > 2 && race.appearance == kInsectoid) {
        const int d3 = dice.roll(3, 1);
        if (d3 >= 2) race.appearance = kArachnid;
    }
    // Independent of the insectoid test above: four or more pairs can turn a soft, thick-skinned
    // or furred body into an arachnid, in 1 of 3 cases.
    if (race.limb_pairs > 3 && race.body_cover < cover::kSpiny && race.body_cover != cover::kFeathered) {
        const int d3 = dice.roll(3, 1);
        if (d3 == 1) race.appearance = kArachnid;
    }
    if (race.limb_pairs > 0 && limbs.tentacles == race.limb_pairs) {
        race.appearance = kRadial;
        if (InWater(race.environment)) SetFlag(race.body_features, kJellyBag);
    }
    // 12: earthlike shapes need an earthlike world.
    if (!(atmosphere_comp == composition::kNitrogenOxygen && race.biology == biology::kCarbon) && !tad) {
        // Either another atmosphere or a chemistry other than carbon is enough to get here. The
        // range test relies on the numeric order of the appearance codes from kHumanoid to
        // kUrsoid.
        if ((race.appearance >= kHumanoid && race.appearance <= kUrsoid) ||
            OneOf(race.appearance, {kAvian, kAmphibian, kAnimal, kCentauroid, kSerpentile})) {
            race.appearance = kTotallyAlien;
        } else if (race.appearance == kVegetal && OneOf(atmosphere_comp, {composition::kNitrogen, composition::kNitrogenChlorine,
                                                                        composition::kNitrogenCarbonDioxide,
                                                                        composition::kNitrogenSulfuricAcid})) {
            race.appearance = kTotallyAlien;
        }
    }
    // 13: amoebae do not dig.
    if (race.appearance == kAmoebic && race.environment == environment::kBurrowing) {
        race.environment = environment::kLandDwelling;
    }
    // 14-16: what the race lives on.
    DietFromBiochemistry(dice, race);
    // Goes after the biochemistry so that it can override the diet just set, in 1 of 20 cases. It
    // compares biology codes by value, so their order matters.
    if (race.biology > biology::kSulfur) {
        const int d20 = dice.roll(20, 1);
        if (d20 == 1) race.diet = diet::kNoFeeding;
    }
    // Needs the final size in centimetres, so RollSize has to run earlier. Of the carnivores under
    // 30 cm, 1 in 5 become parasites.
    if (race.diet == diet::kCarnivore && race.size < 30) {
        const int d5 = dice.roll(5, 1);
        if (d5 == 1) race.diet = diet::kParasite;
    }
    // 17-18.
    ReproductionByAppearance(dice, race);
    // Limbless amoebae get 0 to 4 pairs of pseudopods, written over whatever limb_type held.
    // Coming last, these pairs have no influence on the shape tests above.
    if (race.appearance == kAmoebic && race.limb_pairs == 0) {
        const int d5 = dice.roll(5, 1);
        race.limb_pairs = checked_cast<uint8_t>(d5 - 1);
        for (int i = 0; i < race.limb_pairs; ++i) race.limb_type[i] = limb::kPseudopods;
    }
}
