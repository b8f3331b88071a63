#pragma once
// A race's preference for a world, in the pieces a pass over whole files weighs for every world
// and race within reach: kept inline, as they run millions of times there. WorldScore and
// Habitable (colony_rules.h) are made of the same pieces.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "sector/codes.h"

namespace tharnex {

// What the rules need to know of a world (a planet or a moon).
struct WorldFacts {
    uint8_t type = 0;
    uint8_t composition = 0;
    uint8_t water_pct = 0;
    bool semi_intelligent = false; // characteristic 20: natives to rule over
    bool curiosity = false;        // artifacts, ruins, wonders (28..33)
    bool native_home = false;      // characteristic 19: another race's home world
    int16_t temperature = 0;
    float gravity = 0;
    float pressure = 0;
    int resources = 0;             // sum of the five ratings
};

namespace score {

// Atmosphere compositions grouped by the chemistry a body needs to breathe them.
struct Family {
    uint8_t composition;
    uint8_t family;
};
inline constexpr std::array<Family, 21> kFamilies{{
    {1, 0},                                            // none: vacuum dwellers
    {2, 1},                                            // nitrogen/oxygen
    {3, 2}, {4, 2}, {15, 2},                           // inert: nitrogen, carbon dioxide
    {5, 3}, {12, 3}, {17, 3}, {18, 3},                 // chlorine
    {6, 4}, {7, 4}, {8, 4}, {16, 4}, {20, 4}, {21, 4}, // methane, ammonia, hydrogen
    {9, 5}, {14, 5},                                   // peroxide
    {11, 6}, {13, 6}, {19, 6},                         // acids, sulphur
    {10, 7},                                           // exotic
}};
inline constexpr uint8_t kNoFamily = 255;

// Looked up for every world in every race's reach: a table by composition code.
inline constexpr std::array<uint8_t, 256> kFamilyByComposition = [] {
    std::array<uint8_t, 256> t{};
    t.fill(kNoFamily);
    for (const Family& f : kFamilies) t[f.composition] = f.family;
    return t;
}();

inline uint8_t FamilyOf(uint8_t composition) { return kFamilyByComposition[composition]; }

// The tolerance of a race's body for a world unlike its home.
inline constexpr int kTemperatureTolerance = 35;     // degrees C either side of home
inline constexpr double kLowGravityFactor = 0.5;     // of home gravity
inline constexpr double kHighGravityFactor = 1.6;

inline bool NoSurface(uint8_t type) { return IsGasBody(type) || IsRing(type); }

}  // namespace score

// Whether the race's biology lives on the world unprotected, but for gravity; and whether the
// world's gravity suits a body from that home: the gravity is asked for only when the rest holds.
inline bool HabitableButForGravity(const WorldFacts& world, const WorldFacts& home) {
    if (score::NoSurface(world.type) || IsBeltOrRing(world.type) || world.pressure >= kCrushingPressure) {
        return false;
    }
    const uint8_t family = score::FamilyOf(world.composition);
    if (family == score::kNoFamily || family != score::FamilyOf(home.composition)) return false;
    return std::abs(world.temperature - home.temperature) <= score::kTemperatureTolerance;
}

inline bool GravityFits(float gravity, const WorldFacts& home) {
    // Written as the exclusion, so a gravity that is no number excludes nothing.
    return !(home.gravity > 0 &&
             (gravity < home.gravity * score::kLowGravityFactor || gravity > home.gravity * score::kHighGravityFactor));
}

namespace score {
inline bool NeverSettled(const WorldFacts& world) {
    if (world.native_home || IsRing(world.type) || world.type == planet::kBrownDwarf || !IsPlanetType(world.type)) {
        return true;
    }
    return world.pressure >= kCrushingPressure && world.type != planet::kGasGiant;
}

// The end of WorldScore, the same steps in the same order: a bound computed by it rounds the
// same way as the score.
inline double Finish(double preference, const WorldFacts& world, double penalty) {
    if (world.curiosity) preference += 15.0;
    preference -= penalty;
    return std::max(preference, 0.0);
}

}  // namespace score

// What the distance takes off a world's score: nearer worlds first. A pass works it out once
// for each system and race.
inline double DistancePenalty(double distance, double reach) { return reach > 0 ? 20.0 * distance / reach : 0.0; }

// Whether any race could settle the world (WorldScore not negative), and the most any race
// could score it at that distance penalty: passes over whole files skip the rest.
inline bool Settleable(const WorldFacts& world) { return !score::NeverSettled(world); }

inline double ScoreBound(const WorldFacts& world, double penalty) {
    const double settled = world.type == planet::kGasGiant
                               ? 20.0
                               : std::max(100.0 + world.water_pct * 0.2, 10.0 + std::min(world.resources, 60) * 0.5);
    return score::Finish(settled, world, penalty);
}
inline double ScoreBound(const WorldFacts& world, double distance, double reach) {
    return ScoreBound(world, DistancePenalty(distance, reach));
}

// The preference once the world is known to be Settleable and its habitability is known.
inline double SettleableScore(const WorldFacts& world, bool habitable, const WorldFacts& home, double penalty) {
    double preference = 0.0;
    if (habitable) {
        preference = 100.0 + world.water_pct * 0.2 - std::abs(world.temperature - home.temperature) * 0.3;
    } else if (world.type == planet::kGasGiant) {
        preference = 20.0;  // gas to skim
    } else {
        preference = 10.0 + std::min(world.resources, 60) * 0.5;  // domes pay for themselves with ore
    }
    return score::Finish(preference, world, penalty);
}

}  // namespace tharnex
