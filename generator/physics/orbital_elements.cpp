/*
 * Rolls or computes a planet's year, day length, eccentricity, inclination, axial tilt, and the
 * number and distance of its moons. OrbitalPeriod and Rotation use no dice; the others draw from
 * the caller's Dice, so the number and order of their rolls shape the draws that follow. Rotation
 * takes the year, the eccentricity and the moon count as inputs, which must therefore be settled
 * before it. Powers of the orbit come from tables filled at start-up, with the direct formula
 * outside their range.
 */
#include "generator/physics/orbital_elements.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "common/bits.h"
#include "common/checked.h"
#include "common/math.h"
#include "sector/codes.h"

namespace {

// A die plus an offset.
struct DieRow {
    uint16_t sides;
    int offset;
};

int RollRow(const DieRow& row, Dice& dice) {
    const int value = dice.roll(row.sides, 1);
    return value + row.offset;
}

// Eccentricity by 2d6 of 7..11 (index 2d6 - 7); 2..6 give 0 and 12 goes to kWildEccentricity.
constexpr std::array<DieRow, 5> kEccentricity{{{5, 0}, {5, 0}, {5, 5}, {5, 10}, {10, 15}}};
// After a 2d6 of 12, by a further 1d6.
constexpr std::array<DieRow, 6> kWildEccentricity{{{5, 20}, {25, 25}, {50, 50}, {100, 100}, {50, 200}, {600, 200}}};

// 1 - Power ((2d50 - 1) × 0.01, 0.077) for every 2d50 of 2..100, computed once.
const std::array<float, 101>& InclinationFactors() {
    // Built on the first call. Slots 0 and 1 stay zero, since 2d50 cannot give them. The factor
    // falls as the roll rises: a roll of 2 gives about 0.30 and a roll of 100 less than 0.001.
    static const std::array<float, 101> factors = [] {
        std::array<float, 101> table{};
        for (int roll = 2; roll <= 100; ++roll) {
            const float base = static_cast<float>((roll - 1) * 0.01);
            table[roll] = static_cast<float>(1.0 - static_cast<double>(Power(base, 0.077f)));
        }
        return table;
    }();
    return factors;
}

// Powers of an orbit that every planet needs, worked out once for the orbits of nearly every
// planet (tenths of an A.U. below 204.8 A.U.) from the very expressions used beyond them.
constexpr int kTabledOrbits = 2048;

double TidalSlowing(int16_t orbit) { return std::pow(10.0 / orbit, 0.27); }
float InclinationReach(int16_t orbit) { return Power(static_cast<float>(orbit * 0.1), 0.2f); }

template <typename T, T (*Of)(int16_t)>
std::array<T, kTabledOrbits> OrbitTable() {
    std::array<T, kTabledOrbits> table{};
    // Slot 0 stays zero and is never read, because ByOrbit sends orbits below 1 to the formula.
    for (int orbit = 1; orbit < kTabledOrbits; ++orbit) table[orbit] = Of(static_cast<int16_t>(orbit));
    return table;
}

const std::array<double, kTabledOrbits> kTidalSlowing = OrbitTable<double, TidalSlowing>();
const std::array<float, kTabledOrbits> kInclinationReach = OrbitTable<float, InclinationReach>();

// Of must be the function the table was filled with, or values would jump at orbit 2048.
template <typename T, T (*Of)(int16_t)>
T ByOrbit(const std::array<T, kTabledOrbits>& table, int16_t orbit) {
    return orbit >= 1 && orbit < kTabledOrbits ? table[orbit] : Of(orbit);
}

}  // namespace

// Kepler's third law: orbit 40 around one solar mass gives √64 × 365 = 2920 days. An orbit of zero
// or below gives 0 days.
int32_t OrbitalPeriod(int16_t orbit, float starMass) {
    const float au = static_cast<float>(orbit * 0.1);
    const float cube = orbit > 0 ? static_cast<float>(static_cast<double>(au) * au * au) : 0.0f;
    // The negated test refuses NaN along with zero and negative masses.
    if (!(starMass > 0.0f)) {
        throw RangeError("Range check error: orbital period around a star without mass");
    }
    return checked_cast<int32_t>(Round(std::sqrt(cube / static_cast<double>(starMass)) * 365.0));
}

int32_t Rotation(const RotationInputs& in, uint8_t& flags) {
    const int16_t orbit = in.orbit;
    const float starMass = in.star_mass;
    ClearBit(flags, planet::kDayLockedBit);

    double inertia = 0.19;
    if (IsGasBody(in.planet_type)) inertia = 0.49;
    // The later test wins: a body with oceans and a moon takes 0.33 whatever its type.
    if (in.water_type == water::kOceans && in.moon_count >= 1) inertia = 0.33;

    // Kilometres of diameter to centimetres of radius. With 12756 km, one Earth mass and inertia
    // 0.33, the rate is about 7.25e-5 radians per second, which truncates to a day of 24 hours.
    const double radiusCm = static_cast<double>(in.diameter) * 50000.0;
    const double rate = std::sqrt(static_cast<double>(in.mass) * 7.05e8 / (radiusCm * radiusCm * inertia));
    int64_t day = rate > 0.0 ? Trunc(6.28 / (3600.0 * rate)) : 0;

    // Close to the star the day is the year; the tidal slowing below would be discarded.
    if (orbit < 5.0f * starMass) {
        // Zero marks a day to be tied to the year; the last test replaces it and sets the bit,
        // without the eccentricity ratio.
        day = 0;
    } else {
        const double slowing = ByOrbit<double, TidalSlowing>(kTidalSlowing, orbit);
        day = Trunc(static_cast<double>(day) * slowing / starMass);
    }

    if (in.gravity > 0.0f) {
        const double shortest = std::sqrt(6.283185307 / (0.19 * in.gravity));
        // A zero day must stay zero to reach that last test. At one gravity the floor is about
        // 5.75, so a day of 3 hours becomes 5.
        if (day > 0 && day < shortest) day = Trunc(shortest);
    }

    const int64_t year = static_cast<int64_t>(in.period) * 24;
    if (day > year) {
        day = year;
        if (in.eccentricity > 100.0f) {
            // day × (1 − 0.001 e) / (1 + 0.001 e) as an exact ratio of thousandths.
            const long double e = in.eccentricity;
            // With e = 200, a year of 2400 hours gives 2400 × 800 / 1200 = 1600.
            day = Round(static_cast<long double>(day) * (1000.0L - e) / (1000.0L + e));
        }
        SetBit(flags, planet::kDayLockedBit);
    }
    if (day == 0) {
        day = year;
        SetBit(flags, planet::kDayLockedBit);
    }
    return checked_cast<int32_t>(day);
}

uint16_t Eccentricity(Dice& dice) {
    const int roll = dice.roll(6, 2);
    if (roll <= 6) return 0;
    if (roll <= 11) return static_cast<uint16_t>(RollRow(kEccentricity[roll - 7], dice));
    const int wild = dice.roll(6, 1);
    return static_cast<uint16_t>(RollRow(kWildEccentricity[wild - 1], dice));
}

uint8_t Inclination(int16_t orbit, Dice& dice) {
    const int roll = dice.roll(50, 2);
    const double spread = InclinationFactors()[roll];
    // Orbit 10 has a reach of 1, so a roll of 2 gives about 8.6, rounded to 9 degrees.
    double degrees = static_cast<double>(ByOrbit<float, InclinationReach>(kInclinationReach, orbit)) * 28.65 * spread;
    degrees = std::min(degrees, 180.0);
    return checked_cast<uint8_t>(Round(degrees));
}

uint8_t AxialTilt(Dice& dice) {
    const int a = dice.roll(6, 2);
    if (a < 12) {
        // Rolls of 2..11 pick a band of 0..40 degrees: a 7 gives 20, and a second 7 adds 5, for
        // 25.
        const int band = static_cast<int>(Trunc(a * 0.5 - 1)) * 10;
        const int within = dice.roll(6, 2);
        return static_cast<uint8_t>(band + within - 2);
    }
    // A 12 gives the steep tilts, 50..90 degrees.
    const int tens = dice.roll(4, 1);
    const int within = dice.roll(6, 2);
    return static_cast<uint8_t>(tens * 10 + 38 + within);
}

uint8_t MoonCount(uint8_t planetType, Dice& dice) {
    // Thrown for every type, even a gas giant that discards it; skipping it there would shift the
    // draws that follow.
    const int first = dice.roll(6, 1);
    int moons = std::max(first - 3, 0);
    if (planetType == planet::kGasGiant) {
        moons = dice.roll(6, 2);
    } else if (planetType == planet::kBrownDwarf) {
        const int keep = dice.roll(6, 1);
        if (keep >= 2) moons = 0;
    }
    return static_cast<uint8_t>(moons);
}

uint16_t MoonOrbitFactor(int32_t moonDiameter, Dice& dice) {
    const int zone = dice.roll(10, 1);
    const bool ring = moonDiameter == 0;
    if (ring || zone <= 3) {
        // A ring lies at 1..3 diameters; its zone roll has been drawn but has no effect.
        if (ring) return dice.roll(3, 1);
        const int near = dice.roll(7, 1);
        return static_cast<uint16_t>(near + 3);
    }
    if (zone <= 6) {
        const int middle = dice.roll(10, 1);
        return static_cast<uint16_t>(middle * 5 + 10);
    }
    const int far = dice.roll(10, 1);
    return static_cast<uint16_t>(far * 10 + 60);
}
