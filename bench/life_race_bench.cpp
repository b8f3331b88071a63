// Times GenerateAlienRace over a sweep-sized number of races with varied planet conditions.
// Build (from the repository root, after building the life target in build-dir):
//   g++ -std=c++20 -O2 -I. bench/life_race_bench.cpp build-dir/generator/life/liblife.a
//       build-dir/sector/libsector.a build-dir/common/libcommon.a -o life_race_bench
// Run: ./life_race_bench [races] [seed]
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "common/diagnostics.h"
#include "common/dice.h"
#include "generator/life/race.h"

int main(int argc, char** argv) {
    const long races = argc > 1 ? std::atol(argv[1]) : 1000000;
    const uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    RandomDice dice(seed);
    RandomDice inputs(seed + 1);
    SilentDiagnostics diagnostics;
    const AlienProbabilities table;

    long checksum = 0;  // keeps the work observable
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < races; ++i) {
        const auto temperature = static_cast<int16_t>(static_cast<int>(inputs.uniform(200)) - 60);
        const auto atmosphere = static_cast<uint8_t>(1 + inputs.uniform(21));
        const auto type = static_cast<uint8_t>(1 + inputs.uniform(23));
        const float gravity = 0.1f + static_cast<float>(inputs.uniform(250)) / 100.0f;
        const AlienRecord race = GenerateAlienRace(dice, diagnostics, table, temperature, atmosphere, type, gravity,
                                                   static_cast<int32_t>(i), false, 100);
        checksum += race.appearance + race.tech_level + race.abilities[3];
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%ld races in %.3f s: %.2f us per race (checksum %ld)\n", races, seconds, seconds * 1e6 / races,
                checksum);
    return 0;
}
