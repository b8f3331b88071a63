/*
 * Builds each special object as a closure: the builder works out constants and random geometry
 * once, and the returned lambda computes the colour of a single point from its pixel coordinates.
 * Most layers are light added over SpaceBackground, and they use offsets of one seed so that their
 * patterns differ. The ion storm and the rift first grow line segments with Bolt, which their
 * lambdas then only read, so several threads may call a scene at once. Colours may exceed 1; they
 * are not clamped here.
 */
#include "tools/renderer/phenomena.h"

#include "tools/renderer/noise.h"
#include "tools/renderer/space.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

// ---- Nebula -------------------------------------------------------------------------------

Scene Nebula(int size, uint32_t seed) {
    const float s = static_cast<float>(size);
    return [=](float x, float y) {
        // Coordinates run from -0.5 to 0.5 across the picture, so the cloud keeps its shape at any
        // size.
        const float u = x / s - 0.5f, v = y / s - 0.5f;
        const V3 p{u * 3.2f, v * 3.2f, 0.7f};
        // Two noise fields push the sample point aside before the gas is read, which folds round
        // blobs into wisps. Gas, oxygen and dust all start from this q, so they follow the same
        // folds.
        const V3 q = p + V3{Fbm(p * 1.2f, seed, 4), Fbm(p * 1.2f + V3{4, 2, 1}, seed + 1, 4), 0} * 0.9f;
        // The glow falls off from the centre: the factor is 0.17 at the middle of a side and 0.03
        // in a corner, so the cloud ends before the frame does.
        const float mask = std::exp(-(u * u + v * v) * 7.0f);
        const float gas = Clamp01(0.5f + 0.75f * Fbm(q, seed + 2, 6, 0.45f));
        const float oxygen = Clamp01(0.45f + 0.9f * Fbm(q * 1.6f + V3{3, 3, 3}, seed + 3, 5));
        // Dust needs both a ridge above 0.55 and gas above 0.15, so dark lanes appear inside the
        // cloud and not in empty sky.
        const float dust = SmoothStep(0.55f, 0.9f, Ridged(q * 1.5f, seed + 4, 4)) * SmoothStep(0.15f, 0.6f, gas);
        Color c = Color{0.95f, 0.22f, 0.42f} * (gas * gas * 1.2f * mask);
        c += Color{0.15f, 0.62f, 0.72f} * (oxygen * oxygen * 1.0f * std::exp(-(u * u + v * v) * 9.0f));
        c += Color{1.0f, 0.9f, 0.75f} * (0.7f * std::exp(-(u * u + v * v) * 40.0f) * gas);
        // Full dust leaves 20% of the cloud's light here, and 30% of the stars and background
        // below.
        c *= 1 - 0.8f * dust;
        const Color stars = Stars(x, y, seed + 5, 1.6f) * (1 - 0.7f * dust);
        return SpaceBackground(x, y, seed + 6, 0.6f) * (1 - 0.7f * dust) + c + stars * 0.8f;
    };
}

// ---- Pulsar -------------------------------------------------------------------------------

Scene Pulsar(int size, uint32_t seed) {
    // Lengths below are written for a 256-pixel picture. At size 512, s is 2 and a point 100
    // pixels from the centre has a dx of 50.
    const float s = static_cast<float>(size) / 256.0f;
    const float c = static_cast<float>(size) / 2.0f;
    // Picture y grows downwards, so the negative y points this axis up and to the right. It must
    // stay a unit vector for along and across to be true distances.
    const V3 axis = Normalize(V3{0.42f, -0.91f, 0});
    return [=](float x, float y) {
        const float dx = (x - c) / s, dy = (y - c) / s;
        const float r = std::hypot(dx, dy);
        Color colour = SpaceBackground(x, y, seed);
        // The wind nebula the pulsar lights up.
        const V3 p{dx / 40.0f, dy / 40.0f, 1.3f};
        const float wisps = Ridged(p + V3{Fbm(p, seed, 3), Fbm(p + V3{3, 1, 0}, seed + 1, 3), 0} * 0.6f, seed + 2, 5);
        // Cubing the ridges leaves thin wisps: 0.5 drops to 0.125, while a crest keeps its full 1.
        colour += Color{0.30f, 0.35f, 0.85f} * (0.55f * std::pow(wisps, 3.0f) * std::exp(-r / 55.0f));
        colour += Color{0.55f, 0.30f, 0.75f} * (0.20f * std::exp(-r / 40.0f));
        // Twin beams along the magnetic axis, widening with distance.
        const float along = dx * axis.x + dy * axis.y;
        const float across = -dx * axis.y + dy * axis.x;
        // The beam's half-width is 1.5 at the star and 1.5 + 0.16 * 50 = 9.5 at 50 units out, the
        // same on both sides because of the fabs.
        const float width = 1.5f + 0.16f * std::fabs(along);
        const float beam = std::exp(-std::pow(across / width, 2.0f)) * std::exp(-std::fabs(along) / 120.0f);
        const float core = std::exp(-std::pow(across / (0.35f * width), 2.0f)) * std::exp(-std::fabs(along) / 60.0f);
        colour += Color{0.45f, 0.65f, 1.0f} * (1.1f * beam) + Color{0.9f, 0.95f, 1.0f} * (0.9f * core);
        // An equatorial ring of hot gas seen at a slant.
        const float ex = (dx * axis.y - dy * axis.x) * -1.0f;
        // The ring's long half-axis, 46, lies across the beams and its short one, 14, along them.
        // The scaled distance ringR is therefore 1 on the ellipse, and the light peaks there.
        const float ey = along;
        const float ringR = std::hypot(ex / 46.0f, ey / 14.0f);
        colour += Color{0.55f, 0.70f, 1.0f} * (0.45f * std::exp(-std::pow((ringR - 1) / 0.12f, 2.0f)));
        // The neutron star itself: a point burning white with a wide halo and spikes.
        colour += Color{1.0f, 1.0f, 1.0f} * (2.5f * std::exp(-r * r / 8.0f)) + Color{0.6f, 0.75f, 1.0f} * (0.9f * std::exp(-r / 9.0f));
        // Each spike is a quick fall-off across its line times a slow one along it; the two terms
        // make an upright and a level line.
        const float spikes = std::exp(-std::fabs(dx) / 0.8f) * std::exp(-std::fabs(dy) / 30.0f) +
                             std::exp(-std::fabs(dy) / 0.8f) * std::exp(-std::fabs(dx) / 30.0f);
        colour += Color{0.8f, 0.88f, 1.0f} * (0.6f * spikes);
        return colour;
    };
}

// ---- Black hole -----------------------------------------------------------------------------

Color DiscEmission(float r, float angleAround, float approach, uint32_t seed) {
    // r in hole radii from 1.6 (inner edge) outwards; hotter and brighter inside.
    const float t = Clamp01((r - 1.6f) / 3.6f);
    const Color hot{1.6f, 1.4f, 1.1f}, warm{1.2f, 0.55f, 0.15f}, cool{0.45f, 0.08f, 0.03f};
    // The scale t runs from 0 at radius 1.6 to 1 at 5.2. The two ramps meet at t = 0.35, radius
    // 2.86, where both give warm, so there is no step in colour.
    Color c = t < 0.35f ? Mix(hot, warm, t / 0.35f) : Mix(warm, cool, (t - 0.35f) / 0.65f);
    // The angle enters through its cosine and sine, so there is no seam where it jumps from pi to
    // -pi. Adding r to it winds the streaks into a spiral.
    const float streaks = 0.65f + 0.55f * Fbm(V3{r * 5.0f, std::cos(angleAround + r) * 1.2f, std::sin(angleAround + r) * 1.2f}, seed, 4);
    const float edge = SmoothStep(1.6f, 1.9f, r) * SmoothStep(5.2f, 4.0f, r);
    // With approach between -1 and 1, brightness ranges from 0.35 times on the receding side to
    // 1.65 times on the approaching one.
    return c * (edge * streaks * (1.0f + 0.65f * approach));
}

Scene BlackHole(int size, uint32_t seed) {
    const float s = static_cast<float>(size) / 256.0f;
    const float cx = static_cast<float>(size) / 2.0f, cy = static_cast<float>(size) * 0.5f;
    // The shadow's radius in pixels: 23 at size 256, 46 at size 512. The lambda measures in this
    // unit, with y turned to point up.
    const float hole = 23.0f * s;
    const V3 discNormal = Normalize(V3{0.08f, 0.97f, 0.20f});
    return [=](float x, float y) {
        const float sx = (x - cx) / hole, sy = -(y - cy) / hole;
        const float r = std::hypot(sx, sy);
        // Light from behind bends around the hole.
        Color colour{};
        if (r > 1) {
            // Scales the point at which the background is read. At r = 4 it is 0.85, near r = 1.55
            // it is 0, and closer in it turns negative, so the sky there comes mirrored from the
            // opposite side.
            const float bend = 1 - 2.4f / (r * r);
            colour = SpaceBackground(cx + sx * bend * hole, cy - sy * bend * hole, seed);
        }
        // The far side of the disc, lifted by the lens into an arch over the shadow and a
        // thinner one under it; the side turning towards us is brighter.
        if (r > 1.0f && r < 2.4f) {
            const float angle = std::atan2(sy, sx);
            const float over = Mix(0.45f, 1.0f, SmoothStep(-0.3f, 0.3f, sy / r));
            const float up = 0.5f + 0.5f * sy / r;  // 1 over the top, 0 underneath
            const float width = Mix(0.07f, 0.24f, up);
            // The arch peaks at 1.34 radii with width 0.24 over the top, and at 1.12 radii with
            // width 0.07 underneath; up blends between the two.
            const float arch = std::exp(-std::pow((r - Mix(1.12f, 1.34f, up)) / width, 2.0f));
            const float streak = 0.7f + 0.5f * Fbm(V3{std::cos(angle) * 3.0f, std::sin(angle) * 3.0f, r * 6.0f}, seed + 4, 3);
            const float approach = 1.0f + 0.5f * (-sx / r);
            colour += Mix(Color{1.3f, 0.75f, 0.3f}, Color{1.6f, 1.4f, 1.1f}, std::exp(-std::pow((r - 1.12f) / 0.06f, 2.0f))) *
                      (arch * over * streak * approach * 0.9f);
        }
        // A thin bright ring hugging the shadow, added outside the r test above so that it has no
        // hard cut at the arch's limits.
        colour += Color{1.4f, 1.1f, 0.8f} * (0.9f * std::exp(-std::pow((r - 1.04f) / 0.025f, 2.0f)));
        // Darkens the shadow over one pixel: half a pixel inside the rim keeps half the colour, a
        // full pixel keeps none. This must precede the disc, or the disc's near side would be
        // blacked out too.
        if (r < 1) colour = Mix(Color{}, colour, Clamp01((r - 1) * hole + 1));
        // The near side of the disc crosses in front of the shadow.
        const float z = -(discNormal.x * sx + discNormal.y * sy) / discNormal.z;
        // The point where the sight line meets the disc plane, with z towards the viewer. For sx =
        // 0 and sy = -0.5, z is about 2.4 and rd about 2.5, so the disc shows in front of the
        // shadow. Where z is negative, the point is behind the hole and is drawn only outside the
        // shadow.
        const V3 q{sx, sy, z};
        const float rd = Length(q);
        if (rd > 1.5f && rd < 5.4f && (z > 0 || r > 1.02f)) {
            // Two perpendicular unit vectors in the disc plane, needed to measure the angle around
            // the hole rather than the angle on the picture.
            const V3 e1 = Normalize(Cross(discNormal, V3{0, 0, 1}));
            const V3 e2 = Cross(discNormal, e1);
            const float around = std::atan2(Dot(q, e2), Dot(q, e1));
            const float approach = -sx / rd;  // the left side comes towards us
            const Color emission = DiscEmission(rd, around, approach, seed + 3);
            const float alpha = Clamp01(Luma(emission) * 1.4f);
            // The disc both covers and glows: it hides at most 60% of what lies behind and adds
            // its full emission on top.
            colour = colour * (1 - alpha * 0.6f) + emission;
        }
        return colour;
    };
}

// ---- Ion storm --------------------------------------------------------------------------------

struct Segment {
    float x0, y0, x1, y1, strength;
};

// Splits a line at a randomly shifted midpoint until depth reaches 0, so depth 6 gives 64 pieces
// plus forks. The shift scales with the current length, which makes small kinks follow the large
// ones. The order of rng draws fixes the shape: one draw more or less changes everything grown
// after it.
void Bolt(std::vector<Segment>& out, Rng& rng, float x0, float y0, float x1, float y1, float strength, int depth) {
    if (depth == 0) {
        out.push_back({x0, y0, x1, y1, strength});
        return;
    }
    const float length = std::hypot(x1 - x0, y1 - y0);
    const float mx = (x0 + x1) / 2 + rng.range(-0.22f, 0.22f) * length;
    const float my = (y0 + y1) / 2 + rng.range(-0.22f, 0.22f) * length;
    Bolt(out, rng, x0, y0, mx, my, strength, depth - 1);
    Bolt(out, rng, mx, my, x1, y1, strength, depth - 1);
    // The depth limit of 3 keeps depth - 2 at 1 or more, so a fork also ends at 0. A fork has half
    // the strength, and its end lies below the midpoint because the y offset is positive.
    if (depth >= 3 && rng.uniform() < 0.35f) {
        const float bx = mx + rng.range(-0.6f, 0.6f) * length, by = my + rng.range(0.1f, 0.7f) * length;
        Bolt(out, rng, mx, my, bx, by, strength * 0.5f, depth - 2);
    }
}

// Distance from a point to a segment, or `beyond` when it is farther than that.
float SegmentDistance(const Segment& s, float x, float y, float beyond = 1e9f) {
    // A cheap box test skips the projection for distant segments. A point inside the widened box,
    // near a corner, can still return more than `beyond`, so callers compare the result again.
    if (x < std::min(s.x0, s.x1) - beyond || x > std::max(s.x0, s.x1) + beyond ||
        y < std::min(s.y0, s.y1) - beyond || y > std::max(s.y0, s.y1) + beyond)
        return beyond;
    const float vx = s.x1 - s.x0, vy = s.y1 - s.y0;
    // Clamping keeps the nearest point between the two ends, and the tiny addend prevents 0 / 0
    // for a segment of no length.
    const float t = Clamp01(((x - s.x0) * vx + (y - s.y0) * vy) / (vx * vx + vy * vy + 1e-6f));
    const float dx = x - s.x0 - t * vx, dy = y - s.y0 - t * vy;
    return std::sqrt(dx * dx + dy * dy);
}

Scene IonStorm(int size, uint32_t seed) {
    const float s = static_cast<float>(size);
    // A Scene can be copied; the shared pointer lets the copies use one list and keeps it alive
    // after this function returns.
    auto bolts = std::make_shared<std::vector<Segment>>();
    Rng rng(seed);
    // Start and end points as fractions of the picture, each row being one main bolt.
    const float starts[][4] = {{0.30f, 0.12f, 0.42f, 0.62f}, {0.72f, 0.20f, 0.58f, 0.80f}, {0.10f, 0.55f, 0.36f, 0.92f},
                               {0.86f, 0.52f, 0.74f, 0.95f}};
    for (const auto& b : starts) Bolt(*bolts, rng, b[0] * s, b[1] * s, b[2] * s, b[3] * s, 1.0f, 6);
    return [=](float x, float y) {
        const V3 p{x / s * 3.0f, y / s * 3.0f, 5.0f};
        const V3 q = p + V3{Fbm(p, seed + 1, 4), Fbm(p + V3{2, 7, 1}, seed + 2, 4), 0} * 0.8f;
        const float cloud = Clamp01(0.5f + 0.8f * Fbm(q, seed + 3, 6));
        // The fifth power leaves only the crests: 0.5 falls to about 0.03.
        const float filaments = std::pow(Ridged(q * 1.7f, seed + 4, 5), 5.0f);
        Color colour = SpaceBackground(x, y, seed, 0.6f) * (1 - cloud * 0.8f);
        colour += Color{0.10f, 0.06f, 0.28f} * (cloud * 1.2f);
        colour += Color{0.40f, 0.20f, 0.75f} * (cloud * cloud * cloud * 0.9f);
        colour += Color{0.25f, 0.75f, 1.0f} * (filaments * cloud * 1.3f);
        float core = 0, glow = 0;
        for (const Segment& seg : *bolts) {
            const float d = SegmentDistance(seg, x, y, 40.0f);
            // The cut leaves no visible edge, since at 40 pixels the glow is down to about 0.0002.
            if (d >= 40) continue;
            // The core takes the maximum, so joints between neighbouring segments do not show as
            // bright beads. The glow adds up instead, and is capped where it is used.
            core = std::max(core, seg.strength * std::exp(-d * d / 0.8f));
            glow += seg.strength * std::exp(-d / 7.0f) * 0.05f;
        }
        colour += Color{0.95f, 0.97f, 1.0f} * (2.0f * core) + Color{0.45f, 0.55f, 1.0f} * std::min(glow, 1.2f);
        return colour;
    };
}

// ---- Space rift --------------------------------------------------------------------------------

Scene Rift(int size, uint32_t seed) {
    const float s = static_cast<float>(size);
    const float tiltC = std::cos(0.5f), tiltS = std::sin(0.5f);
    // Cracks running out from the tear's edges into the space around it.
    auto cracks = std::make_shared<std::vector<Segment>>();
    Rng rng(seed + 20);
    // Cracks alternate between the two sides and start within 0.33 of the middle, short of the
    // tear's ends at 0.44.
    for (int i = 0; i < 7; ++i) {
        const float a = rng.range(-0.33f, 0.33f);
        const float side = i % 2 == 0 ? 1.0f : -1.0f;
        const float b0 = side * 0.03f, b1 = side * rng.range(0.12f, 0.25f);
        const float a1 = a + rng.range(-0.12f, 0.12f);
        // This is the inverse of the rotation the lambda uses to get a and b; the two must change
        // together, or the cracks come loose from the tear.
        auto toPixel = [&](float along, float across, float& x, float& y) {
            x = (0.5f + along * tiltC - across * tiltS) * s;
            y = (0.5f + along * tiltS + across * tiltC) * s;
        };
        float x0, y0, x1, y1;
        toPixel(a, b0, x0, y0);
        toPixel(a1, b1, x1, y1);
        Bolt(*cracks, rng, x0, y0, x1, y1, rng.range(0.4f, 0.8f), 4);
    }
    return [=](float x, float y) {
        const float u = (x / s - 0.5f), v = (y / s - 0.5f);
        // Coordinates along (a) and across (b) the tear.
        const float a = u * tiltC + v * tiltS;
        float b = -u * tiltS + v * tiltC;
        // Subtracting a curve that depends on a alone bends the tear's centre line, so b = 0
        // becomes a wavy path.
        b -= 0.02f * std::sin(a * 6.0f) + 0.03f * Fbm(V3{a * 5.0f, 0.3f, 0.8f}, seed, 4);
        // Tapers the tear: 1 in the middle, 0.75 at a = 0.22, and 0 from 0.44 outwards, which also
        // ends the glows multiplied by it.
        const float span = Clamp01(1 - std::pow(a / 0.44f, 2.0f));
        // Half the tear's width, about 0.085 in the middle before noise. The slow noise varies the
        // width and the fast one roughens the edge.
        const float half = 0.085f * std::pow(span, 1.4f) * (1 + 0.3f * Fbm(V3{a * 8.0f, 1.0f, 0.0f}, seed + 1, 3)) +
                           0.012f * Fbm(V3{a * 50.0f, 2.0f, 0.0f}, seed + 2, 3) * span;
        const float edge = std::fabs(b) - std::max(half, 0.0f);  // < 0 inside the tear
        const float outside = std::max(edge, 0.0f);
        const float near = std::exp(-outside / 0.06f) * span;
        // Space around the tear is dragged towards it.
        const float pull = 14.0f * near * (b > 0 ? -1.0f : 1.0f);
        Color colour = SpaceBackground(x - pull * tiltS * -1.0f, y + pull * tiltC, seed + 3);
        const V3 p{u * 4.0f, v * 4.0f, 2.0f};
        const float tendrils = std::pow(Ridged(p + V3{Fbm(p, seed + 4, 3), 0, 0} * 0.7f, seed + 5, 5), 4.0f);
        colour += Color{0.55f, 0.15f, 0.75f} * (tendrils * near * 1.1f);
        colour += Color{0.80f, 0.25f, 0.90f} * (0.7f * std::exp(-outside / 0.03f) * span);
        colour += Color{0.25f, 0.45f, 1.00f} * (0.30f * std::exp(-outside / 0.12f) * span);
        float crack = 0;
        for (const Segment& seg : *cracks) {
            const float d = SegmentDistance(seg, x, y, 4.0f);
            // At 4 pixels this light has long faded to nothing, so the cut-off only saves time.
            if (d < 4.0f) crack = std::max(crack, seg.strength * std::exp(-d * d / 0.81f));
        }
        colour += Color{0.95f, 0.70f, 1.0f} * (1.2f * crack);
        // Starts slightly outside the edge to leave room for the coverage ramp; half > 0 keeps the
        // other sky from appearing beyond the tear's ends.
        if (edge < 0.004f && half > 0) {
            // Through the tear: another sky, violet, with stars of strange colours.
            const float depth = Clamp01(-edge / std::max(half, 1e-4f));
            const V3 w{a * 5.0f, b * 12.0f, 3.0f};
            const float churn = Clamp01(0.5f + 0.8f * Fbm(w + V3{Fbm(w, seed + 6, 3), 0, 0}, seed + 7, 5));
            Color beyond = Mix(Color{0.35f, 0.02f, 0.45f}, Color{0.06f, 0.0f, 0.14f}, SmoothStep(0.0f, 0.8f, depth));
            beyond += Color{0.9f, 0.3f, 0.8f} * (churn * churn * 0.5f * (1 - depth * 0.6f));
            const Color odd = Stars(x * 1.3f, y * 1.3f, seed + 8, 2.0f);
            // Red and green trade places, so a reddish star turns greenish.
            beyond += Color{odd.y * 0.6f, odd.x * 1.1f, odd.z * 0.9f};
            // Multiplying by s turns the distance into pixels, so the other sky fades in over one
            // pixel at any size.
            const float coverage = Clamp01((0.004f - edge) * s);
            colour = Mix(colour, beyond, coverage);
        }
        // The bright rim comes last so that it lies over both skies and hides their join.
        colour += Color{1.3f, 1.15f, 1.5f} * (1.3f * std::exp(-std::pow(edge / 0.005f, 2.0f)) * span);
        return colour;
    };
}

// ---- Starry sky ----------------------------------------------------------------------------

Scene Sky(int size, uint32_t seed) {
    const float s = static_cast<float>(size);
    return [=](float x, float y) {
        return SpaceBackground(x, y, seed, 1.2f) + GalaxyBand(x, y, s * 0.5f, s * 0.55f, -0.6f, s * 0.16f, seed + 1);
    };
}

}  // namespace

// Call this once per picture and reuse the scene, since bolts and cracks are grown here. Test the
// result before use: calling an empty std::function throws std::bad_function_call.
Scene PhenomenonScene(std::string_view type, int size, uint32_t seed) {
    if (type == "nebula") return Nebula(size, seed);
    if (type == "pulsar") return Pulsar(size, seed);
    if (type == "blackhole") return BlackHole(size, seed);
    if (type == "ion_storm") return IonStorm(size, seed);
    if (type == "rift") return Rift(size, seed);
    if (type == "sky") return Sky(size, seed);
    return {};
}
