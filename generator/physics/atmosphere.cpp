#include "generator/physics/atmosphere.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "common/checked.h"
#include "common/diagnostics.h"
#include "common/dice.h"
#include "common/math.h"

namespace {

constexpr std::array<uint8_t, 21> kCompositionWeights = {
    200, 28, 44, 28, 78, 2, 17, 16, 28, 50, 44, 28, 44, 34, 28, 16, 44, 78, 28, 2, 16};

struct PressureBand {
    float below;    // the class holds pressures under this bound
    uint8_t klass;
};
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

uint8_t RandomComposition(uint8_t retained, Dice& dice) {
    const uint16_t roll = dice.roll(20, 1);
    uint8_t comp = 3;
    for (const auto& row : kRandomCompositions) {
        if (roll <= row.up_to) {
            comp = row.comp;
            break;
        }
    }
    // A gas lighter than the world can hold leaks away, leaving carbon dioxide.
    if (CompositionWeight(comp) < retained) comp = 3;
    return comp;
}

// Supply of volatiles by distance from the star, in multiples of hz_mid.
double SupplyFactor(int16_t orbit, int16_t hz_mid) {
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
    if (escape_velocity == 0) diag.message("Error", "** Error 3: escape_velocity=0 ");
    if (orbit == 0) {
        diag.message("Error", "** Error 4: orbit radius=0");
        return kNothingRetained;
    }
    // Without an escape velocity nothing is held.
    if (escape_velocity == 0) return kNothingRetained;
    const double ratio = std::max(0.0, static_cast<double>(zone) / orbit);
    const double v = escape_velocity;
    return static_cast<float>(std::sqrt(ratio) * 7.94e12 / (v * v));
}

uint8_t AtmosphereClass(float pressure) {
    for (const auto& band : kPressureBands) {
        if (pressure < band.below) return band.klass;
    }
    return 1;
}

AtmosphereResult Atmosphere(int16_t hz_inner, int16_t hz_mid, int16_t /*hz_outer*/, int16_t orbit, float mass,
                            float gravity, int32_t diameter, bool giant, float escape_velocity,
                            Diagnostics& diag) {
    AtmosphereResult r;
    float m = gravity > 0 ? MinMolecularWeight(hz_mid, orbit, escape_velocity, diag) : kNothingRetained;
    if (m > kNothingRetained) m = kNothingRetained;
    r.min_molecular_weight = checked_cast<uint8_t>(TruncInt(m));

    double pressure = 0;
    if (mass >= 10) pressure = 900;
    if (r.min_molecular_weight > 120) {
        pressure = 0;
        r.A = 0;
    }
    if (mass < 10 && r.min_molecular_weight <= 120) {
        const double supply = SupplyFactor(orbit, hz_mid);
        const double exosphere = std::sqrt(std::max(0.0, static_cast<double>(hz_mid) / orbit)) * 1273;
        const double nitrogen_speed = std::sqrt(24943.23 * exosphere / 28) * 100;
        if (nitrogen_speed == 0) diag.message("Error", "Error 5: RMS_vel=0");
        // With no thermal speed there is no escape test to pass: no volatiles.
        const bool holds = nitrogen_speed > 0 && escape_velocity / nitrogen_speed > 5;
        r.A = holds ? static_cast<float>(supply * mass) : 0.0f;
        if (orbit >= hz_inner) r.A = static_cast<float>(r.A * 0.01);

        const double size = diameter / 12750.0;
        pressure = size * size * r.A * gravity;
        if (orbit < hz_inner && r.min_molecular_weight < 49) pressure *= 1.35;
        if (giant && r.min_molecular_weight <= 28) pressure *= 10;
    }
    r.pressure = checked_cast<float>(pressure);
    r.atmosphere = AtmosphereClass(r.pressure);
    if (r.atmosphere == 6) r.min_molecular_weight = kNothingRetained;
    return r;
}

uint8_t InitialType(uint8_t atmosphere, int16_t hz_inner, int16_t hz_mid, int16_t hz_outer, int16_t orbit,
                    int32_t diameter, bool giant) {
    uint8_t type = 2;
    switch (atmosphere) {
        case 1:
            if (giant) type = 3;
            else if (orbit <= hz_inner) type = 4;
            else if (orbit <= hz_mid) type = 21;
            else type = 5;
            break;
        case 2:
        case 3:
            type = giant ? 5 : (orbit > hz_outer ? 13 : 10);
            break;
        case 4:
        case 5:
            type = giant ? 5 : 13;
            break;
        default:
            type = giant ? 1 : 2;
            break;
    }
    if (diameter < 1000) type = 7;
    if (diameter == 0) type = 19;
    return type;
}

uint8_t AtmComposition(uint8_t atmosphere, uint8_t type, int16_t /*hz_mid*/, uint8_t min_molecular_weight,
                       int16_t /*orbit*/, float /*escape_velocity*/, float pressure, float gravity, Dice& dice,
                       Diagnostics& diag) {
    const uint8_t m = min_molecular_weight;
    if (gravity == 0 || pressure < 0.001f) return 1;

    switch (type) {
        case 2:
            return 3;
        case 4:
        case 21:
            if (m > 44) diag.message("Error", "Error 1 (Hot House)");
            return 3;
        case 3:
        case 20: {
            const uint16_t hydrogen = dice.roll(10, 1);
            uint8_t comp = hydrogen <= 3 ? 20 : 6;
            if (m > 2) {
                const uint16_t heavier = dice.roll(10, 1);
                comp = heavier <= 4 ? 7 : (heavier <= 8 ? 8 : 16);
            }
            if (m > 16) diag.message("Error", "Error 1 (Gas Giant)");
            return comp;
        }
        case 1:
        case 5: {
            uint8_t comp = 3;
            if (m <= 17) {
                const uint16_t roll = dice.roll(10, 1);
                comp = roll > 5 ? 7 : 8;
            } else if (m <= 28) {
                comp = 4;
            }
            if (m > 44) diag.message("Error", "Error 1 (Icy)");
            return comp;
        }
        case 8:
        case 9:
        case 10:
        case 11:
        case 12:
        case 14:
        case 23: {
            const uint16_t r = dice.roll(10, 1);
            if (((r > 2 && atmosphere == 3) || (r > 3 && atmosphere == 2)) && m <= 28) return 2;
            return RandomComposition(m, dice);
        }
        case 13: {
            const uint16_t r = dice.roll(10, 1);
            if (r < 9 && m <= 44) return 3;
            return RandomComposition(m, dice);
        }
        case 22:
            return m <= 16 ? 21 : 4;
        default:
            // Belts, chunks and rings never hold air; nothing to compose.
            return 1;
    }
}
