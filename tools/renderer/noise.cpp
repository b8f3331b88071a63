#include "tools/renderer/noise.h"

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

constexpr float Gradients[16][3] = {
    {1, 1, 0}, {-1, 1, 0}, {1, -1, 0}, {-1, -1, 0}, {1, 0, 1}, {-1, 0, 1}, {1, 0, -1}, {-1, 0, -1},
    {0, 1, 1}, {0, -1, 1}, {0, 1, -1}, {0, -1, -1}, {1, 1, 0}, {-1, 1, 0}, {0, -1, 1}, {0, -1, -1},
};

float Corner(int ix, int iy, int iz, float fx, float fy, float fz, uint32_t seed) {
    const float* g = Gradients[Hash(static_cast<uint32_t>(ix), static_cast<uint32_t>(iy),
                                    static_cast<uint32_t>(iz), seed) & 15u];
    return g[0] * fx + g[1] * fy + g[2] * fz;
}

float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

}  // namespace

float Noise(V3 p, uint32_t seed) {
    const float flx = std::floor(p.x), fly = std::floor(p.y), flz = std::floor(p.z);
    const int ix = static_cast<int>(flx), iy = static_cast<int>(fly), iz = static_cast<int>(flz);
    const float fx = p.x - flx, fy = p.y - fly, fz = p.z - flz;
    const float u = Fade(fx), v = Fade(fy), w = Fade(fz);
    const float c000 = Corner(ix, iy, iz, fx, fy, fz, seed);
    const float c100 = Corner(ix + 1, iy, iz, fx - 1, fy, fz, seed);
    const float c010 = Corner(ix, iy + 1, iz, fx, fy - 1, fz, seed);
    const float c110 = Corner(ix + 1, iy + 1, iz, fx - 1, fy - 1, fz, seed);
    const float c001 = Corner(ix, iy, iz + 1, fx, fy, fz - 1, seed);
    const float c101 = Corner(ix + 1, iy, iz + 1, fx - 1, fy, fz - 1, seed);
    const float c011 = Corner(ix, iy + 1, iz + 1, fx, fy - 1, fz - 1, seed);
    const float c111 = Corner(ix + 1, iy + 1, iz + 1, fx - 1, fy - 1, fz - 1, seed);
    const float x00 = Mix(c000, c100, u), x10 = Mix(c010, c110, u);
    const float x01 = Mix(c001, c101, u), x11 = Mix(c011, c111, u);
    return Mix(Mix(x00, x10, v), Mix(x01, x11, v), w);
}

float Fbm(V3 p, uint32_t seed, int octaves, float gain) {
    float sum = 0, amplitude = 1, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * Noise(p, seed + static_cast<uint32_t>(i) * 101u);
        norm += amplitude;
        amplitude *= gain;
        // Rotate a little between octaves so lattice artefacts do not line up.
        p = V3{p.x * 1.6f + p.z * 1.2f, p.y * 2.0f, -p.x * 1.2f + p.z * 1.6f};
    }
    return sum / norm * 1.6f;
}

float Ridged(V3 p, uint32_t seed, int octaves) {
    float sum = 0, amplitude = 1, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        const float n = 1.0f - std::fabs(Noise(p, seed + static_cast<uint32_t>(i) * 131u) * 1.4f);
        sum += amplitude * n * n;
        norm += amplitude;
        amplitude *= 0.5f;
        p = V3{p.x * 1.6f + p.z * 1.2f, p.y * 2.0f, -p.x * 1.2f + p.z * 1.6f};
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
    const float z = range(-1, 1);
    const float a = range(0, 2 * Pi);
    const float r = std::sqrt(std::max(0.0f, 1 - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}
