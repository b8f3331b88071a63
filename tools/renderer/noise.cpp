/*
 * Supplies repeatable pseudo-random values: an integer hash, gradient noise on a repeating
 * lattice, two octave sums built on it, and a seeded generator. Hash shuffles the permutation
 * table once at start-up, after which Noise only reads it. Fbm and Ridged call Noise once per
 * octave with a new seed and a turned, enlarged point. The noise functions keep no state, while an
 * Rng result depends on how many draws came before it.
 */
#include "tools/renderer/noise.h"

#include <algorithm>
#include <cmath>

uint32_t Hash(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    uint32_t h = 0x9E3779B9u ^ a;
    h = (h ^ (h >> 16)) * 0x85EBCA6Bu;
    h ^= b + 0x7F4A7C15u + (h << 6) + (h >> 2);
    h = (h ^ (h >> 13)) * 0xC2B2AE35u;
    h ^= c + 0x165667B1u + (h << 6) + (h >> 2);
    h = (h ^ (h >> 16)) * 0x85EBCA6Bu;
    h ^= d + 0x27D4EB2Fu + (h << 6) + (h >> 2);
    h = (h ^ (h >> 13)) * 0xC2B2AE35u;
    return h ^ (h >> 16);
}

namespace {

// Twelve directions towards a cube's edges, four of them repeated to make 16, so that a hash can
// be masked with 15 instead of divided.
constexpr float Gradients[16][3] = {
    {1, 1, 0}, {-1, 1, 0}, {1, -1, 0}, {-1, -1, 0}, {1, 0, 1}, {-1, 0, 1}, {1, 0, -1}, {-1, 0, -1},
    {0, 1, 1}, {0, -1, 1}, {0, 1, -1}, {0, -1, -1}, {1, 1, 0}, {-1, 1, 0}, {0, -1, 1}, {0, -1, -1},
};

// One fixed shuffle of 0..255; seeds shift the lattice instead of rebuilding the table.
struct Permutation {
    // The second half repeats the first, so Noise can add a coordinate and 1 to an entry without
    // wrapping: the largest index is 255 + 255 + 1 = 511.
    unsigned char p[512];
    Permutation() {
        for (int i = 0; i < 256; ++i) p[i] = static_cast<unsigned char>(i);
        uint32_t state = 12345;
        for (int i = 255; i > 0; --i) {
            state = Hash(state, static_cast<uint32_t>(i));
            const int j = static_cast<int>(state % static_cast<uint32_t>(i + 1));
            std::swap(p[i], p[j]);
        }
        for (int i = 0; i < 256; ++i) p[256 + i] = p[i];
    }
};
const Permutation Perm;

float Corner(int hash, float fx, float fy, float fz) {
    const float* g = Gradients[hash & 15];
    return g[0] * fx + g[1] * fy + g[2] * fz;
}

// Double the frequency and turn about a skew axis, so no octave's lattice lines up with another's.
V3 NextOctave(V3 p) {
    return {1.3167f * p.x - 1.1652f * p.y + 1.0146f * p.z, 1.3847f * p.x + 1.4813f * p.y - 0.0958f * p.z,
            -0.6854f * p.x + 0.7542f * p.y + 1.7557f * p.z};
}

// Slope and curvature are zero at 0 and 1, so neighbouring cells join without creases; 0.25 maps
// to about 0.10.
float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

}  // namespace

float Noise(V3 p, uint32_t seed) {
    uint32_t h = seed * 0x9E3779B1u;  // cheap scramble: only shifts the lattice per seed
    h ^= h >> 15;
    h *= 0x85EBCA77u;
    h ^= h >> 13;
    p = p + V3{static_cast<float>(h & 255u), static_cast<float>((h >> 8) & 255u),
               static_cast<float>((h >> 16) & 255u)};
    const float flx = std::floor(p.x), fly = std::floor(p.y), flz = std::floor(p.z);
    // Floor and mask also handle negative input: -0.3 lands in cell 255 with fraction 0.7. The
    // pattern repeats every 256 units.
    const int ix = static_cast<int>(flx) & 255, iy = static_cast<int>(fly) & 255, iz = static_cast<int>(flz) & 255;
    const float fx = p.x - flx, fy = p.y - fly, fz = p.z - flz;
    const float u = Fade(fx), v = Fade(fy), w = Fade(fz);
    const unsigned char* P = Perm.p;
    const int a = P[ix] + iy, aa = P[a] + iz, ab = P[a + 1] + iz;
    const int b = P[ix + 1] + iy, ba = P[b] + iz, bb = P[b + 1] + iz;
    const float x00 = Mix(Corner(P[aa], fx, fy, fz), Corner(P[ba], fx - 1, fy, fz), u);
    const float x10 = Mix(Corner(P[ab], fx, fy - 1, fz), Corner(P[bb], fx - 1, fy - 1, fz), u);
    const float x01 = Mix(Corner(P[aa + 1], fx, fy, fz - 1), Corner(P[ba + 1], fx - 1, fy, fz - 1), u);
    const float x11 = Mix(Corner(P[ab + 1], fx, fy - 1, fz - 1), Corner(P[bb + 1], fx - 1, fy - 1, fz - 1), u);
    return Mix(Mix(x00, x10, v), Mix(x01, x11, v), w);
}

float Fbm(V3 p, uint32_t seed, int octaves, float gain) {
    float sum = 0, amplitude = 1, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * Noise(p, seed + static_cast<uint32_t>(i) * 101u);
        norm += amplitude;
        amplitude *= gain;
        p = NextOctave(p);
    }
    // Dividing by the summed amplitudes keeps the range independent of the octave count; at least
    // one octave is needed, or this is 0 / 0.
    return sum / norm * 1.6f;
}

float Ridged(V3 p, uint32_t seed, int octaves) {
    float sum = 0, amplitude = 1, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        // Noise of 0 gives the crest value 1, while noise of 0.5 gives 0.3, squared to 0.09, which
        // keeps crests narrow.
        const float n = 1.0f - std::fabs(Noise(p, seed + static_cast<uint32_t>(i) * 131u) * 1.4f);
        sum += amplitude * n * n;
        norm += amplitude;
        amplitude *= 0.5f;
        p = NextOctave(p);
    }
    return Clamp01(sum / norm);
}

uint64_t Rng::next() {
    // splitmix64: tiny, fixed output for a given seed everywhere.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

V3 Rng::onSphere() {
    // Slices of equal height on a sphere have equal area, so a uniform z and a uniform angle
    // spread points evenly without crowding the poles.
    const float z = range(-1, 1);
    const float a = range(0, 2 * Pi);
    const float r = std::sqrt(std::max(0.0f, 1 - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}
