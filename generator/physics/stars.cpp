#include "generator/physics/stars.h"

#include <cmath>
#include <string>

#include "common/checked.h"
#include "common/errors.h"
#include "common/math.h"
#include "sector/codes.h"
#include "sector/settings.h"

namespace {

// Mass and luminosity of a star code as base + step × subclass digit.
struct StarLine {
    uint8_t code;
    double massBase, massStep;  // solar masses
    double lumBase, lumStep;    // solar luminosities
};
// Rows are found by code, not by position, so the gap at 9 is harmless. Example for G V with digit
// 2: mass 1.04 - 0.02 × 2 = 1.00 and luminosity 1.05 - 0.025 × 2 = 1.00. With digits 0..9 each row
// stays above zero in both values.
constexpr std::array<StarLine, 12> kStarLines{{
    {1, 14.0, -0.3, 2200.0, -160.0},       // A II
    {2, 6.3, 0.31, 470.0, 22.0},           // M III
    {3, 2.5, -0.05, 19.0, -0.7},           // F IV
    {4, 1.7, -0.07, 8.1, -0.7},            // F V
    {5, 1.04, -0.02, 1.05, -0.025},        // G V
    {6, 0.82, -0.034, 0.42, -0.038},       // K V
    {7, 0.48, -0.027, 0.04, -0.0039},      // M V
    {8, 0.15, -0.01, 0.011, -0.0011},      // M VI
    {10, 16.0, 1.0, 46000.0, 750.0},       // M Ib
    {11, 30.0, -1.7, 170000.0, -16800.0},  // B II
    {12, 20.0, 1.0, 117000.0, 2400.0},     // M Ia
    {13, 30.0, 3.0, 200000.0, 30000.0},    // O Ia
}};

const StarLine* FindStarLine(uint8_t code) {
    for (const StarLine& line : kStarLines) {
        if (line.code == code) return &line;
    }
    return nullptr;
}

using star::kFVII;
using star::kNebula;
constexpr int kPhenoEntry = 0;  // 0-based entries of StellarThresholds
constexpr int kMiscEntry = 1;
constexpr int kLastComparedEntry = 8;  // "M_V"; everything above gives F VII

int StarCountRoll(Dice& dice) {
    const int roll = dice.roll(10, 1);
    if (roll <= 4) return 1;
    if (roll <= 8) return 2;
    return 3;
}

// Chances in tenths: one each for space rift, pulsar, black hole and quasar, three for ion storms
// and three for a nebula.
uint8_t PhenoCode(Dice& dice) {
    const int roll = dice.roll(10, 1);
    if (roll == 1) return star::kSpaceRift;
    if (roll == 2) return star::kPulsar;
    if (roll == 3) return star::kBlackHole;
    if (roll == 4) return star::kQuasar;
    if (roll <= 7) return star::kIonStorms;
    return kNebula;
}

uint8_t MiscCode(Dice& dice) {
    constexpr std::array<uint8_t, 5> kCodes{star::kMIb, star::kBII, star::kMIa, star::kOIa, star::kMVI};
    const int roll = dice.roll(5, 1);
    return kCodes[roll - 1];
}

// Star code drawn for star (1-based) from the running sums.
uint8_t DrawStarCode(int star, const StellarThresholds& table, Dice& dice) {
    int h = dice.roll(1000, 1);
    // Each companion is pushed 200 further down the table, which favours the later entries. With
    // the default weights a roll of 300 gives the primary G V (sum 430), while for star 2 it
    // becomes 500 and gives K V (sum 690).
    h += (star - 1) * 200;
    // The cap keeps the draw within 1..1000, so sums tuned to reach 1000 by "M_V" still catch the
    // late draws of companions.
    if (h > 1000) h = 1000;
    for (int entry = 0; entry <= kLastComparedEntry; ++entry) {
        if (table.sum[entry] >= h) {
            if (entry == kPhenoEntry) return PhenoCode(dice);
            if (entry == kMiscEntry) return MiscCode(dice);
            return static_cast<uint8_t>(entry - 1);  // "A_II" gives code 1, ... "M_V" code 7
        }
    }
    // Draws above the "M_V" sum land here. With the default sum of 950 that is 50 rolls in 1000
    // for the primary, 250 for star 2 and 450 for star 3.
    return kFVII;
}

// Mass, luminosity and the final subclass of star index s (0-based) from its code.
void ApplyStarLine(SystemRecord& system, int s, Dice& dice) {
    const uint8_t code = system.star_type[s];
    if (const StarLine* line = FindStarLine(code)) {
        const int digit = system.star_subclass[s];
        system.star_mass[s] = static_cast<float>(line->massBase + line->massStep * digit);
        system.luminosity[s] = static_cast<float>(line->lumBase + line->lumStep * digit);
    } else if (code == kFVII) {
        // This code has one fixed mass and luminosity, so the subclass is reset to 0, even one the
        // user chose.
        system.star_subclass[s] = 0;
        system.star_mass[s] = 0.8f;
        system.luminosity[s] = 0.001f;
    } else if (code == kNebula) {
        // A nebula has no mass of its own; 0 keeps the record free of a previous system's value.
        system.star_mass[s] = 0.0f;
        // The glow is 1..20 and costs one extra roll that the other branches do not make. The
        // subclass already stored is left alone.
        const int glow = dice.roll(20, 1);
        system.luminosity[s] = static_cast<float>(glow);
    } else {
        // Codes without a row, such as the pulsar or black hole from PhenoCode, end up with no
        // subclass, mass or light.
        system.star_subclass[s] = 0;
        system.star_mass[s] = 0.0f;
        system.luminosity[s] = 0.0f;
    }
}

// Tenths of an A.U. from the primary for a companion.
int16_t CompanionDistance(int companionDie, float primaryMass, Dice& dice) {
    int distance = 0;
    // One companion in six, or any companion of a primary above 2 solar masses, is placed at
    // 51..1000 tenths; the rest lie at 11..100.
    if (companionDie == 1 || primaryMass > 2.0f) {
        const int far = dice.roll(950, 1);
        distance = far + 50;
    } else {
        const int near = dice.roll(90, 1);
        distance = near + 10;
    }
    // Replaces the distance above with 301..1000 tenths. The earlier roll has been spent by then,
    // so a primary of 16 solar masses costs two distance rolls.
    if (primaryMass > 10.0f) {
        const int giant = dice.roll(700, 1);
        distance = giant + 300;
    }
    return static_cast<int16_t>(distance);
}

uint8_t SystemAge(const SystemRecord& system, Dice& dice) {
    const uint8_t code = system.star_type[0];
    if (code >= star::kAII && code <= star::kMIa) {
        // Mass per light stands in for lifetime: bright stars burn out early. A II with digit 0
        // gives 14 / 2200 × 1000 = 6.4 and takes the older range, M Ib with digit 0 gives 16 /
        // 46000 × 1000 = 0.35 and takes the younger one.
        const double ratio = static_cast<double>(system.star_mass[0]) / system.luminosity[0] * 1000.0;
        if (ratio >= 6.0) return static_cast<uint8_t>(10 + dice.uniform(50));
        return static_cast<uint8_t>(1 + dice.uniform(10));
    }
    if (code == star::kOIa) return static_cast<uint8_t>(dice.roll(3, 1));
    if (code == kNebula) return static_cast<uint8_t>(dice.roll(5, 1));
    return static_cast<uint8_t>(dice.roll(10, 1));
}

// Companion distance of the star at 0-based index s (1 or 2), in A.U.
double CompanionAu(const SystemRecord& system, int s) { return 0.1 * system.companion_distance[s - 1]; }

// Light of another star seen from distance au; a record without a distance adds nothing.
double Seen(float luminosity, double au) { return au > 0.0 ? luminosity / std::sqrt(au) : 0.0; }

}  // namespace

StellarThresholds LoadStellarProbabilities(const SettingsFile& settings) {
    StellarThresholds table;
    long running = 0;
    for (size_t entry = 0; entry < kStellarKeys.size(); ++entry) {
        const StellarKey& key = kStellarKeys[entry];
        const int weight = settings.readInt(kStellarSection, key.key, key.defaultWeight);
        // A negative weight would hide the star types before it behind a lower threshold.
        if (weight < 0) {
            throw RangeError(std::string(kStellarSection) + ": \"" + key.key + "\" is " + std::to_string(weight) +
                             "; a weight cannot be negative");
        }
        running += weight;
        if (running < 0 || running > 65535) {
            throw RangeError(std::string("Range check error: \"") + kStellarSection + "\" key \"" + key.key +
                             "\" takes the running sum to " + std::to_string(running) +
                             " (allowed 0..65535)");
        }
        table.sum[entry] = static_cast<uint16_t>(running);
    }
    return table;
}

void GenerateStars(SystemRecord& system, bool /*gaia*/, const StellarThresholds& table, Dice& dice,
                   Diagnostics& diagnostics, const FixedStars& fixed) {
    // The argument of value_or is evaluated even when a count is fixed, so the count roll is spent
    // either way.
    const int rolled = fixed.count.value_or(StarCountRoll(dice));
    // Zeroes all three entries, which is why the clearing loop below leaves luminosity out.
    system.luminosity = {};
    // Stars that were not rolled are absent; clear what a reused record may still hold.
    for (int s = rolled; s < kMaxStars; ++s) {
        system.star_type[s] = 0;
        system.star_subclass[s] = 0;
        system.star_mass[s] = 0.0f;
        if (s >= 1) system.companion_distance[s - 1] = 0;
    }

    for (int star = 1; star <= rolled; ++star) {
        const int s = star - 1;
        uint8_t code = DrawStarCode(star, table, dice);
        // A companion may share the primary's code but not precede it. With a K V primary (6), a
        // drawn G V (5) becomes 7, M V. The comparison uses the stored primary, so a fixed primary
        // type counts here too.
        if (star >= 2 && code < system.star_type[0]) code = static_cast<uint8_t>(system.star_type[0] + 1);
        system.star_type[s] = fixed.star[s].type.value_or(code);
        const int subclass = dice.roll(10, 1);
        system.star_subclass[s] = fixed.star[s].subclass.value_or(static_cast<uint8_t>(subclass - 1));
        // Needs type and subclass stored first, and must run for the primary before any companion
        // distance is drawn from its mass.
        ApplyStarLine(system, s, dice);
        if (system.luminosity[s] < 0.0f) diagnostics.message("Error", "Error 3 (luminosity)");
        // Rolled for the primary as well, where the result goes unused; moving it inside the
        // condition would shift the rolls that follow.
        const int companionDie = dice.roll(6, 1);
        if (star >= 2) {
            const int16_t distance = CompanionDistance(companionDie, system.star_mass[0], dice);
            system.companion_distance[s - 1] = fixed.star[s].distance.value_or(distance);
        }
    }

    const uint8_t primary = system.star_type[0];
    // From here star_count can be smaller than the number of stars with a type, so later code must
    // go by star_count.
    if (primary == star::kAII || primary > star::kMV) {
        system.star_count = 1;
        // The companions keep type, subclass, mass and distance but shine on no orbit.
        system.luminosity[1] = 0.0f;
        system.luminosity[2] = 0.0f;
    } else {
        system.star_count = static_cast<uint8_t>(rolled);
    }
    system.age = SystemAge(system, dice);
}

float EffectiveLuminosity(const SystemRecord& system, int star) {
    const auto& l = system.luminosity;
    const int count = system.star_count;
    // Covers a giant primary too, whose companion distances are still in the record but must not
    // be used.
    if (count <= 1) return l[0];
    const double d2 = CompanionAu(system, 1);
    if (count == 2) {
        if (star == 1) return static_cast<float>(l[0] + Seen(l[1], d2));
        return static_cast<float>(l[1] + Seen(l[0], d2));
    }
    const double d3 = CompanionAu(system, 2);
    // The companions count as lying on opposite sides of the primary: at 30 and 50 tenths they are
    // 8 A.U. apart.
    const double d23 = 0.1 * (system.companion_distance[0] + system.companion_distance[1]);
    if (star == 1) return static_cast<float>(l[0] + Seen(l[1], d2) + Seen(l[2], d3));
    if (star == 2) return static_cast<float>(l[1] + Seen(l[0], d2) + Seen(l[2], d23));
    return static_cast<float>(l[2] + Seen(l[0], d3) + Seen(l[1], d23));
}

float MinCompanionDistance(const SystemRecord& system) {
    // Tests the count rather than the distances, since those may remain filled when a giant
    // primary reduced the count to 1.
    if (system.star_count < 2) return 0.0f;
    int16_t nearest = system.companion_distance[0];
    if (system.star_count >= 3 && system.companion_distance[1] < nearest) nearest = system.companion_distance[1];
    return static_cast<float>(nearest);
}

HabitableZone ComputeHabitableZone(float lEff) {
    const double root = lEff > 0.0f ? std::sqrt(static_cast<double>(lEff)) : 0.0;
    HabitableZone zone;
    zone.inner = checked_cast<int16_t>(Round(root * 8.2));
    zone.mid = checked_cast<int16_t>(Round(root * 10.0));
    // Faint stars round to nothing, so mid is held at 1 or more. For a luminosity of 0.001 the
    // zone is inner 0, mid 1, outer 0; for 4.0 it is 16, 20, 24.
    if (zone.mid == 0) zone.mid = 1;
    zone.outer = checked_cast<int16_t>(Round(root * 12.0));
    return zone;
}
