/*
 * Builds lumpy, randomly turned boulders and finds the point of one that a pixel sees by marching
 * a ray through a distance field. MakeRock draws all that is random from the seed once, so
 * TraceRock can be called for each pixel and meet the same rock. Tracing works in rock radii along
 * the view axes. Points are turned into the rock's own frame just to look up relief, so lumps and
 * craters turn with the rock.
 */
#include "tools/renderer/rocks.h"

#include "tools/renderer/noise.h"

#include <cmath>

namespace {

V3 ToLocal(const RockShape& rock, V3 q) { return {Dot(rock.axisX, q), Dot(rock.axisY, q), Dot(rock.axisZ, q)}; }

float Surface(const RockShape& rock, V3 local, bool detail) {
    const V3 dir = Normalize(local);
    float r = 1 + rock.lumpiness * Fbm(dir * 1.1f, rock.seed, 3) * 0.55f;
    if (!detail) return r + 0.08f;  // room for the finer relief below
    r += 0.03f * Fbm(dir * 4.5f, rock.seed + 1, 2);
    if (!rock.craters.empty()) r += 0.5f * CraterHeight(rock.craters, dir);
    return r;
}

// Distance bound to the surface in rock radii (conservative: the shape is no true distance).
// Far from the surface the coarse shape is enough to step by.
float Field(const RockShape& rock, V3 q, bool detail = true) {
    const V3 local = ToLocal(rock, q);
    // Relief makes the plain difference of radii longer than the true distance, so it is shortened
    // to keep steps from jumping through a bump. A gap of 0.1 radii gives a step of 0.055.
    return (Length(local) - Surface(rock, local, detail)) * 0.55f;
}

// Slopes of the field by central differences along the view axes, so the result can be compared
// with the light directly. The division by the step width is left out because Normalize cancels
// it.
V3 Normal(const RockShape& rock, V3 q) {
    constexpr float e = 0.006f;
    const float fx = Field(rock, q + V3{e, 0, 0}) - Field(rock, q - V3{e, 0, 0});
    const float fy = Field(rock, q + V3{0, e, 0}) - Field(rock, q - V3{0, e, 0});
    const float fz = Field(rock, q + V3{0, 0, e}) - Field(rock, q - V3{0, 0, e});
    return Normalize(V3{fx, fy, fz});
}

}  // namespace

RockShape MakeRock(float cx, float cy, float radius, float z, uint32_t seed, float lumpiness) {
    Rng rng(seed);
    RockShape rock;
    rock.cx = cx;
    rock.cy = cy;
    rock.radius = radius;
    rock.z = z;
    rock.seed = seed;
    rock.lumpiness = lumpiness;
    // The order of the draws is part of a rock's look: one more draw before these would change the
    // turn and tint of every seeded rock.
    const float turnA = rng.range(0, 2 * Pi);
    const float turnB = rng.range(0, 2 * Pi);
    auto turn = [&](V3 v) { return RotateY(RotateX(v, turnA), turnB); };
    // The columns of the turn are the turned unit vectors; keep its rows for quick products.
    const V3 c1 = turn(V3{1, 0, 0}), c2 = turn(V3{0, 1, 0}), c3 = turn(V3{0, 0, 1});
    rock.axisX = {c1.x, c2.x, c3.x};
    rock.axisY = {c1.y, c2.y, c3.y};
    rock.axisZ = {c1.z, c2.z, c3.z};
    const float grey = rng.range(0.50f, 0.68f);
    rock.tint = Color{grey, grey * rng.range(0.93f, 0.98f), grey * rng.range(0.86f, 0.94f)};
    // Small rocks keep an empty list, which Surface takes as no craters. A radius of 13 to 40 asks
    // for 15 craters, a larger one for 45.
    if (radius > 12) rock.craters = MakeCraters(seed * 3 + 1, radius > 40 ? 45 : 15, 0.05f, 0.35f, 0.22f);
    return rock;
}

RockHit TraceRock(const RockShape& rock, float x, float y, V3 light) {
    RockHit hit;
    const float sx = (x - rock.cx) / rock.radius;
    // Pixel rows count downwards while y in view space points up.
    const float sy = -(y - rock.cy) / rock.radius;
    // Radius of a sphere taken to enclose the rock, 1.65 for a lumpiness of 0.5. It rejects pixels
    // early and also sets where the ray starts and ends.
    const float bound = 1.0f + rock.lumpiness * 0.9f + 0.2f;
    if (sx * sx + sy * sy > bound * bound) return hit;
    const float pixel = 1.0f / rock.radius;
    float t = 0;
    float nearest = 1e9f, nearestT = 0;
    bool found = false;
    for (int i = 0; i < 80 && t < 2 * bound; ++i) {
        const V3 q{sx, sy, bound - t};
        // The cheap shape is padded outwards, so it warns in time. The full relief is evaluated
        // only once the ray is close.
        float f = Field(rock, q, false);
        if (f < 0.05f) f = Field(rock, q);
        if (f < nearest) {
            nearest = f;
            nearestT = t;
        }
        if (f < 0.0015f) {
            found = true;
            break;
        }
        // The smallest step keeps a ray that grazes the surface from using up its 80 steps in one
        // spot.
        t += std::max(f, 0.002f);
    }
    if (!found && nearest > pixel) return hit;
    // A ray that just missed is shaded at its closest point, which softens the outline. At radius
    // 50 a pixel is 0.02, so a nearest value of 0.005 gives a coverage of 0.75.
    const V3 q{sx, sy, bound - (found ? t : nearestT)};
    const V3 n = Normal(rock, q);
    const V3 local = ToLocal(rock, q);
    const float grain = 0.82f + 0.18f * Fbm(local * 7.0f, rock.seed + 5, 3) +
                        0.25f * Clamp01(CraterHeight(rock.craters, Normalize(local)) * 3.0f);
    const float diffuse = std::max(0.0f, Dot(n, light));
    hit.coverage = found ? 1.0f : Clamp01(1 - nearest / pixel);
    hit.z = rock.z + q.z * rock.radius;
    hit.colour = rock.tint * grain * (0.015f + 1.2f * std::pow(diffuse, 1.2f));
    return hit;
}
