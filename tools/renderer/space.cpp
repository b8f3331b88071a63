/*
 * Computes the sky's light at a single point from hashes and noise, without a stored list of
 * stars. Any pixel can therefore be asked for in any order, and neighbouring pixels agree on where
 * a star stands. Stars adds up layers of cells, SpaceBackground lays them over a faint dusty tint,
 * and GalaxyBand adds a glowing strip with dark lanes and a denser star field. The results are
 * sums of light and may exceed 1.
 */
#include "tools/renderer/space.h"

#include "tools/renderer/noise.h"

#include <cmath>

namespace {

struct StarLayer {
    float cell;         // pixels per cell, one star at most per cell
    float probability;  // share of cells holding a star
    float faintest;
    float brightest;
    float sigma;        // spread of the star's light in pixels
    float halo;         // share of light in a wide soft halo
};

constexpr StarLayer Layers[] = {
    {6.0f, 0.55f, 0.05f, 0.45f, 0.50f, 0.0f},
    {17.0f, 0.55f, 0.25f, 1.10f, 0.65f, 0.0f},
    {47.0f, 0.45f, 0.90f, 2.60f, 0.85f, 0.06f},
};

Color StarTint(float u) {
    if (u < 0.25f) return {0.72f, 0.82f, 1.0f};
    if (u < 0.65f) return {1.0f, 1.0f, 1.0f};
    if (u < 0.85f) return {1.0f, 0.93f, 0.78f};
    return {1.0f, 0.78f, 0.58f};
}

// Keeps 24 bits, as many as a float holds exactly, so the result stays below 1 and a star never
// leaves its cell.
float Unit(uint32_t h) { return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0x1000000); }

}  // namespace

Color Stars(float x, float y, uint32_t seed, float density) {
    Color sum{};
    uint32_t layerIndex = 0;
    for (const StarLayer& layer : Layers) {
        ++layerIndex;
        const int cx = static_cast<int>(std::floor(x / layer.cell));
        const int cy = static_cast<int>(std::floor(y / layer.cell));
        constexpr int reach = 1;
        // A star near a cell's border also lights pixels next door. One cell around is enough
        // because light is cut off at 2, 2.6 and 16 pixels in cells of 6, 17 and 47; a wider
        // cut-off or smaller cells would need a larger reach.
        for (int j = -reach; j <= reach; ++j) {
            for (int i = -reach; i <= reach; ++i) {
                // Cells left of or above the origin are negative and wrap to large unsigned
                // values, which hash just as well.
                const uint32_t ux = static_cast<uint32_t>(cx + i), uy = static_cast<uint32_t>(cy + j);
                // The hash depends on the cell and not on the pixel, so all pixels agree on the
                // star. The steps of 10 added below give position, brightness and tint hash inputs
                // of their own.
                if (Unit(Hash(ux, uy, seed, layerIndex)) > layer.probability * density) continue;
                const float px = (static_cast<float>(cx + i) + Unit(Hash(ux, uy, seed, layerIndex + 10))) * layer.cell;
                const float py = (static_cast<float>(cy + j) + Unit(Hash(ux, uy, seed, layerIndex + 20))) * layer.cell;
                const float u = Unit(Hash(ux, uy, seed, layerIndex + 30));
                // The cube makes bright stars rare: in the middle layer a draw of 0.5 gives about
                // 0.36 of a possible 1.10.
                const float brightness = layer.faintest + (layer.brightest - layer.faintest) * u * u * u;
                const float d2 = (x - px) * (x - px) + (y - py) * (y - py);
                const float reach = layer.halo > 0 ? 16.0f : 4.0f * layer.sigma;
                if (d2 > reach * reach) continue;  // too far to add anything visible
                float light = std::exp(-d2 / (2 * layer.sigma * layer.sigma));
                if (layer.halo > 0) light += layer.halo * std::exp(-std::sqrt(d2) / 2.5f);
                sum += StarTint(Unit(Hash(ux, uy, seed, layerIndex + 40))) * (brightness * light);
            }
        }
    }
    return sum;
}

Color SpaceBackground(float x, float y, uint32_t seed, float density) {
    // The seed picks a slice of the noise. The remainder keeps the coordinate small, where a float
    // still resolves fine steps.
    const V3 p{x / 90.0f, y / 90.0f, static_cast<float>(seed % 97)};
    const float dust = Clamp01(Fbm(p, seed + 7, 3) * 0.5f + 0.25f);
    const Color tint = Mix(Color{0.010f, 0.012f, 0.030f}, Color{0.030f, 0.015f, 0.040f},
                           Clamp01(Noise(p * 0.7f, seed + 9) * 1.5f + 0.5f));
    return tint * (0.4f + dust) + Stars(x, y, seed, density);
}

Color GalaxyBand(float x, float y, float x0, float y0, float angle, float width, uint32_t seed) {
    const float dx = x - x0, dy = y - y0;
    // Turns the pixel into the band's own axes, so all that follows depends on the distance along
    // and across it.
    const float along = dx * std::cos(angle) + dy * std::sin(angle);
    const float across = -dx * std::sin(angle) + dy * std::cos(angle);
    const V3 p{along / 60.0f, across / 60.0f, 3.7f};
    const float wobble = Fbm(V3{along / 120.0f, 0.5f, 1.3f}, seed + 3, 3) * width * 0.35f;
    const float t = (across + wobble) / width;
    const float band = std::exp(-t * t * 2.2f);
    const float clouds = Clamp01(0.55f + 0.6f * Fbm(p, seed + 11, 5));
    // Dark lanes gather near the middle, as their weight falls faster with t than the band's, and
    // they take away at most 85% of the glow.
    const float lanes = SmoothStep(0.15f, 0.55f, Ridged(p * 1.3f + V3{0, 0, 2}, seed + 13, 4)) *
                        std::exp(-t * t * 6.0f);
    const float glow = band * clouds * (1 - 0.85f * lanes);
    const Color warm{0.55f, 0.45f, 0.36f}, cool{0.30f, 0.36f, 0.55f};
    const Color colour = Mix(cool, warm, std::exp(-t * t * 5.0f));
    const float starBoost = 1.0f + 3.0f * band * (1 - lanes);
    // The shifted, denser coordinates and the other seed keep these stars from falling on those of
    // SpaceBackground.
    return colour * (1.3f * glow) + Stars(x * 1.7f + 400, y * 1.7f, seed + 5, 0.6f * starBoost) * 0.6f * band;
}
