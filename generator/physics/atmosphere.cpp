/*
 * Turns a world's mass, size, gravity and orbit into the air it keeps, then into a first planet
 * type and a gas mixture. The stages hand over through their input structs: Atmosphere gives the
 * retained weight, pressure and class, InitialType reads the class, and AtmComposition needs the
 * settled type along with that weight and pressure. OxygenPressure comes last, since it takes the
 * composition code. The functions keep no state between calls; only the composition step draws
 * from the dice, so the number and order of its rolls shape every later result from the same dice.
 */
#include "generator/physics/atmosphere.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "common/checked.h"
#include "common/diagnostics.h"
#include "common/dice.h"
#include "common/math.h"
#include "sector/codes.h"

namespace {

// Indexed by code minus one, so a new composition code needs its weight at the matching position.
constexpr std::array<uint8_t, 21> kCompositionWeights = {
    200, 28, 44, 28, 78, 2, 17, 16, 28, 50, 44, 28, 44, 34, 28, 16, 44, 78, 28, 2, 16};
static_assert(kCompositionWeights.size() == composition::kCount);

struct PressureBand {
    float below;    // the class holds pressures under this bound
    uint8_t klass;
};
// Bounds must rise, because the first one above the pressure wins.
constexpr std::array<PressureBand, 5> kPressureBands = {{
    {0.001f, 6}, {0.2f, 5}, {0.65f, 4}, {1.5f, 3}, {5.0f, 2},
}};

// Random air of a temperate or desert world that missed its usual gas: {highest 1d20, code}.
struct CompositionRow {
    uint8_t up_to;
    uint8_t comp;
};
constexpr std::array<CompositionRow, 11> kRandomCompositions = {{
    {5, 4}, {7, 3}, {8, 13}, {9, 15}, {10, 17}, {12, 5}, {14, 9}, {16, 10}, {17, 12}, {19, 16}, {20, 19},
}};

// Uses one d20 and takes the first row that reaches it: a 13 passes {12, 5} and stops at {14, 9}.
// Code 9 weighs 28, so a world retaining only 30 and up gets carbon dioxide instead. The last row
// must stay at 20 to cover the whole die.
uint8_t RandomComposition(uint8_t retained, Dice& dice) {
    const uint16_t roll = dice.roll(20, 1);
    uint8_t comp = composition::kCarbonDioxide;
    for (const auto& row : kRandomCompositions) {
        if (roll <= row.up_to) {
            comp = row.comp;
            break;
        }
    }
    // A gas lighter than the world can hold leaks away, leaving carbon dioxide.
    if (CompositionWeight(comp) < retained) comp = composition::kCarbonDioxide;
    return comp;
}

// Supply of volatiles by distance from the star, in multiples of hz_mid.
double SupplyFactor(int16_t orbit, int16_t hz_mid) {
    // Both bounds are inclusive: with hz_mid 10, orbit 40 gives 100, 41 gives 75 and 151 gives
    // 0.25.
    if (orbit <= 4 * hz_mid) return 100;
    if (orbit <= 15 * hz_mid) return 75;
    return 0.25;
}

}  // namespace

uint8_t CompositionWeight(uint8_t comp) {
    if (comp < 1 || comp > kCompositionWeights.size()) return 0;
    return kCompositionWeights[comp - 1];
}

float MinMolecularWeight(int16_t zone, int16_t orbit, float escape_velocity, Diagnostics& diag) {
    // Does not return yet, so a call with both inputs zero reports both errors.
    if (escape_velocity == 0) diag.message("Error", "** Error 3: escape_velocity=0 ");
    if (orbit == 0) {
        diag.message("Error", "** Error 4: orbit radius=0");
        return kNothingRetained;
    }
    // Without an escape velocity nothing is held.
    if (escape_velocity == 0) return kNothingRetained;
    // The cast avoids integer division, and the floor at 0 keeps a negative zone from putting NaN
    // through the square root.
    const double ratio = std::max(0.0, static_cast<double>(zone) / orbit);
    const double v = escape_velocity;
    // For zone and orbit both 10 and 1.12e6 cm/s this gives about 6.3; four times the orbit halves
    // it.
    return static_cast<float>(std::sqrt(ratio) * 7.94e12 / (v * v));
}

uint8_t AtmosphereClass(float pressure) {
    for (const auto& band : kPressureBands) {
        if (pressure < band.below) return band.klass;
    }
    // Reached from 5 atm up. A pressure equal to a bound belongs to the denser class, so 1.5 is
    // class 2.
    return 1;
}

AtmosphereResult Atmosphere(const AtmosphereInputs& in, Diagnostics& diag) {
    const int16_t hz_inner = in.hz.inner;
    const int16_t hz_mid = in.hz.mid;
    const int16_t orbit = in.orbit;
    const float mass = in.mass;
    const float gravity = in.gravity;
    const float escape_velocity = in.escape_velocity;
    AtmosphereResult r;
    // Zero gravity skips the call, so such bodies raise no error messages.
    float m = gravity > 0 ? MinMolecularWeight(hz_mid, orbit, escape_velocity, diag) : kNothingRetained;
    // Capped before the cast, since a slow escape velocity gives values far beyond a byte.
    if (m > kNothingRetained) m = kNothingRetained;
    r.min_molecular_weight = checked_cast<uint8_t>(TruncInt(m));

    double pressure = 0;
    if (mass >= 10) pressure = 900;
    // Must follow the mass test: a heavy body that retains nothing loses its 900 atm again.
    if (r.min_molecular_weight > 120) {
        pressure = 0;
        r.A = 0;
    }
    if (mass < 10 && r.min_molecular_weight <= 120) {
        const double supply = SupplyFactor(orbit, hz_mid);
        const double exosphere = std::sqrt(std::max(0.0, static_cast<double>(hz_mid) / orbit)) * 1273;
        // The factor 100 brings the speed to cm/s, the unit of escape_velocity. At orbit equal to
        // hz_mid it is about 1.06e5, so a world there needs more than about 5.3e5 cm/s to hold
        // volatiles.
        const double nitrogen_speed = std::sqrt(24943.23 * exosphere / 28) * 100;
        if (nitrogen_speed == 0) diag.message("Error", "Error 5: RMS_vel=0");
        // With no thermal speed there is no escape test to pass: no volatiles.
        const bool holds = nitrogen_speed > 0 && escape_velocity / nitrogen_speed > 5;
        r.A = holds ? static_cast<float>(supply * mass) : 0.0f;
        // With mass 1, gravity 1, diameter 12750 and orbit at hz_mid (not inside hz_inner), A goes
        // from 100 to 1 and the pressure comes to 1 atm, class 3.
        if (orbit >= hz_inner) r.A = static_cast<float>(r.A * 0.01);

        const double size = in.diameter / 12750.0;
        pressure = size * size * r.A * gravity;
        if (orbit < hz_inner && r.min_molecular_weight < 49) pressure *= 1.35;
        if (in.giant && r.min_molecular_weight <= 28) pressure *= 10;
    }
    r.pressure = checked_cast<float>(pressure);
    r.atmosphere = AtmosphereClass(r.pressure);
    // Done last because the pressure steps above still need the computed weight.
    if (r.atmosphere == atmosphere::kVacuum) r.min_molecular_weight = kNothingRetained;
    return r;
}

uint8_t InitialType(const InitialTypeInputs& in) {
    using namespace planet;
    const bool giant = in.giant;
    const int16_t orbit = in.orbit;
    uint8_t type = kRock;
    switch (in.atmosphere) {
        case atmosphere::kMassive:
            if (giant) type = kGasGiant;
            else if (orbit <= in.hz.inner) type = kHotHouse;
            else if (orbit <= in.hz.mid) type = kPostGarden;
            else type = kFailedCore;
            break;
        case atmosphere::kDense:
        case atmosphere::kStandard:
            type = giant ? kFailedCore : (orbit > in.hz.outer ? kDesert : kTerran);
            break;
        case atmosphere::kThin:
        case atmosphere::kVeryThin:
            type = giant ? kFailedCore : kDesert;
            break;
        default:
            type = giant ? kIceBall : kRock;
            break;
    }
    if (in.diameter < 1000) type = kChunk;
    // Must come after the Chunk test, which a diameter of 0 also passes.
    if (in.diameter == 0) type = kRing;
    return type;
}

uint8_t AtmComposition(const CompositionInputs& in, Dice& dice, Diagnostics& diag) {
    using namespace composition;
    const uint8_t atmosphere = in.atmosphere;
    const uint8_t m = in.min_molecular_weight;
    // Returns before any roll, so airless worlds leave the dice untouched.
    if (in.gravity == 0 || in.pressure < 0.001f) return kNone;

    switch (in.type) {
        case planet::kRock:
            return kCarbonDioxide;
        case planet::kHotHouse:
        case planet::kPostGarden:
            if (m > 44) diag.message("Error", "Error 1 (Hot House)");
            return kCarbonDioxide;
        case planet::kGasGiant:
        case planet::kBrownDwarf: {
            // Rolled even when m > 2 replaces its result, so heavier cases use two rolls.
            const uint16_t hydrogen = dice.roll(10, 1);
            uint8_t comp = hydrogen <= 3 ? kHydrogen : kMethaneAmmoniaHydrogen;
            if (m > 2) {
                const uint16_t heavier = dice.roll(10, 1);
                comp = heavier <= 4 ? kAmmonia : (heavier <= 8 ? kMethane : kMethaneAmmonia);
            }
            if (m > 16) diag.message("Error", "Error 1 (Gas Giant)");
            return comp;
        }
        case planet::kIceBall:
        case planet::kFailedCore: {
            uint8_t comp = kCarbonDioxide;
            if (m <= 17) {
                const uint16_t roll = dice.roll(10, 1);
                comp = roll > 5 ? kAmmonia : kMethane;
            } else if (m <= 28) {
                comp = kNitrogen;
            }
            if (m > 44) diag.message("Error", "Error 1 (Icy)");
            return comp;
        }
        case planet::kArid:
        case planet::kSteppe:
        case planet::kTerran:
        case planet::kJungle:
        case planet::kOcean:
        case planet::kGlacier:
        case planet::kTundra: {
            const uint16_t r = dice.roll(10, 1);
            // Succeeds on 8 of 10 rolls in standard air and 7 of 10 in dense air; thinner or
            // massive air always goes to the random table, at the cost of a second roll.
            const bool breathable = (r > 2 && atmosphere == atmosphere::kStandard) ||
                                    (r > 3 && atmosphere == atmosphere::kDense);
            if (breathable && m <= 28) return kNitrogenOxygen;
            return RandomComposition(m, dice);
        }
        case planet::kDesert: {
            const uint16_t r = dice.roll(10, 1);
            if (r < 9 && m <= 44) return kCarbonDioxide;
            return RandomComposition(m, dice);
        }
        case planet::kPreGarden:
            return m <= 16 ? kMethaneWaterVapor : kNitrogen;
        default:
            // Belts, chunks and rings never hold air; nothing to compose.
            return kNone;
    }
}

float OxygenPressure(uint8_t ice_pct, uint8_t water_pct, uint8_t atmosphere_comp, float gravity) {
    // Written as a negation so that a NaN gravity also yields 0.
    if (atmosphere_comp != composition::kNitrogenOxygen || !(gravity > 0) || !std::isfinite(gravity)) return 0.0f;
    constexpr double kEarthOxygen = 0.21;  // share of an Earth-like atmosphere at one g
    // Percentages above 100 are capped, which keeps the open share from going negative.
    const double water = std::min<int>(water_pct, 100);
    const double ice = std::min<int>(ice_pct, 100);
    const double life = (30.0 + water) / 100.0;  // oceans grow more than land
    const double open = (100.0 - ice) / 100.0;
    // At one g, 70 % water without ice gives 0.21 atm; 10 % ice lowers that to 0.189.
    return static_cast<float>(kEarthOxygen * gravity * life * open);
}
