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

// Row 0 is the colour of unknown codes.
constexpr std::array<LegendRow, kChartStarTypes + 1> kLegend = {{
    {0, {0x88, 0x88, 0x88}},
    {1, {0xca, 0xd7, 0xff}},   // A II
    {2, {0xff, 0x8a, 0x5c}},   // M III
    {3, {0xf8, 0xf7, 0xff}},   // F IV
    {4, {0xf8, 0xf7, 0xff}},   // F V
    {5, {0xff, 0xf4, 0xb0}},   // G V
    {6, {0xff, 0xc4, 0x6b}},   // K V
    {7, {0xff, 0x7a, 0x4a}},   // M V
    {8, {0xff, 0x5a, 0x3a}},   // M VI
    {9, {0xe8, 0xe8, 0xff}},   // white dwarf
    {10, {0xff, 0x6a, 0x6a}},  // M Ib
    {11, {0x9f, 0xb6, 0xff}},  // B II
    {12, {0xff, 0x40, 0x40}},  // M Ia
    {13, {0x8f, 0xa8, 0xff}},  // O Ia
    {14, {0xaa, 0xaa, 0xaa}},
    {15, {0xc7, 0x7d, 0xff}},  // nebula
    {16, {0x5f, 0xf0, 0xff}},  // pulsar
    {17, {0xff, 0x3d, 0xf5}},  // black hole
    {18, {0xff, 0xff, 0xff}},  // quasar
    {19, {0x7d, 0xff, 0xb0}},  // ion storms
    {20, {0xaa, 0xaa, 0xaa}},
    {21, {0xaa, 0xaa, 0xaa}},
    {22, {0xff, 0x9f, 0x1c}},  // space rift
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
