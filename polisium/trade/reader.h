#pragma once
// The trade inputs of a sector on disk: every colony, and every native people whose home has no
// colony record (a sector whose civilisations were never built), with their economies, the
// systems they lie in and the relations of their races.
#include <string>

#include "polisium/trade/flows.h"
#include "sector/sector_files.h"

namespace polisium::trade {

struct SectorTrade {
    TradeInputs inputs;
    RecordCounts counts;   // of the files read, so a stored result can tell it is out of date
    int skipped = 0;       // colonies naming a world or race the sector does not hold
};

// Throws IoError when .sun cannot be read; a missing .col, .con or .aln has no records.
SectorTrade ReadSectorTrade(const std::string& base);

}  // namespace polisium::trade
