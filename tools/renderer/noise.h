#pragma once
// Deterministic procedural noise: every picture looks the same on every machine and build.
#include "tools/renderer/vec.h"

#include <cstdint>

uint32_t Hash(uint32_t a, uint32_t b = 0, uint32_t c = 0, uint32_t d = 0);

// Gradient noise in about -1..1.
float Noise(V3 p, uint32_t seed);
// Sum of octaves, each twice the frequency and half the amplitude; about -1..1.
float Fbm(V3 p, uint32_t seed, int octaves, float gain = 0.5f);
// Sharp crests where the noise crosses zero; 0..1, 1 on the crests.
float Ridged(V3 p, uint32_t seed, int octaves);

// A seeded sequence of numbers for placing things (stars, craters, bolts).
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t next();
    float uniform() { return static_cast<float>(next() >> 40) / static_cast<float>(1 << 24); }
    float range(float lo, float hi) { return lo + (hi - lo) * uniform(); }
    V3 onSphere();

private:
    uint64_t state_;
};
