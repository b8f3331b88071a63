/*
 * Draws the systems into a pixel buffer and finds the system at a pixel. Each point competes for
 * its pixels with a 64-bit key holding depth, type and record number, so one comparison keeps the
 * nearest. A second pass turns keys into colours, and rings are then painted on the pixels alone.
 * The keys stay in the object after a render, and lookups read them, so they answer for the last
 * rendered view and do not see rings.
 */
#include "starmap/raster.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int kSpriteSizes = 24;  // radii 0.5, 1.0 ... 12 pixels
constexpr int kShades = 16;       // depth cue: far points are dimmer

struct Offset {
    int dx, dy;
};

// One row of a disc: pixels dx0..dx1 at dy.
struct Span {
    int dy, dx0, dx1;
};

// Pixel offsets of a filled disc (points) and of a one-pixel ring two pixels outside it.
struct Sprites {
    std::array<std::vector<Offset>, kSpriteSizes> discs, rings;
    std::array<std::vector<Span>, kSpriteSizes> discRows;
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
            // Relies on the scan order above: offsets come row by row with rising dx, so the first
            // one opens a row and each later one extends its right end.
            for (const Offset& o : discs[k]) {
                if (discRows[k].empty() || discRows[k].back().dy != o.dy) {
                    discRows[k].push_back({o.dy, o.dx, o.dx});
                } else {
                    discRows[k].back().dx1 = o.dx;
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
            // Brightness runs evenly from 0.4 for shade 0 to 1.0 for shade 15.
            for (int s = 0; s < kShades; ++s) shade[t][s] = Pixel(StarTypeColour(t), 0.4 + 0.6 * s / (kShades - 1));
        }
    }
};

const Palette& ThePalette() {
    static const Palette palette;
    return palette;
}

}  // namespace

// At scale 4 a single star gets 0.6 pixels and a triple 0.6 * 1.6 = 0.96. The limits keep points
// visible when zoomed out and at most 9.6 pixels when zoomed in.
double MapRaster::PointRadius(double scale, int stars) {
    return std::clamp(scale * 0.15, 0.5, 6.0) * (1.0 + 0.3 * (std::clamp(stars, 1, 3) - 1));
}

// pixels must hold camera.height rows of stride pixels, with stride at least camera.width.
void MapRaster::render(const SectorMap& map, const Camera& camera, const Slab& slab, const std::vector<RingMark>& rings,
                       uint32_t* pixels, int stride) {
    width_ = camera.width, height_ = camera.height;
    const size_t area = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    // Zero means an empty pixel; a drawn point's key is never zero because its depth part starts
    // at 1.
    keys_.assign(area, 0);

    // Screen position and depth as one affine map of the cell.
    const Vec3 r = camera.right(), u = camera.up(), o = camera.out();
    const double s = camera.scale;
    const float ax = float(s * r.x), bx = float(s * r.y), cx = float(s * r.z);
    const float ay = float(-s * u.x), by = float(-s * u.y), cy = float(-s * u.z);
    // Rounding by truncation of a positive value: the offset keeps points left of or above
    // the frame positive too (a libm call per coordinate would cost more than the rest).
    constexpr float kShift = 16384.0f;
    // The extra 0.5 makes truncation round to the nearest pixel: 99.7 becomes 16484.2, is cut to
    // 16484 and ends as 100.
    const float x0 = float(camera.width / 2.0 - s * Dot(camera.centre, r)) + kShift + 0.5f;
    const float y0 = float(camera.height / 2.0 + s * Dot(camera.centre, u)) + kShift + 0.5f;
    const float ox = float(o.x), oy = float(o.y), oz = float(o.z);
    // Limited first because a much larger double, used as an open end, does not fit a float.
    const float lo = float(std::max(slab.lo, -1e30)), hi = float(std::min(slab.hi, 1e30));
    const DepthRange range = SectorDepth(map, camera);
    // The shades spread over the part of the sector inside the slab, so a thin slab still shows
    // the full range of brightness. When there is no depth to spread, the scale is 0 and all
    // points share one depth value.
    const float dlo = float(std::max(range.lo, double(lo))), dhi = float(std::min(range.hi, double(hi)));
    const float depthScale = dhi > dlo ? 65534.0f / (dhi - dlo) : 0.0f;

    const Sprites& sprites = TheSprites();
    // Indexed by star count 1..3. Entry 0 stays null, so systems must arrive with at least one
    // star.
    std::array<const std::vector<Span>*, 4> bySize{};
    std::array<int, 4> reach{};
    for (int stars = 1; stars <= 3; ++stars) {
        const double radius = PointRadius(s, stars);
        bySize[stars] = &sprites.discRows[SpriteIndex(radius)];
        reach[stars] = static_cast<int>(radius) + 1;
    }

    // The pixel of a system inside the slab and near the frame; false otherwise.
    auto place = [&](const MapSystem& m, float& d, int& px, int& py) {
        const float fx = m.x, fy = m.y, fz = m.z;
        d = ox * fx + oy * fy + oz * fz;
        if (d < lo || d > hi) return false;
        const float sx = ax * fx + bx * fy + cx * fz + x0;
        const float sy = ay * fx + by * fy + cy * fz + y0;
        // Accepts positions up to 16384 pixels from the frame's origin on either side, which also
        // keeps the conversion to int in range.
        if (sx < 0 || sy < 0 || sx > 2 * kShift || sy > 2 * kShift) return false;
        px = static_cast<int>(sx) - static_cast<int>(kShift);
        py = static_cast<int>(sy) - static_cast<int>(kShift);
        return true;
    };

    const int32_t n = static_cast<int32_t>(map.systems.size());
    const MapSystem* sys = map.systems.data();
    uint64_t* keys = keys_.data();
    const int w = width_, h = height_;
    for (int32_t i = 0; i < n; ++i) {
        float d;
        int px, py;
        if (!place(sys[i], d, px, py)) continue;
        const int stars = sys[i].stars;
        const int m = reach[stars];
        // A point just outside the frame may still reach into it, so it is dropped only beyond its
        // own radius.
        if (px < -m || py < -m || px >= w + m || py >= h + m) continue;
        const uint64_t type = sys[i].type <= kChartStarTypes ? sys[i].type : 0;
        const float q = std::clamp((d - dlo) * depthScale, 0.0f, 65534.0f);
        // Depth fills the top 16 bits, so the larger key is the nearer point; at equal depth the
        // higher type wins, then the higher record number. The largest depth is 65534 + 1, which
        // just fits.
        const uint64_t key = (uint64_t(q) + 1) << 48 | type << 32 | uint32_t(i);
        const std::vector<Span>& sprite = *bySize[stars];
        if (sprite.size() == 1 && sprite[0].dx0 == sprite[0].dx1) {
            // The common case at sector scale: one pixel.
            if (px < 0 || py < 0 || px >= w || py >= h) continue;
            uint64_t& k = keys[static_cast<size_t>(py) * w + px];
            if (key > k) k = key;
            continue;
        }
        for (const Span& row : sprite) {
            const int qy = py + row.dy;
            if (qy < 0 || qy >= h) continue;
            // Clipping to the frame here avoids a test per pixel; for a row entirely outside, x1
            // exceeds x2 and nothing is written.
            const int x1 = std::max(px + row.dx0, 0), x2 = std::min(px + row.dx1, w - 1);
            uint64_t* line = keys + static_cast<size_t>(qy) * w;
            for (int qx = x1; qx <= x2; ++qx) {
                if (key > line[qx]) line[qx] = key;
            }
        }
    }

    // Colours in one pass over the frame; nearer is brighter.
    const Palette& palette = ThePalette();
    for (int row = 0; row < h; ++row) {
        const uint64_t* line = keys + static_cast<size_t>(row) * w;
        uint32_t* out = pixels + static_cast<size_t>(row) * stride;
        for (int col = 0; col < w; ++col) {
            const uint64_t k = line[col];
            out[col] = k == 0 ? kMapBackground
                              : palette.shade[(k >> 32) & 0xff][((k >> 48) - 1) * kShades / 65535];
        }
    }

    // Rings go on top of everything, for the systems inside the slab. So many that they
    // would bury the points (every race of a large sector seen whole) shrink to a dot.
    struct Visible {
        int px, py, sprite;
        uint32_t colour;
    };
    // Collected before drawing, because the choice between rings and dots depends on the total of
    // ring pixels.
    std::vector<Visible> visible;
    size_t ringPixels = 0;
    for (const RingMark& mark : rings) {
        if (mark.system < 0 || mark.system >= n) continue;
        const MapSystem& ms = sys[mark.system];
        float d;
        int px, py;
        if (!place(ms, d, px, py)) continue;
        const int sprite = SpriteIndex(PointRadius(s, ms.stars));
        const int m = static_cast<int>(PointRadius(s, ms.stars)) + 4;
        if (px < -m || py < -m || px >= w + m || py >= h + m) continue;
        visible.push_back({px, py, sprite, Pixel(mark.colour, 1.0)});
        ringPixels += sprites.rings[sprite].size();
    }
    // For a 1000 x 800 frame the switch comes above 100000 ring pixels. Overlaps and pixels
    // outside the frame count too, so this is an estimate.
    const bool dots = ringPixels > area / 8;
    for (const Visible& v : visible) {
        if (dots) {
            if (v.px >= 0 && v.py >= 0 && v.px < w && v.py < h) pixels[static_cast<size_t>(v.py) * stride + v.px] = v.colour;
            continue;
        }
        for (const Offset& off : sprites.rings[v.sprite]) {
            const int qx = v.px + off.dx, qy = v.py + off.dy;
            if (qx < 0 || qy < 0 || qx >= w || qy >= h) continue;
            pixels[static_cast<size_t>(qy) * stride + qx] = v.colour;
        }
    }
}

// Searches a disc, not the whole square: starting at radius² + 1, radius 5 accepts squared
// distances up to 25 and rejects the corners at 50. The closest drawn pixel wins, the first one
// scanned on a tie, and -1 means none was found.
int32_t MapRaster::pick(int x, int y, int radius) const {
    int32_t best = -1;
    int bestDistance = radius * radius + 1;
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            const int qx = x + dx, qy = y + dy;
            if (qx < 0 || qy < 0 || qx >= width_ || qy >= height_) continue;
            const uint64_t key = keys_[static_cast<size_t>(qy) * width_ + qx];
            const int dist = dx * dx + dy * dy;
            // The low 32 bits of the key are the record number.
            if (key != 0 && dist < bestDistance) best = static_cast<int32_t>(key & 0xffffffffu), bestDistance = dist;
        }
    }
    return best;
}
