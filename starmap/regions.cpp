/*
 * Turns a chart's systems into the political layer of the map and into jump lanes. ChartGrid sizes
 * the grid, Holdings assigns its cells to owners, and Borders walks that result for edges, so the
 * three run in this order on the same geometry. JumpLanes stands apart and works on the systems'
 * own coordinates, not on cells.
 */
#include "starmap/regions.h"

#include <cmath>
#include <map>

namespace chart {

// Rows grow downwards while Y grows upwards: with minX -3 and maxY 10, a system at (2, 7) lands in
// column 5, row 3.
Cell CellOf(const ChartData& chart, const ChartSystem& s) { return {s.x - chart.minX, chart.maxY - s.y}; }

GridGeometry ChartGrid(const ChartData& chart, Grid grid, double size) {
    GridGeometry g;
    g.grid = grid;
    g.size = size;
    g.cols = chart.systems.empty() ? 1 : chart.maxX - chart.minX + 1;
    g.rows = chart.systems.empty() ? 1 : chart.maxY - chart.minY + 1;
    return g;
}

OwnerGrid Holdings(const ChartData& chart, const GridGeometry& grid) {
    OwnerGrid held;
    held.cols = grid.cols, held.rows = grid.rows;
    const size_t cells = static_cast<size_t>(grid.cols) * static_cast<size_t>(grid.rows);
    held.owner.assign(cells, -1);
    std::vector<bool> occupied(cells, false);
    auto index = [&](Cell c) { return static_cast<size_t>(c.row) * static_cast<size_t>(grid.cols) + static_cast<size_t>(c.col); };
    auto inside = [&](Cell c) { return c.col >= 0 && c.row >= 0 && c.col < grid.cols && c.row < grid.rows; };
    for (const auto& s : chart.systems) {
        const Cell c = CellOf(chart, s);
        if (!inside(c)) continue;
        // Marked even when the system has no owner, so the second pass does not hand its cell to a
        // neighbour.
        occupied[index(c)] = true;
        held.owner[index(c)] = s.owner;
    }
    // Empty cells next to one power's systems join it; next to two, they stay open.
    std::vector<int> grown = held.owner;
    for (int row = 0; row < grid.rows; ++row)
        for (int col = 0; col < grid.cols; ++col) {
            const Cell c{col, row};
            if (occupied[index(c)]) continue;
            int owner = -1;
            bool contested = false;
            for (const Cell n : grid.neighbours(c)) {
                // Only occupied neighbours count, so a cell filled in this pass does not pass its
                // owner on and a realm grows by one cell at most.
                if (!inside(n) || !occupied[index(n)]) continue;
                const int o = held.owner[index(n)];
                if (o < 0) continue;
                // Sticks once set: neighbours held by 2, 5 and 2 leave the cell open.
                if (owner >= 0 && o != owner) contested = true;
                owner = o;
            }
            grown[index(c)] = contested ? -1 : owner;
        }
    held.owner = std::move(grown);
    return held;
}

std::vector<BorderEdge> Borders(const OwnerGrid& held, const GridGeometry& grid) {
    std::vector<BorderEdge> edges;
    for (int row = 0; row < held.rows; ++row)
        for (int col = 0; col < held.cols; ++col) {
            const Cell c{col, row};
            const int o = held.at(c);
            if (o < 0) continue;
            const auto near = grid.neighbours(c);
            // at() answers -1 off the grid, so the map's rim gets edges too. Where two powers
            // touch, each adds its own edge.
            for (size_t e = 0; e < near.size(); ++e)
                if (held.at(near[e]) != o) edges.push_back({c, static_cast<int>(e), o});
        }
    return edges;
}

std::vector<ChartLane> JumpLanes(const ChartData& chart, double jump) {
    std::vector<ChartLane> lanes;
    if (jump <= 0) return lanes;
    // Systems bucketed by cells of the jump's size: a pair lies in the same or a next bucket.
    const int reach = static_cast<int>(std::ceil(jump));
    std::map<std::pair<int, int>, std::vector<int32_t>> buckets;
    // floor, because integer division rounds towards zero: with a reach of 3, x = -1 belongs in
    // bucket -1, not in bucket 0 beside 0 to 2.
    auto key = [&](int v) { return static_cast<int>(std::floor(static_cast<double>(v) / reach)); };
    for (size_t i = 0; i < chart.systems.size(); ++i)
        buckets[{key(chart.systems[i].x), key(chart.systems[i].y)}].push_back(static_cast<int32_t>(i));
    const double limit = jump * jump;
    for (size_t i = 0; i < chart.systems.size(); ++i) {
        const auto& a = chart.systems[i];
        for (int by = key(a.y) - 1; by <= key(a.y) + 1; ++by)
            for (int bx = key(a.x) - 1; bx <= key(a.x) + 1; ++bx) {
                const auto it = buckets.find({bx, by});
                if (it == buckets.end()) continue;
                for (int32_t j : it->second) {
                    // Each pair is met from both ends; keeping i < j records it once and drops the
                    // system itself.
                    if (j <= static_cast<int32_t>(i)) continue;
                    const auto& b = chart.systems[static_cast<size_t>(j)];
                    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
                    // Compared squared and inclusive: a jump of 5 with offsets 3, 4, 0 gives 25 <=
                    // 25, a lane. Z is not bucketed, so it counts only here.
                    if (dx * dx + dy * dy + dz * dz <= limit) lanes.push_back({static_cast<int32_t>(i), j, 0});
                }
            }
    }
    return lanes;
}

}  // namespace chart
