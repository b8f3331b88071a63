/*
 * Turns a file name into a finished picture. RenderPicture hashes the name into a seed, looks it
 * up in the tables of names and hands it to WorldPicture, StarScene, Logo or Launcher. The
 * painters mostly prepare the sky as a Backdrop, then lay bodies over it in a function that Render
 * calls with picture coordinates. The seeds used here come from the name's hash or from fixed
 * numbers, so a name keeps its picture from run to run, while renaming a file changes its sky.
 */
#include "tools/renderer/scenes.h"

#include "pictures/picture_names.h"
#include "tools/renderer/noise.h"
#include "tools/renderer/rocks.h"
#include "tools/renderer/space.h"
#include "tools/renderer/stars.h"
#include "tools/renderer/worlds.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int W = WorldPictureSize;
constexpr float Half = W / 2.0f;

// FNV-1a in 32 bits, where the multiplication is meant to wrap. The cast to unsigned char gives
// bytes above 127 the same hash whether or not char is signed.
uint32_t SeedOf(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

Image SphereWorld(const WorldLook& look, bool ringed, uint32_t seed) {
    View view;
    view.cx = Half;
    view.cy = Half;
    // A ringed world is drawn smaller to leave space for the ring: at the default outer edge of
    // 2.25 radii the ring reaches 121.5 pixels from the centre.
    view.radius = ringed ? 54.0f : 100.0f;
    const Ring* ring = ringed ? &look.ring : nullptr;
    const Backdrop space(W, W, [&](float x, float y) { return SpaceBackground(x, y, seed); });
    // The ring's fine bands need more than one sample per pixel.
    return Render(W, W, ringed ? 2 : 1, [&](float x, float y) {
        return PaintPlanet(x, y, look.body, view, ring, space.at(x, y));
    });
}

// Rocks painted far to near, with an optional ring threaded between them by depth.
Color PaintRocks(const std::vector<RockShape>& rocks, float x, float y, V3 light, Color colour,
                 const Ring* ring, const View& ringView) {
    RingSample r;
    if (ring) r = SampleRing(*ring, ringView, x, y);
    // No ring, or a pixel that misses it, leaves alpha at 0 and counts as drawn already, so the
    // ring is mixed in at most once.
    bool ringDrawn = r.alpha <= 0;
    for (const RockShape& rock : rocks) {
        const RockHit hit = TraceRock(rock, x, y, light);
        if (hit.coverage <= 0) continue;
        // The ring goes in just before the first surface that lies in front of it. The test is
        // made per pixel, so one rock can hide the far side of a ring and be crossed by the near
        // side. It relies on the rocks being sorted from far to near.
        if (!ringDrawn && r.z < hit.z) {
            colour = Mix(colour, r.colour, r.alpha);
            ringDrawn = true;
        }
        colour = Mix(colour, hit.colour, hit.coverage);
    }
    // Every rock hit here lies behind the ring, or none was hit.
    if (!ringDrawn) colour = Mix(colour, r.colour, r.alpha);
    return colour;
}

Image Chunk(bool ringed, uint32_t seed) {
    const View view{Half, Half, 50.0f, View{}.light};
    // The fixed seed gives the ringed and the plain picture the same rock, at 46 or 78 pixels. The
    // ring is measured by the view's radius of 50, so it starts at 75 pixels, clear of the rock's
    // mean radius.
    const std::vector<RockShape> rocks{MakeRock(Half, Half, ringed ? 46.0f : 78.0f, 0, 77, 0.5f)};
    const Ring ring{1.5f, 2.45f, Color{0.62f, 0.58f, 0.52f}, Color{0.45f, 0.42f, 0.40f}, 0.8f, 13};
    const Backdrop space(W, W, [&](float x, float y) { return SpaceBackground(x, y, seed); });
    return Render(W, W, 1, [&](float x, float y) {
        return PaintRocks(rocks, x, y, view.light, space.at(x, y), ringed ? &ring : nullptr, view);
    });
}

// Scatters rocks along a slanted band, adds one large rock, sorts them by depth and paints them
// over a dusty sky. All positions come from one generator in sequence, so an added draw shifts
// every rock after it.
Image AsteroidBelt(bool ringed, uint32_t seed) {
    Rng rng(seed);
    std::vector<RockShape> rocks;
    // Boulders scattered about a band that rises from lower left to upper right.
    for (int i = 0; i < 34; ++i) {
        const float t = rng.range(-0.1f, 1.1f);
        // The sum of three draws gathers near its middle, so boulders crowd the band's centre line
        // and thin out towards 78 pixels on either side.
        const float spread = (rng.uniform() + rng.uniform() + rng.uniform() - 1.5f) * 52.0f;
        const float u = rng.uniform();
        // The fourth power keeps most boulders small: a draw of 0.5 gives a radius of about 4.6, a
        // draw of 1 gives 29.
        const float radius = 3.0f + 26.0f * u * u * u * u;
        const float x = t * W;
        const float y = 190.0f - 120.0f * t + spread;
        // Larger boulders are placed nearer, up to a depth of 116, so they cover smaller ones. The
        // dust below stays at depth 0, and its hash indices start at 100 to keep apart from the
        // boulders' 0 to 33.
        rocks.push_back(MakeRock(x, y, radius, radius * 4, Hash(seed, static_cast<uint32_t>(i)), 0.45f));
    }
    // Dust-sized boulders far along the band.
    for (int i = 0; i < 40; ++i) {
        const float t = rng.range(0.0f, 1.0f);
        const float spread = (rng.uniform() + rng.uniform() - 1.0f) * 40.0f;
        rocks.push_back(MakeRock(t * W, 190.0f - 120.0f * t + spread, rng.range(1.0f, 2.6f), 0,
                                 Hash(seed, static_cast<uint32_t>(100 + i)), 0.3f));
    }
    if (ringed)
        rocks.push_back(MakeRock(Half, Half, 30.0f, 200, 91, 0.35f));
    else
        rocks.push_back(MakeRock(212.0f, 214.0f, 40.0f, 300, 93, 0.45f));  // close by, at the front
    // PaintRocks needs ascending depth, and the boulders were made in random order.
    std::sort(rocks.begin(), rocks.end(), [](const RockShape& a, const RockShape& b) { return a.z < b.z; });
    const View view{Half, Half, 30.0f, View{}.light};
    const Ring ring{1.55f, 2.9f, Color{0.66f, 0.62f, 0.56f}, Color{0.48f, 0.45f, 0.42f}, 0.8f, 15};
    const Backdrop space(W, W, [&](float x, float y) {
        // Fine dust along the belt catches the light.
        const float across = (y - (190.0f - 120.0f * x / W)) / 60.0f;
        const float dust = std::exp(-across * across) * (0.6f + 0.5f * Fbm(V3{x / 40.0f, y / 40.0f, 1}, seed, 4));
        return SpaceBackground(x, y, seed) + Color{0.16f, 0.13f, 0.10f} * (0.35f * dust);
    });
    return Render(W, W, 1, [&](float x, float y) {
        return PaintRocks(rocks, x, y, view.light, space.at(x, y), ringed ? &ring : nullptr, view);
    });
}

// A ring seen from close by: broad bands sweeping round a giant in a corner of the picture.
Image RingCloseUp(bool other, uint32_t seed) {
    WorldLook giant = MakeWorldLook("giant");
    View view;
    // The planet sits off centre and the ring runs 208 or 260 pixels out, past the edges of the
    // picture. The ring is set here, so the one that belongs to the giant's look is not used.
    view.cx = other ? 200.0f : 52.0f;
    view.cy = other ? 206.0f : 56.0f;
    view.radius = other ? 80.0f : 100.0f;
    view.light = Normalize(other ? V3{-0.75f, 0.35f, 0.45f} : V3{0.80f, 0.25f, 0.35f});
    Ring ring{1.3f, 2.6f, Color{0.92f, 0.86f, 0.74f}, Color{0.70f, 0.64f, 0.55f}, 0.9f, other ? 17u : 19u};
    ring.normal = Normalize(other ? V3{0.30f, 0.88f, 0.36f} : V3{-0.30f, 0.90f, 0.32f});
    const Backdrop space(W, W, [&](float x, float y) { return SpaceBackground(x, y, seed); });
    return Render(W, W, 2, [&](float x, float y) {
        return PaintPlanet(x, y, giant.body, view, &ring, space.at(x, y));
    });
}

Image DarkBody(uint32_t seed) {
    // The surface stays null, so PaintPlanet gives a dark silhouette; the thin halo sets its edge
    // off from the sky.
    Body body;
    body.atmosphere = {Color{0.35f, 0.40f, 0.50f}, 0, 0.25f, 0.02f};
    View view;
    view.radius = 54.0f;
    const Ring ring{1.35f, 2.25f, Color{0.70f, 0.70f, 0.72f}, Color{0.50f, 0.50f, 0.54f}, 0.8f, 23};
    const Backdrop space(W, W, [&](float x, float y) { return SpaceBackground(x, y, seed); });
    return Render(W, W, 2, [&](float x, float y) {
        return PaintPlanet(x, y, body, view, &ring, space.at(x, y));
    });
}

Image Blank(uint32_t seed) {
    return Render(W, W, 1, [&](float x, float y) { return SpaceBackground(x, y, seed); });
}

// Types with a painter of their own are caught first, and the rest must be known to MakeWorldLook.
// For "ring" the flag picks a second viewpoint instead of adding a ring, and for "blank" it adds a
// dark ringed body.
Image WorldPicture(std::string_view type, bool ringed, uint32_t seed) {
    if (type == "blank") return ringed ? DarkBody(seed) : Blank(seed);
    if (type == "chunk") return Chunk(ringed, seed);
    if (type == "ast") return AsteroidBelt(ringed, seed);
    if (type == "ring") return RingCloseUp(ringed, seed);
    return SphereWorld(MakeWorldLook(type), ringed, seed);
}

// The browser's logo: a ringed blue world in a round window.
Image Logo(uint32_t seed) {
    const float size = BrowserLogoSize;
    WorldLook look = MakeWorldLook("ocean");
    View view;
    view.cx = size / 2;
    view.cy = size / 2;
    view.radius = 15.5f;
    Ring ring = look.ring;
    ring.colourA = Color{0.95f, 0.80f, 0.50f};
    ring.colourB = Color{0.80f, 0.62f, 0.35f};
    return Render(BrowserLogoSize, BrowserLogoSize, 3, [&](float x, float y) {
        const float r = std::hypot(x - size / 2, y - size / 2);
        Color back = Mix(Color{0.05f, 0.10f, 0.26f}, Color{0.01f, 0.02f, 0.06f}, Clamp01(r / 38.0f)) +
                     Stars(x * 1.5f, y * 1.5f, seed, 0.8f) * 0.7f;
        Color c = PaintPlanet(x, y, look.body, view, &ring, back);
        // A soft gold line centred 37 pixels out, fallen to 37% at 1.1 pixels to either side.
        const float frame = std::exp(-std::pow((r - 37.0f) / 1.1f, 2.0f));
        c = Mix(c, Color{0.90f, 0.75f, 0.45f}, frame);
        // Comes last so that it also covers the outer side of the frame. It is complete one pixel
        // further out, at 39.2, which leaves the corners plain.
        if (r > 38.2f) c = Mix(c, Color{0.02f, 0.03f, 0.08f}, Clamp01(r - 38.2f));
        return c;
    });
}

// The launcher's picture: dawn over a garden world, a moon and a distant sun.
Image Launcher(uint32_t seed) {
    const float w = LauncherPictureWidth, h = LauncherPictureHeight;
    WorldLook world = MakeWorldLook("garden");
    world.body.tilt = 0.2f;
    world.body.pitch = -0.75f;  // the equator, not the ice cap, faces the viewer over the horizon
    world.body.spin = 2.2f;
    View view;
    view.cx = w * 0.40f;
    // The centre lies 95 pixels below the bottom edge, so a radius of 200 lets 105 pixels of the
    // globe rise into the picture as a curved horizon.
    view.cy = h + 95.0f;
    view.radius = 200.0f;
    view.light = Normalize(V3{-0.55f, 0.75f, 0.35f});
    WorldLook moon = MakeWorldLook("ice");
    View moonView;
    moonView.cx = w * 0.74f;
    moonView.cy = h * 0.30f;
    moonView.radius = 19.0f;
    // One light for both bodies, so the moon's phase agrees with the dawn below.
    moonView.light = view.light;
    const Scene sun = StarScene("yellowsun", 60, seed);
    const Scene nebula = StarScene("nebula", static_cast<int>(h), seed + 1);
    const Backdrop space(LauncherPictureWidth, LauncherPictureHeight, [&](float x, float y) {
        Color back = SpaceBackground(x, y, seed) + nebula(x + 40, y) * 0.25f;
        const float sx = x - w * 0.16f, sy = y - h * 0.12f;
        // The sun's scene is a 60-pixel square with its centre at (30, 30) and brings its own sky.
        // Taking away that sky, with the same seed and coordinates, leaves just the glow outside
        // the disc; without this the square would show as a brighter patch.
        if (std::fabs(sx) < 30 && std::fabs(sy) < 30) back += sun(sx + 30, sy + 30) - SpaceBackground(sx + 30, sy + 30, seed);
        return back + Color{1.0f, 0.8f, 0.5f} * (0.25f * std::exp(-std::hypot(sx, sy) / 30.0f));
    });
    return Render(LauncherPictureWidth, LauncherPictureHeight, 2, [&](float x, float y) {
        const Color back = space.at(x, y);
        // Painted from far to near: the world comes last and covers the moon wherever they
        // overlap.
        const Color withMoon = PaintPlanet(x, y, moon.body, moonView, nullptr, back);
        return PaintPlanet(x, y, world.body, view, nullptr, withMoon);
    });
}

// Expects a dot and three letters at the end. The result points into the caller's characters, so
// it must not outlive them.
std::string_view StripExtension(std::string_view name) { return name.substr(0, name.size() - 4); }

}  // namespace

Image RenderPicture(std::string_view fileName) {
    const uint32_t seed = SeedOf(fileName);
    for (size_t i = 0; i < WorldPictureNames.size(); ++i) {
        if (WorldPictureNames[i] == fileName) return WorldPicture(StripExtension(fileName), false, seed);
        // The two tables are read in step, so entry i of both must belong to the same world. The
        // type is taken from the plain name, while the seed still comes from the ringed one.
        if (RingedWorldPictureNames[i] == fileName)
            return WorldPicture(StripExtension(WorldPictureNames[i]), true, seed);
    }
    for (auto star : StarPictureNames)
        if (star == fileName) return Render(W, W, 1, StarScene(StripExtension(fileName), W, seed));
    if (fileName == BrowserLogoPicture) return Logo(seed);
    if (fileName == LauncherPicture) return Launcher(seed);
    throw std::invalid_argument("no picture is named " + std::string(fileName));
}
