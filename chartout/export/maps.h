#pragma once
// The flat map's formats: the map as SVG or PNG, a poster, a booklet of subsectors and the
// tab-delimited sector files. They read the sector through the map's own loader when the walk
// is over; the settings of `--map` (grid, jump, paper, ...) say how.
#include <memory>
#include <optional>
#include <string>

#include "chartout/export/output.h"

namespace chartout {

struct MapSettings {
    bool squares = false;     // grid=square
    double cell = 8;          // cell=MM, hex side
    double jump = 0;          // jump=PC, jump lanes
    int subCols = 8, subRows = 10;  // subsector=CxR
    bool profiles = false;    // profiles=1, the main world's code under the name
    std::string paper = "A1"; // paper=…, the poster's sheet
    std::string tile;         // tile=A4|Letter: the poster tiled over such sheets
    int width = 0;            // width=PX for PNG; 0: the map's own size
    std::string bookletPaper = "A4";  // booklet=…
    std::optional<int> year;  // year=Y: owners and colonies as the chronicle has them that year
};

// "grid=square,jump=2,paper=A2,tile=A4,width=3000,cell=10,subsector=8x10,booklet=Letter,profiles=1,year=2250";
// "" gives the defaults. nullopt with `error` set on a bad setting.
std::optional<MapSettings> ParseMapSettings(const std::string& text, std::string& error);
std::string MapSettingsHelp();

std::unique_ptr<Writer> MakeMapSvgWriter(const ExportOptions& o, const std::string& sectorName);
std::unique_ptr<Writer> MakeMapPngWriter(const ExportOptions& o, const std::string& sectorName);
std::unique_ptr<Writer> MakePosterWriter(const ExportOptions& o, const std::string& sectorName);
std::unique_ptr<Writer> MakeBookletWriter(const ExportOptions& o, const std::string& sectorName);
std::unique_ptr<Writer> MakeSectorFileWriter(const ExportOptions& o, const std::string& sectorName);

}  // namespace chartout
