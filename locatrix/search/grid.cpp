/*
 * Sorts system numbers into cubic blocks with a counting sort: one pass counts the systems per
 * block, a running sum turns the counts into starts, and a second pass places the numbers. The
 * block formula has to match the one in forEachWithin, where x runs fastest.
 */
#include "locatrix/search/grid.h"

#include <algorithm>

namespace locatrix {

SpatialGrid BuildGrid(const BigVector<int16_t>& x, const BigVector<int16_t>& y, const BigVector<int16_t>& z) {
    SpatialGrid g;
    if (x.empty()) {
        // nx stays 0 here, which makes forEachWithin return at once.
        g.begin.assign(1, 0);
        return g;
    }
    const auto [minX, maxX] = std::minmax_element(x.begin(), x.end());
    const auto [minY, maxY] = std::minmax_element(y.begin(), y.end());
    const auto [minZ, maxZ] = std::minmax_element(z.begin(), z.end());
    g.minX = *minX, g.minY = *minY, g.minZ = *minZ;
    // Blocks of 4 cells hold a handful of systems in a dense sector; a merged sector with
    // systems far apart gets larger blocks so the grid stays small.
    auto blocks = [&](int edge) {
        // A span of 10 cells with an edge of 4 gives 10 / 4 + 1 = 3 blocks. The product needs 64
        // bits: full int16_t spans give 16384 blocks a side.
        const int64_t bx = (*maxX - *minX) / edge + 1, by = (*maxY - *minY) / edge + 1, bz = (*maxZ - *minZ) / edge + 1;
        return bx * by * bz;
    };
    while (blocks(g.block) > (int64_t{1} << 22)) g.block *= 2;
    g.nx = (*maxX - *minX) / g.block + 1;
    g.ny = (*maxY - *minY) / g.block + 1;
    g.nz = (*maxZ - *minZ) / g.block + 1;
    const size_t n = static_cast<size_t>(g.nx) * g.ny * g.nz;
    std::vector<uint32_t> blockOf(x.size());
    g.begin.assign(n + 1, 0);
    for (size_t s = 0; s < x.size(); ++s) {
        const size_t b = (static_cast<size_t>((z[s] - g.minZ) / g.block) * g.ny + (y[s] - g.minY) / g.block) * g.nx +
                         (x[s] - g.minX) / g.block;
        blockOf[s] = static_cast<uint32_t>(b);
        ++g.begin[b + 1];
    }
    for (size_t b = 0; b < n; ++b) g.begin[b + 1] += g.begin[b];
    g.systems.resize(x.size());
    // A working copy, because begin must keep the starts while these advance.
    std::vector<int64_t> next(g.begin.begin(), g.begin.end() - 1);
    for (size_t s = 0; s < x.size(); ++s) g.systems[static_cast<size_t>(next[blockOf[s]]++)] = static_cast<int32_t>(s);
    return g;
}

}  // namespace locatrix
