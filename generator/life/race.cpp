/*
 * Turns the settings' category weights into cumulative thresholds and rolls a complete race by
 * running the life steps in a fixed order over one record. The body steps fill the record and
 * leave in RaceState the facts that later steps need but the record does not hold, such as warm
 * blood and wings. Traits come next, and government and religion last, because they read the tech
 * level and social traits. All steps draw from the same dice, so moving a call changes what the
 * later ones roll.
 */
#include "generator/life/race.h"

#include <array>
#include <string>

#include "common/errors.h"
#include "generator/life/abilities_hair_eyes.h"
#include "generator/life/body_plan.h"
#include "generator/life/traits_society.h"

namespace {

struct CategorySetting {
    const char* key;
    int fallback;
};
constexpr std::array<CategorySetting, AlienProbabilities::kCategories> kCategorySettings{{
    {"Human", 20}, {"Animal", 30}, {"Reptile", 15}, {"Insect", 15}, {"Misc", 15}, {"Exotic", 5},
}};

}  // namespace

AlienProbabilities LoadAlienProbabilities(const SettingsFile& settings) {
    AlienProbabilities table;
    // Wider than a weight, so adding a huge setting cannot overflow before the limit check below
    // sees it.
    int64_t running = 0;
    for (int k = 0; k < AlienProbabilities::kCategories; ++k) {
        const CategorySetting& setting = kCategorySettings[k];
        const int weight = settings.readInt("Alien Probabilities", setting.key, setting.fallback);
        // A negative weight would hide earlier categories behind a lower threshold.
        if (weight < 0) {
            throw RangeError("Alien Probabilities: \"" + std::string(setting.key) + "\" is " +
                             std::to_string(weight) + "; a weight cannot be negative");
        }
        running += weight;
        if (running > 255) {
            throw RangeError("Alien Probabilities: \"" + std::string(setting.key) + "\" brings the running total to " +
                             std::to_string(running) + "; the weights may add up to at most 255");
        }
        // The checks above keep the sum within a byte. A weight of 0 repeats the threshold before
        // it, so the first-match search in CategoryForRoll stops at the earlier category.
        table.thresholds[k] = static_cast<uint8_t>(running);
    }
    return table;
}

AlienRecord GenerateAlienRace(Dice& dice, Diagnostics& /*diagnostics*/, const AlienProbabilities& probabilities,
                              int16_t temperature, uint8_t atmosphere_comp, uint8_t planet_type, float gravity,
                              int32_t planet_record, bool tot_al_disable, uint8_t max_spatial_age) {
    AlienRecord race;
    RaceState state;
    race.environment = RollEnvironment(dice, gravity, planet_type);
    state.warm_blooded = RollWarmBlooded(dice, temperature);
    state.category = ChooseCategory(dice, probabilities, state.warm_blooded, race);
    state.colour_count = ChooseBiologyAndColours(dice, atmosphere_comp, race);
    ChooseLimbs(dice, race, state);
    race.diet = RollDiet(dice);
    race.reproduction = RollReproduction(dice);
    race.reproduction_method = RollReproductionMethod(dice, state.warm_blooded);
    RollSize(dice, gravity, race);
    ChooseAppearance(dice, atmosphere_comp, tot_al_disable, state, race);
    RollTraits(dice, race, atmosphere_comp, max_spatial_age);
    state.blind = true;
    RollAbilities(dice, race, temperature, atmosphere_comp, state.warm_blooded, state.has_wings, state.blind);
    RollHairAndEyes(dice, race, state.colour_count, state.blind);
    ChooseGovernment(dice, race);
    ChooseReligion(dice, race);
    // Draws no dice and comes last, so lifespan, space age, government and religion still follow
    // the tech level that was rolled.
    ApplyMechanoidTechFloor(race);
    race.planet_id = planet_record;
    return race;
}
