/*
 * Turns 0-based column and row indices into millimetre positions, neighbours, distances and
 * printed names, for a square grid or a hex grid with flat-topped cells. Every hex calculation
 * rests on one layout rule: odd 0-based columns sit half a cell lower. Nothing here checks that a
 * cell lies inside the grid.
 */
#include "starmap/hex_grid.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>

namespace chart {
namespace {

constexpr double kSqrt3 = 1.7320508075688772;

bool Lowered(int col) { return (col & 1) != 0; }  // 0-based odd = the printed even columns

}  // namespace

double GridGeometry::cellWidth() const { return grid == Grid::kHex ? 2 * size : size; }
double GridGeometry::cellHeight() const { return grid == Grid::kHex ? kSqrt3 * size : size; }

double GridGeometry::width() const {
    if (grid == Grid::kSquare) return cols * size;
    // Hex columns overlap by half a side, so each adds 1.5 sides: 8 columns of side 8 take 96 + 4
    // = 100 mm.
    return 1.5 * size * cols + 0.5 * size;
}

double GridGeometry::height() const {
    if (grid == Grid::kSquare) return rows * size;
    return cellHeight() * (rows + (cols > 1 ? 0.5 : 0.0));
}

PointMm GridGeometry::centre(Cell c) const {
    if (grid == Grid::kSquare) return {(c.col + 0.5) * size, (c.row + 0.5) * size};
    const double h = cellHeight();
    return {size + 1.5 * size * c.col, h * (c.row + 0.5 + (Lowered(c.col) ? 0.5 : 0.0))};
}

// Corner i and the next one, wrapping round, bound the edge shared with neighbour i, so this order
// must match neighbours().
std::vector<PointMm> GridGeometry::corners(Cell c) const {
    const PointMm m = centre(c);
    if (grid == Grid::kSquare) {
        const double r = size / 2;
        return {{m.x - r, m.y + r}, {m.x - r, m.y - r}, {m.x + r, m.y - r}, {m.x + r, m.y + r}};
    }
    const double h = cellHeight() / 2;
    return {{m.x - size, m.y},        {m.x - size / 2, m.y - h}, {m.x + size / 2, m.y - h},
            {m.x + size, m.y},        {m.x + size / 2, m.y + h}, {m.x - size / 2, m.y + h}};
}

std::vector<Cell> GridGeometry::neighbours(Cell c) const {
    if (grid == Grid::kSquare)
        return {{c.col - 1, c.row}, {c.col, c.row - 1}, {c.col + 1, c.row}, {c.col, c.row + 1}};
    // Edges from the left corner clockwise: upper left, top, upper right, lower right, bottom,
    // lower left. A lowered column's side neighbours are its own row and the one below.
    const int up = Lowered(c.col) ? c.row : c.row - 1;
    const int down = up + 1;
    return {{c.col - 1, up}, {c.col, c.row - 1}, {c.col + 1, up},
            {c.col + 1, down}, {c.col, c.row + 1}, {c.col - 1, down}};
}

int GridGeometry::steps(Cell a, Cell b) const {
    if (grid == Grid::kSquare) return std::abs(a.col - b.col) + std::abs(a.row - b.row);
    // Offset columns to axial coordinates, then the hex distance.
    auto axial = [](Cell c) { return std::array<int, 2>{c.col, c.row - (c.col - (c.col & 1)) / 2}; };
    // From (0,0) to (1,1) the axial differences are -1 and -1, giving (1 + 1 + 2) / 2 = 2 steps.
    const auto p = axial(a), q = axial(b);
    const int dq = p[0] - q[0], dr = p[1] - q[1];
    return (std::abs(dq) + std::abs(dr) + std::abs(dq + dr)) / 2;
}

// digits is a minimum width: column 0, row 9 with 2 digits gives "0110", but larger numbers are
// not cut.
std::string HexName(Cell c, int digits) { return fmt::format("{:0{}}{:0{}}", c.col + 1, digits, c.row + 1, digits); }

int HexDigits(int cols, int rows) { return cols > 99 || rows > 99 ? 3 : 2; }

std::string SubsectorLetter(int index) {
    if (index < 26) return std::string(1, static_cast<char>('A' + index));
    // The -1 is there because no letter stands for zero: 25 is "Z", 26 is "AA".
    return SubsectorLetter(index / 26 - 1) + static_cast<char>('A' + index % 26);
}

}  // namespace chart
