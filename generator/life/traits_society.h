#pragma once
// Mind and society of a native race: traits, technology and the ratings derived from them,
// government and religion.
#include <cstdint>

#include "common/dice.h"
#include "sector/records.h"

// Technology level of a technology score E (d1000 + 7 progressiveness + 2 determination +
// social cohesion).
uint8_t TechLevelForScore(int score);

// Physical rating from mass. Races above 1000 kg (heavy worlds) take the top band.
uint8_t RollBody(Dice& dice, int mass);

// d25 less half the progressiveness (halves to even), within 1..20.
uint8_t RollArt(Dice& dice, uint8_t progressiveness);

// Age of space travel (0 below level 6), at most max_spatial_age.
uint8_t RollSpatialAge(Dice& dice, uint8_t tech_level, uint8_t progressiveness, uint8_t max_spatial_age);

// Rolls the seven traits and derives tech_level, body, mind, speed, lifespan, art,
// individualism and spatial_age (at most max_spatial_age).
void RollTraits(Dice& dice, AlienRecord& race, uint8_t atmosphere_comp, uint8_t max_spatial_age);

// Government from tech_level; reshapes social_cohesion and individualism.
void ChooseGovernment(Dice& dice, AlienRecord& race);

// Religion from tech_level and government, then faith.
void ChooseReligion(Dice& dice, AlienRecord& race);

// Mechanoids are built, so they have at least technology level 6.
void ApplyMechanoidTechFloor(AlienRecord& race);
