/*
 * Lays out a sector chart and paints it in millimetres. PrepareChart does the work that depends on
 * the whole chart: it builds the grid, finds the system of each cell, gathers regions and lanes,
 * names the subsectors and places the labels. The drawing functions then read that result without
 * changing it, so a window or a poster tile shows the same labels in the same places as the full
 * map. DrawPicture puts the title, DrawMap and DrawLegend together, and PictureSize must agree
 * with it on the layout. Marks and type share one unit, given by Scale.
 */
#include "starmap/chart_render.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <tuple>

#include "sector/star_legend.h"
#include "sector/tables.h"
#include "starmap/interchange.h"
#include "starmap/labels.h"
#include "starmap/map_model.h"
#include "starmap/regions.h"

namespace chart {
namespace {

// Where the marks of a system sit in its cell, in cell sizes from the centre (y down).
constexpr double kHexNumberY = -0.68, kHexNumberFont = 0.13;
constexpr double kPortY = -0.38, kPortFont = 0.26;
constexpr double kStarY = -0.04, kStarRadius = 0.13;
// Each side of the star has an inner and an outer slot, 0.40 and 0.62 from the centre. At a size
// of 0.16 they leave a gap of 0.06 between two symbols.
constexpr double kSymbolX[2] = {0.40, 0.62}, kSymbolSize = 0.16;
constexpr double kNameY = 0.30, kNameFont = 0.22;
constexpr double kProfileY = 0.56, kProfileFont = 0.15;
constexpr double kSquareShrink = 0.72;  // a square cell is narrower than a hex of the same side

const QColor kInk(40, 40, 48);
const QColor kGridInk(150, 156, 170);
const QColor kFaint(120, 124, 134);
const QColor kWaterBlue(40, 110, 220);
const QColor kNativeGreen(30, 150, 60);
const QColor kCapitalRed(200, 30, 40);

QPointF Pt(PointMm p) { return {p.x, p.y}; }

// The unit of marks, type and line widths: a hex's side, or 0.72 of a square's, so a 10 mm square
// is drawn with marks for 7.2 mm. Measuring and drawing must both go through it, or labels would
// avoid the wrong places.
double Scale(const ChartStyle& s) { return s.grid == Grid::kHex ? s.cell : s.cell * kSquareShrink; }

// A point in the cell given as an offset from its centre in Scale units, with y growing downwards.
QPointF Mark(const GridGeometry& g, const ChartStyle& s, Cell c, double dx, double dy) {
    const PointMm m = g.centre(c);
    const double k = Scale(s);
    return {m.x + dx * k, m.y + dy * k};
}

// The grade counts from 1, so 1 gives A and 2 gives B. A grade outside the range gives an empty
// text instead of reading past the letters.
QString PortLetter(int starport) {
    static const char* letters = "ABCDX";
    if (starport < starport::kExcellent || starport > starport::kNone) return {};
    return QString(QChar(letters[starport - 1]));
}

// A label's width with room to spare: another renderer's fonts (an SVG viewer's) may set the
// same text a little wider than our measure.
double Padded(double width, double cell) { return width * 1.04 + 0.02 * cell; }

// The box of a text centred on x with its middle at y.
RectMm TextBox(double x, double y, double width, double height) { return {x - width / 2, y - height / 2, width, height}; }

// The boxes that labels have to keep clear of. They repeat the positions used by DrawStar,
// DrawSymbols and DrawMap, so a mark that is moved there must be moved here as well.
std::vector<RectMm> MarksOf(const PreparedChart& c, const ChartSystem& s, Cell cell) {
    const double k = Scale(c.style);
    std::vector<RectMm> marks;
    const QPointF star = Mark(c.grid, c.style, cell, 0, kStarY);
    // The primary and its companions peeking out up and to the right.
    const double r = kStarRadius * k * 1.1;
    // Sized for three stars: the farthest companion sits 1.5 radii right and 1.1 up with a radius
    // of 0.6, so it reaches 2.1 right and 1.7 up. The box runs from -1 to 2.1 across and from -1.7
    // to 1 down, with a tenth to spare.
    marks.push_back({star.x() - r, star.y() - 1.7 * r, 3.1 * r, 2.7 * r});
    // One box serves the port letter, the capital's star at -0.3 and the base's square at 0.3, and
    // is reserved in full when just one of them is there.
    if (s.starport > 0 || s.capital || s.naval_base || s.military_base || s.fleet_base) {
        const QPointF port = Mark(c.grid, c.style, cell, 0, kPortY);
        marks.push_back(TextBox(port.x(), port.y(), 0.9 * k, kPortFont * k * 1.1));
    }
    if (s.stacked > 0) {
        const QPointF at = Mark(c.grid, c.style, cell, 0.55, kNameY + 0.22);
        marks.push_back(TextBox(at.x(), at.y(), 0.35 * k, kProfileFont * k * 1.1));
    }
    // Left holds water and belt, right holds gas giant and native race. Either symbol reserves
    // both slots of its side: the box is centred at 0.51 and 0.38 wide, so it covers 0.32 to 0.70.
    const bool side[2] = {s.belt || s.water, s.gas_giant || s.native_race};
    for (int i = 0; i < 2; ++i) {
        if (!side[i]) continue;
        const double sx = (i == 0 ? -1 : 1) * (kSymbolX[0] + kSymbolX[1]) / 2;
        const QPointF at = Mark(c.grid, c.style, cell, sx, kStarY);
        marks.push_back(TextBox(at.x(), at.y(), (kSymbolX[1] - kSymbolX[0] + kSymbolSize) * k, kSymbolSize * k));
    }
    return marks;
}

// Systems in the order their labels are placed: the weightiest first.
std::vector<int> LabelOrder(const ChartData& d) {
    std::vector<int> order(d.systems.size());
    std::iota(order.begin(), order.end(), 0);
    // False sorts before true, hence the negations: capitals come first, then inhabited main
    // worlds, then systems with a name. The index comes last, so no two systems compare equal and
    // the order is the same on each run.
    auto weight = [&](int i) {
        const auto& s = d.systems[static_cast<size_t>(i)];
        const bool inhabited = s.main && display::IsInhabited(*s.main);
        return std::make_tuple(!s.capital, !inhabited, s.name.empty(), i);
    };
    std::sort(order.begin(), order.end(), [&](int a, int b) { return weight(a) < weight(b); });
    return order;
}

std::string SubsectorName(const PreparedChart& c, int sub) {
    // A subsector is named after its weightiest named system.
    const auto& ss = c.style.subsectors;
    const int across = ss.across(c.grid.cols);
    // Subsectors are numbered along the rows. With 4 across and 8 x 10 cells each, number 9 is the
    // second in the third row and starts at column 8, row 20.
    const int c0 = (sub % across) * ss.cols, r0 = (sub / across) * ss.rows;
    const ChartSystem* best = nullptr;
    // Here the larger tuple wins: capital, then inhabited, then the population figure. A system
    // without a main world counts as -1, below a population of 0, and the negated record lets the
    // earlier system win a tie.
    auto weight = [](const ChartSystem& s) {
        const bool inhabited = s.main && display::IsInhabited(*s.main);
        const int people = s.main ? s.main->population : -1;
        return std::make_tuple(s.capital, inhabited, people, -s.record);
    };
    // Subsectors at the right and lower edge may be cut short by the grid, so both loops stop
    // there.
    for (int row = r0; row < std::min(r0 + ss.rows, c.grid.rows); ++row)
        for (int col = c0; col < std::min(c0 + ss.cols, c.grid.cols); ++col) {
            const int i = c.cellSystem[static_cast<size_t>(c.cellIndex({col, row}))];
            if (i < 0) continue;
            const auto& s = c.data->systems[static_cast<size_t>(i)];
            if (s.name.empty()) continue;
            if (!best || weight(s) > weight(*best)) best = &s;
        }
    return best ? best->name : std::string();
}

// Collects what must stay uncovered, offers one or more boxes for each label and keeps the texts
// for which a place was found. The grid and the style must already be set in the chart.
void PlaceLabels(PreparedChart& c, QPaintDevice* device) {
    const double k = Scale(c.style);
    const QFont nameFont = MillimetreFont(kNameFont * k, device);
    const QFont smallFont = MillimetreFont(kProfileFont * k, device);
    const QFontMetricsF names(nameFont, device), smalls(smallFont, device);

    std::vector<RectMm> obstacles;
    const ChartData& d = *c.data;
    // Marks of the whole chart go in before a single label is offered, so a long name also keeps
    // clear of its neighbours' symbols.
    for (const auto& s : d.systems) {
        const auto marks = MarksOf(c, s, CellOf(d, s));
        obstacles.insert(obstacles.end(), marks.begin(), marks.end());
    }
    if (c.style.hexNumbers)
        for (int row = 0; row < c.grid.rows; ++row)
            for (int col = 0; col < c.grid.cols; ++col) {
                const QPointF at = Mark(c.grid, c.style, {col, row}, 0, kHexNumberY);
                obstacles.push_back(TextBox(at.x(), at.y(), 0.6 * k, kHexNumberFont * k));
            }

    // The two lists run in step: texts[i][j] is what is drawn if request i gets its place j.
    // Whatever is added to one must be added to the other.
    std::vector<LabelRequest> requests;
    std::vector<std::vector<PreparedChart::Label>> texts;
    const double height = kNameFont * k * 1.15;
    for (int i : LabelOrder(d)) {
        const auto& s = d.systems[static_cast<size_t>(i)];
        const QPointF at = Mark(c.grid, c.style, CellOf(d, s), 0, kNameY);
        LabelRequest request;
        std::vector<PreparedChart::Label> options;
        const QString full = QString::fromStdString(s.label());
        // The whole name, then shortened to the cell's width, then to a little less.
        for (double limit : {1e9, 1.6 * k, 1.25 * k}) {
            // The limit 1e9 stands for the full name. With a unit of 10 mm the two shortened tries
            // are 16 and 12.5 mm wide.
            const QString text = limit > 1e8 ? full : ElidedMm(names, full, limit);
            // A name that already fits the limit comes back unchanged and would offer the same box
            // twice. Skipping it before either list grows keeps the indices of places and options
            // equal.
            if (text.isEmpty() || (!options.empty() && text == options.back().text)) continue;
            const RectMm box = TextBox(at.x(), at.y(), Padded(TextWidthMm(names, text), k), height);
            request.places.push_back(box);
            options.push_back({box, text, false});
        }
        requests.push_back(std::move(request));
        texts.push_back(std::move(options));
        // The world code has a single box and no shorter form: it is shown there or left out. It
        // comes right after the name of its system, so it takes its turn by the same weight.
        if (c.style.profiles && s.main) {
            const QPointF p = Mark(c.grid, c.style, CellOf(d, s), 0, kProfileY);
            const QString code = QString::fromStdString(WorldCode(*s.main));
            const RectMm box = TextBox(p.x(), p.y(), Padded(TextWidthMm(smalls, code), k), kProfileFont * k * 1.15);
            requests.push_back({{box}});
            texts.push_back({{box, code, true}});
        }
    }
    // This calls the general placer of labels.h, which knows nothing of systems. Its answer holds
    // the index of the chosen place for each request; a negative one means that the label is left
    // out.
    const std::vector<int> chosen = chart::PlaceLabels(requests, obstacles);
    for (size_t i = 0; i < chosen.size(); ++i)
        if (chosen[i] >= 0) c.labels.push_back(texts[i][static_cast<size_t>(chosen[i])]);
}

// Adds the cell as a closed outline of its own, so one path can gather many cells. At least one
// corner is required.
void Polygon(QPainterPath& path, const std::vector<PointMm>& corners) {
    path.moveTo(Pt(corners[0]));
    for (size_t i = 1; i < corners.size(); ++i) path.lineTo(Pt(corners[i]));
    path.closeSubpath();
}

// Paints the symbols with the painter as it is and does not restore it: pen and brush are changed
// afterwards, so a caller sets its own before drawing on. The legend uses it too, for one symbol
// at a time.
void DrawSymbols(QPainter& p, const PreparedChart& c, const ChartSystem& s, Cell cell) {
    const double k = Scale(c.style);
    const double u = kSymbolSize * k / 2;
    // Side 0 is left and 1 is right; slot 0 is the one nearer the star.
    auto at = [&](int side, int slot) { return Mark(c.grid, c.style, cell, (side ? 1 : -1) * kSymbolX[slot], kStarY); };
    p.setPen(Qt::NoPen);
    if (s.water) {  // a drop of water
        p.setBrush(kWaterBlue);
        p.drawEllipse(at(0, 0), u * 0.8, u * 0.8);
    }
    if (s.belt) {  // three pebbles
        p.setBrush(kFaint);
        const QPointF m = at(0, 1);
        // The middle pebble is lifted and the outer two lowered, all within one symbol's width.
        for (double dx : {-0.6, 0.0, 0.6}) p.drawEllipse(m + QPointF(dx * u, (dx == 0 ? -0.4 : 0.3) * u), u * 0.28, u * 0.28);
    }
    if (s.gas_giant) {  // a ringed ball
        const QPointF m = at(1, 0);
        p.setBrush(QColor(170, 120, 70));
        p.drawEllipse(m, u * 0.7, u * 0.7);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(kInk, u * 0.18));
        p.drawEllipse(m, u * 1.1, u * 0.35);
        // The ring needed a pen; the shapes after it are filled without an outline.
        p.setPen(Qt::NoPen);
    }
    if (s.native_race) {  // a green triangle
        const QPointF m = at(1, 1);
        p.setBrush(kNativeGreen);
        p.drawPolygon(QPolygonF({m + QPointF(0, -u), m + QPointF(u * 0.9, u * 0.7), m + QPointF(-u * 0.9, u * 0.7)}));
    }
    const QPointF port = Mark(c.grid, c.style, cell, 0, kPortY);
    if (s.capital) {  // a five-pointed star left of the port
        QPolygonF star;
        const QPointF m = port + QPointF(-0.3 * k, 0);
        // Ten points 36 degrees apart, outer and inner by turns, with the inner radius 0.4 of the
        // outer. The start at -90 degrees points up, because y grows downwards.
        for (int i = 0; i < 10; ++i) {
            const double r = (i % 2 ? 0.4 : 1.0) * u * 1.1, a = -M_PI / 2 + i * M_PI / 5;
            star << m + QPointF(r * std::cos(a), r * std::sin(a));
        }
        p.setBrush(kCapitalRed);
        p.drawPolygon(star);
    }
    if (s.fleet_base) {  // a blue diamond further right: a fleet is based here
        const QPointF m = port + QPointF(0.52 * k, 0);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 70, 170));
        p.drawPolygon(QPolygonF({m + QPointF(0, -u), m + QPointF(u * 0.8, 0), m + QPointF(0, u), m + QPointF(-u * 0.8, 0)}));
    }
    // One square stands for both kinds of base, and naval wins: a system with both shows the
    // filled one.
    if (s.naval_base || s.military_base) {  // a square right of the port: filled naval, hollow military
        const QPointF m = port + QPointF(0.3 * k, 0);
        p.setPen(QPen(kInk, u * 0.2));
        p.setBrush(s.naval_base ? QBrush(kInk) : QBrush(Qt::NoBrush));
        p.drawRect(QRectF(m.x() - u * 0.6, m.y() - u * 0.6, u * 1.2, u * 1.2));
        p.setPen(Qt::NoPen);
    }
}

void DrawStar(QPainter& p, const PreparedChart& c, const ChartSystem& s, Cell cell) {
    const double k = Scale(c.style);
    const QPointF m = Mark(c.grid, c.style, cell, 0, kStarY);
    const double r = kStarRadius * k;
    p.setPen(QPen(kInk, r * 0.18));
    // Goes from the farthest companion to the nearest so that nearer ones overlap it. The chart
    // holds just the primary's type, so companions take its colour. A single star skips the loop.
    for (int i = s.stars - 1; i >= 1; --i) {  // companions peek out behind the primary
        p.setBrush(StarColour(s.star_type));
        p.drawEllipse(m + QPointF(r * 0.75 * i, -r * 0.55 * i), r * 0.6, r * 0.6);
    }
    p.setBrush(StarColour(s.star_type));
    p.drawEllipse(m, r, r);
}

}  // namespace

// Gives a font whose size is mm times kTextScale in painter units: the points are worked out from
// the device's dpi so that the dpi cancels out when the text is set. Measure and draw with fonts
// made for the same resolution. Without a device 96 dpi is assumed, and the lower limit keeps the
// size above zero, which Qt requires.
QFont MillimetreFont(double mm, const QPaintDevice* device, bool bold) {
    QFont f(QStringLiteral("DejaVu Sans"));
    const int dpi = device ? device->logicalDpiY() : 96;
    f.setPointSizeF(std::max(0.01, mm * kTextScale * 72.0 / dpi));
    f.setBold(bold);
    return f;
}

namespace {
QRectF Scaled(const QRectF& r, double k) { return {r.x() * k, r.y() * k, r.width() * k, r.height() * k}; }
}  // namespace

// The partner of MillimetreFont: the painter is shrunk by kTextScale and the box enlarged by it,
// so the box stays where it was and the type comes out in millimetres. The painter must be in
// millimetres on entry.
void DrawTextMm(QPainter& p, const QRectF& box, int flags, const QString& text) {
    p.save();
    p.scale(1 / kTextScale, 1 / kTextScale);
    p.drawText(Scaled(box, kTextScale), flags, text);
    p.restore();
}

double TextWidthMm(const QFontMetricsF& m, const QString& text) { return m.horizontalAdvance(text) / kTextScale; }

QString ElidedMm(const QFontMetricsF& m, const QString& text, double width) {
    return m.elidedText(text, Qt::ElideRight, width * kTextScale);
}

// Fonts from MillimetreFont measure kTextScale times too large, so the box is scaled up for the
// metrics and the result back down. A caller passes and gets millimetres.
QRectF TextBoundsMm(const QFontMetricsF& m, const QRectF& box, int flags, const QString& text) {
    return Scaled(m.boundingRect(Scaled(box, kTextScale), flags, text), 1 / kTextScale);
}

QColor StarColour(int type) {
    const ChartColour c = StarTypeColour(type);
    return {c.r, c.g, c.b};
}

QColor PowerColour(int race) {
    const ChartColour c = RaceColour(race);
    return {c.r, c.g, c.b};
}


// Brings a window inside the grid. A count of zero or less means up to the edge, so an empty
// window is the whole chart; on a grid 32 wide, 8 columns from column 30 become 2. Clamping twice
// changes nothing, which lets the functions here clamp for themselves. The grid needs at least one
// cell each way.
CellWindow PreparedChart::clamp(CellWindow w) const {
    w.col = std::clamp(w.col, 0, grid.cols - 1);
    w.row = std::clamp(w.row, 0, grid.rows - 1);
    if (w.cols <= 0 || w.col + w.cols > grid.cols) w.cols = grid.cols - w.col;
    if (w.rows <= 0 || w.row + w.rows > grid.rows) w.rows = grid.rows - w.row;
    return w;
}

// The steps build on each other: the grid comes first, then the cell table, which the subsector
// names read, and the labels last. The device is used for measuring type, so it should have the
// resolution of the one drawn on.
PreparedChart PrepareChart(const ChartData& data, const ChartStyle& style, QPaintDevice* device) {
    PreparedChart c;
    // The chart keeps a pointer, not a copy, so the data must outlive it and its systems must not
    // be reordered: the cell table and the lanes refer to them by index.
    c.data = &data;
    c.style = style;
    c.grid = ChartGrid(data, style.grid, style.cell);
    // One entry per cell of the grid, -1 where there is no system.
    c.cellSystem.assign(static_cast<size_t>(c.grid.cols) * static_cast<size_t>(c.grid.rows), -1);
    for (size_t i = 0; i < data.systems.size(); ++i)
        c.cellSystem[static_cast<size_t>(c.cellIndex(CellOf(data, data.systems[i])))] = static_cast<int>(i);
    // Without regions the owner list stays empty, and DrawMap takes that as the sign to leave out
    // both fills and borders.
    if (style.regions) c.owner = Holdings(data, c.grid).owner;
    c.lanes = JumpLanes(data, style.jump);
    c.lanes.insert(c.lanes.end(), data.lanes.begin(), data.lanes.end());
    const int subs = style.subsectors.across(c.grid.cols) * style.subsectors.down(c.grid.rows);
    for (int i = 0; i < subs; ++i) c.subsectorNames.push_back(SubsectorName(c, i));
    PlaceLabels(c, device);
    return c;
}

// Measures a copy of the grid cut down to the window's columns, so a part follows the same rules
// as the whole chart.
double WindowWidth(const PreparedChart& c, CellWindow w) {
    w = c.clamp(w);
    GridGeometry g = c.grid;
    g.cols = w.cols;
    return g.width();
}

double WindowHeight(const PreparedChart& c, CellWindow w) {
    w = c.clamp(w);
    GridGeometry g = c.grid;
    g.cols = w.cols, g.rows = w.rows;
    return g.height();
}

// Paints the window with its top left corner at the painter's origin, in layers from the ground
// up: regions, grid, letters, outlines, borders, lanes, numbers, systems and labels. The order
// matters, since later layers cover earlier ones. The painter is restored at the end.
void DrawMap(QPainter& p, const PreparedChart& c, CellWindow w) {
    w = c.clamp(w);
    const GridGeometry& g = c.grid;
    const ChartData& d = *c.data;
    const double k = Scale(c.style);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double width = WindowWidth(c, w), height = WindowHeight(c, w);
    // Intersecting keeps a clip that the caller has set, such as that of a poster tile.
    p.setClipRect(QRectF(0, 0, width, height), Qt::IntersectClip);
    p.fillRect(QRectF(0, 0, width, height), Qt::white);
    // The window's top left corner lands at the origin; columns keep their parity, so a window
    // starting on a lowered column starts half a hex down.
    if (g.grid == Grid::kHex) p.translate(-(g.centre({w.col, 0}).x - g.size), -g.cellHeight() * w.row);
    else p.translate(-g.size * w.col, -g.size * w.row);

    // Cells one beyond the window on each side, so marks cut by the edge still show.
    const int c0 = std::max(0, w.col - 1), c1 = std::min(g.cols, w.col + w.cols + 1);
    const int r0 = std::max(0, w.row - 1), r1 = std::min(g.rows, w.row + w.rows + 1);

    if (!c.owner.empty()) {  // the powers' regions
        // One path per owner, filled in a single stroke of the brush: cells filled one by one in a
        // see-through colour would show seams along their shared edges.
        std::map<int, QPainterPath> regions;
        for (int row = r0; row < r1; ++row)
            for (int col = c0; col < c1; ++col) {
                const int o = c.owner[static_cast<size_t>(c.cellIndex({col, row}))];
                if (o >= 0) Polygon(regions[o], g.corners({col, row}));
            }
        p.setPen(Qt::NoPen);
        for (auto& [owner, path] : regions) {
            QColor fill = PowerColour(owner);
            fill.setAlpha(70);
            p.setBrush(fill);
            p.drawPath(path);
        }
    }

    {  // the grid: each cell's upper edges, and the lower ones at the window's rim
        QPainterPath lines;
        for (int row = r0; row < r1; ++row)
            for (int col = c0; col < c1; ++col) {
                const auto corners = g.corners({col, row});
                const auto near = g.neighbours({col, row});
                const size_t n = corners.size();
                for (size_t e = 0; e < n; ++e) {
                    // Neighbour e lies across the edge from corner e to the next one. A cell draws
                    // half of its edges, three for a hex and two for a square, and leaves the
                    // others to the neighbours that share them. At the rim that neighbour is not
                    // in the loop, so the cell draws the edge itself.
                    const bool upper = g.grid == Grid::kHex ? e <= 2 : e <= 1;
                    const Cell o = near[e];
                    const bool rim = o.col < c0 || o.col >= c1 || o.row < r0 || o.row >= r1;
                    if (!upper && !rim) continue;
                    lines.moveTo(Pt(corners[e]));
                    lines.lineTo(Pt(corners[(e + 1) % n]));
                }
            }
        p.setPen(QPen(kGridInk, 0.015 * k));
        p.setBrush(Qt::NoBrush);
        p.drawPath(lines);
    }

    const auto& ss = c.style.subsectors;
    // Integer division rounds towards zero, so -1 / 8 would be 0 and a cell left of the grid would
    // seem to be in the first subsector; hence the separate case.
    auto subOf = [&](Cell x) { return std::pair{x.col < 0 ? -1 : x.col / ss.cols, x.row < 0 ? -1 : x.row / ss.rows}; };
    if (c.style.subsectorLetters) {  // big faint letters under everything else
        p.setPen(QColor(238, 240, 245));
        // A quarter of the subsector's shorter count of cells, times the cell height: for 8 x 10
        // cells the letter is two cells high.
        p.setFont(MillimetreFont(std::min(ss.cols, ss.rows) * g.cellHeight() * 0.25, p.device(), true));
        const int across = ss.across(g.cols);
        for (int sr = r0 / ss.rows; sr <= (r1 - 1) / ss.rows; ++sr)
            for (int sc = c0 / ss.cols; sc <= (c1 - 1) / ss.cols; ++sc) {
                // The letter is centred between the subsector's first and last cell, not within
                // the visible part, so it stays in place when a window or tile shows just a piece.
                // The last cell is held inside the grid.
                const PointMm a = g.centre({sc * ss.cols, sr * ss.rows});
                const PointMm b = g.centre({std::min(g.cols, (sc + 1) * ss.cols) - 1, std::min(g.rows, (sr + 1) * ss.rows) - 1});
                DrawTextMm(p, QRectF(a.x, a.y, b.x - a.x, b.y - a.y), Qt::AlignCenter,
                           QString::fromStdString(SubsectorLetter(sr * across + sc)));
            }
    }
    {  // subsector outlines
        QPainterPath lines;
        for (int row = r0; row < r1; ++row)
            for (int col = c0; col < c1; ++col) {
                const auto corners = g.corners({col, row});
                const auto near = g.neighbours({col, row});
                const size_t n = corners.size();
                for (size_t e = 0; e < n; ++e) {
                    const Cell o = near[e];
                    // An edge of the grid has no second cell that could draw it, so it is drawn
                    // from this side and closes the outline of the chart.
                    const bool outside = o.col < 0 || o.row < 0 || o.col >= g.cols || o.row >= g.rows;
                    // Each shared edge once: from the cell whose neighbour lies down or right of it.
                    if (!outside && (subOf(o) == subOf({col, row}) || (o.col < col || (o.col == col && o.row < row))))
                        continue;
                    lines.moveTo(Pt(corners[e]));
                    lines.lineTo(Pt(corners[(e + 1) % n]));
                }
            }
        p.setPen(QPen(QColor(90, 96, 120), 0.05 * k));
        p.drawPath(lines);
    }

    if (!c.owner.empty()) {  // borders: each holder's rim, drawn a little inside its cells
        std::map<int, QPainterPath> rims;
        for (int row = r0; row < r1; ++row)
            for (int col = c0; col < c1; ++col) {
                const Cell cell{col, row};
                const int o = c.owner[static_cast<size_t>(c.cellIndex(cell))];
                if (o < 0) continue;
                const auto corners = g.corners(cell);
                const auto near = g.neighbours(cell);
                const PointMm m = g.centre(cell);
                // Corners are pulled 7 percent towards the centre of the cell, so the borders of
                // two neighbouring powers run side by side and do not cover each other.
                auto inset = [&](PointMm q) { return QPointF(m.x + (q.x - m.x) * 0.93, m.y + (q.y - m.y) * 0.93); };
                for (size_t e = 0; e < corners.size(); ++e) {
                    const Cell n = near[e];
                    const bool inGrid = n.col >= 0 && n.row >= 0 && n.col < g.cols && n.row < g.rows;
                    // The neighbour is looked up in the whole grid, not just in the drawn range,
                    // so a region that goes on beyond the window gets no false border at its edge.
                    // Outside the grid counts as unowned, which closes the rim there.
                    const int other = inGrid ? c.owner[static_cast<size_t>(c.cellIndex(n))] : -1;
                    if (other == o) continue;
                    rims[o].moveTo(inset(corners[e]));
                    rims[o].lineTo(inset(corners[(e + 1) % corners.size()]));
                }
            }
        p.setBrush(Qt::NoBrush);
        for (auto& [owner, path] : rims) {
            p.setPen(QPen(PowerColour(owner).darker(130), 0.06 * k, Qt::SolidLine, Qt::RoundCap));
            p.drawPath(path);
        }
    }

    if (!c.lanes.empty()) {  // lanes under the systems
        std::map<uint8_t, QPainterPath> byKind;
        for (const auto& lane : c.lanes) {
            // Lanes can be handed in from outside, so the indices are checked before use and a
            // lane that points nowhere is skipped.
            if (lane.a < 0 || lane.b < 0 || static_cast<size_t>(lane.a) >= d.systems.size() ||
                static_cast<size_t>(lane.b) >= d.systems.size())
                continue;
            const Cell a = CellOf(d, d.systems[static_cast<size_t>(lane.a)]);
            const Cell b = CellOf(d, d.systems[static_cast<size_t>(lane.b)]);
            // Drops a lane whose two ends lie beyond the same side. With columns 10 to 19 drawn, a
            // lane from column 5 to 25 stays, since it may cross the window.
            if (std::max(a.col, b.col) < c0 || std::min(a.col, b.col) >= c1 || std::max(a.row, b.row) < r0 ||
                std::min(a.row, b.row) >= r1)
                continue;
            byKind[lane.kind].moveTo(Mark(g, c.style, a, 0, kStarY));
            byKind[lane.kind].lineTo(Mark(g, c.style, b, 0, kStarY));
        }
        for (auto& [kind, path] : byKind) {
            // Routes are red and more than twice as thick as the others, and trade lanes are
            // dashed. Other kinds get the plain thin line.
            const QColor ink = kind == 1 ? QColor(210, 40, 40) : kind == 2 ? QColor(30, 140, 80) : QColor(120, 130, 170);
            p.setPen(QPen(ink, (kind == 1 ? 0.08 : 0.035) * k, kind == 2 ? Qt::DashLine : Qt::SolidLine, Qt::RoundCap));
            p.drawPath(path);
        }
    }

    if (c.style.hexNumbers) {
        p.setPen(kGridInk);
        p.setFont(MillimetreFont(kHexNumberFont * k, p.device()));
        // The digits come from the whole grid, so a cell has the same number in each window.
        const int digits = HexDigits(g.cols, g.rows);
        const double half = 0.5 * k * kTextScale;
        // Thousands of numbers: the painter is scaled for type once, not per number.
        p.save();
        p.scale(1 / kTextScale, 1 / kTextScale);
        for (int row = r0; row < r1; ++row)
            for (int col = c0; col < c1; ++col) {
                // The painter is already scaled for type here, so the position is multiplied by
                // hand; DrawTextMm would scale a second time.
                const QPointF at = Mark(g, c.style, {col, row}, 0, kHexNumberY) * kTextScale;
                p.drawText(QRectF(at.x() - half, at.y() - half, 2 * half, 2 * half), Qt::AlignCenter,
                           QString::fromStdString(HexName({col, row}, digits)));
            }
        p.restore();
    }

    const QFont portFont = MillimetreFont(kPortFont * k, p.device(), true);
    for (int row = r0; row < r1; ++row)
        for (int col = c0; col < c1; ++col) {
            const int i = c.cellSystem[static_cast<size_t>(c.cellIndex({col, row}))];
            if (i < 0) continue;
            const auto& s = d.systems[static_cast<size_t>(i)];
            DrawStar(p, c, s, {col, row});
            DrawSymbols(p, c, s, {col, row});
            if (s.starport > 0) {
                const QPointF at = Mark(g, c.style, {col, row}, 0, kPortY);
                p.setPen(kInk);
                p.setFont(portFont);
                // The box has the size of one unit around the point and serves to centre the
                // letter on it.
                DrawTextMm(p, QRectF(at.x() - k / 2, at.y() - k / 2, k, k), Qt::AlignCenter, PortLetter(s.starport));
            }
            if (s.stacked > 0) {
                const QPointF at = Mark(g, c.style, {col, row}, 0.55, kNameY + 0.22);
                p.setPen(kFaint);
                p.setFont(MillimetreFont(kProfileFont * k, p.device()));
                DrawTextMm(p, QRectF(at.x() - k / 2, at.y() - k / 2, k, k), Qt::AlignCenter, QStringLiteral("+%1").arg(s.stacked));
            }
        }

    const QFont nameFont = MillimetreFont(kNameFont * k, p.device());
    const QFont smallFont = MillimetreFont(kProfileFont * k, p.device());
    // The limits in millimetres of the grid, one cell beyond the drawn range. Labels were placed
    // for the whole chart, and those entirely outside are passed over below.
    const double left = g.centre({c0, 0}).x - g.cellWidth(), right = g.centre({c1 - 1, 0}).x + g.cellWidth();
    const double top = g.centre({0, r0}).y - g.cellHeight(), bottom = g.centre({0, r1 - 1}).y + g.cellHeight();
    p.setPen(kInk);
    const QColor halo(255, 255, 255, 170);  // lanes pass under the names without crossing out letters
    // From here on the painter is in type units until the final restore, so anything to be drawn
    // in millimetres belongs above this line.
    p.scale(1 / kTextScale, 1 / kTextScale);
    const double t = kTextScale;
    for (const auto& label : c.labels) {
        const RectMm& r = label.rect;
        if (r.right() < left || r.x > right || r.bottom() < top || r.y > bottom) continue;
        const QRectF box(r.x * t, r.y * t, r.w * t, r.h * t);
        if (!c.lanes.empty()) p.fillRect(box, halo);
        p.setFont(label.small ? smallFont : nameFont);
        // The clip flag lets a text that sets slightly wider than measured run over its box and
        // not lose its last letter.
        p.drawText(box, Qt::AlignCenter | Qt::TextDontClip, label.text);
    }
    p.restore();
}

namespace {

// The meaning of code depends on the kind: the number of a symbol, a star type or a race. Plain
// text does not use it.
struct LegendEntry {
    QString text;
    int kind;  // 0 symbol, 1 star colour, 2 power colour, 3 text only
    int code;
};
constexpr double kLegendLine = 4.2, kLegendFont = 2.6, kLegendColumn = 62;

// Lists the fixed symbols and then the star types and owners that occur in the window. The window
// must already be clamped, because its cells are read directly. Both the height and the drawing of
// the legend use this list, which keeps them in agreement.
std::vector<LegendEntry> LegendEntries(const PreparedChart& c, CellWindow w) {
    const ChartData& d = *c.data;
    std::map<int, int> types, owners;
    for (int row = w.row; row < w.row + w.rows; ++row)
        for (int col = w.col; col < w.col + w.cols; ++col) {
            const int i = c.cellSystem[static_cast<size_t>(c.cellIndex({col, row}))];
            if (i < 0) continue;
            const auto& s = d.systems[static_cast<size_t>(i)];
            ++types[s.star_type];
            if (s.owner >= 0) ++owners[s.owner];
        }

    std::vector<LegendEntry> entries = {
        {"A B C D X  starport, best to none", 3, 0},
        {"capital", 0, 0},  {"naval base (hollow: military)", 0, 1}, {"native race", 0, 2},
        {"gas giant", 0, 3}, {"asteroid belt", 0, 4},                 {"water on the main world", 0, 5},
        {"fleet base", 0, 6},
    };
    for (const auto& [type, n] : types)
        entries.push_back({QString::fromStdString(StarTypeLegendName(type)), 1, type});
    std::vector<std::pair<int, int>> powers(owners.begin(), owners.end());
    // Powers with the most systems in the window come first.
    std::sort(powers.begin(), powers.end(), [](auto a, auto b) { return a.second > b.second; });
    for (const auto& [race, n] : powers) {
        const std::string name = d.raceName(race);
        entries.push_back({QString::fromStdString(name.empty() ? "race " + std::to_string(race) : name), 2, race});
    }
    return entries;
}

// Rounds up to full rows: a width of 186 mm holds 3 columns of 62, so 14 entries need 5 rows. A
// width below one column still counts as one.
int LegendRows(size_t entries, double width) {
    const auto perRow = static_cast<size_t>(std::max(1, static_cast<int>(width / kLegendColumn)));
    return static_cast<int>((entries + perRow - 1) / perRow);
}

}  // namespace

// Two lines are added for the scale bar and the jump note, the second even when there is no note.
// With 5 rows that makes 7 * 4.2 + 2 = 31.4 mm.
double LegendHeight(const PreparedChart& c, CellWindow w, double width) {
    return (LegendRows(LegendEntries(c, c.clamp(w)).size(), width) + 2) * kLegendLine + 2;
}

// Draws with its top left corner at the painter's origin and returns the height that LegendHeight
// gives for the same arguments.
double DrawLegend(QPainter& p, const PreparedChart& c, CellWindow w, double width) {
    w = c.clamp(w);
    const ChartData& d = *c.data;
    const double line = kLegendLine, column = kLegendColumn;
    const auto entries = LegendEntries(c, w);
    const int perRow = std::max(1, static_cast<int>(width / column));
    const int rows = LegendRows(entries.size(), width);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QFont text = MillimetreFont(kLegendFont, p.device());
    p.setFont(text);
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto& e = entries[i];
        // Entries run across and then down: with 3 to a row, entry 4 is in the second column of
        // the second row, at x = 62 and y = 4.2 + 2.1 = 6.3.
        const double x = column * static_cast<double>(i % static_cast<size_t>(perRow));
        const double y = line * static_cast<double>(i / static_cast<size_t>(perRow)) + line / 2;
        const QPointF m(x + 2, y);
        p.setPen(Qt::NoPen);
        double textX = x + 5;
        switch (e.kind) {
            case 0: {
                ChartSystem s;
                // Sets the one flag that belongs to the code, so DrawSymbols paints that symbol
                // alone.
                s.capital = e.code == 0, s.naval_base = e.code == 1, s.native_race = e.code == 2;
                s.gas_giant = e.code == 3, s.belt = e.code == 4, s.water = e.code == 5, s.fleet_base = e.code == 6;
                // Draw the symbol alone through a one-cell chart of the legend's own scale.
                PreparedChart one;
                one.style = c.style;
                one.style.cell = 10;  // symbols at the size of a 10 mm cell's
                one.grid.grid = c.grid.grid, one.grid.size = one.style.cell;
                const double k = Scale(one.style);
                QPointF spot;
                // Where DrawSymbols will put the symbol, counted from the centre of the cell. The
                // offsets repeat the ones used there and must be changed with them.
                if (s.capital || s.naval_base || s.fleet_base)
                    spot = QPointF((s.capital ? -0.3 : s.fleet_base ? 0.52 : 0.3) * k, kPortY * k);
                else spot = QPointF((s.native_race || s.gas_giant ? 1 : -1) * kSymbolX[s.gas_giant || s.water ? 0 : 1] * k, kStarY * k);
                const PointMm centre = one.grid.centre({0, 0});
                p.save();
                // Moves the cell so that the symbol, and not the cell's centre, lands on the
                // entry's mark.
                p.translate(m.x() - centre.x - spot.x(), m.y() - centre.y - spot.y());
                DrawSymbols(p, one, s, {0, 0});
                p.restore();
                break;
            }
            case 1:
                p.setPen(QPen(kInk, 0.2));
                p.setBrush(StarColour(e.code));
                p.drawEllipse(m, 1.2, 1.2);
                break;
            case 2: {
                QColor fill = PowerColour(e.code);
                fill.setAlpha(110);
                p.setPen(QPen(PowerColour(e.code).darker(130), 0.4));
                p.setBrush(fill);
                p.drawRect(QRectF(m.x() - 1.6, m.y() - 1.2, 3.2, 2.4));
                break;
            }
            default:
                // With no mark in front, the text starts at the column's edge and gets its full
                // width.
                textX = x;
                break;
        }
        p.setPen(kInk);
        DrawTextMm(p, QRectF(textX, y - line / 2, column - (textX - x), line), Qt::AlignVCenter | Qt::AlignLeft, e.text);
    }

    // Scale bar and where the grid lies in the sector.
    const double y = line * rows + line / 2;
    // A parsec is the distance between two columns: 1.5 sides for hexes, one side for squares.
    // Five ticks mark off four of them.
    const double parsec = c.grid.grid == Grid::kHex ? 1.5 * c.grid.size : c.grid.size;
    p.setPen(QPen(kInk, 0.35));
    for (int i = 0; i <= 4; ++i) p.drawLine(QPointF(i * parsec, y - 1), QPointF(i * parsec, y + 1));
    p.drawLine(QPointF(0, y), QPointF(4 * parsec, y));
    const int digits = HexDigits(c.grid.cols, c.grid.rows);
    // Rows count downwards and Y upwards, so the row is taken from maxY: with a maxY of 20, row 3
    // is Y 17.
    const QString where =
        QStringLiteral("4 parsecs (one %1 a parsec).  Hex %2 is cell X %3, Y %4; X grows to the right, Y upwards%5.")
            .arg(c.grid.grid == Grid::kHex ? "hex" : "square")
            .arg(QString::fromStdString(HexName({w.col, w.row}, digits)))
            .arg(d.minX + w.col)
            .arg(d.maxY - w.row)
            .arg(d.cube ? QStringLiteral("; Z %1 to %2 seen from above").arg(d.zLo).arg(d.zHi) : QString());
    DrawTextMm(p, QRectF(4 * parsec + 3, y - line / 2, width - 4 * parsec - 3, line), Qt::AlignVCenter | Qt::AlignLeft, where);
    if (c.style.jump > 0) {
        DrawTextMm(p, QRectF(0, y + line / 2, width, line), Qt::AlignVCenter | Qt::AlignLeft,
                   QStringLiteral("Lines: jumps of up to %1 parsecs.").arg(c.style.jump));
    }
    p.restore();
    return LegendHeight(c, w, width);
}

// Finds the part of a window that a rectangle touches, with a cell to spare on each side, and the
// offset at which DrawMap has to paint it. The rectangle is measured from the window's top left
// corner. Nothing is returned when it misses the window.
std::optional<VisiblePart> VisibleCells(const PreparedChart& c, CellWindow w, RectMm visible) {
    const CellWindow whole = c.clamp(w);
    const bool hex = c.grid.grid == Grid::kHex;
    const double stepX = hex ? 1.5 * c.grid.size : c.grid.size, stepY = c.grid.cellHeight();
    CellWindow part;
    // Hexes with a side of 10 mm have columns 15 mm apart. A view from 178 to 368 mm then starts
    // at column 11 - 1 = 10 and ends before column 25 + 1 = 26.
    part.col = whole.col + std::max(0, static_cast<int>(std::floor(visible.x / stepX)) - 1);
    part.row = whole.row + std::max(0, static_cast<int>(std::floor(visible.y / stepY)) - 1);
    const int lastCol = whole.col + static_cast<int>(std::ceil(visible.right() / stepX)) + 1;
    const int lastRow = whole.row + static_cast<int>(std::ceil(visible.bottom() / stepY)) + 1;
    part.cols = std::min(lastCol, whole.col + whole.cols) - part.col;
    part.rows = std::min(lastRow, whole.row + whole.rows) - part.row;
    if (part.cols <= 0 || part.rows <= 0 || part.col >= whole.col + whole.cols || part.row >= whole.row + whole.rows)
        return std::nullopt;
    // DrawMap puts the first cell of its window at the origin, so the part is moved by the columns
    // and rows left out: 10 columns of 15 mm make 150.
    return VisiblePart{part, stepX * (part.col - whole.col), stepY * (part.row - whole.row)};
}

// The point is measured from the top left corner of the whole grid. Nothing is returned for a
// point away from the cells.
std::optional<Cell> CellAtPoint(const PreparedChart& c, PointMm p) {
    // The nearest centre among the cells around the point's column and row.
    const GridGeometry& g = c.grid;
    const double stepX = g.grid == Grid::kHex ? 1.5 * g.size : g.size;
    // A first guess that may be off by one, since hex columns interlock and every other one is
    // lowered. The search over three by three cells settles it.
    const int col0 = static_cast<int>(std::floor(p.x / stepX)), row0 = static_cast<int>(std::floor(p.y / g.cellHeight()));
    std::optional<Cell> best;
    double bestD = 0;
    for (int col = col0 - 1; col <= col0 + 1; ++col)
        for (int row = row0 - 1; row <= row0 + 1; ++row) {
            if (col < 0 || row < 0 || col >= g.cols || row >= g.rows) continue;
            const PointMm m = g.centre({col, row});
            const double d = (m.x - p.x) * (m.x - p.x) + (m.y - p.y) * (m.y - p.y);
            if (!best || d < bestD) best = Cell{col, row}, bestD = d;
        }
    // Both sides are squares, so no root is needed. A point farther than a cell's width from the
    // nearest centre lies beside the grid.
    if (best && bestD > g.cellWidth() * g.cellWidth()) return std::nullopt;
    return best;
}

// The map is framed by margins of 8 mm, a title of 9 and a gap of 3 above the legend. A narrow map
// is given 150 mm, enough for two legend columns, so one of 100 mm makes a picture 166 mm wide.
// DrawPicture repeats these numbers and must be changed with them.
PageSize PictureSize(const PreparedChart& c, CellWindow w) {
    const double margin = 8, title = 9;
    const double width = std::max(WindowWidth(c, w), 150.0);
    const double legend = LegendHeight(c, w, width);
    return {width + 2 * margin, margin + title + WindowHeight(c, w) + 3 + legend + margin};
}

// Paints the picture from the painter's origin, in the size PictureSize gives. The visible
// rectangle is in picture coordinates and just saves work on the map; title, frame and legend are
// drawn in full, so cutting them to a tile is left to the caller's clip.
void DrawPicture(QPainter& p, const PreparedChart& c, CellWindow w, const RectMm* visible) {
    const double margin = 8, title = 9;
    const PageSize size = PictureSize(c, w);
    p.fillRect(QRectF(0, 0, size.width, size.height), Qt::white);
    p.setPen(kInk);
    p.setFont(MillimetreFont(5, p.device(), true));
    const CellWindow cw = c.clamp(w);
    QString heading = QString::fromStdString(c.data->sector_name);
    const auto& ss = c.style.subsectors;
    // The title names a subsector when the window is exactly one full subsector. One that the
    // grid's edge cuts short does not count.
    if (cw.cols == ss.cols && cw.rows == ss.rows && cw.col % ss.cols == 0 && cw.row % ss.rows == 0) {
        const int sub = (cw.row / ss.rows) * ss.across(c.grid.cols) + cw.col / ss.cols;
        heading += QStringLiteral(", subsector %1").arg(QString::fromStdString(SubsectorLetter(sub)));
        if (!c.subsectorNames[static_cast<size_t>(sub)].empty())
            heading += QStringLiteral(" (%1)").arg(QString::fromStdString(c.subsectorNames[static_cast<size_t>(sub)]));
    }
    DrawTextMm(p, QRectF(margin, margin, size.width - 2 * margin, title), Qt::AlignLeft | Qt::AlignTop, heading);
    p.save();
    p.translate(margin, margin + title);
    if (visible) {
        // From picture to map coordinates: the margin and the title come off. A tile that shows
        // nothing but the legend yields no part, and the map is skipped.
        const RectMm inMap{visible->x - margin, visible->y - margin - title, visible->w, visible->h};
        if (const auto part = VisibleCells(c, w, inMap)) {
            p.save();
            p.translate(part->x, part->y);
            DrawMap(p, c, part->cells);
            p.restore();
        }
    } else {
        DrawMap(p, c, w);
    }
    // The frame comes after the map, so cells at the edge do not paint over it.
    p.setPen(QPen(kInk, 0.3));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0, 0, WindowWidth(c, w), WindowHeight(c, w)));
    p.translate(0, WindowHeight(c, w) + 3);
    // This is the width PictureSize used for the legend, so it breaks into the number of rows that
    // room was kept for.
    DrawLegend(p, c, w, size.width - 2 * margin);
    p.restore();
}

}  // namespace chart
