#pragma once
// A uniform grid over integer coordinates (parsec cells of a sector): points are bucketed by
// cell once, then every query visits only the cells its sphere touches.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

namespace tharnex {

struct Point {
    int16_t x = 0, y = 0, z = 0;
};

inline double Distance(const Point& a, const Point& b) {
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

class SpatialGrid {
public:
    // cellSize in parsecs; the grid never holds more than about two million cells, whatever
    // the spread of the coordinates.
    SpatialGrid(const std::vector<Point>& points, int cellSize);

    // Calls visit(index, distance) for every point within radius of centre, of those with x in
    // [xLow, xHigh] (a slab, so two threads can share the work).
    template <typename Visit>
    void query(const Point& centre, double radius, Visit&& visit, int xLow = INT_MIN, int xHigh = INT_MAX) const {
        if (points_.empty() || radius < 0) return;
        const int r = static_cast<int>(std::ceil(radius));
        // Squared distances beyond this have a root beyond the radius, however it rounds: the
        // root is taken only for the points that may be within.
        const double above = std::nextafter(radius, INFINITY);
        const double far = std::nextafter(above * above, INFINITY);
        const auto consider = [&](uint32_t index, const Point& p) {
            if (p.x < xLow || p.x > xHigh) return;
            const double px = centre.x - p.x, py = centre.y - p.y, pz = centre.z - p.z;
            const double squared = px * px + py * py + pz * pz;  // exact: small integers
            if (squared > far) return;
            const double d = std::sqrt(squared);  // as Distance rounds it
            if (d <= radius) visit(index, d);
        };
        if (!columns_.empty()) {
            const int x0 = std::max({centre.x - r, minX_, xLow}), x1 = std::min({centre.x + r, minX_ + nx_ - 1, xHigh});
            const int y0 = std::max(centre.y - r, minY_), y1 = std::min(centre.y + r, minY_ + ny_ - 1);
            for (int x = x0; x <= x1; ++x) {
                const double dx = centre.x - x;
                for (int y = y0; y <= y1; ++y) {
                    const double dy = centre.y - y;
                    if (dx * dx + dy * dy > far) continue;
                    const size_t column = static_cast<size_t>(x - minX_) * ny_ + (y - minY_);
                    const auto first = points_.begin() + columns_[column];
                    const auto last = points_.begin() + columns_[column + 1];
                    const auto below = [](const Point& p, int z) { return p.z < z; };
                    auto it = std::lower_bound(first, last, centre.z - r, below);
                    for (; it != last && it->z <= centre.z + r; ++it) {
                        consider(static_cast<uint32_t>(it - points_.begin()), *it);
                    }
                }
            }
            return;
        }
        const int cx0 = cellOf(centre.x - r, minX_, nx_), cx1 = cellOf(centre.x + r, minX_, nx_);
        const int cy0 = cellOf(centre.y - r, minY_, ny_), cy1 = cellOf(centre.y + r, minY_, ny_);
        const int cz0 = cellOf(centre.z - r, minZ_, nz_), cz1 = cellOf(centre.z + r, minZ_, nz_);
        // Cells wholly outside the sphere are skipped (with a parsec to spare against rounding).
        const double reach = (radius + 1) * (radius + 1);
        for (int cz = cz0; cz <= cz1; ++cz) {
            const double dz = gap(centre.z, cz, minZ_);
            for (int cy = cy0; cy <= cy1; ++cy) {
                const double dy = gap(centre.y, cy, minY_);
                if (dz * dz + dy * dy > reach) continue;
                for (int cx = cx0; cx <= cx1; ++cx) {
                    const double dx = gap(centre.x, cx, minX_);
                    if (dz * dz + dy * dy + dx * dx > reach) continue;
                    const size_t cell = (static_cast<size_t>(cz) * ny_ + cy) * nx_ + cx;
                    for (uint32_t k = start_[cell]; k < start_[cell + 1]; ++k) consider(order_[k], points_[order_[k]]);
                }
            }
        }
    }

private:
    // Distance along one axis from a coordinate to the nearest coordinate of cell c.
    double gap(int coordinate, int c, int minimum) const {
        const int low = minimum + c * cell_, high = low + cell_ - 1;
        return coordinate < low ? low - coordinate : (coordinate > high ? coordinate - high : 0);
    }
    int cellOf(int coordinate, int minimum, int cells) const {
        const int c = (coordinate - minimum) / cell_;
        return c < 0 ? 0 : (c >= cells ? cells - 1 : c);
    }

    const std::vector<Point>& points_;
    int cell_ = 1;
    int minX_ = 0, minY_ = 0, minZ_ = 0;
    int nx_ = 1, ny_ = 1, nz_ = 1;
    std::vector<uint32_t> start_;  // first entry of each cell in order_, plus an end marker
    std::vector<uint32_t> order_;  // point indices grouped by cell
    // Points sorted by x, then y, then z (a sector as the generator writes it) need no cells:
    // each one-parsec (x, y) column is a run of them, from columns_[column] on; nx_ and ny_
    // then count parsecs.
    std::vector<uint32_t> columns_;
};

}  // namespace tharnex
