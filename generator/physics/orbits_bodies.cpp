/*
 * Lays out the orbits of one star and works out the bulk of the bodies on them. GenerateOrbits
 * places the first orbit from a die, the star's light and its mass, then multiplies outward until
 * the rolled count, a gap or a distance limit ends the row. PlanetSize turns an orbit into a
 * diameter and density, and BulkProperties derives gravity, mass and escape velocity from those
 * two without dice. Rolls are drawn from the caller's Dice in sequence, so adding or moving one
 * shifts the results after it.
 */
#include "generator/physics/orbits_bodies.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "common/bits.h"
#include "common/checked.h"
#include "common/math.h"

namespace {

// Zero is a real count here, so the marker has to be negative.
constexpr int kNoCountRule = -1;

// Orbit count of a star type; kNoCountRule leaves planet_count as the caller set it.
int OrbitCount(uint8_t starType, Dice& dice) {
    using namespace star;
    switch (starType) {
        case kFV: return dice.roll(10, 1);
        case kGV: return dice.roll(6, 3);
        case kKV: return dice.roll(6, 2);
        case kMV: return dice.roll(6, 1);
        case kAII: case kMIII: case kFIV: case kMVI: case kFVII: case kMIb: case kBII: case kMIa: case kPulsar:
        case kBlackHole: return 0;
        default: return kNoCountRule;
    }
}

// Tenths of an A.U. The roll is raised to two floors: l_eff 10000 gives a glare of 10, so a 9
// becomes 11; one solar mass gives 3.8, so a 2 becomes 3.
int FirstOrbit(float starMass, float lEff, Dice& dice) {
    int orbit = dice.roll(9, 1);
    // Dividing by 10 keeps a whole-number tenth (√10000 / 10 = 10) exact.
    const double glare = (lEff > 0.0f ? std::sqrt(static_cast<double>(lEff)) : 0.0) / 10.0;
    if (orbit < glare) orbit = static_cast<int>(Trunc(glare)) + 1;
    const double massFloor = static_cast<double>(Power(starMass, 0.33333334f)) * 3.8;
    if (orbit < massFloor) orbit = static_cast<int>(Trunc(massFloor));
    return orbit;
}

// Round((0.1 × step + 1.1) × cur) as exact integer ratio: a true half rounds to even, not
// whichever way the binary form of 0.1 leans.
int NextOrbit(int step, int cur) { return static_cast<int>(Round(static_cast<long double>((step + 11) * cur) / 10.0L)); }

}  // namespace

void GenerateOrbits(SystemRecord& system, const OrbitInputs& in, Dice& dice) {
    const int star = in.star;
    const float starMass = in.star_mass;
    const uint8_t starCount = in.star_count;
    const int first = FirstOrbit(starMass, in.l_eff, dice);
    // Stored before the count is rolled, so even a star with no planets gets a radius in slot 1.
    OrbitRadius(system, star, 1) = checked_cast<int16_t>(first);
    int cur = first;

    const int count = OrbitCount(in.star_type, dice);
    if (count == kNoCountRule) return;
    uint8_t& planetCount = system.planet_count[star - 1];
    planetCount = static_cast<uint8_t>(count);
    if (count < 2) return;

    // Float product, so that 400 × 0.24 is the 96 it reads as.
    const float massLimit = 400.0f * starMass;
    const double companionLimit = static_cast<double>(in.min_companion) / 3.0;
    for (int k = 2; k <= count; ++k) {
        const int step = dice.roll(10, 1);
        if (step == 1) {
            const int gap = dice.roll(6, 1);
            if (gap <= 2) {
                planetCount = static_cast<uint8_t>(k - 1);
                return;
            }
            const int beltStep = dice.roll(9, 1);
            const int belt = NextOrbit(beltStep, cur);
            // The minus sign marks a belt; cur stays positive because the next orbit and the
            // limits are computed from it.
            OrbitRadius(system, star, k) = checked_cast<int16_t>(-belt);
            cur = belt;
        } else {
            const int planet = NextOrbit(step, cur);
            OrbitRadius(system, star, k) = checked_cast<int16_t>(planet);
            cur = planet;
        }
        // Slot k is already written at this point; only planet_count leaves it out. A star of 0.24
        // solar masses keeps an orbit at 96 and ends the row at 97.
        if (cur > massLimit || (starCount >= 2 && cur > companionLimit)) {
            planetCount = static_cast<uint8_t>(k - 1);
            return;
        }
    }
}

BodySize PlanetSize(int16_t orbit, int16_t hzInner, int16_t hzOuter, uint8_t& flags, Dice& dice) {
    (void)hzInner;  // part of the step's inputs; the giant test needs only the outer bound
    ClearBit(flags, planet::kGiantBit);
    if (orbit > hzOuter) {
        const int roll = dice.roll(6, 1);
        const bool farOut = orbit >= 2 * hzOuter;
        // With hzOuter 12, orbits 13 to 23 are giants on a 5 or 6, and from 24 on a 2 or more.
        if (roll >= (farOut ? 2 : 5)) SetBit(flags, planet::kGiantBit);
    }

    BodySize size;
    int k = 0;
    if (!TestBit(flags, planet::kGiantBit)) {
        const int dice6 = dice.roll(4, 1);
        k = dice.roll(6, static_cast<uint16_t>(dice6));
        const int density = dice.roll(6, 1);
        size.density = static_cast<uint8_t>(density + 6);
    } else {
        const int kind = dice.roll(10, 1);
        if (kind <= 2) {
            k = dice.roll(6, 2);
        } else if (kind <= 4) {
            k = dice.roll(6, 6) + 30;
        } else if (kind <= 8) {
            k = dice.roll(10, 6) + 50;
        } else if (kind == 9) {
            k = dice.roll(10, 10) + 50;
        } else {
            k = dice.roll(25, 10) + 50;
        }
        // Tested before the extra kilometres are added, so k = 40 still takes the denser 3 to 5
        // range.
        if (k * 1000 > 40000) {
            size.density = static_cast<uint8_t>(dice.roll(4, 1));
        } else {
            const int density = dice.roll(3, 1);
            size.density = static_cast<uint8_t>(density + 2);
        }
    }
    const int extra = dice.roll(999, 1);
    size.diameter = k * 1000 + extra;
    return size;
}

BulkResult BulkProperties(uint8_t density, int32_t diameter) {
    constexpr double kPi = std::numbers::pi;
    BulkResult bulk;
    bulk.gravity = static_cast<float>(density * kPi * (diameter * 0.001) * 169.0 / 67650.0);
    // Power (radius in units of 1000 km, 3) in single precision, as a multiply.
    const float radius = static_cast<float>(diameter * 0.0005);
    const float cube = static_cast<float>(static_cast<double>(radius) * radius * radius);
    bulk.mass = static_cast<float>(static_cast<double>(cube) * density * kPi / 8139.0);
    bulk.escape_velocity = EscapeVelocity(diameter, bulk.mass);
    return bulk;
}

float EscapeVelocity(int32_t diameter, float mass) {
    if (diameter <= 0) return 0.0f;
    return static_cast<float>(std::sqrt(static_cast<double>(mass) * 1.59e16 / diameter));
}
