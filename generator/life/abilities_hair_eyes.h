#pragma once
// Special abilities, body characteristics, hair and eyes of a native race.
#include <cstdint>

#include "common/dice.h"
#include "sector/records.h"

// Draws random abilities, passes them through the fixed rule list, adds the abilities the body
// plan implies, then rolls the body characteristics and the Slow motion effects. blind comes
// in true and leaves true only for a race with ability 59 (Blind).
void RollAbilities(Dice& dice, AlienRecord& race, int16_t temperature, uint8_t atmosphere_comp,
                   bool warm_blooded, bool has_wings, bool& blind);

// Hair type and colours, eye features and colours; a blind race has No eyes.
void RollHairAndEyes(Dice& dice, AlienRecord& race, uint8_t colour_count, bool blind);
