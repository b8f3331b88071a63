#pragma once
// Native intelligent races: the category table from the settings file and the driver that
// rolls one race from its home planet's conditions.
#include <array>
#include <cstdint>

#include "common/diagnostics.h"
#include "common/dice.h"
#include "sector/records.h"
#include "sector/settings.h"

// Cumulative category thresholds in the order Human, Animal, Reptile, Insect, Misc, Exotic:
// threshold k is the sum of the settings of categories 1..k.
struct AlienProbabilities {
    static constexpr int kCategories = 6;
    std::array<uint8_t, kCategories> thresholds{20, 50, 65, 80, 95, 100};
};

// Reads section "Alien Probabilities" (missing keys take their defaults). A running threshold
// outside 0..255 throws RangeError naming the key that broke it.
AlienProbabilities LoadAlienProbabilities(const SettingsFile& settings);

// Rolls one race for a planet with intelligent life. Pure: the caller appends the record to
// .aln (its record number is the file's count before the append).
AlienRecord GenerateAlienRace(Dice& dice, Diagnostics& diagnostics,
                              const AlienProbabilities& probabilities, int16_t temperature,
                              uint8_t atmosphere_comp, uint8_t planet_type, float gravity,
                              int32_t planet_record, bool tot_al_disable, uint8_t max_spatial_age);
