// The recomputed values the browser shows. Gravity, orbital period, magnetic field and the
// day swing are the generator's own formulas; the night swing and the oxygen pressure are the
// library's (docs/tharnex.md explains both; the oxygen formula sits with the atmosphere physics
// so the display's verdicts use the same one).
#include <algorithm>
#include <array>
#include <cmath>

#include "common/errors.h"
#include "generator/physics/atmosphere.h"
#include "generator/physics/climate.h"
#include "generator/physics/orbital_elements.h"
#include "generator/physics/orbits_bodies.h"
#include "generator/physics/resources_characteristics.h"
#include "generator/physics/stars.h"
#include "tharnex/tharnex.h"

namespace tharnex {
namespace {

// Night cooling relative to the day's heating, by atmosphere class 1 (Massive) .. 6 (Vacuum):
// a thick atmosphere holds the day's heat through the night, a thin one lets it radiate away.
constexpr std::array<double, 6> kNightFactor = {0.5, 0.7, 1.0, 1.3, 1.6, 2.0};
// The night side never cools below the sky's background.
constexpr int32_t kBackgroundKelvin = 3;

}  // namespace

void gravity_calcul(uint8_t density, int32_t diameter, float& mass, float& escape_velocity, float& gravity) {
    const BulkResult bulk = BulkProperties(density, diameter);
    mass = bulk.mass;
    escape_velocity = bulk.escape_velocity;
    gravity = bulk.gravity;
}

float oxygene_calcul(uint8_t ice_pct, uint8_t water_pct, uint8_t atmosphere_comp, float gravity) {
    return OxygenPressure(ice_pct, water_pct, atmosphere_comp, gravity);
}

int32_t orbit_calcul(int16_t orbit_radius, float star_mass) {
    if (!(star_mass > 0) || !std::isfinite(star_mass)) return 0;
    try {
        return OrbitalPeriod(orbit_radius, star_mass);
    } catch (const RangeError&) {
        return 0;  // a damaged record: no period that fits
    }
}

void temp_var(int32_t& day_swing, int32_t& night_swing, int16_t orbit_radius, uint8_t atmosphere, int32_t rotation,
              int16_t temperature, const SystemRecord& system, uint8_t star) {
    day_swing = 0;
    night_swing = 0;
    if (star < 1 || star > kMaxStars || orbit_radius <= 0 || atmosphere < 1 || atmosphere > atmosphere::kClassCount) return;
    const float lEff = EffectiveLuminosity(system, star);
    if (!(lEff > 0) || !std::isfinite(lEff)) return;
    try {
        day_swing = std::abs(static_cast<int32_t>(DayNightSwing(lEff, orbit_radius, atmosphere, rotation, temperature)));
    } catch (const RangeError&) {
        return;  // a damaged record: no swing that fits
    }
    const int32_t kelvin = static_cast<int32_t>(temperature) + 273;
    const int32_t night = static_cast<int32_t>(std::trunc(day_swing * kNightFactor[atmosphere - 1]));
    night_swing = std::clamp(night, 0, std::max(0, kelvin - kBackgroundKelvin));
}

float magnetic_calcul(bool tidal_lock, uint8_t density, uint8_t planet_type, float mass, int32_t rotation) {
    return MagneticField(
        {.locked = tidal_lock, .density = density, .type = planet_type, .rotation = rotation, .mass = mass});
}

}  // namespace tharnex
