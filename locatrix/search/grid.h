#pragma once
// Systems bucketed by blocks of cells, so a distance query visits only the blocks that reach
// the sphere instead of every system of the sector.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "locatrix/search/big_vector.h"

namespace locatrix {

struct SpatialGrid {
    int block = 4;  // edge of a block in cells (parsecs)
    int minX = 0, minY = 0, minZ = 0;
    int nx = 0, ny = 0, nz = 0;
    BigVector<int64_t> begin;    // per block, into systems; one more at the end
    BigVector<int32_t> systems;  // system numbers block by block

    // Calls f(system, squared distance) for every system whose cell lies within radius
    // parsecs (inclusive) of (cx, cy, cz).
    template <typename F>
    void forEachWithin(const int16_t* xs, const int16_t* ys, const int16_t* zs, double cx, double cy, double cz,
                       double radius, F&& f) const;
};

SpatialGrid BuildGrid(const BigVector<int16_t>& x, const BigVector<int16_t>& y, const BigVector<int16_t>& z);

template <typename F>
void SpatialGrid::forEachWithin(const int16_t* xs, const int16_t* ys, const int16_t* zs, double cx, double cy,
                                double cz, double radius, F&& f) const {
    if (nx == 0 || radius < 0) return;
    auto blockOf = [&](double v, int min, int n) {
        const double b = (v - min) / block;
        if (b < 0) return -1;
        if (b >= n) return n;
        return static_cast<int>(b);
    };
    const int x0 = std::max(0, blockOf(cx - radius, minX, nx)), x1 = std::min(nx - 1, blockOf(cx + radius, minX, nx));
    const int y0 = std::max(0, blockOf(cy - radius, minY, ny)), y1 = std::min(ny - 1, blockOf(cy + radius, minY, ny));
    const int z0 = std::max(0, blockOf(cz - radius, minZ, nz)), z1 = std::min(nz - 1, blockOf(cz + radius, minZ, nz));
    const double r2 = radius * radius;
    for (int bz = z0; bz <= z1; ++bz)
        for (int by = y0; by <= y1; ++by)
            for (int bx = x0; bx <= x1; ++bx) {
                const size_t b = (static_cast<size_t>(bz) * ny + by) * nx + bx;
                for (int64_t k = begin[b]; k < begin[b + 1]; ++k) {
                    const int32_t s = systems[static_cast<size_t>(k)];
                    const double dx = xs[s] - cx, dy = ys[s] - cy, dz = zs[s] - cz;
                    const double d2 = dx * dx + dy * dy + dz * dz;
                    if (d2 <= r2) f(s, d2);
                }
            }
}

}  // namespace locatrix
