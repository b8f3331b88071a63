#pragma once
// The sector report's star chart: one standalone SVG written while the systems stream by.
// A sector of several Z layers is drawn as small multiples, one panel per occupied layer, so
// no system hides another; a flat sector is one panel.
#include <fmt/format.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "display/text_file.h"
#include "sector/records.h"
#include "tharnex/map_facts.h"
#include "common/text_buffer.h"

namespace tharnex {

// Labels cost room and bytes: only charts of up to this many systems get them.
inline constexpr int64_t kLabelledSystems = 20000;

// What the chart shows of a system: its place, its primary's colour and its tooltip.
struct ChartSystem {
    int64_t index = 0;
    int16_t x = 0, y = 0, z = 0;
    int type = 0;               // of the primary star
    std::string_view stored;    // the name as stored (Windows-1252, blanks included)
    std::string_view name;      // UTF-8
    std::string_view stars;     // "G2 V + M5 V"
    std::string_view natives;   // labels of the races at home there, or ""
    int planets = 0;
    bool home = false;
};

class StarChart {
public:
    StarChart(display::TextFile& file, const SectorFacts& facts, const std::string& title);
    // Appends one system's drawing to `out`; `owners` are the races holding colonies there
    // (the first one colours the cell). Safe on several threads.
    void draw(TextBuffer& out, const ChartSystem& s, const std::vector<uint16_t>& owners) const;
    // Hands drawn systems to the file; all of them, in .sun order, before finish().
    void write(std::string_view drawn);
    void finish();

private:
    struct Panel {
        double x, y;  // top left corner of the layer's plot area
    };
    const Panel& PanelOf(int16_t z) const;
    double X(const Panel& p, int16_t x) const { return p.x + (x - f_.minX) + kPad; }
    double Y(const Panel& p, int16_t y) const { return p.y + (f_.maxY - y) + kPad; }
    bool Occupied(int x, int y, int z) const;
    std::string Label(const ChartSystem& s) const;
    bool RoomForLabel(const ChartSystem& s, size_t characters) const;
    void DrawPanels();
    double LayOutLegend();  // returns its height

    static constexpr double kPad = 1.5;  // parsecs around the outermost cells of a panel

    display::TextFile& file_;
    const SectorFacts& f_;
    std::vector<Panel> panels_;        // one per layer
    std::string legend_;               // drawn last, laid out first
    std::vector<uint64_t> occupied_;   // cells of the bounding box, when labels are drawn
    bool labels_ = false;
    std::vector<size_t> panelOfLayer_;  // by z - minZ
    std::vector<std::string> colours_;  // of every race that holds a colony
    double plotW_ = 0, plotH_ = 0, titleH_ = 0, gap_ = 0, font_ = 1, width_ = 0, legendTop_ = 0;
    int columns_ = 1;
};

// Colour of a race's territory, "#rrggbb": neighbouring race numbers get distant hues.
std::string RaceColourHex(size_t race);

}  // namespace tharnex
