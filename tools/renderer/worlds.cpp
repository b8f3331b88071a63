/*
 * Computes colour, relief and cloud of spherical worlds point by point from noise over the 3D
 * position. MakeWorldLook picks a branch by type name: the terrestrial types fill a
 * TerrestrialStyle and share one surface class, while the others use classes with their palettes
 * and seeds written in. Craters and storm centres are generated once, in the constructors, and the
 * const queries then just read them. Points are taken to lie on the unit sphere, so p.y is the
 * sine of the latitude.
 */
#include "tools/renderer/worlds.h"

#include "tools/renderer/craters.h"
#include "tools/renderer/noise.h"

#include <cmath>
#include <vector>

namespace {

// ---- Shared pieces -------------------------------------------------------------------

float Latitude(V3 p) { return std::asin(std::clamp(p.y, -1.0f, 1.0f)); }
// Zero at +z and growing toward +x; the jump between pi and -pi lies at -z.
float Longitude(V3 p) { return std::atan2(p.x, p.z); }

// Turns p about a storm centre, more near the eye: spiral cloud arms.
V3 Swirl(V3 p, V3 centre, float radius, float strength) {
    // Rodrigues' rotation about centre, by an angle that fades as a Gaussian of the straight-line
    // distance. With the radius 0.18 and strength 3.2 used by Clouds, the turn is 3.2 rad at the
    // eye and 3.2 / e, about 1.18 rad, at a distance of 0.18. centre must have unit length because
    // it serves as the rotation axis.
    const float d2 = Dot(p - centre, p - centre);
    const float a = strength * std::exp(-d2 / (radius * radius));
    const float c = std::cos(a), s = std::sin(a);
    return p * c + Cross(centre, p) * s + centre * (Dot(centre, p) * (1 - c));
}

// Shifts p by one noise value per axis, so that noise sampled at the result bends and folds. The
// constant offsets and the seeds seed to seed + 2 keep the three values different; equal ones
// would push every point along the same diagonal. The result is not normalised and generally
// leaves the unit sphere.
V3 Warp(V3 p, uint32_t seed, float frequency, float amount, int octaves) {
    const V3 q = p * frequency;
    return p + V3{Fbm(q, seed, octaves), Fbm(q + V3{5.2f, 1.3f, 2.8f}, seed + 1, octaves),
                  Fbm(q + V3{1.7f, 9.2f, 3.4f}, seed + 2, octaves)} * amount;
}

// ---- Terrestrial worlds: land, sea, ice and weather ------------------------------------

struct TerrestrialStyle {
    // Base for the noise seeds: each layer adds its own offset, such as 20 for ridges, 40 for the
    // warp and 100 for clouds, so one number sets the whole world.
    uint32_t seed = 1;
    float seaLevel = 0.05f;    // elevations below this are sea
    Color deepSea{0.02f, 0.07f, 0.20f};
    Color shallowSea{0.05f, 0.25f, 0.38f};
    Color wet{0.10f, 0.28f, 0.08f};    // rain forest and meadow
    Color temperate{0.30f, 0.36f, 0.15f};
    Color dry{0.72f, 0.60f, 0.40f};   // desert
    Color upland{0.42f, 0.33f, 0.22f};
    Color mountain{0.55f, 0.52f, 0.50f};
    Color ice{0.92f, 0.94f, 0.98f};
    float moisture = 0;        // more forest (+) or more desert (-)
    float iceLine = 0.82f;     // |sin latitude| where the caps begin
    float snowLine = 0.55f;    // height above sea with lasting snow
    float frost = 0;           // patchy snow over low ground, 0..1
    float cloudAmount = 0.45f;
    int storms = 2;
    bool craters = false;
    Color cloudColour{0.96f, 0.96f, 0.98f};
};

// height() flattens everything below sea level, and sample() expects that clamped elevation for
// the same point, since it tells sea from land by comparing the two. The style is copied, so the
// caller's may go away after construction.
class TerrestrialSurface : public WorldSurface {
public:
    explicit TerrestrialSurface(const TerrestrialStyle& style) : s_(style) {
        if (s_.craters) craters_ = MakeCraters(s_.seed * 7 + 3, 90, 0.02f, 0.22f, 0.25f);
        Rng rng(s_.seed * 13 + 5);
        for (int i = 0; i < s_.storms; ++i) {
            V3 c = rng.onSphere();
            // Remaps |y| to 0.25..0.65 and keeps its sign, so no storm sits on the equator: y =
            // 0.1 becomes 0.29. This changes the vector's length, so it is normalised before Swirl
            // takes it as an axis.
            c.y = std::copysign(0.25f + 0.4f * std::fabs(c.y), c.y);
            storms_.push_back(Normalize(c));
        }
    }

    float height(V3 p) const override {
        const V3 q = Warp(p, s_.seed + 40, 1.3f, 0.12f, 1);
        float e = Fbm(q * 1.7f, s_.seed, 5) * 0.9f;
        // Ridges grow inland only: their weight is 0 up to 0.15 above the sea and reaches 1 at
        // 0.6, which leaves coasts and sea floor without them.
        e += 0.22f * Ridged(q * 2.6f, s_.seed + 20, 4) * SmoothStep(0.15f, 0.6f, e - s_.seaLevel);
        if (s_.craters) e += CraterHeight(craters_, p);
        // The sea surface gets exactly this value, which level() and sample() rely on to recognise
        // it.
        return std::max(e, s_.seaLevel);
    }

    bool level(float h) const override { return h <= s_.seaLevel; }

    SurfaceSample sample(V3 p, float e) const override {
        SurfaceSample out;
        const float lat = std::fabs(p.y);
        // The noise shifts the latitude measure a little, so ice edges come out ragged instead of
        // following a parallel.
        const float cold = lat + 0.06f * Fbm(p * 6.0f, s_.seed + 60, 3);
        const bool sea = e <= s_.seaLevel + 1e-6f;
        // Dry worlds grade their relief from a notional sea level.
        const float above = e - std::max(s_.seaLevel, -0.25f);
        if (sea) {
            // e is flat over the sea, so the depth comes from the unclamped relief. That has one
            // octave less than height(), so the depth can turn slightly negative near a shore;
            // SmoothStep then gives the plain shallow colour.
            const float depth = s_.seaLevel - RawElevation(p);
            out.albedo = Mix(s_.shallowSea, s_.deepSea, SmoothStep(0.0f, 0.22f, depth));
            out.specular = 1;
            // The sea freezes a little nearer the pole than the land: with iceLine 0.82 the land
            // cap is complete at 0.85 and the sea turns to ice above 0.86. Ice also loses most of
            // the water's gloss.
            if (cold > s_.iceLine + 0.04f) {
                out.albedo = s_.ice * 0.9f;
                out.specular = 0.1f;
            }
        } else {
            // The cosine is 1 at the equator, -1 at 30 degrees, 1 again at 60 and -1 at the poles.
            const float band = std::cos(Latitude(p) * 6.0f);  // wet tropics, dry subtropics
            const float m = 0.55f * Fbm(p * 2.3f, s_.seed + 50, 5) + 0.28f * band + s_.moisture -
                            0.5f * above;
            // Moisture sets the ground colour by two ramps that do not overlap: up to -0.45 pure
            // dry, from -0.05 to 0 pure temperate, from 0.45 pure wet. So dry never blends
            // directly into wet. The height colours follow because they must cover it: upland
            // fully at 0.6 above the sea, mountain at 0.9.
            Color land = Mix(s_.temperate, s_.wet, SmoothStep(0.0f, 0.45f, m));
            land = Mix(s_.dry, land, SmoothStep(-0.45f, -0.05f, m));
            land = Mix(land, s_.upland, SmoothStep(0.25f, 0.6f, above));
            land = Mix(land, s_.mountain, SmoothStep(0.6f, 0.9f, above));
            const float tone = 0.88f + 0.24f * Fbm(p * 14.0f, s_.seed + 70, 3);
            land *= tone;
            if (s_.craters) {
                // The same crater relief that height() adds: raised rims lighten the ground and
                // sunken floors darken it.
                const float fresh = CraterHeight(craters_, p);
                land *= 1.0f + 0.5f * fresh;
            }
            // Caps near the poles, snow on high ground, lower the colder it gets.
            const float snowLine = s_.snowLine * (1.4f - cold);
            // With snowLine 0.55 the snow starts 0.77 above the sea where cold is 0, and 0.22
            // above it where cold is 1. Taking the larger of the two terms, not their sum, keeps
            // the blend weight within 0..1.
            float snow = std::max(SmoothStep(s_.iceLine - 0.03f, s_.iceLine + 0.03f, cold),
                                  SmoothStep(snowLine, snowLine + 0.08f, above));
            if (s_.frost > 0) {
                // Cold makes patches likelier: the noise must exceed 0.55 where cold is 0, but
                // just -0.25 where cold is 1. frost then limits how white a patch gets.
                const float patches = Fbm(p * 7.0f, s_.seed + 75, 4) + cold * 0.8f - 0.55f;
                snow = std::max(snow, s_.frost * SmoothStep(0.0f, 0.25f, patches));
            }
            out.albedo = Mix(land, s_.ice, snow);
        }
        out.cloud = Clouds(p);
        out.cloudColour = s_.cloudColour;
        return out;
    }

private:
    // The base relief of height() without ridges, craters and sea clamp. The warp, frequency, seed
    // and scale must match those in height(), or the depth colours would no longer follow the
    // coastline.
    float RawElevation(V3 p) const {
        const V3 q = Warp(p, s_.seed + 40, 1.3f, 0.12f, 1);
        return Fbm(q * 1.7f, s_.seed, 4) * 0.9f;
    }

    float Clouds(V3 p) const {
        if (s_.cloudAmount <= 0) return 0;
        V3 q = p;
        // Each storm turns the point left by the one before. Only the noise lookup moves; the band
        // below uses the original p, so the cloud belts stay on their parallels.
        for (const V3& c : storms_) q = Swirl(q, c, 0.18f, 3.2f);
        q = Warp(q, s_.seed + 90, 2.0f, 0.22f, 3);
        // Scaling y about twice as much as x and z flattens the clouds into east-west streaks.
        const V3 stretched{q.x * 2.6f, q.y * 5.0f, q.z * 2.6f};
        const float band = 0.18f * std::cos(Latitude(p) * 6.0f) + 0.12f * std::cos(Latitude(p) * 2.0f);
        const float c = Fbm(stretched, s_.seed + 100, 6) + band;
        // More cloudAmount lowers the threshold: 0.45 gives 0.055, and 0.06 gives 0.484. Cover
        // rises over the next 0.6 and stops at 0.95.
        const float threshold = 0.55f - 1.1f * s_.cloudAmount;
        return SmoothStep(threshold, threshold + 0.6f, c) * 0.95f;
    }

    TerrestrialStyle s_;
    std::vector<Crater> craters_;
    std::vector<V3> storms_;
};

// ---- Airless and icy worlds -------------------------------------------------------------

class RockSurface : public WorldSurface {
public:
    RockSurface() : craters_(MakeCraters(21, 260, 0.015f, 0.30f, 0.35f)) {}
    float height(V3 p) const override {
        // Fine noise roughens the ground between the craters.
        return CraterHeight(craters_, p) + 0.05f * Fbm(p * 9.0f, 31, 4);
    }
    SurfaceSample sample(V3 p, float h) const override {
        const float maria = SmoothStep(0.05f, 0.25f, Fbm(p * 1.4f, 33, 4));
        Color c = Mix(Color{0.52f, 0.48f, 0.44f}, Color{0.26f, 0.25f, 0.25f}, maria);
        // Raised ground brightens, but Clamp01 drops negative heights, so crater floors get no
        // darkening from this term.
        c *= 0.85f + 0.3f * Fbm(p * 12.0f, 35, 3) * 0.5f + 0.35f * Clamp01(h);
        return {c};
    }

private:
    std::vector<Crater> craters_;
};

class IceSurface : public WorldSurface {
public:
    IceSurface() : craters_(MakeCraters(41, 25, 0.02f, 0.10f, 0.2f)) {}
    float height(V3 p) const override {
        // Craters count at under a third of their depth here, which leaves a smooth globe.
        return 0.3f * CraterHeight(craters_, p) + 0.02f * Fbm(p * 10.0f, 43, 3);
    }
    SurfaceSample sample(V3 p, float) const override {
        const float lines = Lines(p);
        const float chaos = SmoothStep(0.2f, 0.5f, Fbm(p * 2.2f, 45, 4));
        Color c = Mix(Color{0.90f, 0.93f, 0.97f}, Color{0.78f, 0.84f, 0.92f}, 0.5f + 0.5f * Fbm(p * 3.0f, 47, 3));
        c = Mix(c, Color{0.72f, 0.62f, 0.52f}, chaos * 0.6f);
        // Blended last, so the cracks run visibly across the stained areas too.
        c = Mix(c, Color{0.68f, 0.46f, 0.32f}, lines * 0.65f);
        return {c};
    }

private:
    // Long crossing cracks stained rust-brown: the zero contours of smooth noise run on and on.
    static float Lines(V3 p) {
        // The value is 1 on the zero contour and falls to 0 where the noise reaches 0.05 on either
        // side. The second set is finer, narrower and weaker; its offset and seed keep it from
        // tracing the first.
        const float a = 1 - SmoothStep(0.0f, 0.05f, std::fabs(Fbm(p * 1.4f, 48, 2)));
        const float b = 1 - SmoothStep(0.0f, 0.035f, std::fabs(Fbm(p * 2.6f + V3{3, 1, 2}, 49, 2)));
        return std::max(a, b * 0.6f);
    }
    std::vector<Crater> craters_;
};

// ---- Gas giant and hot house ------------------------------------------------------------

class GiantSurface : public WorldSurface {
public:
    SurfaceSample sample(V3 p, float) const override {
        // A broad warp and then a finer one. Taking the latitude from the warped point makes the
        // band edges ripple.
        const V3 q = Warp(p, 61, 3.0f, 0.05f, 4);
        const V3 storms = Warp(q, 62, 9.0f, 0.015f, 3);
        const float lat = Latitude(storms);
        // Just the latitude varies in this noise, so bands differ in width but still run right
        // round the planet.
        const float b = lat * 5.5f + 0.5f * Fbm(V3{lat * 3.0f, 0.2f, 0.9f}, 63, 3);
        const float zone = 0.5f + 0.5f * std::sin(b * 2.2f);
        // y counts eight times as much as x and z, which draws the detail out along the bands.
        const float detail = Fbm(V3{storms.x * 3, storms.y * 24, storms.z * 3}, 64, 4);
        static const Color Palette[] = {Rgb(240, 226, 196), Rgb(214, 178, 132), Rgb(176, 120, 82),
                                        Rgb(228, 206, 170), Rgb(150, 104, 76), Rgb(236, 220, 190)};
        const float t = Clamp01(zone * 0.75f + 0.18f * detail + 0.1f) * 5.0f;
        // t spans 0..5 over six colours. The limit of 4 keeps i + 1 inside the palette: t = 5
        // gives i = 4 with fraction 1, the last colour, while t = 2.5 mixes entries 2 and 3
        // equally.
        const int i = std::min(4, static_cast<int>(t));
        Color c = Mix(Palette[i], Palette[i + 1], SmoothStep(0.0f, 1.0f, t - static_cast<float>(i)));
        // The great oval storm.
        const float lon = Longitude(p) + 0.35f;
        const float dy = (Latitude(p) + 0.38f) / 0.10f;
        // cos(latitude) turns longitude into arc length. With dy this makes e the squared distance
        // in an ellipse of half-axes 0.20 and 0.10 rad, so e = 1 is its outline. Using the
        // unwarped p keeps the oval regular.
        const float dx = lon * std::cos(Latitude(p)) / 0.20f;
        const float e = dx * dx + dy * dy;
        if (e < 2.0f) {
            // Distance plus angle makes a spiral. The factor on the angle must stay a whole
            // number, or a seam would show where atan2 jumps by two pi.
            const float swirl = 0.5f + 0.5f * std::sin(std::sqrt(e) * 9.0f + std::atan2(dy, dx) * 1.0f);
            const Color spot = Mix(Rgb(186, 78, 46), Rgb(222, 136, 96), swirl * 0.6f);
            c = Mix(c, spot, SmoothStep(1.3f, 0.6f, e));
            // A pale collar that peaks at e = 1.3, where the spot has faded out, and reaches zero
            // at 2.0. The enclosing test stops there too, so it leaves no visible edge.
            c = Mix(c, Rgb(245, 235, 215), 0.5f * SmoothStep(0.9f, 1.3f, e) * SmoothStep(2.0f, 1.3f, e));
        }
        const float polar = SmoothStep(0.75f, 0.97f, std::fabs(p.y));
        c = Mix(c, Rgb(150, 140, 130), polar * 0.6f);
        return {c};
    }
};

class HotHouseSurface : public WorldSurface {
public:
    SurfaceSample sample(V3 p, float) const override {
        const V3 q = Warp(p, 71, 2.0f, 0.25f, 4);
        const float lat = Latitude(p);
        // Sheared chevrons of cloud streaming from the equator.
        const V3 sheared{q.x * 2.0f, q.y * 6.0f + std::fabs(lat) * 3.0f, q.z * 2.0f};
        const float n = Fbm(sheared, 72, 6);
        // Without the clamp, noise beyond 0.625 either way would push the mix past its two
        // colours.
        Color c = Mix(Rgb(236, 214, 160), Rgb(196, 154, 88), Clamp01(0.5f + 0.8f * n));
        c = Mix(c, Rgb(250, 240, 214), SmoothStep(0.2f, 0.6f, Fbm(q * 5.0f, 73, 4)) * 0.5f);
        return {c * 0.95f};
    }
};

// ---- Failed core: a dark crust split by glowing magma -------------------------------------

class FailedCoreSurface : public WorldSurface {
public:
    float height(V3 p) const override {
        // The same Cracks() value lowers the ground here and lights it in sample(), so the glow
        // sits in the grooves.
        return -0.25f * Cracks(p) + 0.06f * Fbm(p * 8.0f, 81, 4);
    }
    SurfaceSample sample(V3 p, float) const override {
        const float cracks = Cracks(p);
        const float heat = SmoothStep(0.1f, 0.6f, Fbm(p * 1.8f, 83, 3));
        Color crust = Mix(Rgb(40, 30, 28), Rgb(78, 58, 48), 0.5f + 0.5f * Fbm(p * 6.0f, 84, 3));
        // Warm regions outside the cracks reach 0.35 at most, which the ramp below keeps close to
        // dark red; full cracks reach 1 and the bright orange.
        const float glow = std::max(cracks, heat * 0.35f);
        const Color magma = Mix(Rgb(150, 20, 5), Rgb(255, 170, 50), SmoothStep(0.3f, 1.0f, glow));
        // Reflected colour fades as a crack opens, until only the emission is left there.
        SurfaceSample s{crust * (1 - cracks)};
        s.emission = magma * (glow * 1.6f);
        return s;
    }

private:
    static float Cracks(V3 p) {
        // Only the crests of the ridged noise pass the threshold, which leaves thin connected
        // lines.
        const float big = SmoothStep(0.80f, 0.95f, Ridged(Warp(p, 85, 1.5f, 0.2f, 2) * 2.0f, 86, 3));
        const float fine = SmoothStep(0.90f, 0.98f, Ridged(p * 6.0f, 87, 2));
        return std::max(big, fine * 0.6f);
    }
};

// ---- The catalogue -----------------------------------------------------------------------

WorldLook Terrestrial(const TerrestrialStyle& style, Atmosphere air, float bump = 0.07f) {
    WorldLook w;
    w.surface = std::make_unique<TerrestrialSurface>(style);
    w.body.atmosphere = air;
    w.body.bump = bump;
    return w;
}

Atmosphere BlueAir() { return {Color{0.35f, 0.55f, 1.0f}, 0.65f, 0.55f, 0.045f}; }

}  // namespace

// Names are matched exactly, including case. An unknown name runs through all branches and comes
// back with a null surface, so callers must test for it.
WorldLook MakeWorldLook(std::string_view type) {
    WorldLook w;
    const Ring icyRing{1.35f, 2.25f, Color{0.86f, 0.88f, 0.92f}, Color{0.64f, 0.68f, 0.74f}, 0.8f, 7};
    const Ring dustyRing{1.40f, 2.20f, Color{0.58f, 0.52f, 0.46f}, Color{0.42f, 0.38f, 0.34f}, 0.75f, 9};
    if (type == "garden") {
        TerrestrialStyle s;
        s.seed = 3;
        s.seaLevel = -0.05f;
        s.wet = Rgb(34, 84, 30);
        s.temperate = Rgb(80, 112, 44);
        s.dry = Rgb(196, 166, 112);
        // This replaces the whole look, so the ring has to be set after it.
        w = Terrestrial(s, BlueAir());
        w.ring = icyRing;
    } else if (type == "jungle") {
        TerrestrialStyle s;
        s.seed = 5;
        s.seaLevel = -0.22f;
        s.moisture = 0.45f;
        s.wet = Rgb(18, 64, 18);
        s.temperate = Rgb(44, 92, 26);
        s.upland = Rgb(60, 84, 40);
        s.iceLine = 0.96f;
        // Far above relief on the scale of height(), so snow comes from the polar caps alone.
        s.snowLine = 9;
        s.cloudAmount = 0.4f;
        s.storms = 1;
        w = Terrestrial(s, Atmosphere{Color{0.40f, 0.62f, 0.85f}, 0.75f, 0.6f, 0.05f});
        w.ring = icyRing;
    } else if (type == "ocean") {
        TerrestrialStyle s;
        s.seed = 11;
        s.seaLevel = 0.42f;
        s.moisture = 0.3f;
        s.deepSea = Rgb(4, 22, 62);
        s.shallowSea = Rgb(20, 96, 130);
        s.iceLine = 0.9f;
        s.cloudAmount = 0.5f;
        s.storms = 3;
        w = Terrestrial(s, BlueAir());
        w.ring = icyRing;
    } else if (type == "steppe") {
        TerrestrialStyle s;
        s.seed = 17;
        s.seaLevel = -0.18f;
        s.moisture = -0.12f;
        s.wet = Rgb(96, 110, 46);
        s.temperate = Rgb(150, 140, 72);
        s.dry = Rgb(186, 156, 100);
        s.iceLine = 0.9f;
        s.snowLine = 0.9f;
        s.cloudAmount = 0.28f;
        s.storms = 1;
        w = Terrestrial(s, BlueAir());
        w.ring = dustyRing;
    } else if (type == "tundra") {
        TerrestrialStyle s;
        s.seed = 23;
        s.seaLevel = 0.0f;
        s.deepSea = Rgb(14, 30, 48);
        s.shallowSea = Rgb(40, 66, 80);
        s.wet = Rgb(82, 92, 70);
        s.temperate = Rgb(106, 100, 80);
        s.dry = Rgb(130, 118, 96);
        s.upland = Rgb(96, 88, 80);
        s.iceLine = 0.80f;
        s.snowLine = 0.45f;
        s.frost = 0.85f;
        s.cloudAmount = 0.28f;
        w = Terrestrial(s, Atmosphere{Color{0.45f, 0.58f, 0.85f}, 0.6f, 0.45f, 0.045f});
        w.ring = icyRing;
    } else if (type == "glacier") {
        TerrestrialStyle s;
        s.seed = 29;
        s.seaLevel = -0.02f;
        s.deepSea = Rgb(8, 26, 56);
        s.shallowSea = Rgb(30, 70, 100);
        s.wet = Rgb(90, 90, 84);
        s.temperate = Rgb(110, 104, 96);
        s.dry = Rgb(120, 110, 100);
        s.ice = Rgb(232, 240, 250);
        // The sine of about 17 degrees, so ice covers all but a belt round the equator.
        s.iceLine = 0.30f;
        s.snowLine = 0.12f;
        s.cloudAmount = 0.3f;
        w = Terrestrial(s, Atmosphere{Color{0.55f, 0.70f, 1.0f}, 0.55f, 0.45f, 0.04f});
        w.ring = icyRing;
    } else if (type == "arid") {
        TerrestrialStyle s;
        s.seed = 31;
        // Far below the relief, so there is no sea; sample() then measures heights from -0.25.
        s.seaLevel = -5;
        s.wet = Rgb(120, 62, 38);
        s.temperate = Rgb(168, 84, 44);
        s.dry = Rgb(214, 118, 62);
        s.upland = Rgb(200, 130, 84);
        s.mountain = Rgb(176, 126, 100);
        s.ice = Rgb(245, 240, 236);
        s.moisture = -0.1f;
        s.iceLine = 0.88f;
        s.snowLine = 9;
        s.cloudAmount = 0.06f;
        s.storms = 0;
        s.craters = true;
        s.cloudColour = Rgb(240, 220, 210);
        w = Terrestrial(s, Atmosphere{Color{0.85f, 0.55f, 0.40f}, 0.35f, 0.25f, 0.03f}, 0.09f);
        w.ring = dustyRing;
    } else if (type == "desert") {
        TerrestrialStyle s;
        s.seed = 37;
        s.seaLevel = -0.55f;
        s.deepSea = Rgb(80, 110, 120);
        s.shallowSea = Rgb(210, 206, 186);
        s.wet = Rgb(184, 124, 70);
        s.temperate = Rgb(218, 164, 98);
        s.dry = Rgb(238, 194, 122);
        s.upland = Rgb(170, 118, 72);
        s.mountain = Rgb(136, 100, 76);
        s.moisture = -0.35f;
        s.iceLine = 0.97f;
        s.snowLine = 9;
        s.cloudAmount = 0.12f;
        s.storms = 0;
        w = Terrestrial(s, Atmosphere{Color{0.70f, 0.72f, 0.90f}, 0.5f, 0.35f, 0.035f});
        w.ring = dustyRing;
    } else if (type == "rock") {
        w.surface = std::make_unique<RockSurface>();
        w.body.bump = 0.6f;
        w.ring = dustyRing;
    } else if (type == "ice") {
        w.surface = std::make_unique<IceSurface>();
        w.body.bump = 0.35f;
        w.ring = icyRing;
    } else if (type == "giant") {
        w.surface = std::make_unique<GiantSurface>();
        w.body.atmosphere = {Color{0.75f, 0.70f, 0.60f}, 0.25f, 0.25f, 0.03f};
        w.body.limbDarkening = 0.35f;
        w.body.wrap = 0.05f;
        w.body.pitch = 0.15f;
        w.body.tilt = 0.12f;
        w.ring = Ring{};
    } else if (type == "hot") {
        w.surface = std::make_unique<HotHouseSurface>();
        w.body.atmosphere = {Color{0.95f, 0.85f, 0.55f}, 0.7f, 0.6f, 0.06f};
        w.body.wrap = 0.25f;
        w.body.limbDarkening = 0.15f;
        w.ring = dustyRing;
    } else if (type == "failed") {
        w.surface = std::make_unique<FailedCoreSurface>();
        w.body.atmosphere = {Color{1.0f, 0.35f, 0.10f}, 0.3f, 0.6f, 0.07f};
        w.body.bump = 0.4f;
        w.body.ambient = 0.02f;
        w.ring = dustyRing;
    }
    // Set once here for all branches, since Terrestrial() leaves it out. Moving w keeps the
    // surface at its address, but a copy of body must not outlive the surface.
    w.body.surface = w.surface.get();
    return w;
}
