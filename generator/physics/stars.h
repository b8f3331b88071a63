#pragma once
// Stars of a system: the tunable stellar probability table, the stars themselves, and the
// values every later step derives from them (effective luminosity, habitable zone).
#include <array>
#include <cstdint>
#include <optional>

#include "common/diagnostics.h"
#include "common/dice.h"
#include "sector/records.h"

class SettingsFile;

// One key of section "Stellar Probabilities", in table order.
struct StellarKey {
    const char* key;
    int defaultWeight;
};
inline constexpr const char* kStellarSection = "Stellar Probabilities";
inline constexpr std::array<StellarKey, 10> kStellarKeys{{
    {"Pheno", 1}, {"Misc", 5}, {"A_II", 9}, {"M_III", 20}, {"F_IV", 30},
    {"F_V", 115}, {"G_V", 250}, {"K_V", 260}, {"M_V", 260}, {"F_VII", 50},
}};

// Running sums of the weights above; a draw of 1..1000 picks the first bucket whose sum is
// at or above it. Entry 10 ("F_VII") is kept but never compared.
struct StellarThresholds {
    std::array<uint16_t, 10> sum{};
};

// Reads the ten weights (missing or non-numeric: the default). A running sum outside
// 0..65535 throws RangeError naming the key.
StellarThresholds LoadStellarProbabilities(const SettingsFile& settings);

// Values a user chose for one system, each replacing what the dice gave for it. The dice are
// rolled all the same, so a choice changes only what it names; an empty choice changes nothing.
struct FixedStar {
    std::optional<uint8_t> type;
    std::optional<uint8_t> subclass;  // 0..9
    std::optional<int16_t> distance;  // companions only; tenths of an A.U.
};
struct FixedStars {
    std::optional<int> count;        // 1..3 stars rolled, before a giant primary reduces them
    std::array<FixedStar, 3> star;   // primary, companion 1, companion 2
};

// Fills star_type, star_subclass, luminosity, star_mass, age, companion_distance and
// star_count. Stars beyond the number rolled are cleared (type 0), so a reused record keeps
// nothing of the previous system. gaia is accepted and does not change the result.
// "Error 3 (luminosity)" goes to diagnostics when a luminosity comes out negative.
// A fixed type is kept as chosen, even below the primary's code.
void GenerateStars(SystemRecord& system, bool gaia, const StellarThresholds& table, Dice& dice,
                   Diagnostics& diagnostics, const FixedStars& fixed = {});

// Luminosity seen around star (1..3): its own plus the others' light divided by the square
// root of their distance in A.U.
float EffectiveLuminosity(const SystemRecord& system, int star);

// The smaller distance of the companions present (tenths of an A.U.); 0 for a single star.
float MinCompanionDistance(const SystemRecord& system);

struct HabitableZone {
    int16_t inner = 0;  // tenths of an A.U.
    int16_t mid = 1;
    int16_t outer = 0;
};
HabitableZone ComputeHabitableZone(float lEff);
