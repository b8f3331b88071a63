#pragma once
// The tab-delimited sector file that web sector maps and their poster and booklet makers read
// for custom sectors: one file per block of 32 x 40 hexes, a header line naming the columns,
// a line per system. Our generator has no world code of its own, so the main world's code is
// worked out from our data by the rules in docs/maps.md. No Qt.
#include <string>
#include <vector>

#include "display/main_world.h"
#include "starmap/chart_data.h"

namespace chart {

inline constexpr int kBlockCols = 32, kBlockRows = 40;

// "B564500-B": starport, size, atmosphere, hydrographics, population, government, law, tech.
std::string WorldCode(const display::WorldSummary& world);
// The eight digits one by one, for tests and for the docs' tables.
char PortDigit(int starport);
int SizeDigit(const display::WorldSummary& world);
int AtmosphereDigit(const display::WorldSummary& world);
int HydrographicsDigit(const display::WorldSummary& world);
int PopulationDigit(int populationCode);
int GovernmentDigit(int government);
int LawDigit(int law);
int TechDigit(int tech);
// 0..9, A..Z without I and O.
char ExtendedHex(int value);

// "G2 V M3 V": the stars, white dwarfs as D, objects that are not stars left out.
std::string StarsColumn(const ChartSystem& s);

// Two-letter codes of the powers in a chart, unique, from their names ("Elves" -> "El");
// "Na" (no allegiance) is kept for systems of no power. Indexed by race record.
std::vector<std::string> AllegianceCodes(const ChartData& chart);

struct InterchangeFile {
    std::string path;  // the .tab file; a .xml of its metadata lies beside it
    int systems = 0;
};
// Writes one file per block holding systems, named BASE_sector_C_R.tab (block column and
// row from 1), each with its metadata (name, subsectors, allegiances). All or nothing per file.
std::vector<InterchangeFile> WriteInterchange(const ChartData& chart, const std::string& outDir, const std::string& name);

}  // namespace chart
