/*
 * Finds the painter for a star picture by its type and returns it as a function from a point to
 * its light. StarScene asks PhenomenonScene first and turns to DiscStar for the plain suns and the
 * white dwarf. For each point DiscStar computes the sky, with a shell of gas for the dwarf, and
 * PaintStar lays disc, corona and flare over it. Sizes are given for a picture of 256 pixels and
 * scaled to the one asked for.
 */
#include "tools/renderer/stars.h"

#include "tools/renderer/noise.h"
#include "tools/renderer/phenomena.h"
#include "tools/renderer/space.h"

#include <cmath>

namespace {

struct StarStyle {
    float radius;       // of the size-256 picture, in pixels
    Color core;         // disc centre, may exceed 1 to burn out to white
    Color limb;         // disc edge
    Color glow;         // corona
    float glowReach;    // corona length in radii
    float granulation;  // strength of the boiling surface
    float cellScale;    // size of the convection cells (small = large cells)
    float spots;        // dark spots, 0 = none
    bool flare;         // a prominence arching over the limb
};

Color PaintStar(const StarStyle& s, float x, float y, float cx, float cy, float scale, uint32_t seed,
                Color background) {
    const float radius = s.radius * scale;
    // From here on lengths are in star radii with y upwards, so d is 1 on the limb.
    const float sx = (x - cx) / radius, sy = -(y - cy) / radius;
    const float d = std::sqrt(sx * sx + sy * sy);
    const float angle = std::atan2(sy, sx);
    Color colour = background;
    // Goes one pixel past the limb so that the softened edge is complete; coverage is one half
    // exactly on the limb.
    if (d < 1 + 1.0f / radius) {
        // The height of the sphere's surface towards the viewer, 1 in the centre and 0 at the
        // limb. The maximum guards the root in the strip just outside the disc.
        const float mu = std::sqrt(std::max(0.0f, 1 - d * d));
        const V3 p = RotateX(V3{sx, sy, mu}, 0.4f);
        const float cells = Fbm(p * s.cellScale, seed, 4);
        // The limb keeps half of the centre's brightness before the granulation is applied.
        float bright = (0.5f + 0.5f * std::pow(mu, 0.6f)) * (1 + s.granulation * cells);
        if (s.spots > 0) {
            // The second step has its edges reversed: it is full up to 0.35 from the equator and
            // gone at 0.75, which keeps spots away from the poles. A strength of 0.55 leaves 45%
            // of the light in the heart of a spot.
            const float spot = SmoothStep(0.45f, 0.6f, Fbm(p * 3.5f, seed + 3, 3)) *
                               SmoothStep(0.75f, 0.35f, std::fabs(p.y));
            bright *= 1 - s.spots * spot;
        }
        Color disc = Mix(s.limb, s.core, std::pow(mu, 0.45f)) * bright;
        const float coverage = Clamp01((1 - d) * radius + 0.5f);
        colour = Mix(colour, disc, coverage);
    }
    // Corona: a tight bright rim, a long soft glow and streamers.
    const float out = std::max(0.0f, d - 1);
    // The noise takes the cosine and sine instead of the angle, which jumps from pi to -pi and
    // would leave a seam on the left.
    const float streamers = 0.75f + 0.45f * Fbm(V3{std::cos(angle) * 2.5f, std::sin(angle) * 2.5f, out * 0.8f}, seed + 7, 3);
    const float corona = 0.15f * std::exp(-out * 9.0f) + 0.40f * std::exp(-out / (0.3f * s.glowReach)) * streamers +
                         0.22f / (1 + out * out * 8.0f / (s.glowReach * s.glowReach));
    // Fades in over the limb so the disc's edge meets its corona without a seam.
    colour += s.glow * corona * SmoothStep(0.9f, 1.0f, d);
    if (s.flare) {
        // A loop of glowing gas standing on the limb.
        const float a0 = 2.3f;
        // The loop's own axes: along points outwards through the foot, across runs along the limb.
        const V3 foot{std::cos(a0), std::sin(a0), 0};
        const float along = sx * foot.x + sy * foot.y;
        const float across = -sx * foot.y + sy * foot.x;
        // Equals 1 on an ellipse centred on the limb, 0.18 radii to each side and 0.36 high, so
        // the arch tops out at 1.36 radii. The steps on d below hide the half that would fall on
        // the disc.
        const float loop = std::hypot(across / 0.18f, (along - 1.0f) / 0.36f);
        const float arc = std::exp(-std::pow((loop - 1) / 0.22f, 2.0f)) * SmoothStep(1.0f, 1.02f, d) +
                          0.25f * SmoothStep(1.0f, 0.6f, loop) * SmoothStep(1.0f, 1.03f, d);
        colour += Color{1.0f, 0.35f, 0.15f} * (arc * (0.8f + 0.4f * Fbm(V3{sx * 9, sy * 9, 1}, seed + 9, 3)));
    }
    return colour;
}

// The last line serves "whitedwarf" but would take any other type too; StarScene lets only the
// listed types through.
StarStyle StyleOf(std::string_view type) {
    if (type == "bluesun") return {60, Color{0.95f, 1.05f, 1.4f}, Color{0.35f, 0.5f, 1.0f}, Color{0.35f, 0.5f, 1.0f}, 1.3f, 0.10f, 14, 0, false};
    if (type == "redgsun") return {100, Color{1.15f, 0.60f, 0.28f}, Color{0.55f, 0.10f, 0.03f}, Color{1.0f, 0.30f, 0.10f}, 0.6f, 0.55f, 4, 0, false};
    if (type == "whitesun") return {56, Color{1.15f, 1.15f, 1.12f}, Color{0.80f, 0.74f, 0.66f}, Color{0.85f, 0.88f, 1.0f}, 1.1f, 0.10f, 16, 0, false};
    if (type == "yellowsun") return {56, Color{1.30f, 1.16f, 0.70f}, Color{1.0f, 0.55f, 0.12f}, Color{1.0f, 0.72f, 0.28f}, 1.0f, 0.14f, 18, 0.55f, false};
    if (type == "orangesun") return {50, Color{1.35f, 0.90f, 0.45f}, Color{0.85f, 0.30f, 0.05f}, Color{1.0f, 0.48f, 0.14f}, 0.9f, 0.16f, 16, 0.6f, false};
    if (type == "redsun") return {36, Color{1.20f, 0.50f, 0.22f}, Color{0.55f, 0.07f, 0.02f}, Color{0.95f, 0.20f, 0.06f}, 0.9f, 0.2f, 12, 0.4f, true};
    return {10, Color{2.5f, 2.6f, 3.0f}, Color{1.6f, 1.8f, 2.4f}, Color{0.60f, 0.75f, 1.0f}, 3.0f, 0, 10, 0, false};
}

Scene DiscStar(std::string_view type, int size, uint32_t seed) {
    const StarStyle style = StyleOf(type);
    // A size of 60 turns the yellow sun's radius of 56 into about 13 pixels.
    const float scale = static_cast<float>(size) / 256.0f;
    const float c = static_cast<float>(size) / 2.0f;
    // Decided here so that the function below need not keep the type, whose characters may be gone
    // when it runs. What it does use is captured by value.
    const bool dwarf = type == "whitedwarf";
    return [=](float x, float y) {
        Color background = SpaceBackground(x, y, seed);
        if (dwarf) {
            // The shell of gas the star blew off, glowing teal inside and red outside.
            const float r = std::hypot(x - c, y - c) / scale;
            const V3 p{x / size * 5.0f, y / size * 5.0f, 2.0f};
            const float clump = 0.6f + 0.6f * Fbm(p, seed + 11, 4);
            const float teal = std::exp(-std::pow((r - 70) / 16, 2.0f)) * clump;
            const float red = std::exp(-std::pow((r - 88) / 10, 2.0f)) * (0.5f + 0.7f * Fbm(p * 1.7f, seed + 12, 4));
            // The maximum stops the red part from taking light away where the noise pulls its
            // factor below zero.
            background += Color{0.10f, 0.45f, 0.50f} * (0.7f * teal) + Color{0.55f, 0.10f, 0.18f} * (0.6f * std::max(0.0f, red));
            background += Color{0.05f, 0.15f, 0.2f} * (0.35f * SmoothStep(75, 30, r) * clump);
        }
        return PaintStar(style, x, y, c, c, scale, seed, background);
    };
}

}  // namespace

Scene StarScene(std::string_view type, int size, uint32_t seed) {
    // An empty scene tests as false and means that the type is not one of the phenomena.
    if (Scene phenomenon = PhenomenonScene(type, size, seed)) return phenomenon;
    if (type == "bluesun" || type == "redgsun" || type == "whitesun" || type == "yellowsun" ||
        type == "orangesun" || type == "redsun" || type == "whitedwarf")
        return DiscStar(type, size, seed);
    // Callers that pass free names must test the scene before calling it.
    return {};
}
