#include "sector/star_legend.h"

#include <array>
#include <cstdio>

#include "sector/codes.h"
#include "sector/tables.h"

static_assert(kChartStarTypes == star::kTypeCount, "one legend row per star type");

namespace {

struct LegendRow {
    int type;
    ChartColour colour;
};

// Row 0 is the colour of unknown codes. Every pair of rows, and every row against the charts'
// dark background, stays far apart in perceived colour, so no class passes for another.
constexpr std::array<LegendRow, kChartStarTypes + 1> kLegend = {{
    {0, {0x5a, 0x5a, 0x5a}},
    {1, {0xcf, 0xe0, 0xff}},   // A II: pale blue
    {2, {0xff, 0x9e, 0x9e}},   // M III: salmon
    {3, {0xe8, 0xff, 0x9a}},   // F IV: pale lime
    {4, {0xff, 0xdc, 0xc8}},   // F V: cream
    {5, {0xff, 0xf4, 0xb0}},   // G V: pale yellow
    {6, {0xff, 0xbe, 0x5c}},   // K V: amber
    {7, {0xff, 0x7a, 0x3a}},   // M V: orange
    {8, {0xa8, 0x54, 0x2e}},   // M VI: brown
    {9, {0xff, 0xff, 0xff}},   // white dwarf: white
    {10, {0xe0, 0x1e, 0x1e}},  // M Ib: red
    {11, {0x8f, 0xb0, 0xff}},  // B II: blue
    {12, {0xff, 0x4f, 0x9a}},  // M Ia: pink
    {13, {0x4f, 0x6b, 0xff}},  // O Ia: deep blue
    {14, {0xb0, 0xa0, 0x70}},  // khaki
    {15, {0xb0, 0x70, 0xff}},  // nebula: violet
    {16, {0x40, 0xf0, 0xff}},  // pulsar: cyan
    {17, {0xff, 0x30, 0xf0}},  // black hole: magenta
    {18, {0x00, 0xb8, 0x94}},  // quasar: teal
    {19, {0x60, 0xff, 0x60}},  // ion storms: green
    {20, {0x5f, 0x9f, 0x8f}},  // grey green
    {21, {0x88, 0x68, 0x88}},  // grey purple
    {22, {0xff, 0xa0, 0x00}},  // space rift: gold
}};

constexpr bool RowsInOrder() {
    for (size_t i = 0; i < kLegend.size(); ++i) {
        if (kLegend[i].type != static_cast<int>(i)) return false;
    }
    return true;
}
static_assert(RowsInOrder(), "legend rows are keyed by their type, in order");

std::string Trim(std::string text) {
    const size_t end = text.find_last_not_of(' ');
    text.erase(end == std::string::npos ? 0 : end + 1);
    const size_t start = text.find_first_not_of(' ');
    return start == std::string::npos ? std::string() : text.substr(start);
}

}  // namespace

ChartColour StarTypeColour(int type) {
    return kLegend[type >= 1 && type <= kChartStarTypes ? static_cast<size_t>(type) : 0].colour;
}

std::string StarTypeColourHex(int type) {
    const ChartColour c = StarTypeColour(type);
    char out[8];
    std::snprintf(out, sizeof out, "#%02x%02x%02x", c.r, c.g, c.b);
    return out;
}

std::string StarTypeLegendName(int type) {
    if (type < 1 || type > kChartStarTypes) return "unknown";
    if (type <= 13) return NameOf(StarTypeNames, type) + std::string(LuminosityClassSuffix(type));
    return Trim(NameOf(StarTypeNames, type));
}
