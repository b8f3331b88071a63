// Times the star, orbit, body and orbital-element steps over a sweep-sized run of systems.
// Build (from the repository root, after building the physics target in build-dir):
//   g++ -std=c++20 -O2 -I. bench/physics_stars_orbits_bench.cpp
//       build-dir/generator/physics/libphysics.a build-dir/sector/libsector.a
//       build-dir/common/libcommon.a -o physics_stars_orbits_bench
// Run: ./physics_stars_orbits_bench [systems] [seed]
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "common/dice.h"
#include "common/diagnostics.h"
#include "generator/physics/orbital_elements.h"
#include "generator/physics/orbits_bodies.h"
#include "generator/physics/stars.h"

// One clock runs around the whole loop, so the figure covers all steps together and can't be split
// by step. The results are summed into the printed checksum so that the calls aren't optimised
// away.
int main(int argc, char** argv) {
    const long systems = argc > 1 ? std::atol(argv[1]) : 720000;
    const uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    constexpr StellarThresholds kDefaults{{1, 6, 15, 35, 65, 180, 430, 690, 950, 1000}};
    RandomDice dice(seed);
    SilentDiagnostics diagnostics;
    long planets = 0, moons = 0, checksum = 0;

    const auto start = std::chrono::steady_clock::now();
    for (long n = 0; n < systems; ++n) {
        SystemRecord system;
        GenerateStars(system, false, kDefaults, dice, diagnostics);
        for (int star = 1; star <= system.star_count; ++star) {
            // Cleared before GenerateOrbits, because the loop over k takes its limit from this
            // count afterwards.
            system.planet_count[star - 1] = 0;
            const float lEff = EffectiveLuminosity(system, star);
            const HabitableZone hz = ComputeHabitableZone(lEff);
            const float starMass = system.star_mass[star - 1];
            GenerateOrbits(system,
                           {.star = star, .star_type = system.star_type[star - 1], .star_mass = starMass, .l_eff = lEff,
                            .star_count = system.star_count, .min_companion = MinCompanionDistance(system)},
                           dice);
            for (int k = 1; k <= system.planet_count[star - 1]; ++k) {
                const int16_t r = OrbitRadius(system, star, k);
                // A negative radius marks a belt. Only its inclination is computed, at the
                // positive distance, and it isn't counted as a planet.
                if (r < 0) {
                    checksum += Inclination(static_cast<int16_t>(-r), dice);
                    continue;
                }
                const int16_t orbit = r == 0 ? int16_t{1} : r;
                // Fresh for each planet; PlanetSize sets bit 0 for a giant, which the choice of
                // type below reads.
                uint8_t flags = 0;
                const BodySize size = PlanetSize(orbit, hz.inner, hz.outer, flags, dice);
                const BulkResult bulk = BulkProperties(size.density, size.diameter);
                const uint16_t eccentricity = Eccentricity(dice);
                const int32_t period = OrbitalPeriod(orbit, starMass);
                // No climate step runs here to settle the type, so it follows from bit 0 of the
                // flags: 3 when set, 1 when clear. MoonCount and Rotation both depend on it.
                const uint8_t type = (flags & 1) ? 3 : 1;
                const uint8_t moonCount = MoonCount(type, dice);
                // Rotation comes after the moon count, eccentricity and period because it takes
                // all three.
                checksum += Rotation({.orbit = orbit, .diameter = size.diameter, .moon_count = moonCount,
                                      .mass = bulk.mass, .gravity = bulk.gravity, .star_mass = starMass,
                                      .eccentricity = static_cast<float>(eccentricity), .water_type = 1,
                                      .period = period, .planet_type = type}, flags);
                checksum += Inclination(orbit, dice) + AxialTilt(dice);
                for (int m = 0; m < moonCount; ++m) {
                    // Moon sizes are not rolled but cycle through 0, 700, 1400, 2100 and 2800, so
                    // the sixth moon is 0 again. Planets with moons thus also exercise the zero
                    // diameter.
                    const int32_t diameter = (m % 5) * 700;
                    checksum += MoonOrbitFactor(diameter, dice);
                    // The gravity is cut to a whole number before it is added, so the checksum
                    // stays an integer sum.
                    checksum += static_cast<long>(BulkProperties(5, diameter).gravity);
                }
                ++planets;
                moons += moonCount;
            }
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%ld systems, %ld planets, %ld moons in %.3f s (checksum %ld)\n", systems, planets, moons, seconds,
                checksum);
    return 0;
}
