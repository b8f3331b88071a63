/*
 * Rolls the mental and social side of a race into its AlienRecord: traits, tech level, lifespan,
 * government, religion and faith. RollTraits comes first and reads appearance, mass and
 * environment, which must be set by then. ChooseGovernment then uses the tech level and traits,
 * and ChooseReligion needs the chosen government. Values mostly come from band tables or a die
 * plus a correction, and checked_cast guards the narrowing to a byte.
 */
#include "generator/life/traits_society.h"

#include <algorithm>
#include <array>

#include "common/checked.h"
#include "common/math.h"
#include "generator/life/life_codes.h"

namespace {

constexpr int kTraitMax = 20;

// Picked by mass: 60 falls in the row up to 70, so body is a d4 + 7, or 8 to 11.
constexpr std::array<Band<DieRoll>, 11> kBodyBands{{
    {10, {3, 0}},
    {25, {3, 2}},
    {50, {3, 5}},
    {70, {4, 7}},
    {90, {4, 8}},
    {125, {4, 9}},
    {150, {4, 11}},
    {200, {4, 13}},
    {300, {4, 15}},
    {500, {4, 17}},
    {1000, {6, 20}},
}};

// The last threshold equals the highest score RollTechLevel can reach, 1000 + 7 * 20 + 2 * 20 + 20
// = 1200. A larger weight there needs a larger table, or LookupBand throws.
constexpr std::array<Band<uint8_t>, 10> kTechBands{{
    {300, 1}, {500, 2}, {640, 3}, {770, 4}, {870, 5},
    {970, 6}, {1060, 7}, {1180, 8}, {1195, 9}, {1200, 10},
}};

// Lifespan in units of 5 years by the lifespan score.
constexpr std::array<Band<DieRoll>, 7> kLifespanBands{{
    {10, {5, 1}},
    {25, {10, 2}},
    {45, {15, 4}},
    {70, {30, 8}},
    {80, {60, 12}},
    {90, {100, 25}},
    {110, {200, 50}},
}};

using namespace government;
using namespace religion;

constexpr uint8_t kComputerOligarchySpecial = 0;  // band value: depends on tech_level
constexpr std::array<Band<uint8_t>, 9> kOligarchyBands{{
    {2, kMatriarchy}, {4, kPloutocracy}, {6, kGerontocracy}, {8, kAristocracy}, {10, kMeritocracy},
    {11, kStochastic}, {12, kGamingOligarchy}, {13, kComputerOligarchySpecial}, {20, kOligarchy},
}};

uint8_t Raise(uint8_t value, int by) { return checked_cast<uint8_t>(std::min(value + by, kTraitMax)); }
// The floor differs by caller: 0 for the appearance modifiers, 1 for individualism.
uint8_t Lower(uint8_t value, int by, int floor) { return checked_cast<uint8_t>(std::max(value - by, floor)); }
uint8_t Limit(int value) { return checked_cast<uint8_t>(std::clamp(value, 1, kTraitMax)); }

int RollDie(Dice& dice, const DieRoll& die) {
    const int face = dice.roll(die.sides, 1);
    return face + die.add;
}

void RollSevenTraits(Dice& dice, AlienRecord& race) {
    // The list order is the dice order. Each trait gets a d18 + 2, so 3 to 20.
    for (uint8_t* trait : {&race.militancy, &race.determination, &race.racial_tolerance, &race.progressiveness,
                           &race.loyalty, &race.social_cohesion, &race.psi_power}) {
        const int d18 = dice.roll(18, 1);
        *trait = checked_cast<uint8_t>(d18 + 2);
    }
}

bool IsInsectLike(uint8_t app) { return app == appearance::kInsectoid || app == appearance::kArachnid; }

// Must run before the tech level and individualism are worked out, since both read traits changed
// here.
void AppearanceTraitModifiers(AlienRecord& race) {
    switch (race.appearance) {
        case appearance::kInsectoid:
        case appearance::kArachnid:
            race.determination = Raise(race.determination, 1);
            race.loyalty = Raise(race.loyalty, 2);
            race.social_cohesion = Raise(race.social_cohesion, 2);
            break;
        case appearance::kCanine:
            race.loyalty = Raise(race.loyalty, 1);
            break;
        case appearance::kFeline:
            race.militancy = Raise(race.militancy, 2);
            race.social_cohesion = Lower(race.social_cohesion, 1, 0);
            race.loyalty = Lower(race.loyalty, 1, 0);
            break;
        default:
            break;
    }
}

uint8_t RollTechLevel(Dice& dice, const AlienRecord& race, uint8_t atmosphere_comp) {
    const int d1000 = dice.roll(1000, 1);
    // Progressiveness weighs most: one point is worth 7 on the die. With 10 in all three traits
    // the bonus is 70 + 20 + 10 = 100.
    const int score = d1000 + 7 * race.progressiveness + 2 * race.determination + race.social_cohesion;
    uint8_t level = TechLevelForScore(score);
    // In this atmosphere a level above 2 is replaced by an even roll of 1 or 2, not merely capped
    // at 2.
    if (atmosphere_comp == composition::kNitrogenSulfuricAcid && level > 2) {
        const int d2 = dice.roll(2, 1);
        level = checked_cast<uint8_t>(d2);
    }
    return level;
}

// The insect modifier set also lowers the mind; it applies once the mind exists.
uint8_t RollMind(Dice& dice, const AlienRecord& race) {
    const int dice4 = dice.roll(4, 4);
    // Four d4 give 4 to 16, so the mind lies between tech_level and tech_level + 12. At level 5
    // that is 5 to 17.
    int mind = dice4 + race.tech_level - 4;
    if (IsInsectLike(race.appearance)) mind = std::max(mind - 2, 1);
    return checked_cast<uint8_t>(mind);
}

uint8_t RollLifespan(Dice& dice, uint8_t tech_level) {
    const int d60 = dice.roll(60, 1);
    // At tech level 6 a roll of 30 scores 60, which leads to a d30 + 8.
    const int score = d60 + 5 * tech_level;
    return checked_cast<uint8_t>(RollDie(dice, LookupBand(kLifespanBands, score)));
}

uint8_t CorrectSpeed(const AlienRecord& race) {
    // Flight is tested first, so a flyer under 10 kg gains 3 and does not lose 2.
    if (race.environment == environment::kFlying) return checked_cast<uint8_t>(race.speed + 3);
    if (race.mass < 10) return checked_cast<uint8_t>(race.speed - 2);
    return race.speed;
}

uint8_t RollIndividualism(Dice& dice, const AlienRecord& race) {
    const int d12 = dice.roll(12, 1);
    // Close-knit, loyal races get a smaller bonus: 10 and 10 add 4, while 20 and 20 add nothing.
    // Limit catches results below 1, such as a mechanoid's 1 - 2.
    int value = static_cast<int>(d12 + Round((40 - race.social_cohesion - race.loyalty) * 0.2L));
    if (race.appearance == appearance::kInsectoid) value -= 1;
    if (race.appearance == appearance::kFeline) value += 1;
    if (race.appearance == appearance::kMechanoid) value -= 2;
    return Limit(value);
}

// The ranges of government codes overlap: 1 to 7 up to tech level 2, 5 to 14 up to level 6, and 7
// to 14 above that.
uint8_t RollGovernmentByTech(Dice& dice, uint8_t tech_level) {
    if (tech_level <= 2) {
        const int d7 = dice.roll(7, 1);
        return checked_cast<uint8_t>(d7);
    }
    if (tech_level <= 6) {
        const int d10 = dice.roll(10, 1);
        return checked_cast<uint8_t>(d10 + 4);
    }
    const int d8 = dice.roll(8, 1);
    return checked_cast<uint8_t>(d8 + 6);
}

uint8_t RefineOligarchy(Dice& dice, uint8_t tech_level) {
    const int d20 = dice.roll(20, 1);
    const uint8_t refined = LookupBand(kOligarchyBands, d20);
    // The special value must not leave this function. It becomes a computer oligarchy from tech
    // level 6 on and a plain one below.
    if (refined != kComputerOligarchySpecial) return refined;
    return tech_level > 5 ? kComputerOligarchy : kOligarchy;
}

}  // namespace

uint8_t TechLevelForScore(int score) { return LookupBand(kTechBands, score); }

uint8_t RollBody(Dice& dice, int mass) {
    // The mass is capped because the table ends at 1000 and LookupBand throws beyond it. Heavier
    // races share the last row, a d6 + 20.
    const DieRoll& die = LookupBand(kBodyBands, std::min(mass, 1000));
    return checked_cast<uint8_t>(RollDie(dice, die));
}

uint8_t RollArt(Dice& dice, uint8_t progressiveness) {
    const int d25 = dice.roll(25, 1);
    // Progressiveness lowers art: at 10 the range is -4 to 20, and Limit turns what is below 1
    // into 1.
    return Limit(static_cast<int>(d25 - Round(progressiveness * 0.5L)));
}

uint8_t RollSpatialAge(Dice& dice, uint8_t tech_level, uint8_t progressiveness, uint8_t max_spatial_age) {
    const int lag = 20 - progressiveness;  // the less progressive, the older the space age
    int64_t age = 0;
    switch (tech_level) {
        case 6: {
            const int d3 = dice.roll(3, 1);
            age = d3 + Round(lag * 0.2L);
            break;
        }
        case 7: {
            const int d10 = dice.roll(10, 1);
            age = d10 + Round(lag * 0.25L);
            break;
        }
        case 8: {
            const int dice6 = dice.roll(6, 5);
            age = dice6 + Round(lag / 3.0L);
            break;
        }
        case 9: {
            const int dice10 = dice.roll(10, 5);
            age = dice10 + Round(lag * 0.5L) + 5;
            break;
        }
        case 10: {
            const int d100 = dice.roll(100, 1);
            // Equals d100 + lag + 10: with progressiveness 10 and a roll of 60 the age is 80.
            age = d100 + 30 - progressiveness;
            break;
        }
        default:
            age = 0;
            break;
    }
    // Below tech level 6 the age is 0 and no die is rolled. Otherwise the caller's maximum cuts
    // it: 80 with a maximum of 50 gives 50.
    return checked_cast<uint8_t>(std::min<int64_t>(age, max_spatial_age));
}

// The order follows the dependencies: tech level needs the modified traits, while mind, lifespan
// and space age need the tech level.
void RollTraits(Dice& dice, AlienRecord& race, uint8_t atmosphere_comp, uint8_t max_spatial_age) {
    RollSevenTraits(dice, race);
    AppearanceTraitModifiers(race);
    race.body = RollBody(dice, race.mass);
    race.tech_level = RollTechLevel(dice, race, atmosphere_comp);
    race.mind = RollMind(dice, race);
    const int speed = dice.roll(3, 3);
    race.speed = checked_cast<uint8_t>(speed + 5);
    race.lifespan = RollLifespan(dice, race.tech_level);
    // Uses no die, and must run once, after the base speed of 8 to 14 is set.
    race.speed = CorrectSpeed(race);
    race.art = RollArt(dice, race.progressiveness);
    race.individualism = RollIndividualism(dice, race);
    race.spatial_age = RollSpatialAge(dice, race.tech_level, race.progressiveness, max_spatial_age);
}

void ChooseGovernment(Dice& dice, AlienRecord& race) {
    uint8_t government = RollGovernmentByTech(dice, race.tech_level);
    // Refined before the checks below, so they see the final kind of oligarchy.
    if (government == kOligarchy) government = RefineOligarchy(dice, race.tech_level);

    if (government == kImperialism && race.militancy < 6 && race.racial_tolerance > 14) government = kFederation;
    if (government == kCorporation && race.social_cohesion < 6) government = kSyndicate;
    if (government == kRepublic) {
        // Only a republic rolls this die; it turns into a utopia 4 times in 100.
        const int d100 = dice.roll(100, 1);
        if (d100 <= 4) government = kUtopia;
    }
    race.government = government;

    // Changes traits that RollTraits has already derived from, so individualism is lowered
    // directly and not worked out again. Cohesion stops at 20: 19 + 3 gives 20.
    if (government == kCommunity) {
        race.social_cohesion = Raise(race.social_cohesion, 2);
        race.individualism = Lower(race.individualism, 2, 1);
    } else if (government == kUtopia) {
        race.individualism = Lower(race.individualism, 2, 1);
        race.social_cohesion = Raise(race.social_cohesion, 3);
    }
}

// Codes 1 to 5 are open up to tech level 2, and 3 to 10 above it.
void ChooseReligion(Dice& dice, AlienRecord& race) {
    uint8_t religion = 0;
    if (race.tech_level <= 2) {
        const int d5 = dice.roll(5, 1);
        religion = checked_cast<uint8_t>(d5);
    } else {
        const int d8 = dice.roll(8, 1);
        religion = checked_cast<uint8_t>(d8 + 2);
    }
    if (religion == kMonotheism) {
        const int d3 = dice.roll(3, 1);
        if (d3 == 1) religion = kMultipleMonotheism;
    }
    // Depends on the numeric order of the religion codes. It precedes the faith step, so a
    // theocracy whose religion was replaced here gets its faith as a leader cult.
    if (race.government == kTheocracy && religion > kPantheism) religion = kLeaderWorship;
    race.religion = religion;

    if (religion == kRationalAtheism || religion == kPhilosophicalAtheism) {
        race.faith = 0;
    } else if (race.government == kTheocracy) {
        // A theocracy has a faith of 6 to 10, other believers 1 to 10.
        const int d5 = dice.roll(5, 1);
        race.faith = checked_cast<uint8_t>(d5 + 5);
    } else {
        const int d10 = dice.roll(10, 1);
        race.faith = checked_cast<uint8_t>(d10);
    }
}

void ApplyMechanoidTechFloor(AlienRecord& race) {
    // Changes tech_level alone; values already derived from the lower level stay as they are.
    if (race.appearance == appearance::kMechanoid && race.tech_level < 6) race.tech_level = 6;
}
