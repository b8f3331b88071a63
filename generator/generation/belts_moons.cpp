// The two body rules that live in the pipeline rather than in the physics steps: asteroid
// belts and the moons of a planet.
#include <array>

#include "common/bits.h"
#include "common/checked.h"
#include "common/math.h"
#include "generator/generation/pipeline.h"
#include "generator/physics/atmosphere.h"
#include "generator/physics/climate.h"
#include "generator/physics/orbital_elements.h"
#include "generator/physics/orbits_bodies.h"
#include "generator/physics/resources_characteristics.h"

namespace {

// Belt composition by the adjusted 2d6 roll: the first row whose bound exceeds it.
struct BeltKind {
    int below;        // roll below this bound
    uint8_t type;     // planet type code
    uint8_t density;  // tenths of Earth's
    uint8_t albedo;   // percent
};
constexpr std::array<BeltKind, 4> kBeltKinds{{
    {5, planet::kNickelIron, 14, 15},
    {8, planet::kStony, 6, 10},
    {12, planet::kCarbonaceous, 4, 5},
    {1000, planet::kIcy, 2, 35},
}};
static_assert(kBeltKinds.back().below > 14, "the last row takes every roll");

const BeltKind& BeltKindFor(int roll) {
    for (const BeltKind& kind : kBeltKinds) {
        if (roll < kind.below) return kind;
    }
    return kBeltKinds.back();
}

constexpr int kBeltAtmosphereClass = 1;  // belts take the temperature of class 1 ...
constexpr uint8_t kBeltAlbedo = 7;       // ... with this albedo, whatever their own

// Width class 1..11 of a belt at orbit (tenths of an A.U.).
int BeltWidthClass(int16_t orbit, Dice& dice) {
    int n = dice.roll(6, 2) - 1;
    if (orbit < 15) {
        n -= 3;
    } else if (orbit < 200) {
        n -= 1;
    }
    return n < 1 ? 1 : n;
}

// The moon as a copy of its planet: a double world.
void TwinMoon(MoonRecord& moon, const PlanetRecord& planet, MoonFlags& result, Dice& dice) {
    if (TestBit(planet.flags, planet::kGiantBit)) SetBit(moon.flags, moon::kIcyBodyBit);
    moon.diameter = planet.diameter;
    moon.density = planet.density;
    moon.pressure = planet.pressure;
    moon.atmosphere = planet.atmosphere;
    moon.moon_type = planet.planet_type;
    moon.water_type = planet.water_type;
    moon.water_pct = planet.water_pct;
    moon.ice_pct = planet.ice_pct;
    moon.cloud_pct = planet.cloud_pct;
    moon.albedo = planet.albedo;
    moon.reserved = planet.reserved;
    moon.temperature = planet.temperature;
    moon.atmosphere_comp = planet.atmosphere_comp;
    moon.resources = Resources(moon.diameter, moon.density, dice);
    const int outside = dice.roll(10, 1);
    if (outside > 1) {
        const uint16_t factor = MoonOrbitFactor(moon.diameter, dice);
        moon.orbit_radius = checked_cast<uint16_t>(Trunc(static_cast<double>(factor) * planet.diameter * 0.001));
        result.twin = true;
    } else {
        // Inside the Roche limit the pair is shaped into touching ovoids.
        moon.orbit_radius = checked_cast<uint16_t>(Trunc(planet.diameter * 1.225 * 0.001));
        result.roche = true;
    }
}

// Moon diameter in km: thousands of km from 1d19 - 6, chunks below 1000 km, 0 for a ring,
// never so large that the moon rivals its planet.
int32_t MoonDiameter(int32_t planetDiameter, Dice& dice) {
    const int thousands = dice.roll(19, 1) - 6;
    int64_t diameter = int64_t{thousands} * 1000;
    if (diameter < 0) {
        diameter = dice.roll(1000, 1);
    } else if (diameter > 0) {
        const int extra = dice.roll(999, 1);
        diameter += extra;
    }
    // Halved, halves to even, until 1.3 times it is at most the planet's diameter; in whole
    // numbers, for a diameter of 0 or more: 13 d > 10 P is that test.
    while (13 * diameter > int64_t{10} * planetDiameter) diameter = (diameter + ((diameter >> 1) & 1)) >> 1;
    return checked_cast<int32_t>(diameter);
}

void OrdinaryMoon(MoonRecord& moon, AtmosphereResult& air, const PlanetRecord& planet, const HabitableZone& hz,
                  float l, MoonFlags& result, const GenerationContext& ctx) {
    Dice& dice = ctx.dice;
    result = MoonFlags{};
    const int16_t orbit = planet.orbit_radius;

    const int icy = dice.roll(6, 1);
    if (icy > 1 && orbit > hz.outer) SetBit(moon.flags, moon::kIcyBodyBit);
    const bool lowDensity = TestBit(moon.flags, moon::kIcyBodyBit);

    moon.diameter = MoonDiameter(planet.diameter, dice);
    if (lowDensity) {
        moon.density = checked_cast<uint8_t>(dice.roll(6, 1));
    } else {
        const int d = dice.roll(10, 1);
        moon.density = checked_cast<uint8_t>(d + 3);
    }

    const BulkResult bulk = BulkProperties(moon.density, moon.diameter);
    // A ring has no air of its own; its values are set below.
    if (moon.diameter != 0) {
        air = Atmosphere({.hz = hz, .orbit = orbit, .mass = bulk.mass, .gravity = bulk.gravity,
                          .diameter = moon.diameter, .giant = lowDensity, .escape_velocity = bulk.escape_velocity},
                         ctx.diagnostics);
        moon.atmosphere = air.atmosphere;
        moon.pressure = air.pressure;
    }

    moon.moon_type = InitialType(
        {.atmosphere = moon.atmosphere, .hz = hz, .orbit = orbit, .diameter = moon.diameter, .giant = lowDensity});
    if (IsRing(moon.moon_type)) {
        moon.pressure = 0;
        moon.atmosphere = atmosphere::kVacuum;
        moon.atmosphere_comp = composition::kNone;
    }

    const ClimateResult climate =
        Climate({.hz = hz, .orbit = orbit, .escape_velocity = bulk.escape_velocity, .atmosphere = moon.atmosphere,
                 .diameter = moon.diameter, .pressure = moon.pressure, .gravity = bulk.gravity, .l_eff = l,
                 .A = air.A, .type = moon.moon_type},
                dice, ctx.diagnostics);
    moon.temperature = climate.temperature;
    moon.water_pct = climate.water_pct;
    moon.ice_pct = climate.ice_pct;
    moon.cloud_pct = climate.cloud_pct;
    moon.albedo = climate.albedo;
    moon.water_type = climate.water_type;
    moon.moon_type = climate.planet_type;

    const uint16_t factor = MoonOrbitFactor(moon.diameter, dice);
    moon.orbit_radius = checked_cast<uint16_t>(Trunc(static_cast<double>(factor) * planet.diameter * 0.001));

    moon.atmosphere_comp = AtmComposition({.atmosphere = moon.atmosphere, .type = moon.moon_type,
                                           .min_molecular_weight = air.min_molecular_weight,
                                           .pressure = moon.pressure, .gravity = bulk.gravity},
                                          dice, ctx.diagnostics);
    moon.resources = Resources(moon.diameter, moon.density, dice);
}

}  // namespace

void GenerateBelt(PlanetRecord& planet, int16_t r, const HabitableZone& hz, float lEff, Dice& dice) {
    const int16_t orbit = checked_cast<int16_t>(-int32_t{r});
    planet.orbit_radius = orbit;
    planet.diameter = BeltWidthClass(orbit, dice);

    int m = dice.roll(6, 2);
    if (orbit <= hz.inner) m -= 4;
    if (orbit >= hz.outer) m += 2;
    const BeltKind& kind = BeltKindFor(m);
    planet.planet_type = kind.type;
    planet.density = kind.density;
    planet.albedo = kind.albedo;

    planet.resources = Resources(-1, planet.density, dice);
    planet.inclination = Inclination(orbit, dice);
    planet.temperature = Temperature(orbit, kBeltAtmosphereClass, planet.planet_type, kBeltAlbedo, lEff);
    planet.characteristics = {};
    planet.atmosphere = atmosphere::kVacuum;
    planet.atmosphere_comp = composition::kNone;
    planet.moon_count = 0;
    if (planet.planet_type == planet::kIcy) {
        planet.water_type = water::kIce;
        planet.ice_pct = 0;
    } else {
        planet.water_type = water::kNone;
    }
}

MoonFlags GenerateMoons(const MoonInputs& in, std::vector<MoonRecord>& moons, const GenerationContext& ctx) {
    const PlanetRecord& planet = in.planet;
    float l = in.l_eff;
    MoonFlags result;
    MoonRecord moon;          // one buffer for every moon of the planet
    AtmosphereResult air;     // a ring keeps the last moon's retained weight and volatiles
    for (int n = 0; n < planet.moon_count; ++n) {
        moon.name.clear();
        moon.flags = 0;
        const int twinRoll = ctx.dice.roll(1000, 1);
        if (twinRoll == 1 && planet.moon_count == 1) {
            TwinMoon(moon, planet, result, ctx.dice);
        } else {
            OrdinaryMoon(moon, air, planet, in.hz, l, result, ctx);
            // Each further moon of a brown dwarf basks in a little more of its glow.
            if (in.planet_mass > kBrownDwarfMass) l += 0.1f;
        }
        moon.planet_id = in.planet_record;
        moons.push_back(moon);
    }
    return result;
}
