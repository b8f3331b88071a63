#pragma once
// The body plan of a native race: habitat, blood, category, biochemistry, colours, limbs,
// diet, reproduction, size and appearance. Each step rolls its dice in the order written.
#include <cstdint>

#include "common/dice.h"
#include "generator/life/race.h"
#include "sector/records.h"

// Working state of one race, beside the record and never stored.
struct RaceState {
    bool warm_blooded = false;
    int category = 0;          // 1 Human .. 6 Exotic
    uint8_t colour_count = 0;  // body colour draws
    bool has_wings = false;
    bool has_fins = false;
    bool blind = false;
};

namespace category {
inline constexpr int kHuman = 1;
inline constexpr int kAnimal = 2;
inline constexpr int kReptile = 3;
inline constexpr int kInsect = 4;
inline constexpr int kMisc = 5;
inline constexpr int kExotic = 6;
}  // namespace category

uint8_t RollEnvironment(Dice& dice, float gravity, uint8_t planet_type);
bool RollWarmBlooded(Dice& dice, int16_t temperature);

// The first category whose threshold is at least roll. A roll past the last threshold (weights
// adding up to less than the die) falls to the last category with a positive weight, so the
// remainder goes to a category the settings allow; Animal when every weight is 0.
int CategoryForRoll(const AlienProbabilities& probabilities, int roll);
// Sets limb_pairs, biology and body_cover; returns the category.
int ChooseCategory(Dice& dice, const AlienProbabilities& probabilities, bool warm_blooded,
                   AlienRecord& race);

// May change biology and body_cover; sets body_colours and the colour scheme flags of
// body_features; returns colour_count.
uint8_t ChooseBiologyAndColours(Dice& dice, uint8_t atmosphere_comp, AlienRecord& race);

// May raise limb_pairs; sets limb_type, state.has_wings and state.has_fins.
void ChooseLimbs(Dice& dice, AlienRecord& race, RaceState& state);

uint8_t RollDiet(Dice& dice);
uint8_t RollReproduction(Dice& dice);
uint8_t RollReproductionMethod(Dice& dice, bool warm_blooded);

// Sets mass (kg) and size (cm), scaled for light and heavy worlds.
void RollSize(Dice& dice, float gravity, AlienRecord& race);

// Sets appearance and lets it reshape environment, biology, limbs, diet and reproduction.
void ChooseAppearance(Dice& dice, uint8_t atmosphere_comp, bool tot_al_disable,
                      const RaceState& state, AlienRecord& race);
