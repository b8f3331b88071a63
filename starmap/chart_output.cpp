/*
 * Turns a chart into finished files. Four writers draw through DrawPicture or DrawMap into a
 * memory buffer, end the painter so that the format's closing bytes are in it, and then hand the
 * bytes to Save. Drawing is done in millimetres: the SVG gets a millimetre view box, while the PNG
 * and PDF painters are scaled. A poster fits the picture on one sheet or slides it across tiles; a
 * booklet rescales the chart so that one subsector fills the map box, then lists that subsector's
 * systems below it. Paper names are parsed here too, with turning to landscape left to the
 * writers.
 */
#include "starmap/chart_output.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "common/atomic_file.h"
#include "common/errors.h"
#include "display/main_world.h"
#include "starmap/regions.h"

namespace chart {
namespace {

constexpr double kSvgDpi = 96;
constexpr int kPdfDpi = 600;
constexpr double kMillimetresPerInch = 25.4;
constexpr double kPngPixelsPerMm = 4;
constexpr int64_t kMostPixels = 400'000'000;  // 1.6 GB of image; beyond, ask for a smaller size
const QColor kInk(40, 40, 48);

// Takes finished bytes, so drawing and encoding have already succeeded when the path is first
// touched.
void Save(const std::string& path, const QByteArray& bytes) {
    WriteFileAtomically(path, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

// A PDF writer on `buffer` with no margins of its own; painter units become mm.
struct Pdf {
    // The buffer is declared before the writer, which holds a pointer to it: it is built first and
    // destroyed last. Keep this order.
    QBuffer buffer;
    QPdfWriter writer{&buffer};
    Pdf(const QPageSize& page, const std::string& title) {
        buffer.open(QIODevice::WriteOnly);
        writer.setResolution(kPdfDpi);
        writer.setPageSize(page);
        // With no margins the painter's origin is the corner of the paper, so the writers' own
        // margins are measured from the sheet's edge.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setTitle(QString::fromStdString(title));
        writer.setCreator(QStringLiteral("chartout"));
    }
};

// The PDF painter counts dots at kPdfDpi, so one millimetre is 600 / 25.4, about 23.6 dots. Call
// it once, right after the painter is opened; a second call would scale again.
void ToMillimetres(QPainter& p) { p.scale(kPdfDpi / kMillimetresPerInch, kPdfDpi / kMillimetresPerInch); }

// Swaps the sides in the size itself: A4 asked for as landscape comes back as 297 x 210 mm, still
// under its own name. A page that already lies the right way is returned as it is.
QPageSize Oriented(const QPageSize& page, bool landscape) {
    const QSizeF mm = page.size(QPageSize::Millimeter);
    const bool wide = mm.width() > mm.height();
    if (wide == landscape) return page;
    return QPageSize(QSizeF(mm.height(), mm.width()), QPageSize::Millimeter, page.name());
}

// Registration crosses and a label in the margins of one tile.
void TileMarks(QPainter& p, QRectF content, double overlap, int row, int col, int rows, int cols) {
    p.save();
    p.setPen(QPen(kInk, 0.2));
    const double arm = 4;
    // The crosses are centred on the corners of the content, so half of each arm lies over the map
    // and half in the margin. The 4 mm arms must stay shorter than the tile margin, which is 10 mm
    // in WritePoster.
    for (const QPointF c : {content.topLeft(), content.topRight(), content.bottomLeft(), content.bottomRight()}) {
        p.drawLine(c - QPointF(arm, 0), c + QPointF(arm, 0));
        p.drawLine(c - QPointF(0, arm), c + QPointF(0, arm));
    }
    // The strip a tile shares with the one before it: cut along the dashes, lay it under.
    p.setPen(QPen(kInk, 0.2, Qt::DashLine));
    // The first column and the first row have no sheet before them, so they get no trim marks on
    // that side. The marks are short ticks in the margins, at the overlap's width from the
    // content's edge, and leave the map itself unmarked.
    if (col > 0) p.drawLine(QPointF(content.left() + overlap, content.top() - arm), QPointF(content.left() + overlap, content.top()));
    if (col > 0) p.drawLine(QPointF(content.left() + overlap, content.bottom()), QPointF(content.left() + overlap, content.bottom() + arm));
    if (row > 0) p.drawLine(QPointF(content.left() - arm, content.top() + overlap), QPointF(content.left(), content.top() + overlap));
    if (row > 0) p.drawLine(QPointF(content.right(), content.top() + overlap), QPointF(content.right() + arm, content.top() + overlap));
    p.setPen(kInk);
    p.setFont(MillimetreFont(3, p.device()));
    // Rows are letters and columns are numbers: row 1, column 2 counted from zero is sheet B3. The
    // letter starts again at A after 26 rows, but the row number in the text goes on.
    const QString tag = QStringLiteral("Sheet %1%2 (row %3 of %4, column %5 of %6). Trim the dashed strip of a sheet and lay it over the sheet before it.")
                            .arg(QChar('A' + (row % 26)))
                            .arg(col + 1)
                            .arg(row + 1)
                            .arg(rows)
                            .arg(col + 1)
                            .arg(cols);
    DrawTextMm(p, QRectF(content.left(), content.bottom() + 1, content.width(), 6), Qt::AlignLeft | Qt::AlignTop, tag);
    p.restore();
}

struct Column {
    const char* title;
    double width;  // mm
};
// The widths add up to 186 mm, which is an A4 sheet's 210 less the booklet's two margins of 12.
// WriteBooklet looks up the width of a cell by its index, so GazetteerRow must return its cells in
// this order and number.
constexpr Column kGazetteer[] = {{"Hex", 11}, {"Name", 27}, {"Star", 20}, {"Main world", 62},
                                 {"Race", 22}, {"Owner", 22}, {"Notes", 22}};

// One text per column of kGazetteer, in the same order. A system without an owner gets an empty
// cell, one without a main world the words "no planets".
std::vector<QString> GazetteerRow(const ChartData& d, const ChartSystem& s, int digits) {
    const Cell c = CellOf(d, s);
    return {QString::fromStdString(HexName(c, digits)),
            QString::fromStdString(s.label()),
            QString::fromStdString(s.star),
            QString::fromStdString(s.main ? display::ProfileLine(*s.main) : std::string("no planets")),
            QString::fromStdString(d.raceName(s.race)),
            QString::fromStdString(s.owner >= 0 ? d.raceName(s.owner) : std::string()),
            QString::fromStdString(GazetteerNotes(s))};
}

}  // namespace

// Tries the names first, in any letter case, then a size in millimetres. The error text is set
// only when nothing matched.
std::optional<QPageSize> ParsePaper(const std::string& text, std::string& error) {
    std::string lower = text;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    struct Named {
        const char* name;
        QPageSize::PageSizeId id;
    };
    static constexpr Named kNamed[] = {{"a0", QPageSize::A0}, {"a1", QPageSize::A1}, {"a2", QPageSize::A2},
                                       {"a3", QPageSize::A3}, {"a4", QPageSize::A4}, {"a5", QPageSize::A5},
                                       {"a6", QPageSize::A6}, {"letter", QPageSize::Letter},
                                       {"legal", QPageSize::Legal}, {"tabloid", QPageSize::Tabloid}};
    for (const auto& n : kNamed)
        if (lower == n.name) return QPageSize(n.id);
    // For "600x900" the x is at index 3, so the width is read from the first three characters and
    // the height from what follows the x.
    const size_t x = lower.find('x');
    if (x != std::string::npos) {
        double w = 0, h = 0;
        const char* b = lower.data();
        // Both numbers must use up their whole part, so "600 x 900" and "600x900mm" are refused.
        // The limits are written as what is accepted, which also turns away a "nan", since it
        // fails each comparison.
        const auto r1 = std::from_chars(b, b + x, w);
        const auto r2 = std::from_chars(b + x + 1, b + lower.size(), h);
        if (r1.ec == std::errc() && r1.ptr == b + x && r2.ec == std::errc() && r2.ptr == b + lower.size() && w >= 50 &&
            h >= 50 && w <= 5000 && h <= 5000)
            return QPageSize(QSizeF(w, h), QPageSize::Millimeter);
    }
    error = fmt::format("unknown paper \"{}\" (A0 to A6, Letter, Legal, Tabloid, or WxH in mm from 50 to 5000)", text);
    return std::nullopt;
}

void WriteSvg(const std::string& path, const PreparedChart& chart, CellWindow window) {
    const PageSize size = PictureSize(chart, window);
    QBuffer buffer;
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setResolution(static_cast<int>(kSvgDpi));
    // The size in pixels is rounded up so that the last fraction of a millimetre is kept: 210 mm
    // at 96 dpi is 793.7 and becomes 794. The view box below keeps the exact size and makes the
    // painter's unit a millimetre.
    svg.setSize(QSize(static_cast<int>(std::ceil(size.width * kSvgDpi / kMillimetresPerInch)),
                      static_cast<int>(std::ceil(size.height * kSvgDpi / kMillimetresPerInch))));
    svg.setViewBox(QRectF(0, 0, size.width, size.height));
    svg.setTitle(QString::fromStdString(chart.data->sector_name));
    svg.setDescription(QStringLiteral("Sector map, one hex a parsec"));
    QPainter p(&svg);
    DrawPicture(p, chart, window);
    // The generator writes the document out when painting ends, so the buffer may be read only
    // after this.
    p.end();
    Save(path, buffer.data());
}

// The scale is pixels per millimetre: 1660 pixels across a picture 166 mm wide give 10, and the
// height follows from the same factor.
void WritePng(const std::string& path, const PreparedChart& chart, CellWindow window, int widthPx) {
    const PageSize size = PictureSize(chart, window);
    const double scale = widthPx > 0 ? widthPx / size.width : kPngPixelsPerMm;
    const auto w = static_cast<int64_t>(std::ceil(size.width * scale)), h = static_cast<int64_t>(std::ceil(size.height * scale));
    // Both limits are needed: 30000 x 20000 passes the limit on the sides but has 600 million
    // pixels. The sides are 64-bit so that a huge request is compared before it is narrowed to
    // int.
    if (w > 32767 || h > 32767 || w * h > kMostPixels)
        throw IoError("write", path, fmt::format("a picture of {} x {} pixels is too large; ask for fewer pixels across", w, h));
    QImage image(static_cast<int>(w), static_cast<int>(h), QImage::Format_RGB32);
    if (image.isNull()) throw IoError("write", path, "not enough memory for the picture");
    // A new QImage holds undefined pixels. DrawPicture paints its own white ground, but that may
    // end part of the way through the last column or row, because the sides were rounded up.
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(scale, scale);
    DrawPicture(p, chart, window);
    p.end();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) throw IoError("write", path, "the picture could not be encoded as PNG");
    Save(path, buffer.data());
}

// Draws the whole chart as one centred sheet or as a row-by-row set of tiles, and returns the
// number of pages.
int WritePoster(const std::string& path, const ChartData& data, const ChartStyle& style, const PosterOptions& options) {
    QBuffer probe;
    // Labels need a device to be measured on, yet the sheet's orientation depends on the finished
    // picture's size. This throwaway writer breaks the circle; it has the resolution of the real
    // one, so the type measures the same on both.
    QPdfWriter measure(&probe);
    measure.setResolution(kPdfDpi);
    const PreparedChart chart = PrepareChart(data, style, &measure);
    const PageSize picture = PictureSize(chart, {});
    const bool landscape = picture.width > picture.height;
    int pages = 0;
    if (!options.tiled) {
        const QPageSize page = Oriented(options.paper, landscape);
        Pdf pdf(page, data.sector_name);
        QPainter p(&pdf.writer);
        ToMillimetres(p);
        const QSizeF mm = page.size(QPageSize::Millimeter);
        // The smaller ratio makes both sides fit. A picture of 400 x 300 mm on a sheet of 841 x
        // 594 gets min(2.10, 1.98) = 1.98, becomes 792 x 594 and is moved 24.5 mm in from the
        // left.
        const double scale = std::min(mm.width() / picture.width, mm.height() / picture.height);
        p.translate((mm.width() - picture.width * scale) / 2, (mm.height() - picture.height * scale) / 2);
        p.scale(scale, scale);
        DrawPicture(p, chart, {});
        p.end();
        Save(path, pdf.buffer.data());
        return 1;
    }
    const QPageSize page = Oriented(options.tile, landscape);
    const QSizeF mm = page.size(QPageSize::Millimeter);
    const double margin = 10;
    const QRectF content(margin, margin, mm.width() - 2 * margin, mm.height() - 2 * margin);
    // Neighbouring tiles start one step apart and share the overlap, so the overlap must be
    // smaller than both sides of the content.
    const double stepX = content.width() - options.overlap, stepY = content.height() - options.overlap;
    // An upright A4 tile has 190 mm of content and, with an overlap of 12, a step of 178. A
    // picture 500 mm wide needs ceil(488 / 178) = 3 columns, which reach 3 * 178 + 12 = 546 mm. A
    // picture narrower than the overlap still gets one.
    const int cols = std::max(1, static_cast<int>(std::ceil((picture.width - options.overlap) / stepX)));
    const int rows = std::max(1, static_cast<int>(std::ceil((picture.height - options.overlap) / stepY)));
    Pdf pdf(page, data.sector_name);
    QPainter p(&pdf.writer);
    ToMillimetres(p);
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col) {
            // The writer opens with its first page ready, so a new one is asked for only from the
            // second tile on.
            if (pages++ > 0) pdf.writer.newPage();
            p.save();
            // The clip is set before the shift, so it is in sheet coordinates and keeps the map
            // out of the margins.
            p.setClipRect(content);
            p.translate(content.left() - col * stepX, content.top() - row * stepY);
            // The same part of the picture that the shift brings under the clip, in picture
            // coordinates. It lets DrawPicture leave out cells that are not on this sheet.
            const RectMm visible{col * stepX, row * stepY, content.width(), content.height()};
            DrawPicture(p, chart, {}, &visible);
            // Undoes the clip and the shift; the marks that follow are drawn in the margins and in
            // sheet coordinates.
            p.restore();
            TileMarks(p, content, options.overlap, row, col, rows, cols);
        }
    p.end();
    Save(path, pdf.buffer.data());
    return pages;
}

// Notes appear in a fixed order, and a system with nothing to tell gives an empty string.
std::string GazetteerNotes(const ChartSystem& s) {
    std::vector<std::string> notes;
    if (s.capital) notes.push_back("capital");
    if (s.naval_base) notes.push_back("naval base");
    if (s.military_base) notes.push_back("military base");
    if (s.fleet_base) notes.push_back("fleet base");
    if (s.gas_giant) notes.push_back("gas giant");
    if (s.belt) notes.push_back("belt");
    if (s.stacked > 0) notes.push_back(fmt::format("{} more system{} in the slab", s.stacked, s.stacked == 1 ? "" : "s"));
    std::string text;
    for (const auto& n : notes) text += (text.empty() ? "" : ", ") + n;
    return text;
}

// Pages follow the subsectors row by row, whole subsectors even where the window covers just part
// of one. The sheet is upright whatever the shape of the chart.
int WriteBooklet(const std::string& path, const ChartData& data, const ChartStyle& baseStyle, const BookletOptions& options) {
    const QPageSize page = Oriented(options.paper, false);
    const QSizeF mm = page.size(QPageSize::Millimeter);
    const double margin = 12, title = 9;
    // The map box takes 68 percent of the height left under the heading and the gazetteer gets the
    // rest. On A4 that is a box of 186 x 179.5 mm.
    const double boxW = mm.width() - 2 * margin, boxH = (mm.height() - 2 * margin - title) * 0.68;
    ChartStyle style = baseStyle;
    style.profiles = true;
    style.subsectorLetters = false;
    const Subsectors& ss = style.subsectors;
    // The largest cell at which a full subsector fits the box. For 8 x 10 hexes on A4 the width
    // allows 186 / 12.5 = 14.9 mm and the height 179.5 / 18.2 = 9.9, so 9.9 is taken. The extra
    // half row makes room for the lowered columns.
    style.cell = style.grid == Grid::kHex ? std::min(boxW / (1.5 * ss.cols + 0.5), boxH / (std::sqrt(3.0) * (ss.rows + 0.5)))
                                          : std::min(boxW / ss.cols, boxH / ss.rows);

    Pdf pdf(page, data.sector_name);
    // The page is known beforehand here, so the labels are measured on the very writer that draws
    // them.
    const PreparedChart chart = PrepareChart(data, style, &pdf.writer);
    const CellWindow area = chart.clamp(options.window);
    const int digits = HexDigits(chart.grid.cols, chart.grid.rows);
    const QFont head = MillimetreFont(5, &pdf.writer, true), cellFont = MillimetreFont(2.4, &pdf.writer),
                bold = MillimetreFont(2.4, &pdf.writer, true);
    const QFontMetricsF metrics(cellFont, &pdf.writer);

    QPainter p(&pdf.writer);
    ToMillimetres(p);
    int pages = 0;
    auto newPage = [&] {
        if (pages++ > 0) pdf.writer.newPage();
    };
    const int across = ss.across(chart.grid.cols);
    // Starts at the subsector that holds the window's first cell. With subsectors 8 wide, a window
    // of 6 columns from column 5 ends before column 11 and so touches subsector columns 0 and 1.
    for (int sr = area.row / ss.rows; sr * ss.rows < area.row + area.rows; ++sr)
        for (int sc = area.col / ss.cols; sc * ss.cols < area.col + area.cols; ++sc) {
            const CellWindow w = chart.clamp({sc * ss.cols, sr * ss.rows, ss.cols, ss.rows});
            std::vector<const ChartSystem*> systems;
            // Walks down one column before going on to the next, which sets the order of the
            // gazetteer's rows.
            for (int col = w.col; col < w.col + w.cols; ++col)
                for (int row = w.row; row < w.row + w.rows; ++row) {
                    const int i = chart.cellSystem[static_cast<size_t>(chart.cellIndex({col, row}))];
                    if (i >= 0) systems.push_back(&data.systems[static_cast<size_t>(i)]);
                }
            if (systems.empty() && options.skipEmpty) continue;
            // Counted over the whole grid and not the window, so a subsector keeps its letter and
            // name in a booklet of a part.
            const int sub = sr * across + sc;
            QString heading = QStringLiteral("%1, subsector %2").arg(QString::fromStdString(data.sector_name),
                                                                     QString::fromStdString(SubsectorLetter(sub)));
            if (!chart.subsectorNames[static_cast<size_t>(sub)].empty())
                heading += QStringLiteral(" (%1)").arg(QString::fromStdString(chart.subsectorNames[static_cast<size_t>(sub)]));

            newPage();
            p.setPen(kInk);
            p.setFont(head);
            DrawTextMm(p, QRectF(margin, margin, boxW, title), Qt::AlignLeft | Qt::AlignTop, heading);
            const double mapW = WindowWidth(chart, w), mapH = WindowHeight(chart, w);
            p.save();
            p.translate(margin + (boxW - mapW) / 2, margin + title);
            DrawMap(p, chart, w);
            p.setPen(QPen(kInk, 0.3));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(0, 0, mapW, mapH));
            p.restore();

            // The gazetteer, continued on further pages when it is long.
            double y = margin + title + mapH + 5;
            const double bottom = mm.height() - margin;
            // Draws the column titles and a rule at y, moves y below them and leaves the painter
            // on the cell font. The rows rely on both, on the first page and on continued ones.
            auto header = [&] {
                p.setFont(bold);
                double x = margin;
                for (const auto& c : kGazetteer) {
                    DrawTextMm(p, QRectF(x, y, c.width - 1, 4), Qt::AlignLeft | Qt::AlignVCenter, QString::fromLatin1(c.title));
                    x += c.width;
                }
                y += 4.5;
                p.setPen(QPen(kInk, 0.25));
                p.drawLine(QPointF(margin, y - 0.5), QPointF(margin + boxW, y - 0.5));
                p.setFont(cellFont);
            };
            header();
            for (const ChartSystem* s : systems) {
                const auto cells = GazetteerRow(data, *s, digits);
                double height = 0;
                for (size_t i = 0; i < cells.size(); ++i) {
                    // Measures the wrapped text at the width it will be drawn in, 1.5 mm less than
                    // the column. The tallest cell sets the height of the row.
                    const QRectF r = TextBoundsMm(metrics, QRectF(0, 0, kGazetteer[i].width - 1.5, 200),
                                                          Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, cells[i]);
                    height = std::max(height, r.height());
                }
                // A row is moved to the next page whole. The test runs before anything of the row
                // is drawn, and the heading and column titles are repeated first.
                if (y + height > bottom) {
                    newPage();
                    y = margin;
                    p.setFont(head);
                    DrawTextMm(p, QRectF(margin, y, boxW, title), Qt::AlignLeft | Qt::AlignTop, heading + QStringLiteral(", continued"));
                    y += title;
                    header();
                }
                double x = margin;
                p.setPen(kInk);
                for (size_t i = 0; i < cells.size(); ++i) {
                    DrawTextMm(p, QRectF(x, y, kGazetteer[i].width - 1.5, height), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                               cells[i]);
                    x += kGazetteer[i].width;
                }
                y += height + 0.8;
            }
            if (systems.empty()) {
                DrawTextMm(p, QRectF(margin, y, boxW, 5), Qt::AlignLeft, QStringLiteral("No systems."));
            }
        }
    // Reached when each subsector in the window was empty and skipped.
    if (pages == 0) {  // a booklet of nothing still says so
        newPage();
        p.setFont(head);
        DrawTextMm(p, QRectF(margin, margin, boxW, title), Qt::AlignLeft, QStringLiteral("%1: no systems").arg(QString::fromStdString(data.sector_name)));
    }
    p.end();
    Save(path, pdf.buffer.data());
    return pages;
}

}  // namespace chart
