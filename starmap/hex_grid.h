#pragma once
// The flat map's grid: hexes or squares, one per parsec cell, in millimetres on the page. Hexes
// have flat tops and stand in columns; every second column sits half a hex lower, and a hex is
// named by its column and row counted from 1 at the top left ("0304": column 3, row 4), the way
// printed sector maps number them. Row 1 is the highest Y, so north stays up as on the star map.
// No Qt.
#include <array>
#include <string>
#include <vector>

namespace chart {

enum class Grid { kHex, kSquare };

struct PointMm {
    double x = 0, y = 0;
};

struct RectMm {
    double x = 0, y = 0, w = 0, h = 0;
    double right() const { return x + w; }
    double bottom() const { return y + h; }
    bool intersects(const RectMm& o) const {
        return x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom();
    }
};

// A cell of the grid, 0-based; column 0 row 0 is hex "0101".
struct Cell {
    int col = 0, row = 0;
    bool operator==(const Cell&) const = default;
};

struct GridGeometry {
    Grid grid = Grid::kHex;
    double size = 10;  // hex: side (= circumradius); square: side; millimetres
    int cols = 1, rows = 1;

    double cellWidth() const;   // across a cell
    double cellHeight() const;  // top to bottom of a cell
    double width() const;       // of the whole grid
    double height() const;
    PointMm centre(Cell c) const;
    // Corners clockwise from the left (hex: 6, square: 4).
    std::vector<PointMm> corners(Cell c) const;
    // The neighbours sharing an edge, in the order of the edges from corners[i] to corners[i+1];
    // outside the grid too (the caller checks).
    std::vector<Cell> neighbours(Cell c) const;
    // Steps between two cells through neighbours.
    int steps(Cell a, Cell b) const;
};

// "0304"; three digits a part once the grid has 100 columns or rows.
std::string HexName(Cell c, int digits = 2);
int HexDigits(int cols, int rows);

// Subsectors: blocks of cols x rows cells from the top left, lettered A, B, ... row by row
// (then AA, AB, ... past Z).
struct Subsectors {
    int cols = 8, rows = 10;
    int across(int gridCols) const { return (gridCols + cols - 1) / cols; }
    int down(int gridRows) const { return (gridRows + rows - 1) / rows; }
};
std::string SubsectorLetter(int index);

}  // namespace chart
