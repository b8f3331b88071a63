// Times the atmosphere, climate, resources and characteristics steps inside a file-less run of
// the planet and moon steps, in pipeline order, over a sweep-sized number of systems.
// Build (from the repository root, after building the physics target in build-dir):
//   g++ -std=c++20 -O2 -I. bench/physics_climate_bench.cpp
//       build-dir/generator/physics/libphysics.a build-dir/sector/libsector.a
//       build-dir/common/libcommon.a -o physics_climate_bench
// Run: ./physics_climate_bench [systems] [seed]
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/diagnostics.h"
#include "common/dice.h"
#include "common/math.h"
#include "generator/physics/atmosphere.h"
#include "generator/physics/climate.h"
#include "generator/physics/orbital_elements.h"
#include "generator/physics/orbits_bodies.h"
#include "generator/physics/resources_characteristics.h"
#include "generator/physics/stars.h"

namespace {
using Clock = std::chrono::steady_clock;
// Every timed slice is measured as the seconds since a stored start, so one helper serves both the
// whole run and the short slices added to `ours`.
double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }
}  // namespace

// Two times are kept: `start` covers the whole run, while `ours` adds up just the slices between a
// reset of `t0` and the next `ours += Seconds(t0)`. Steps outside those slices still have to run,
// because they supply inputs to the timed ones.
int main(int argc, char** argv) {
    const long systems = argc > 1 ? std::atol(argv[1]) : 720000;
    const uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    constexpr StellarThresholds kDefaults{{1, 6, 15, 35, 65, 180, 430, 690, 950, 1000}};
    // One dice stream feeds all the random steps. Adding, dropping or moving a call that draws
    // shifts the values that later steps get, so the counts and the checksum change with it.
    RandomDice dice(seed);
    SilentDiagnostics diag;
    // `checksum` takes in results from the steps and is printed at the end, which stops the
    // optimiser from dropping calls whose results would otherwise go unused.
    long planets = 0, moons = 0, belts = 0, life = 0, checksum = 0;
    double ours = 0;  // seconds spent in this family's steps

    const auto start = Clock::now();
    for (long n = 0; n < systems; ++n) {
        SystemRecord system;
        GenerateStars(system, false, kDefaults, dice, diag);
        for (int star = 1; star <= system.star_count; ++star) {
            // Stars count from 1 but the record's arrays from 0, so star 1 uses element 0. The
            // count is cleared before GenerateOrbits runs, and the planet loop below takes its
            // limit from it afterwards.
            system.planet_count[star - 1] = 0;
            const float l = EffectiveLuminosity(system, star);
            const HabitableZone hz = ComputeHabitableZone(l);
            const float star_mass = system.star_mass[star - 1];
            GenerateOrbits(system,
                           {.star = star, .star_type = system.star_type[star - 1], .star_mass = star_mass, .l_eff = l,
                            .star_count = system.star_count, .min_companion = MinCompanionDistance(system)},
                           dice);
            for (int k = 1; k <= system.planet_count[star - 1]; ++k) {
                // The sign of the radius picks the case: a negative one is a belt at the distance
                // given by its magnitude, so -40 is a belt at 40, and zero or more is a planet.
                const int16_t r = OrbitRadius(system, star, k);
                if (r < 0) {
                    const auto t0 = Clock::now();
                    // A belt has no body, so -1 goes in where a planet passes its diameter.
                    // Resources and Temperature are the only steps a belt goes through before the
                    // loop moves on.
                    const auto res = Resources(-1, 6, dice);
                    checksum += res[0] + Temperature(static_cast<int16_t>(-r), 1, 16, 7, l);
                    ours += Seconds(t0);
                    ++belts;
                    continue;
                }
                // A radius of 0 is raised to 1, so the steps below that take the orbit get a
                // distance of at least 1.
                const int16_t orbit = r == 0 ? int16_t{1} : r;
                // Starts at 0 for each planet so that nothing carries over from the one before.
                // PlanetSize sets bits in it, and bit 0 is read below as the giant flag.
                uint8_t flags = 0;
                const BodySize size = PlanetSize(orbit, hz.inner, hz.outer, flags, dice);
                const BulkResult bulk = BulkProperties(size.density, size.diameter);
                const bool giant = flags & 1;

                // The first slice is a chain: the atmosphere feeds the initial type, both feed the
                // climate, and the climate's result feeds the composition. None of these calls can
                // move ahead of the one before it.
                auto t0 = Clock::now();
                const AtmosphereResult air = Atmosphere({.hz = hz, .orbit = orbit, .mass = bulk.mass,
                                                         .gravity = bulk.gravity, .diameter = size.diameter,
                                                         .giant = giant, .escape_velocity = bulk.escape_velocity},
                                                         diag);
                uint8_t type = InitialType(
                    {.atmosphere = air.atmosphere, .hz = hz, .orbit = orbit, .diameter = size.diameter, .giant = giant});
                const ClimateResult climate = Climate({.hz = hz, .orbit = orbit,
                                                       .escape_velocity = bulk.escape_velocity,
                                                       .atmosphere = air.atmosphere, .diameter = size.diameter,
                                                       .pressure = air.pressure, .gravity = bulk.gravity, .l_eff = l,
                                                       .A = air.A, .type = type}, dice, diag);
                // The climate step may settle on another type than the initial one, so its answer
                // replaces it before the composition and the later steps read it.
                type = climate.planet_type;
                uint8_t comp = AtmComposition({.atmosphere = air.atmosphere, .type = type,
                                               .min_molecular_weight = air.min_molecular_weight,
                                               .pressure = air.pressure, .gravity = bulk.gravity}, dice, diag);
                ours += Seconds(t0);

                const uint16_t eccentricity = Eccentricity(dice);
                const int32_t period = OrbitalPeriod(orbit, star_mass);
                // The override comes after the climate and composition steps, which therefore saw
                // the climate's type, and before MoonCount, Rotation and the characteristics,
                // which see 20.
                if (bulk.mass > 3180) type = 20;
                const uint8_t moon_count = MoonCount(type, dice);
                const int32_t rotation = Rotation({.orbit = orbit, .diameter = size.diameter,
                                                   .moon_count = moon_count, .mass = bulk.mass,
                                                   .gravity = bulk.gravity, .star_mass = star_mass,
                                                   .eccentricity = static_cast<float>(eccentricity),
                                                   .water_type = climate.water_type, .period = period,
                                                   .planet_type = type}, flags);
                // Resources draws from the dice, so it keeps its place between Rotation and
                // AxialTilt and gets a slice of its own instead of joining the first one.
                t0 = Clock::now();
                const ResourceRatings resources = Resources(size.diameter, size.density, dice);
                ours += Seconds(t0);
                const uint8_t tilt = AxialTilt(dice);
                checksum += Inclination(orbit, dice);

                // The swing needs both the rotation, worked out after the first slice, and the
                // temperature from the climate, so it can't be timed together with the climate.
                t0 = Clock::now();
                const int16_t swing = DayNightSwing(l, orbit, air.atmosphere, rotation, climate.temperature);
                ours += Seconds(t0);
                // Moons get their own luminosity, which grows by 0.1 after each moon when the
                // planet's mass is above 3180. The third moon of such a planet is then computed
                // with l + 0.2.
                float moon_l = l;
                for (int m = 0; m < moon_count; ++m) {
                    // Moon size and density as the pipeline draws them.
                    const uint16_t icy_roll = dice.roll(6, 1);
                    // The roll is made before the orbit is looked at, so the number of draws is
                    // the same inside and outside the zone. An icy moon needs both a roll above 1
                    // and an orbit beyond the outer edge.
                    const bool icy = icy_roll > 1 && orbit > hz.outer;
                    const uint16_t size_roll = dice.roll(19, 1);
                    // The subtraction is done in int, so a low roll goes negative: 3 gives -3000,
                    // 6 gives 0 and 10 gives 4000.
                    int32_t diameter = (size_roll - 6) * 1000;
                    // A negative size becomes a small one from a fresh roll, 0 stays 0, and a
                    // positive one gets a random part below the next thousand. The result is then
                    // halved until 1.3 times it fits the planet: 4500 beside a planet of 5000
                    // gives 5850, too much, so it drops to 2250.
                    if (diameter < 0) diameter = dice.roll(1000, 1);
                    else if (diameter > 0) diameter += dice.roll(999, 1);
                    while (diameter * 1.3 > size.diameter) diameter = static_cast<int32_t>(Round(diameter * 0.5));
                    // One roll is made in either case. An icy moon uses it as it stands, while any
                    // other adds 3, so a roll of 1 gives density 4.
                    const uint16_t density_roll = icy ? dice.roll(6, 1) : dice.roll(10, 1);
                    const uint8_t density = static_cast<uint8_t>(icy ? density_roll : density_roll + 3);
                    const BulkResult moon = BulkProperties(density, diameter);
                    t0 = Clock::now();
                    // A moon of diameter 0 skips Atmosphere and keeps this default result, but it
                    // still goes through the type, climate, composition and resources steps.
                    AtmosphereResult moon_air;
                    if (diameter != 0) {
                        moon_air = Atmosphere({.hz = hz, .orbit = orbit, .mass = moon.mass, .gravity = moon.gravity,
                                               .diameter = diameter, .giant = false,
                                               .escape_velocity = moon.escape_velocity}, diag);
                    }
                    const uint8_t moon_type =
                        InitialType({.atmosphere = moon_air.atmosphere, .hz = hz, .orbit = orbit, .diameter = diameter});
                    // A ring loses the air computed for it before Climate and AtmComposition read
                    // it, so both work from the default values.
                    if (IsRing(moon_type)) moon_air = AtmosphereResult{};
                    const ClimateResult mc = Climate({.hz = hz, .orbit = orbit,
                                                      .escape_velocity = moon.escape_velocity,
                                                      .atmosphere = moon_air.atmosphere, .diameter = diameter,
                                                      .pressure = moon_air.pressure, .gravity = moon.gravity,
                                                      .l_eff = moon_l, .A = moon_air.A, .type = moon_type}, dice,
                                                      diag);
                    const uint8_t moon_comp = AtmComposition({.atmosphere = moon_air.atmosphere,
                                                              .type = mc.planet_type,
                                                              .min_molecular_weight = moon_air.min_molecular_weight,
                                                              .pressure = moon_air.pressure, .gravity = moon.gravity},
                                                              dice, diag);
                    const auto moon_res = Resources(diameter, density, dice);
                    ours += Seconds(t0);
                    checksum += mc.temperature + moon_comp + moon_res[0];
                    if (bulk.mass > 3180) moon_l += 0.1f;
                    ++moons;
                }

                t0 = Clock::now();
                CharacteristicInputs in;
                in.atmosphere = air.atmosphere;
                in.planet_type = type;
                in.moon_count = moon_count;
                in.water_type = climate.water_type;
                in.water_pct = climate.water_pct;
                in.axial_tilt = tilt;
                in.density = size.density;
                in.rotation = rotation;
                in.flags = flags;
                in.eccentricity = eccentricity;
                in.temperature = climate.temperature;
                in.swing = swing;
                in.gravity = bulk.gravity;
                in.mass = bulk.mass;
                in.radioactive = resources[1];
                in.cloud_pct = climate.cloud_pct;
                // Zeroed first, so the bit counted below can only come from
                // UnusualCharacteristics.
                Characteristics characteristics{};
                UnusualCharacteristics(in, comp, characteristics, dice);
                ours += Seconds(t0);
                // Characteristics are packed eight to a byte and counted from 1, so number 19 is
                // bit 2 of byte 2: 2 * 8 + 2 + 1 = 19.
                life += (characteristics[2] >> 2) & 1;  // characteristic 19
                checksum += climate.temperature + comp + climate.albedo;
                ++planets;
            }
        }
    }
    const double total = Seconds(start);
    // `ours` is a part of `total`. A planet adds four slices plus one for each moon, and a belt
    // adds one, so the cost of reading the clock grows with these counts.
    std::printf("%ld systems, %ld planets, %ld belts, %ld moons, %ld native races in %.3f s; "
                "atmosphere/climate/resources/characteristics %.3f s (timer overhead included; checksum %ld)\n",
                systems, planets, belts, moons, life, total, ours, checksum);
    return 0;
}
