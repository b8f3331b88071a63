#include "tharnex/spatial_index.h"

#include <algorithm>

namespace tharnex {
namespace {
constexpr int64_t kMaxCells = 2'000'000;
}

SpatialGrid::SpatialGrid(const std::vector<Point>& points, int cellSize) : points_(points), cell_(std::max(1, cellSize)) {
    start_.assign(2, 0);
    if (points.empty()) return;
    int maxX = points[0].x, maxY = points[0].y, maxZ = points[0].z;
    minX_ = maxX, minY_ = maxY, minZ_ = maxZ;
    for (const Point& p : points) {
        minX_ = std::min<int>(minX_, p.x), maxX = std::max<int>(maxX, p.x);
        minY_ = std::min<int>(minY_, p.y), maxY = std::max<int>(maxY, p.y);
        minZ_ = std::min<int>(minZ_, p.z), maxZ = std::max<int>(maxZ, p.z);
    }
    const auto before = [](const Point& a, const Point& b) {
        return a.x != b.x ? a.x < b.x : (a.y != b.y ? a.y < b.y : a.z < b.z);
    };
    const int64_t columns = int64_t{maxX - minX_ + 1} * (maxY - minY_ + 1);
    if (columns <= kMaxCells && std::is_sorted(points.begin(), points.end(), before)) {
        nx_ = maxX - minX_ + 1;
        ny_ = maxY - minY_ + 1;
        columns_.assign(static_cast<size_t>(columns) + 1, 0);
        for (const Point& p : points) ++columns_[static_cast<size_t>(p.x - minX_) * ny_ + (p.y - minY_) + 1];
        for (size_t c = 0; c < static_cast<size_t>(columns); ++c) columns_[c + 1] += columns_[c];
        return;
    }
    // Damaged coordinates may spread over the whole 16-bit range: widen the cells until the
    // grid stays small.
    auto cells = [&] {
        const int64_t x = (maxX - minX_) / cell_ + 1, y = (maxY - minY_) / cell_ + 1, z = (maxZ - minZ_) / cell_ + 1;
        return x * y * z;
    };
    while (cells() > kMaxCells) cell_ *= 2;
    nx_ = (maxX - minX_) / cell_ + 1;
    ny_ = (maxY - minY_) / cell_ + 1;
    nz_ = (maxZ - minZ_) / cell_ + 1;
    const size_t total = static_cast<size_t>(nx_) * ny_ * nz_;
    start_.assign(total + 1, 0);
    // The cells are worked out twice rather than kept: a page of fresh memory costs more here
    // than the arithmetic.
    const auto cellOfPoint = [&](const Point& p) {
        return (static_cast<size_t>(cellOf(p.z, minZ_, nz_)) * ny_ + cellOf(p.y, minY_, ny_)) * nx_ +
               cellOf(p.x, minX_, nx_);
    };
    for (const Point& p : points) ++start_[cellOfPoint(p) + 1];
    for (size_t c = 0; c < total; ++c) start_[c + 1] += start_[c];
    order_.resize(points.size());
    // Each cell's next free entry, kept in its own start slot and put back afterwards.
    for (size_t i = 0; i < points.size(); ++i) order_[start_[cellOfPoint(points[i])]++] = static_cast<uint32_t>(i);
    for (size_t c = total; c > 0; --c) start_[c] = start_[c - 1];
    start_[0] = 0;
}

}  // namespace tharnex
