#pragma once
// Draws the map's points straight into 32-bit pixels (0xffRRGGBB, the layout of an RGB32
// image): one affine transform per point into one 64-bit word per pixel holding the depth,
// the star type and the system number, so that the nearest system keeps the pixel and can
// be picked; a last pass turns the words into colours. A painter call per point would be
// far too slow for the largest sectors.
#include <cstdint>
#include <vector>

#include "starmap/map_model.h"
#include "starmap/projection.h"

struct Slab {
    double lo = -1e300, hi = 1e300;  // depth range shown, along the camera's out axis
};

// Ring marks drawn around systems after the points.
struct RingMark {
    int32_t system;
    ChartColour colour;
};

class MapRaster {
public:
    // Draws every system inside the slab, then the rings, into pixels (width x height of the
    // camera, rows `stride` pixels apart).
    void render(const SectorMap& map, const Camera& camera, const Slab& slab, const std::vector<RingMark>& rings,
                uint32_t* pixels, int stride);
    // The system drawn nearest to (x, y) within radius pixels, -1 when none.
    int32_t pick(int x, int y, int radius) const;
    // Radius in pixels of a system's point at the current scale.
    static double PointRadius(double scale, int stars);

private:
    int width_ = 0, height_ = 0;
    // Per pixel: depth (16 bits, 0 = nothing drawn) << 48 | star type << 32 | system.
    std::vector<uint64_t> keys_;
};

constexpr uint32_t kMapBackground = 0xff05051a;
