#pragma once
// Lit spheres with procedural surfaces, atmospheres and rings seen in perspective.
#include "tools/renderer/vec.h"

#include <cstdint>

struct SurfaceSample {
    Color albedo;
    float specular = 0;   // strength of the sun's glint (open water)
    Color emission{};     // own light, also seen on the night side
    float cloud = 0;      // cloud cover above the ground, 0..1
    Color cloudColour{0.95f, 0.95f, 0.97f};
};

// A world's surface in its own frame: p is a point on the unit sphere, y towards the north pole.
class WorldSurface {
public:
    virtual ~WorldSurface() = default;
    // Relief used to shade slopes; a smooth world returns 0.
    virtual float height(V3) const { return 0; }
    // Whether the ground at this height is flat (open water), so its slope need not be sampled.
    virtual bool level(float) const { return false; }
    virtual SurfaceSample sample(V3 p, float height) const = 0;
};

struct Atmosphere {
    Color colour{};
    float haze = 0;        // veil over the disc towards the limb
    float halo = 0;        // brightness of the glow outside the limb
    float haloWidth = 0.05f;  // in radii
};

struct Body {
    const WorldSurface* surface = nullptr;  // none: only a dark silhouette
    Atmosphere atmosphere;
    float bump = 0;          // how strongly relief tilts the shading normal
    float ambient = 0.015f;
    float wrap = 0;          // light reaching past the terminator (thick air)
    float limbDarkening = 0; // exponent on the view cosine (gas giants)
    float tilt = 0.35f;      // axis roll in the picture plane, radians
    float pitch = 0.30f;     // axis tipped towards the viewer, radians
    float spin = 0;          // turn about the axis, radians
};

struct Ring {
    float inner = 1.35f;  // radii of the planet
    float outer = 2.25f;
    Color colourA{0.80f, 0.72f, 0.58f};
    Color colourB{0.62f, 0.55f, 0.45f};
    float opacity = 0.85f;
    uint32_t seed = 1;
    V3 normal = Normalize(V3{-0.28f, 0.93f, 0.30f});  // plane normal in view space
};

struct View {
    float cx = 128, cy = 128;  // centre in pixels
    float radius = 90;         // planet radius in pixels
    V3 light = Normalize(V3{-0.62f, 0.42f, 0.66f});  // towards the sun, view space
};

// Colour at pixel (x, y) of the body (and its ring, when given) over the background colour.
Color PaintPlanet(float x, float y, const Body& body, const View& view, const Ring* ring, Color background);

// A ring around no visible planet (or around a body painted by other means).
struct RingSample {
    float alpha = 0;  // 0: the pixel misses the ring
    float z = 0;      // depth in pixels, towards the viewer
    Color colour{};
};
RingSample SampleRing(const Ring& ring, const View& view, float x, float y);

// Opacity of the ring material at a distance from the planet's centre (in planet radii).
float RingDensity(const Ring& ring, float r);
