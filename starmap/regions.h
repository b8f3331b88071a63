#pragma once
// The political map: which power holds each cell, and the edges where holdings meet. A system
// belongs to the owner of its largest colony; an empty cell beside the systems of one power
// belongs to it too, so a realm reads as one region, while an empty cell between two powers
// stays open. No Qt.
#include <vector>

#include "starmap/chart_data.h"
#include "starmap/hex_grid.h"

namespace chart {

// The cell a system of the chart stands in (column from the lowest X, row from the highest Y).
Cell CellOf(const ChartData& chart, const ChartSystem& s);
// The grid spanning the chart's cells.
GridGeometry ChartGrid(const ChartData& chart, Grid grid, double size);

struct OwnerGrid {
    int cols = 0, rows = 0;
    std::vector<int> owner;  // per cell, row-major; -1 held by no power
    int at(Cell c) const {
        if (c.col < 0 || c.row < 0 || c.col >= cols || c.row >= rows) return -1;
        return owner[static_cast<size_t>(c.row) * static_cast<size_t>(cols) + static_cast<size_t>(c.col)];
    }
};
OwnerGrid Holdings(const ChartData& chart, const GridGeometry& grid);

// One edge of a held cell whose neighbour is held by someone else (or by no one).
struct BorderEdge {
    Cell cell;
    int edge = 0;   // from corners[edge] to corners[edge + 1]
    int owner = 0;  // the holder of `cell`
};
std::vector<BorderEdge> Borders(const OwnerGrid& holdings, const GridGeometry& grid);

// Jump lanes: every pair of the chart's systems at most `jump` parsecs apart (the sector's own
// distance between cells, Z included), each pair once.
std::vector<ChartLane> JumpLanes(const ChartData& chart, double jump);

}  // namespace chart
