#pragma once
// The roll loop: generate a system through the sweep's own pipeline, check the wishes, and
// roll again up to a bound. Every roll has a seed of its own, so the seed of the system shown
// gives it back at the first roll.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/diagnostics.h"
#include "generator/life/race.h"
#include "generator/physics/stars.h"
#include "sector/system_unit.h"
#include "sysforge/forge/choices.h"

namespace forge {

inline constexpr int kDefaultRolls = 1000;

// What every roll shares: the sector's probability tables and the generation switches.
struct Tables {
    StellarThresholds stellar;
    AlienProbabilities aliens;
    uint8_t max_spatial_age = 50;
    bool tot_al_disable = false;
};
// The probability tables of the settings file (vandor.ini).
Tables LoadTables(const std::string& settingsPath);

// The wishes (and the fixed number of stars) a system does not meet, by their texts.
std::vector<std::string> UnmetWishes(const SystemUnit& unit, const Choice& choice);

// One system for one seed; its physics messages go to diagnostics.
void GenerateForged(SystemUnit& unit, const Choice& choice, const Tables& tables, uint64_t seed,
                    Diagnostics& diagnostics);

// The seed tried after seed.
uint64_t NextSeed(uint64_t seed);

struct RollOutcome {
    SystemUnit unit;       // the system that met the wishes, else the last one rolled
    uint64_t seed = 0;     // its seed
    int rolls = 0;
    bool met = false;
    // How often each unmet wish failed, most often first.
    std::vector<std::pair<std::string, int>> failures;
    std::vector<std::pair<std::string, std::string>> messages;  // physics messages of the system shown
};

// Rolls from firstSeed until a system meets every wish, at most maxRolls times.
RollOutcome RollSystem(const Choice& choice, const Tables& tables, uint64_t firstSeed, int maxRolls = kDefaultRolls);

// "No system met the wishes in 1000 rolls; most often missed: a native race (996 rolls)."
std::string FailureReport(const RollOutcome& outcome);

}  // namespace forge
