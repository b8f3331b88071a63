/*
 * Paints a lit planet and its ring point by point, solving sphere and ring plane directly along
 * parallel sight lines. Lengths are in planet radii, with y up and z towards the viewer.
 * PaintPlanet finds the ring point through TraceRing, compares its depth with the sphere, then
 * layers background, far ring, surface, halo and near ring in that order. RingDensity serves both
 * the ring's own opacity and its shadow on the planet, so the gaps in the two match. SampleRing
 * gives the ring alone, without the planet's shadow.
 */
#include "tools/renderer/planet.h"

#include "tools/renderer/noise.h"

#include <cmath>

namespace {

// Takes a direction from view space into the body's own frame by undoing tilt, pitch and spin in
// that order, so surface patterns turn with the body while the light stays put.
V3 ToBody(const Body& body, V3 n) {
    return RotateY(RotateX(RotateZ(n, -body.tilt), -body.pitch), -body.spin);
}

struct RingHit {
    bool hit = false;
    float z = 0;      // depth of the ring point, towards the viewer
    float alpha = 0;
    Color colour{};
};

Color RingColour(const Ring& ring, float r) {
    const float u = (r - ring.inner) / (ring.outer - ring.inner);
    const float t = Clamp01(0.5f + 0.9f * Noise(V3{u * 9.0f, 0.3f, 0.7f}, ring.seed + 5));
    return Mix(ring.colourA, ring.colourB, t);
}

// The sunward path from a ring point crosses the planet: the planet's shadow on the ring.
float PlanetShadow(V3 q, V3 light) {
    const float b = Dot(q, light);
    if (b > 0) return 1;
    // The distance at which the path to the sun passes the planet's centre, valid for a unit light
    // vector. With |q| = 1.5 and b = -1.2 it is 0.9, inside the planet, so the point is in full
    // shadow.
    const float closest = std::sqrt(std::max(0.0f, Dot(q, q) - b * b));
    return SmoothStep(0.96f, 1.04f, closest);
}

RingHit TraceRing(const Ring& ring, const View& view, float sx, float sy, bool withPlanet) {
    RingHit h;
    const V3 n = ring.normal;
    // A ring seen edge-on has no usable crossing, as z would grow without bound, so it is not
    // drawn.
    if (std::fabs(n.z) < 1e-4f) return h;
    const float z = -(n.x * sx + n.y * sy) / n.z;
    const V3 q{sx, sy, z};
    const float r = Length(q);
    const float density = RingDensity(ring, r);
    if (density <= 0) return h;
    h.hit = true;
    h.z = z;
    h.alpha = density * ring.opacity;
    const float facing = Dot(n, view.light);
    // True when sun and viewer are on the same side of the ring plane, whichever way the normal
    // points. The other side gets 45% of the direct light.
    const bool sunlitSide = (facing > 0) == (n.z > 0);
    float light = 0.2f + std::pow(std::fabs(facing), 0.6f) * (sunlitSide ? 1.0f : 0.45f);
    if (withPlanet) light *= 0.12f + 0.88f * PlanetShadow(q, view.light);
    h.colour = RingColour(ring, r) * light;
    return h;
}

Color ShadeSurface(const Body& body, const View& view, const Ring* ring, V3 n) {
    const V3 light = view.light;
    const V3 p = ToBody(body, n);
    const float h = body.surface->height(p);
    V3 shading = n;
    if (body.bump > 0 && !body.surface->level(h)) {
        const V3 t1 = Normalize(Cross(V3{0.31f, 1.0f, 0.17f}, n));
        const V3 t2 = Cross(n, t1);
        // About a pixel: finer steps only pick up relief the picture cannot show.
        const float eps = std::max(0.006f, 1.2f / view.radius);
        const float h1 = body.surface->height(ToBody(body, Normalize(n + t1 * eps)));
        const float h2 = body.surface->height(ToBody(body, Normalize(n + t2 * eps)));
        // Slopes from two small steps along the surface. Subtracting the gradient leans the normal
        // away from the uphill side, so slopes facing the sun brighten.
        const V3 gradient = (t1 * (h1 - h) + t2 * (h2 - h)) / eps;
        shading = Normalize(n - gradient * body.bump);
    }
    const SurfaceSample s = body.surface->sample(p, h);

    float shadow = 1;
    if (ring) {
        const float facing = Dot(ring->normal, light);
        if (std::fabs(facing) > 1e-4f) {
            // Distance from the surface towards the sun until the ring plane is met. Only a
            // positive value puts the ring between this point and the sun.
            const float t = -Dot(ring->normal, n) / facing;
            if (t > 0) shadow = 1 - 0.8f * RingDensity(*ring, Length(n + light * t)) * ring->opacity;
        }
    }

    const float wrap = body.wrap;
    // Wrap carries light past the terminator: with 0.2, a dot product of 0 still gives 0.17, and
    // darkness starts at -0.2.
    const float diffuse = Clamp01((Dot(shading, light) + wrap) / (1 + wrap));
    const float smooth = Clamp01((Dot(n, light) + wrap) / (1 + wrap));
    Color ground = s.albedo * (body.ambient + diffuse * shadow) + s.emission;
    if (s.specular > 0 && Dot(n, light) > 0) {
        const V3 half = Normalize(light + V3{0, 0, 1});
        const float glint = std::pow(std::max(0.0f, Dot(shading, half)), 70.0f) * 0.9f +
                            std::pow(std::max(0.0f, Dot(n, half)), 12.0f) * 0.08f;
        ground += Color{1.0f, 0.97f, 0.9f} * (s.specular * glint * shadow * (1 - s.cloud));
    }
    // Clouds use the round normal, so ground relief does not show in them, and the extra 0.08 lets
    // them catch light slightly beyond the terminator.
    const float cloudLight = Clamp01((Dot(n, light) + 0.08f + wrap) / (1.08f + wrap));
    const Color clouds = s.cloudColour * (body.ambient + cloudLight * shadow);
    Color colour = Mix(ground, clouds + s.emission * 0.3f, s.cloud);
    if (body.limbDarkening > 0) colour *= std::pow(std::max(n.z, 0.0f), body.limbDarkening);

    const Atmosphere& a = body.atmosphere;
    if (a.haze > 0) {
        // The veil is zero at the disc's centre, where n.z is 1, and reaches the full haze at the
        // limb.
        const float veil = Clamp01(a.haze * std::pow(1 - std::max(n.z, 0.0f), 2.2f));
        const float lit = Clamp01(smooth * 1.3f + 0.02f);
        colour = Mix(colour, a.colour * lit, veil);
    }
    return colour;
}

}  // namespace

float RingDensity(const Ring& ring, float r) {
    if (r <= ring.inner || r >= ring.outer) return 0;
    const float u = (r - ring.inner) / (ring.outer - ring.inner);
    const float fine = 0.85f + 0.15f * Noise(V3{u * 45.0f, 1.7f, 0.2f}, ring.seed);
    const float coarse = 0.7f + 0.45f * Noise(V3{u * 7.0f, 4.1f, 0.9f}, ring.seed + 1);
    float d = Clamp01(fine * coarse);
    // For a ring from 1.2 to 2.2, this gap is centred at radius 1.84 and removes 92% of the
    // density there.
    d *= 1 - 0.92f * std::exp(-std::pow((u - 0.64f) / 0.022f, 2.0f));  // the wide gap
    d *= 1 - 0.6f * std::exp(-std::pow((u - 0.90f) / 0.008f, 2.0f));   // a narrow gap
    d *= Mix(0.3f, 1.0f, SmoothStep(0.05f, 0.3f, u));                  // faint inner ring
    d *= SmoothStep(0.0f, 0.02f, u) * SmoothStep(1.0f, 0.97f, u);
    return d;
}

RingSample SampleRing(const Ring& ring, const View& view, float x, float y) {
    const RingHit h = TraceRing(ring, view, (x - view.cx) / view.radius, -(y - view.cy) / view.radius, false);
    if (!h.hit) return {};
    return {h.alpha, h.z * view.radius, h.colour};
}

Color PaintPlanet(float x, float y, const Body& body, const View& view, const Ring* ring, Color background) {
    const float sx = (x - view.cx) / view.radius;
    const float sy = -(y - view.cy) / view.radius;
    const float d2 = sx * sx + sy * sy;
    const float d = std::sqrt(d2);
    const float pixel = 1.0f / view.radius;
    // Smooths the rim over one pixel: 1 from half a pixel inside, 0.5 on the rim, 0 from half a
    // pixel outside.
    const float coverage = Clamp01((1 - d) / pixel + 0.5f);
    // Beside the planet the depth counts as 0, so the ring's near half is still drawn after the
    // halo and its far half before it.
    const float surfaceZ = d < 1 ? std::sqrt(1 - d2) : 0.0f;

    RingHit r;
    if (ring) r = TraceRing(*ring, view, sx, sy, true);
    const bool ringInFront = r.hit && r.z >= surfaceZ;

    Color colour = background;
    if (r.hit && !ringInFront) colour = Mix(colour, r.colour, r.alpha);

    if (coverage > 0) {
        // Rim pixels just outside the sphere borrow the normal of the nearest limb point, which
        // gives the coverage blend a colour to use.
        const V3 n = d < 1 ? V3{sx, sy, surfaceZ} : V3{sx / d, sy / d, 0.0f};
        Color planet{0, 0, 0};
        if (body.surface) planet = ShadeSurface(body, view, ring, n);
        colour = Mix(colour, planet, coverage);
    }

    const Atmosphere& a = body.atmosphere;
    // The limit on d confines the halo to the limb and also keeps the division by d below away
    // from zero.
    if (a.halo > 0 && d > 0.85f) {
        const V3 limb{sx / d, sy / d, 0};
        const float lit = std::pow(Clamp01(Dot(limb, view.light) * 0.9f + 0.35f), 1.5f);
        const float outside = std::exp(-std::max(0.0f, d - 1) / a.haloWidth);
        const float edge = SmoothStep(0.85f, 1.0f, d);
        colour += a.colour * (a.halo * outside * edge * lit);
    }

    if (ringInFront) colour = Mix(colour, r.colour, r.alpha);
    return colour;
}
