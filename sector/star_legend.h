#pragma once
// The star-type legend of every sector chart: one colour and one label per primary star
// type, shared by the library's SVG chart and the map window so that both read alike.
#include <cstdint>
#include <string>

constexpr int kChartStarTypes = 22;  // codes 1..22; anything else charts as "unknown"

struct ChartColour {
    uint8_t r, g, b;
};

// Colour of a primary star type; codes outside 1..22 get the unknown grey.
ChartColour StarTypeColour(int type);
// The same as "#rrggbb".
std::string StarTypeColourHex(int type);
// A star type without its subclass: "G V", "Nebula"; "unknown" outside the table.
std::string StarTypeLegendName(int type);
