/*
 * Turns the facts gathered about a sector into one SVG drawing. The constructor fixes the whole
 * geometry, lays out the legend to learn the total height, and writes the header, the styles and
 * the panels with their axes. After that, draw renders one system into a caller's buffer using
 * only members that no longer change, write passes finished buffers to the file, and finish closes
 * the group and adds the legend. The calls must come in that order. Coordinates are in parsecs,
 * and pixels appear only in the outer width and height.
 */
#include "tharnex/map_chart.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>

#include "tharnex/document.h"
#include "common/text_buffer.h"
#include "tharnex/sector_access.h"

namespace tharnex {
namespace {

using namespace std::literals;

constexpr double kDot = 0.3;        // star radius: neighbouring cells never touch
// With its stroke of 0.08 the ring reaches 0.46 from the centre, still short of the cell's edge at
// 0.5.
constexpr double kHomeRing = 0.42;  // inside the cell, around the dot, never over it
// The same as written, so no system pays for formatting a constant.
constexpr std::string_view kDotText = "0.3", kHomeRingText = "0.42";
constexpr double kLabelFont = 0.6;  // parsecs: one cell row
constexpr double kCharWidth = 0.6 * kLabelFont;  // generous: a label must not cross its frame
constexpr size_t kLabelChars = 14;
// Empires beyond this number are summed up in one closing "and N more" entry.
constexpr size_t kEmpiresInLegend = 12;

// Lengths are kept to half parsecs so that every coordinate prints short and exact.
double Halves(double v) { return std::ceil(v * 2.0) / 2.0; }

// Keeps an axis to at most 17 marks up to an extent of 400: 60 gives a step of 5 and 13 marks, 400
// a step of 25 and 17 marks. Beyond that the step stays 100.
int TickStep(int extent) {
    return extent <= 20 ? 2 : extent <= 60 ? 5 : extent <= 150 ? 10 : extent <= 400 ? 25 : 100;
}

// Most texts need no escaping; the check is far cheaper than the escape.
constexpr std::array<bool, 256> kEscaped = [] {
    // Bytes from 0x80 up stay false, so the letters of UTF-8 names take the cheap path, while
    // control characters are sent through the escape as well.
    std::array<bool, 256> escaped{};
    for (size_t c = 0; c < 0x20; ++c) escaped[c] = true;
    for (const char c : std::string_view("&<>\"'")) escaped[static_cast<unsigned char>(c)] = true;
    return escaped;
}();

bool NeedsEscape(std::string_view text) {
    // The loop does not stop at the first hit, which keeps it free of a branch that depends on the
    // text.
    bool any = false;
    for (const char c : text) any |= kEscaped[static_cast<unsigned char>(c)];
    return any;
}

// The escape makes a text at most six times as long.
char* PutEscaped(char* at, std::string_view text) { return NeedsEscape(text) ? Put(at, HtmlEscape(text)) : Put(at, text); }

// A chart coordinate: always a whole number of half parsecs, so written exactly and short.
char* PutCoord(char* at, double value) {
    // 3.5 becomes 7 halves and is written as "3" and ".5". The value must not lie between -1 and
    // 0, because the sign would be lost; chart coordinates are positive, since every panel starts
    // right of and below the origin.
    const long long halves = std::llround(value * 2.0);
    at = PutInt(at, halves / 2);
    return halves % 2 ? Put(at, ".5") : at;
}

}  // namespace

// The colour depends on the race number alone, so a shaded cell and its legend entry agree without
// sharing anything. Race 0 has hue 0 and gives #e83030; race 1 has hue 137.5 degrees and gives
// #30e866.
std::string RaceColourHex(size_t race) {
    // Golden-angle hues, full saturation, mid lightness: readable on the dark background.
    const double hue = std::fmod(static_cast<double>(race) * 137.50776, 360.0) / 60.0;
    const double s = 0.8, l = 0.55;
    const double c = (1 - std::fabs(2 * l - 1)) * s;
    const double x = c * (1 - std::fabs(std::fmod(hue, 2.0) - 1));
    double r = 0, g = 0, b = 0;
    // The hue is now in sixths of the circle, from 0 up to but not including 6, so the default
    // case is the last sixth.
    switch (static_cast<int>(hue)) {
        case 0: r = c, g = x; break;
        case 1: r = x, g = c; break;
        case 2: g = c, b = x; break;
        case 3: g = x, b = c; break;
        case 4: r = x, b = c; break;
        default: r = c, b = x; break;
    }
    // Lifts all three channels by the same amount to reach the lightness: with c = 0.72 it is
    // 0.19, so channels run from 0.19 to 0.91.
    const double m = l - c / 2;
    auto byte = [m](double v) { return static_cast<int>(std::lround((v + m) * 255.0)); };
    return fmt::format("#{:02x}{:02x}{:02x}", byte(r), byte(g), byte(b));
}

// Both file and facts are kept by reference and must outlive the chart. The steps below build on
// each other: grid, scale, panel corners, occupancy, colours, legend, and only then the first
// output.
StarChart::StarChart(display::TextFile& file, const SectorFacts& facts, const std::string& title)
    : file_(file), f_(facts) {
    // A sector without systems has no layers but still gets one panel, which also keeps the column
    // count above zero.
    const size_t panels = std::max<size_t>(f_.layers.size(), 1);
    // The padding makes the plot at least 3 parsecs wide, so the division below never meets a
    // zero. Systems from x 0 to 9 give a width of 12.
    plotW_ = (f_.maxX - f_.minX) + 2 * kPad;
    plotH_ = (f_.maxY - f_.minY) + 2 * kPad;
    // Picks the columns that make the whole grid roughly square. Nine panels of equal sides give 3
    // columns and 3 rows; ten give 4 columns and, rounded up, 3 rows.
    columns_ = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(panels) * plotH_ / plotW_))));
    // Tall, narrow plots can ask for more columns than there are panels: two panels of 10 by 40
    // would ask for 3.
    columns_ = std::min<int>(columns_, static_cast<int>(panels));
    const int rows = static_cast<int>((panels + static_cast<size_t>(columns_) - 1) / static_cast<size_t>(columns_));

    // Scale: the chart opens at about 1600 pixels wide, but a star never shrinks below a pixel.
    gap_ = Halves(std::max(2.0, 0.06 * std::max(plotW_, plotH_)));
    // The floor of 2 pixels per parsec shows a dot, 0.6 parsecs across, at 1.2 pixels. A single
    // panel 60 wide has a gap of 4 and gets 1600 / 68, about 23.5.
    const double pxPerUnit = std::max(2.0, 1600.0 / (columns_ * (plotW_ + 2 * gap_)));
    // The text is meant to appear 13 pixels high, so its size in parsecs shrinks as the scale
    // grows.
    font_ = 13.0 / pxPerUnit;
    titleH_ = Halves(font_ * 1.6);
    // Each length that enters a panel's corner is rounded to half parsecs. PutCoord rounds star
    // positions to halves, while frames are printed as they are, so an unrounded length here would
    // shift the stars against their frame.
    const double axisW = Halves(font_ * 3.0), axisH = Halves(font_ * 1.6), headerH = Halves(font_ * 2.4);
    const double cellW = axisW + plotW_ + gap_, cellH = titleH_ + plotH_ + axisH + gap_;
    width_ = gap_ + columns_ * cellW;
    for (size_t i = 0; i < panels; ++i) {
        const int col = static_cast<int>(i) % columns_, row = static_cast<int>(i) / columns_;
        panels_.push_back({gap_ + col * cellW + axisW, headerH + row * cellH + titleH_});
    }
    legendTop_ = headerH + rows * cellH;
    // Z to panel, one entry per layer of the sector's depth.
    panelOfLayer_.assign(static_cast<size_t>(f_.maxZ - f_.minZ + 1), 0);
    // Layers without systems keep panel 0 in the table.
    for (size_t i = 0; i < f_.layers.size() && i < panels_.size(); ++i) {
        panelOfLayer_[static_cast<size_t>(f_.layers[i] - f_.minZ)] = i;
    }

    // The scan stops collecting positions in a large sector, so equal counts show that the list is
    // complete. With a partial list, labels could run across stars that the bitmap does not know.
    labels_ = f_.systems <= kLabelledSystems && static_cast<int64_t>(f_.positions.size()) == f_.systems;
    const int64_t nx = f_.maxX - f_.minX + 1, ny = f_.maxY - f_.minY + 1, nz = f_.maxZ - f_.minZ + 1;
    // One bit per cell limits the bitmap to 8 MiB. The product cannot overflow, as each side has
    // at most 65536 cells.
    if (labels_ && nx * ny * nz <= (int64_t{1} << 26)) {
        occupied_.assign(static_cast<size_t>((nx * ny * nz + 63) / 64), 0);
        for (const auto& p : f_.positions) {
            // Cells are numbered by x, then y, then z. With nx = 10 and ny = 5, the offsets (3, 2,
            // 1) give (1 * 5 + 2) * 10 + 3 = 73, which is bit 9 of word 1. Occupied uses the same
            // formula, and the two must change together.
            const int64_t cell = ((p[2] - f_.minZ) * ny + (p[1] - f_.minY)) * nx + (p[0] - f_.minX);
            occupied_[static_cast<size_t>(cell / 64)] |= uint64_t{1} << (cell % 64);
        }
    } else {
        // Occupied indexes the bitmap without checking that it was filled, so labels have to be
        // off whenever it was not.
        labels_ = false;
    }

    // All colours are made here so that draw, which runs on several threads, only reads the table.
    // Races without a colony in any system keep an empty string.
    for (const auto& [system, race] : f_.heldSystems) {
        if (race >= colours_.size()) colours_.resize(size_t{race} + 1);
        if (colours_[race].empty()) colours_[race] = RaceColourHex(race);
    }

    // The header needs the total height, so the legend is laid out before anything is written. It
    // relies on width_, font_ and legendTop_ being set.
    const double height = legendTop_ + LayOutLegend();

    file_ << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    file_ << fmt::format("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{:.0f}\" height=\"{:.0f}\" "
                         "viewBox=\"0 0 {} {:.2f}\">\n",
                         width_ * pxPerUnit, height * pxPerUnit, width_, height);
    file_ << "<title>" << HtmlEscape(title) << "</title>\n<style>\n";
    file_ << fmt::format("text{{font-family:sans-serif;font-size:{:.2f}px;fill:#ccc}}\n", font_);
    file_ << fmt::format(".lb{{font-size:{}px;fill:#aab}}\n.t{{font-size:{:.2f}px}}\n", kLabelFont, font_ * 0.8);
    file_ << fmt::format(".home{{fill:none;stroke:#7fff7f;stroke-width:0.08}}\n"
                         ".frame{{fill:#05051a;stroke:#335;stroke-width:{:.2f}}}\n.axis{{stroke:#557;stroke-width:{:.2f}}}\n"
                         ".land{{fill-opacity:0.6}}\n",
                         font_ * 0.08, font_ * 0.06);
    // Class s0 belongs to stars of unknown type.
    for (int t = 0; t <= kChartStarTypes; ++t) file_ << fmt::format(".s{}{{fill:{}}}\n", t, StarTypeColourHex(t));
    file_ << "</style>\n";
    file_ << fmt::format("<rect width=\"{}\" height=\"{:.2f}\" fill=\"#000010\"/>\n", width_, height);
    const std::string how = f_.layers.size() > 1
                                ? fmt::format("One panel per Z layer ({} layers), X to the right, Y up, in parsecs",
                                              f_.layers.size())
                                : std::string("X to the right, Y up, in parsecs");
    file_ << fmt::format("<text x=\"{}\" y=\"{:.2f}\">{}</text>\n", gap_, headerH * 0.6, HtmlEscape(how));
    DrawPanels();
    // The group opened here receives the systems and is closed by finish.
    file_ << "<g>\n";
}

// A z outside the table falls back to the first panel, so the result is always a valid reference.
const StarChart::Panel& StarChart::PanelOf(int16_t z) const {
    const int at = z - f_.minZ;
    return panels_[at >= 0 && at < static_cast<int>(panelOfLayer_.size()) ? panelOfLayer_[static_cast<size_t>(at)] : 0];
}

bool StarChart::Occupied(int x, int y, int z) const {
    // Cells outside the bounding box hold no system, so a label may run into the padding around
    // them.
    if (x < f_.minX || x > f_.maxX || y < f_.minY || y > f_.maxY || z < f_.minZ || z > f_.maxZ) return false;
    const int64_t nx = f_.maxX - f_.minX + 1, ny = f_.maxY - f_.minY + 1;
    const int64_t cell = ((z - f_.minZ) * ny + (y - f_.minY)) * nx + (x - f_.minX);
    return (occupied_[static_cast<size_t>(cell / 64)] >> (cell % 64)) & 1;
}

// Works on the stored name, which has one byte per character, so the cut cannot split a UTF-8
// sequence. A name of 20 characters keeps 13 and gets the ellipsis, 14 in all; a blank one is
// replaced by the system's number.
std::string StarChart::Label(const ChartSystem& s) const {
    std::string name(s.stored);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if (name.empty()) return std::to_string(s.index);
    if (name.size() > kLabelChars) name = name.substr(0, kLabelChars - 1) + "\x85";  // an ellipsis
    return Utf8(name);
}

// A label runs right from the star over empty cells only and stays inside its panel.
bool StarChart::RoomForLabel(const ChartSystem& s, size_t characters) const {
    // Five characters reach 0.42 + 0.05 + 1.8 = 2.27 parsecs right of the star. The loop adds the
    // radius of a dot and a margin, since a star in cell k already begins at k - 0.3, so here
    // cells 1 and 2 must be empty.
    const double reach = kHomeRing + 0.05 + kCharWidth * static_cast<double>(characters);
    if (s.x + reach > f_.maxX + kPad) return false;
    for (int k = 1; k < reach + kDot + 0.05; ++k) {
        if (Occupied(s.x + k, s.y, s.z)) return false;
    }
    return true;
}

// Elements are written from back to front, because SVG paints later ones over earlier ones: the
// territory, the star, the home ring, then the label.
void StarChart::draw(TextBuffer& out, const ChartSystem& s, const std::vector<uint16_t>& owners) const {
    const Panel& p = PanelOf(s.z);
    const double x = X(p, s.x), y = Y(p, s.y);
    std::string held;
    for (uint16_t r : owners) {
        if (!held.empty()) held += ", "sv;
        AppendRaceLabel(held, f_, r);
    }
    // Markup, numbers and colours take well under 1000 bytes; the texts may grow by escaping.
    char* at = out.room(1000 + 6 * (held.size() + s.name.size() + s.stars.size() + s.natives.size()));
    // Everything up to out.end is written through a bare pointer into the space reserved above, so
    // longer markup or a further text also needs a larger reservation.
    if (!owners.empty()) {
        at = Put(at, "<rect x=\"");
        at = PutCoord(at, x - 0.5);
        at = Put(at, "\" y=\"");
        at = PutCoord(at, y - 0.5);
        at = Put(at, "\" width=\"1\" height=\"1\" class=\"land\" fill=\"");
        // Owners come sorted by race number, so a cell shared by several empires takes the colour
        // of the lowest. An owner without an entry in the table has its colour computed on the
        // spot.
        at = Put(at, owners.front() < colours_.size() ? std::string_view(colours_[owners.front()])
                                                       : std::string_view(RaceColourHex(owners.front())));
        at = Put(at, "\"><title>Colonies of ");
        at = PutEscaped(at, held);
        at = Put(at, "</title></rect>\n");
    }
    at = Put(at, "<circle cx=\"");
    at = PutCoord(at, x);
    at = Put(at, "\" cy=\"");
    at = PutCoord(at, y);
    at = Put(at, "\" r=\"");
    at = Put(at, kDotText);
    at = Put(at, "\" class=\"s");
    // Types outside the known range share class 0, just as the scan counts them as unknown.
    at = PutInt(at, s.type >= 1 && s.type <= kChartStarTypes ? s.type : 0);
    // The tooltip: "12 Name: G2 V at 1, 2, 3; 4 planets; native races: ..."
    at = Put(at, "\"><title>");
    at = PutInt(at, s.index);
    if (!s.name.empty()) *at++ = ' ';
    at = PutEscaped(at, s.name);
    at = Put(at, ": ");
    at = PutEscaped(at, s.stars);
    at = Put(at, " at ");
    at = PutInt(at, s.x);
    at = Put(at, ", ");
    at = PutInt(at, s.y);
    at = Put(at, ", ");
    at = PutInt(at, s.z);
    at = Put(at, "; ");
    at = PutInt(at, s.planets);
    at = s.planets == 1 ? Put(at, " planet") : Put(at, " planets");
    if (!s.natives.empty()) {
        at = Put(at, "; native races: ");
        at = PutEscaped(at, s.natives);
    }
    at = Put(at, "</title></circle>\n");
    if (s.home) {
        at = Put(at, "<circle cx=\"");
        at = PutCoord(at, x);
        at = Put(at, "\" cy=\"");
        at = PutCoord(at, y);
        at = Put(at, "\" r=\"");
        at = Put(at, kHomeRingText);
        at = Put(at, "\" class=\"home\"/>\n");
    }
    out.end(at);
    if (labels_) {
        const std::string label = Label(s);
        // Measured in columns and not in bytes, since a UTF-8 label can have more bytes than
        // characters.
        if (RoomForLabel(s, Columns(label))) {
            std::string text = fmt::format("<text x=\"{}\" y=\"{}\" class=\"lb\">", x + kHomeRing + 0.05, y + 0.2);
            text += NeedsEscape(label) ? HtmlEscape(label) : label;
            text += "</text>\n"sv;
            out.append(text);
        }
    }
}

void StarChart::write(std::string_view drawn) { file_ << drawn; }

void StarChart::DrawPanels() {
    // Both axes share one step, taken from the larger extent, so the marks are equally dense in
    // both directions.
    const int step = TickStep(std::max(f_.maxX - f_.minX, f_.maxY - f_.minY));
    const double tick = Halves(font_ * 0.4);
    for (size_t i = 0; i < panels_.size(); ++i) {
        const Panel& p = panels_[i];
        file_ << fmt::format("<rect class=\"frame\" x=\"{}\" y=\"{}\" width=\"{}\" height=\"{}\"/>\n", p.x, p.y,
                             plotW_, plotH_);
        if (f_.layers.size() > 1) {
            file_ << fmt::format("<text x=\"{}\" y=\"{:.2f}\">Z = {}</text>\n", p.x, p.y - font_ * 0.4, f_.layers[i]);
        }
        const double bottom = p.y + plotH_;
        // The division rounds toward zero. With a step of 5, a minimum of 7 starts at 5, which the
        // check below skips, and a minimum of -7 starts at -5, which is already inside.
        for (int x = (f_.minX / step) * step; x <= f_.maxX; x += step) {
            if (x < f_.minX) continue;
            file_ << fmt::format("<line class=\"axis\" x1=\"{0}\" y1=\"{1}\" x2=\"{0}\" y2=\"{2}\"/>"
                                 "<text class=\"t\" x=\"{0}\" y=\"{3:.2f}\" text-anchor=\"middle\">{4}</text>\n",
                                 X(p, static_cast<int16_t>(x)), bottom, bottom + tick, bottom + tick + font_ * 0.8, x);
        }
        for (int y = (f_.minY / step) * step; y <= f_.maxY; y += step) {
            if (y < f_.minY) continue;
            const double at = Y(p, static_cast<int16_t>(y));
            file_ << fmt::format("<line class=\"axis\" x1=\"{0}\" y1=\"{1}\" x2=\"{2}\" y2=\"{1}\"/>"
                                 "<text class=\"t\" x=\"{3:.2f}\" y=\"{4:.2f}\" text-anchor=\"end\">{5}</text>\n",
                                 p.x - tick, at, p.x, p.x - tick * 1.5, at + font_ * 0.3, y);
        }
    }
}

// The legend under the panels: star classes present, the home marker, and with colonies the
// territories of the largest empires. Each group starts a row and wraps at the chart's width.
double StarChart::LayOutLegend() {
    enum class Mark { StarClass, Home, Empire, TextAlone };
    using enum Mark;
    struct Item {
        Mark kind;
        int code;  // a star class: its type; an empire: its race
        std::string label;
    };
    // Each inner vector is a group that starts its own row: star classes, then the home marker,
    // then the empires.
    std::vector<std::vector<Item>> groups(1);
    for (int t = 1; t <= kChartStarTypes; ++t) {
        if (f_.primaries[static_cast<size_t>(t)]) groups.back().push_back({StarClass, t, StarTypeLegendName(t)});
    }
    if (f_.primaries[0]) groups.back().push_back({StarClass, 0, "unknown"});
    groups.push_back({{Home, 0, "home of a native race"}});
    if (!f_.heldSystems.empty()) {
        groups.back().push_back({TextAlone, 0, "shaded cells: systems with colonies, in their owner's colour"});
        std::map<uint16_t, int64_t> held;
        // The pairs are unique, so this counts systems held, not colonies.
        for (const auto& [system, race] : f_.heldSystems) ++held[race];
        std::vector<std::pair<int64_t, uint16_t>> biggest;
        // The negated count makes an ascending sort put the largest empire first, with ties going
        // to the lower race number: races 7 and 2 with 12 systems each come out as 2, then 7.
        for (const auto& [race, systems] : held) biggest.push_back({-systems, race});
        std::sort(biggest.begin(), biggest.end());
        groups.emplace_back();
        for (size_t i = 0; i < biggest.size() && i < kEmpiresInLegend; ++i) {
            const int64_t systems = -biggest[i].first;
            groups.back().push_back({Empire, biggest[i].second,
                                     fmt::format("{} ({} system{})", RaceLabel(f_, biggest[i].second), systems,
                                                 systems == 1 ? "" : "s")});
        }
        if (biggest.size() > kEmpiresInLegend) {
            groups.back().push_back({TextAlone, 0, fmt::format("and {} more", biggest.size() - kEmpiresInLegend)});
        }
    }

    const double rowH = font_ * 1.8;
    int row = 0;
    for (const auto& group : groups) {
        double x = gap_ + font_;
        for (const Item& item : group) {
            // An estimated width: 2 font sizes for the mark and spacing plus 0.6 for each
            // character, so 20 characters take 14.
            const double w = font_ * (2.0 + 0.6 * static_cast<double>(Columns(item.label)));
            // The second condition leaves an item wider than the chart on the row it has just
            // started, where wrapping again would only add an empty row.
            if (x + w > width_ && x > gap_ + font_) {
                x = gap_ + font_;
                ++row;
            }
            const double y = legendTop_ + rowH * (row + 0.5);
            std::string svg;
            switch (item.kind) {
                case StarClass:
                    svg = fmt::format("<circle cx=\"{:.2f}\" cy=\"{:.2f}\" r=\"{:.2f}\" class=\"s{}\"/>", x, y,
                                      font_ * 0.4, item.code);
                    break;
                case Home:
                    svg = fmt::format("<circle cx=\"{:.2f}\" cy=\"{:.2f}\" r=\"{:.2f}\" class=\"home\" "
                                      "style=\"stroke-width:{:.2f}\"/>",
                                      x, y, font_ * 0.5, font_ * 0.12);
                    break;
                case Empire:
                    svg = fmt::format("<rect x=\"{:.2f}\" y=\"{:.2f}\" width=\"{:.2f}\" height=\"{:.2f}\" "
                                      "class=\"land\" fill=\"{}\"/>",
                                      x - font_ * 0.45, y - font_ * 0.45, font_ * 0.9, font_ * 0.9,
                                      RaceColourHex(static_cast<size_t>(item.code)));
                    break;
                case TextAlone: break;
            }
            // Text without a mark starts where the left edge of a mark would be.
            const double tx = item.kind == TextAlone ? x - font_ * 0.5 : x + font_;
            legend_ += svg + fmt::format("<text x=\"{:.2f}\" y=\"{:.2f}\">{}</text>\n", tx, y + font_ * 0.35,
                                         HtmlEscape(item.label));
            x += w;
        }
        ++row;
    }
    // The constructor adds this height to legendTop_ to get the height of the whole drawing.
    return row * rowH + font_;
}

// All systems must have been written by now. The legend comes last although its text has been
// ready since construction.
void StarChart::finish() {
    file_ << "</g>\n" << legend_;
    file_ << "</svg>\n";
    file_.finish();
}

}  // namespace tharnex
