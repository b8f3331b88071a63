#pragma once
// Draws the flat map with QPainter on any paint device (SVG, PDF, image, widget). The painter's
// units are millimetres: every size below is one, and fonts are sized to the device so a
// label is as tall on a poster as in a picture. QtGui only.
#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

#include <string>
#include <vector>

#include "starmap/chart_data.h"
#include "starmap/hex_grid.h"

class QFontMetricsF;
class QPainter;
class QPaintDevice;

namespace chart {

struct ChartStyle {
    Grid grid = Grid::kHex;
    double cell = 8;             // hex side (or square side), mm
    bool hexNumbers = true;
    bool profiles = false;       // the main world's code under the name
    bool regions = true;         // powers' regions and borders
    double jump = 0;             // jump lanes up to this many parsecs; 0 none
    Subsectors subsectors;       // outlined and lettered
    bool subsectorLetters = true;
};

// A block of cells of the chart's grid; cols or rows 0 = to the grid's edge.
struct CellWindow {
    int col = 0, row = 0, cols = 0, rows = 0;
};

// Everything worked out once for a chart and a style: the grid, the holdings and borders,
// the lanes and the places of the labels. Drawing a window of it is cheap, so a booklet
// prepares once and draws every page from it.
struct PreparedChart {
    const ChartData* data = nullptr;
    ChartStyle style;
    GridGeometry grid;
    std::vector<int> cellSystem;              // system index per cell, -1 empty
    std::vector<int> owner;                   // holder per cell, -1 none
    std::vector<ChartLane> lanes;
    struct Label {
        RectMm rect;
        QString text;
        bool small = false;                   // the profile line, not a name
    };
    std::vector<Label> labels;
    std::vector<std::string> subsectorNames;  // by subsector index, row by row
    int cellIndex(Cell c) const { return c.row * grid.cols + c.col; }
    CellWindow clamp(CellWindow w) const;
};

// Label widths are measured with `device`'s fonts (a printer's and a screen's differ a little).
PreparedChart PrepareChart(const ChartData& data, const ChartStyle& style, QPaintDevice* device);

// The size of a window's map in mm.
double WindowWidth(const PreparedChart& chart, CellWindow window);
double WindowHeight(const PreparedChart& chart, CellWindow window);

// The map of `window`, its top left corner at the painter's origin.
void DrawMap(QPainter& painter, const PreparedChart& chart, CellWindow window);
// The part of `window` under `visible` (mm from the window's top left), one cell more all round,
// and where that part's top left lies in the window; nullopt when nothing is under it.
struct VisiblePart {
    CellWindow cells;
    double x = 0, y = 0;
};
std::optional<VisiblePart> VisibleCells(const PreparedChart& chart, CellWindow window, RectMm visible);
// The cell under a point (mm from the whole grid's top left), if it is inside the grid.
std::optional<Cell> CellAtPoint(const PreparedChart& chart, PointMm point);

// The key below a map: symbols, star classes and powers shown in `window`, the scale and where
// the grid lies in the sector. Returns the height used, which LegendHeight tells beforehand.
double DrawLegend(QPainter& painter, const PreparedChart& chart, CellWindow window, double width);
double LegendHeight(const PreparedChart& chart, CellWindow window, double width);

// A whole picture: title, map of the window, legend. Sizes in mm.
struct PageSize {
    double width = 0, height = 0;
};
PageSize PictureSize(const PreparedChart& chart, CellWindow window);
// `visible`, in the picture's mm, limits the map drawn to the cells it shows (a poster's tile).
void DrawPicture(QPainter& painter, const PreparedChart& chart, CellWindow window, const RectMm* visible = nullptr);

// Qt sets type in whole units of the painter, and ours are millimetres: so text is set
// kTextScale times larger in a painter scaled down as much. Every text of the map goes through
// these. MillimetreFont is a font `mm` high so set, on the device's resolution.
inline constexpr double kTextScale = 64;
QFont MillimetreFont(double mm, const QPaintDevice* device, bool bold = false);
void DrawTextMm(QPainter& painter, const QRectF& box, int flags, const QString& text);
double TextWidthMm(const QFontMetricsF& metrics, const QString& text);
QString ElidedMm(const QFontMetricsF& metrics, const QString& text, double width);
QRectF TextBoundsMm(const QFontMetricsF& metrics, const QRectF& box, int flags, const QString& text);

// Colours of the map: the star map's own for stars and powers.
QColor StarColour(int type);
QColor PowerColour(int race);

}  // namespace chart
