#pragma once
// The flat map written out: a picture (SVG, PNG), a poster (PDF, one sheet or tiled over
// smaller sheets with overlap and assembly marks) and a booklet (PDF, a page per subsector
// with its map and a gazetteer). Every file is written whole or not at all. QtGui and QtSvg;
// the caller has a QGuiApplication.
#include <QPageSize>

#include <optional>
#include <string>

#include "starmap/chart_render.h"

namespace chart {

// "A4", "a3", "Letter", "Legal", "Tabloid", "A0".."A6", or "WxH" in millimetres ("600x900").
std::optional<QPageSize> ParsePaper(const std::string& text, std::string& error);

void WriteSvg(const std::string& path, const PreparedChart& chart, CellWindow window = {});
// At `widthPx` pixels across (the height follows), or the map's own size at 8 px/mm when 0.
void WritePng(const std::string& path, const PreparedChart& chart, CellWindow window = {}, int widthPx = 0);

struct PosterOptions {
    QPageSize paper = QPageSize(QPageSize::A1);
    bool tiled = false;                        // tile the map at its own scale over `tile` sheets
    QPageSize tile = QPageSize(QPageSize::A4);
    double overlap = 12;                       // mm shared by neighbouring tiles
};
// Returns the number of pages written.
int WritePoster(const std::string& path, const ChartData& data, const ChartStyle& style, const PosterOptions& options);

struct BookletOptions {
    QPageSize paper = QPageSize(QPageSize::A4);
    CellWindow window;                         // the cells whose subsectors get pages; {} = all
    bool skipEmpty = true;                     // no page for a subsector without systems
};
// Returns the number of pages written.
int WriteBooklet(const std::string& path, const ChartData& data, const ChartStyle& style, const BookletOptions& options);

// The gazetteer's notes of one system: "capital, naval base, gas giant, 2 more systems in the slab".
std::string GazetteerNotes(const ChartSystem& s);

}  // namespace chart
