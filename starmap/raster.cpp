#include "starmap/raster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

constexpr int kSpriteSizes = 24;  // radii 0.5, 1.0 ... 12 pixels
constexpr int kShades = 16;       // depth cue: far points are dimmer

struct Offset {
    int dx, dy;
};

// Pixel offsets of a filled disc (points) and of a one-pixel ring two pixels outside it.
struct Sprites {
    std::array<std::vector<Offset>, kSpriteSizes> discs, rings;
    Sprites() {
        for (int k = 0; k < kSpriteSizes; ++k) {
            const double r = 0.5 * (k + 1);
            const int reach = static_cast<int>(r) + 4;
            const double inner = r + 1.5, outer = r + 2.6;
            for (int dy = -reach; dy <= reach; ++dy) {
                for (int dx = -reach; dx <= reach; ++dx) {
                    const double d2 = dx * dx + dy * dy;
                    if (d2 <= r * r) discs[k].push_back({dx, dy});
                    if (d2 > inner * inner && d2 <= outer * outer) rings[k].push_back({dx, dy});
                }
            }
        }
    }
};

const Sprites& TheSprites() {
    static const Sprites sprites;
    return sprites;
}

int SpriteIndex(double radius) { return std::clamp(static_cast<int>(std::lround(radius * 2)) - 1, 0, kSpriteSizes - 1); }

uint32_t Pixel(ChartColour c, double brightness) {
    auto ch = [brightness](uint8_t v) { return static_cast<uint32_t>(std::lround(v * brightness)); };
    return 0xff000000u | ch(c.r) << 16 | ch(c.g) << 8 | ch(c.b);
}

// Colours of every star type at every shade, computed once.
struct Palette {
    std::array<std::array<uint32_t, kShades>, kChartStarTypes + 1> shade{};
    Palette() {
        for (int t = 0; t <= kChartStarTypes; ++t) {
            for (int s = 0; s < kShades; ++s) shade[t][s] = Pixel(StarTypeColour(t), 0.4 + 0.6 * s / (kShades - 1));
        }
    }
};

const Palette& ThePalette() {
    static const Palette palette;
    return palette;
}

}  // namespace

double MapRaster::PointRadius(double scale, int stars) {
    return std::clamp(scale * 0.2, 0.5, 8.0) * (1.0 + 0.35 * (std::clamp(stars, 1, 3) - 1));
}

void MapRaster::render(const SectorMap& map, const Camera& camera, const Slab& slab, const std::vector<RingMark>& rings,
                       uint32_t* pixels, int stride) {
    width_ = camera.width, height_ = camera.height;
    const size_t area = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    depth_.assign(area, -std::numeric_limits<float>::infinity());
    ids_.assign(area, -1);
    for (int row = 0; row < height_; ++row) std::fill_n(pixels + static_cast<size_t>(row) * stride, width_, kMapBackground);

    // Screen position and depth as one affine map of the cell.
    const Vec3 r = camera.right(), u = camera.up(), o = camera.out();
    const double s = camera.scale;
    const float ax = float(s * r.x), bx = float(s * r.y), cx = float(s * r.z);
    const float ay = float(-s * u.x), by = float(-s * u.y), cy = float(-s * u.z);
    const float x0 = float(camera.width / 2.0 - s * Dot(camera.centre, r));
    const float y0 = float(camera.height / 2.0 + s * Dot(camera.centre, u));
    const float ox = float(o.x), oy = float(o.y), oz = float(o.z);
    const float lo = float(std::max(slab.lo, -1e30)), hi = float(std::min(slab.hi, 1e30));
    const DepthRange range = SectorDepth(map, camera);
    const float dlo = float(std::max(range.lo, double(lo))), dhi = float(std::min(range.hi, double(hi)));
    const float shadeScale = dhi > dlo ? (kShades - 1) / (dhi - dlo) : 0.0f;

    const Sprites& sprites = TheSprites();
    const Palette& palette = ThePalette();
    std::array<const std::vector<Offset>*, 4> bySize{};
    std::array<int, 4> reach{};
    for (int stars = 1; stars <= 3; ++stars) {
        const double radius = PointRadius(s, stars);
        bySize[stars] = &sprites.discs[SpriteIndex(radius)];
        reach[stars] = static_cast<int>(radius) + 1;
    }

    const int32_t n = static_cast<int32_t>(map.systems.size());
    const MapSystem* sys = map.systems.data();
    for (int32_t i = 0; i < n; ++i) {
        const float fx = sys[i].x, fy = sys[i].y, fz = sys[i].z;
        const float d = ox * fx + oy * fy + oz * fz;
        if (d < lo || d > hi) continue;
        const int px = static_cast<int>(std::lround(ax * fx + bx * fy + cx * fz + x0));
        const int py = static_cast<int>(std::lround(ay * fx + by * fy + cy * fz + y0));
        const int stars = sys[i].stars;
        const int m = reach[stars];
        if (px < -m || py < -m || px >= width_ + m || py >= height_ + m) continue;
        const int type = sys[i].type <= kChartStarTypes ? sys[i].type : 0;
        const int shade = std::clamp(static_cast<int>((d - dlo) * shadeScale), 0, kShades - 1);
        const uint32_t colour = palette.shade[type][shade];
        if (bySize[stars]->size() == 1) {
            // The common case at sector scale: one pixel.
            if (px < 0 || py < 0 || px >= width_ || py >= height_) continue;
            const size_t k = static_cast<size_t>(py) * width_ + px;
            if (d < depth_[k]) continue;
            depth_[k] = d, ids_[k] = i;
            pixels[static_cast<size_t>(py) * stride + px] = colour;
            continue;
        }
        for (const Offset& off : *bySize[stars]) {
            const int qx = px + off.dx, qy = py + off.dy;
            if (qx < 0 || qy < 0 || qx >= width_ || qy >= height_) continue;
            const size_t k = static_cast<size_t>(qy) * width_ + qx;
            if (d < depth_[k]) continue;
            depth_[k] = d, ids_[k] = i;
            pixels[static_cast<size_t>(qy) * stride + qx] = colour;
        }
    }

    // Rings go on top of everything, for the systems inside the slab.
    for (const RingMark& mark : rings) {
        if (mark.system < 0 || mark.system >= n) continue;
        const MapSystem& m = sys[mark.system];
        const float fx = m.x, fy = m.y, fz = m.z;
        const float d = ox * fx + oy * fy + oz * fz;
        if (d < lo || d > hi) continue;
        const int px = static_cast<int>(std::lround(ax * fx + bx * fy + cx * fz + x0));
        const int py = static_cast<int>(std::lround(ay * fx + by * fy + cy * fz + y0));
        const uint32_t colour = Pixel(mark.colour, 1.0);
        for (const Offset& off : sprites.rings[SpriteIndex(PointRadius(s, m.stars))]) {
            const int qx = px + off.dx, qy = py + off.dy;
            if (qx < 0 || qy < 0 || qx >= width_ || qy >= height_) continue;
            pixels[static_cast<size_t>(qy) * stride + qx] = colour;
        }
    }
}

int32_t MapRaster::pick(int x, int y, int radius) const {
    int32_t best = -1;
    int bestDistance = radius * radius + 1;
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            const int qx = x + dx, qy = y + dy;
            if (qx < 0 || qy < 0 || qx >= width_ || qy >= height_) continue;
            const int32_t id = ids_[static_cast<size_t>(qy) * width_ + qx];
            const int dist = dx * dx + dy * dy;
            if (id >= 0 && dist < bestDistance) best = id, bestDistance = dist;
        }
    }
    return best;
}
